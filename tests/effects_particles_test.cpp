/*
 * Steps a particle emitter by fixed amounts of time and reads its particles, fills and settings
 * directly. Most tests start from LongLived settings and an EmitterFixture, then either let the
 * emitter spawn or push hand-made particles into its list so that the expected numbers are exact.
 * SpawnTimes turns growth of that list into spawn times, which works only while nothing expires.
 * RecordingFill stands in for a real fill where the draws themselves are checked. The last test
 * builds its emitter from an archetype file instead.
 */
#include <cfloat>
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/Camera.h"
#include "graphics/Color.h"
#include "graphics/Fill.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/Texture.h"
#include "objects/GameObject.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"
#include "support/TestEnv.h"

namespace
{
constexpr float kFrame = 1.0f / 60.0f;

// Records every draw a particle makes with it: the alpha at that moment.
class RecordingFill : public Fill
{
public:
    RecordingFill() : Fill(FkColor) {}
    // The emitter changes the alpha between the draws of a trail, so the value has to be taken at
    // each call; read afterwards, only the last one would be left.
    void Draw(float* transform) override { alphas.push_back(alpha); }
    unsigned int Program() const override { return 0; }
    std::vector<float> alphas;
};

// An object at (100, 50) with an emitter of the given settings.
struct EmitterFixture
{
    explicit EmitterFixture(const ParticleSettings& settings)
    {
        // A fixed seed repeats the same random choices on each run, so the checks on spread and on
        // picked fills do not vary.
        SeedParticleRandom(1);
        new Transform(&obj, 0.0f, 100.0f, 50.0f, 10.0f, 10.0f);
        emitter = new ParticleEmitter(&obj, settings);
    }
    GameObject obj;
    ParticleEmitter* emitter;
};

// The lifetime is far beyond the few seconds a test simulates, so the number of particles equals
// the number spawned. Tests about expiry set their own lifetime or growth.
ParticleSettings LongLived()
{
    ParticleSettings s;
    s.lifetime = 100.0f;
    s.scale = 5.0f;
    s.colors = {{1.0f, 0.0f, 0.0f}};
    return s;
}

// The times (seconds since the start) of the updates that spawned a particle.
std::vector<float> SpawnTimes(ParticleEmitter& emitter, float seconds)
{
    std::vector<float> times;
    // Rounded, because the division can come out just under a whole number and a plain cast would
    // then drop the last frame. 2.5 s gives 150 frames.
    const int frames = static_cast<int>(std::lround(seconds / kFrame));
    for (int i = 1; i <= frames; ++i)
    {
        // The emitter keeps its state between calls, so a second call carries on where the first
        // stopped, while the returned times start again from zero.
        const size_t before = emitter.particles.size();
        emitter.Update(kFrame);
        // One entry for each new particle: an update that spawns two adds the same time twice.
        for (size_t n = before; n < emitter.particles.size(); ++n)
            times.push_back(static_cast<float>(i) * kFrame);
    }
    return times;
}

TEST(ParticleEmitter, CyclesSpawnEvenlyThenPauseForTheDelay)
{
    ParticleSettings s = LongLived();
    s.count = 10;
    s.cycle = 1.0f;
    s.delay = 0.5f;
    EmitterFixture f(s);
    const std::vector<float> times = SpawnTimes(*f.emitter, 2.5f);

    // The cycle fills 0 to 1 s and the delay lasts until 1.5 s. A spawn at exactly 1.0 or 1.5
    // counts as part of the pause and fails the test.
    std::vector<float> firstCycle, pause, secondCycle;
    for (float t : times)
        (t < 1.0f ? firstCycle : t <= 1.5f ? pause : secondCycle).push_back(t);
    ASSERT_EQ(firstCycle.size(), 10u);
    // Ten particles in one second are 0.1 s apart, but spawns fall on whole frames, so a gap may
    // be off by up to a frame.
    for (size_t i = 1; i < firstCycle.size(); ++i)
        EXPECT_NEAR(firstCycle[i] - firstCycle[i - 1], 0.1f, kFrame + 1e-4f);
    EXPECT_TRUE(pause.empty());
    ASSERT_FALSE(secondCycle.empty());
    // The second cycle may wait one interval, plus a frame of rounding, before its first particle.
    EXPECT_LT(secondCycle.front(), 1.5f + 0.1f + kFrame);
}

TEST(ParticleEmitter, TriggerOnlyEmitterRunsOneCycleAfterEachTrigger)
{
    ParticleSettings s = LongLived();
    s.count = 5;
    s.cycle = 0.5f;
    s.delay = 0.25f;
    s.triggerOnly = true;
    EmitterFixture f(s);

    // Two seconds are more than two rounds of cycle and pause (0.75 s each), so an emitter that
    // ran without its trigger would show here.
    EXPECT_TRUE(SpawnTimes(*f.emitter, 2.0f).empty());
    f.emitter->Trigger();
    EXPECT_EQ(SpawnTimes(*f.emitter, 0.5f).size(), 5u);
    // The pause, then it stops: no second cycle without a second trigger.
    EXPECT_TRUE(SpawnTimes(*f.emitter, 2.0f).empty());
    // The flag falls back by itself once the cycle and its pause are over, which is what lets the
    // next Trigger start a fresh cycle.
    EXPECT_FALSE(f.emitter->triggered);
    f.emitter->Trigger();
    EXPECT_FALSE(SpawnTimes(*f.emitter, 0.5f).empty());
}

TEST(ParticleEmitter, CountsThatCannotFillACycleSpawnOneParticleAndNeverHang)
{
    // Neither value gives a usable cycle / count: 0 has no quotient and -3 yields a negative
    // interval of about -0.33 s.
    for (int count : {0, -3})
    {
        ParticleSettings s = LongLived();
        s.count = count;
        s.cycle = 1.0f;
        EmitterFixture f(s);
        // Counted over three seconds against a one-second cycle: it is one particle in all, not
        // one for each cycle.
        EXPECT_EQ(SpawnTimes(*f.emitter, 3.0f).size(), 1u) << "count " << count;
    }
}

// A count so large that cycle / count is below the spawn timer's float step never lifted the
// timer above zero, and one update spawned until memory ran out. A count is taken as at most
// kMostParticlesPerCycle, and no update spawns more than one cycle's count.
TEST(ParticleEmitter, NoUpdateSpawnsMoreThanOneCyclesCount)
{
    const struct
    {
        int count;
        float cycle;
        size_t most;  // in the first update
    } cases[] = {
        {2000000000, 1.0f, static_cast<size_t>(kMostParticlesPerCycle)},
        {kMostParticlesPerCycle, 0.5f, static_cast<size_t>(kMostParticlesPerCycle)},
        {100, 1e-4f, 0u},  // a cycle shorter than the frame spawns nothing, as before
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE("count " + std::to_string(c.count) + ", cycle " + std::to_string(c.cycle));
        ParticleSettings s = LongLived();
        s.count = c.count;
        s.cycle = c.cycle;
        EmitterFixture f(s);
        // Checked before the first update, so the limit is already applied when the emitter is
        // constructed.
        EXPECT_LE(f.emitter->settings.count, kMostParticlesPerCycle);
        f.emitter->Update(kFrame);
        EXPECT_LE(f.emitter->particles.size(), c.most);
        f.emitter->Update(kFrame);
        // Only an upper bound: two updates may add at most one cycle's count each, and for the too
        // short cycle that bound stays at zero.
        EXPECT_LE(f.emitter->particles.size(), 2 * c.most);
    }
}

TEST(ParticleEmitter, NeighboursExpiringTogetherAreBothRemovedAndTheRestStillUpdate)
{
    ParticleSettings s = LongLived();
    s.lifetime = 1.0f;
    EmitterFixture f(s);
    // The second and third are past the lifetime of 1 and sit side by side. Removing one moves the
    // next into its place, so a loop that then stepped on would miss the third.
    for (float age : {0.5f, 2.0f, 3.0f, 0.25f})
    {
        Particle p;
        p.age = age;
        p.velocity = {60.0f, 0.0f};
        f.emitter->particles.push_back(p);
    }
    f.emitter->Update(0.5f);
    ASSERT_EQ(f.emitter->particles.size(), 2u);
    // 0.5 + 0.5 reaches the lifetime exactly and the particle is still there: only an age above
    // the lifetime removes it.
    EXPECT_FLOAT_EQ(f.emitter->particles[0].age, 1.0f);
    EXPECT_FLOAT_EQ(f.emitter->particles[1].age, 0.75f);
    // The survivor behind the removed pair was moved as well: 60 units a second for 0.5 s.
    EXPECT_FLOAT_EQ(f.emitter->particles[1].position.x, 30.0f);
}

TEST(ParticleEmitter, ShrinkingParticleDiesTheUpdateAfterItsSizeGoesBelowZero)
{
    ParticleSettings s = LongLived();
    s.scale = 5.0f;
    s.growth = -10.0f;
    s.cycle = 10.0f; // count 0: a single particle
    EmitterFixture f(s);
    // Growth of -10 over 0.1 s takes 1 off the size, starting in the update that spawns the
    // particle. The size is 4 after the first update, 0 after the fifth and -1 after the sixth,
    // where the particle still exists; the seventh removes it.
    for (int update = 1; update <= 6; ++update)
    {
        f.emitter->Update(0.1f);
        ASSERT_EQ(f.emitter->particles.size(), 1u) << "update " << update;
        EXPECT_NEAR(f.emitter->particles[0].size.x, 5.0f - static_cast<float>(update), 1e-4f);
    }
    f.emitter->Update(0.1f);
    EXPECT_TRUE(f.emitter->particles.empty());
}

TEST(ParticleEmitter, TrailDrawsItsEntriesNewestFirstWithFallingAlpha)
{
    ParticleSettings s = LongLived();
    s.trailLength = 4;
    EmitterFixture f(s);
    // The particle holds only a pointer to this fill, so it has to stay alive until the last Draw.
    RecordingFill fill;
    Particle p;
    p.velocity = {100.0f, 0.0f};
    p.fill = &fill;
    f.emitter->particles.push_back(p);

    for (int i = 0; i < 6; ++i)
        f.emitter->Update(kFrame);
    // Six updates against a trail length of four: the oldest entries have been dropped.
    ASSERT_EQ(f.emitter->particles[0].trail.size(), 4u);
    // Newest first: the front entry is where the particle is now.
    EXPECT_FLOAT_EQ(f.emitter->particles[0].trail.front()[2][0], f.emitter->particles[0].position.x);
    // In a glm matrix [2][0] is the x of the third column, the translation. The particle moves
    // right, so the oldest entry lies furthest left.
    EXPECT_LT(f.emitter->particles[0].trail.back()[2][0], f.emitter->particles[0].trail.front()[2][0]);

    f.emitter->Draw();
    // The alpha falls by 1 / length for each entry: with four entries, by 0.25.
    const std::vector<float> expected{1.0f, 0.75f, 0.5f, 0.25f};
    ASSERT_EQ(fill.alphas.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_FLOAT_EQ(fill.alphas[i], expected[i]);

    // A paused frame adds nothing to the trail.
    f.emitter->Update(0.0f);
    EXPECT_EQ(f.emitter->particles[0].trail.size(), 4u);
}

TEST(ParticleEmitter, ParticlesPickTheirFillFromTheBlocksPicturesAndColours)
{
    struct Case
    {
        int textures;
        int colors;
        bool texture, color, firstColorOnly, error;
    };
    // The error picture is expected only when a block has neither pictures nor colours; with both,
    // particles use both kinds.
    const Case cases[] = {
        {0, 0, false, false, false, true},
        {2, 0, true, false, false, false},
        {0, 1, false, true, true, false},
        {0, 3, false, true, false, false},
        {2, 2, true, true, false, false},
    };
    for (const Case& c : cases)
    {
        ParticleSettings s = LongLived();
        s.colors.clear();
        // These files need not exist: the test compares fill pointers and never looks at a loaded
        // picture.
        for (int i = 0; i < c.textures; ++i)
            s.textures.push_back("missing" + std::to_string(i) + ".png");
        for (int i = 0; i < c.colors; ++i)
            s.colors.push_back({0.1f * static_cast<float>(i), 0.0f, 0.0f});
        // One particle a frame for a second gives the random pick enough tries for each expected
        // kind of fill to turn up.
        s.count = 60;
        s.cycle = 1.0f;
        EmitterFixture f(s);
        const std::vector<Fill*>& textures = f.emitter->TextureFills();
        const std::vector<Fill*>& colors = f.emitter->ColorFills();
        ASSERT_EQ(textures.size(), static_cast<size_t>(c.textures) + 1);
        ASSERT_EQ(colors.size(), static_cast<size_t>(c.colors));
        // The error picture is always the last texture fill.
        EXPECT_EQ(static_cast<Texture*>(textures.back())->path, kErrorPicturePath);

        for (int i = 0; i < 60; ++i)
            f.emitter->Update(kFrame);
        bool sawTexture = false, sawColor = false, sawOtherColor = false, sawError = false;
        for (const Particle& p : f.emitter->particles)
        {
            // Stops at the named pictures, so the error picture at the end of the list is not
            // taken for one of them.
            for (int i = 0; i < c.textures; ++i)
                sawTexture |= p.fill == textures[static_cast<size_t>(i)];
            for (size_t i = 0; i < colors.size(); ++i)
            {
                sawColor |= p.fill == colors[i];
                // Any colour but the first, which shows that the pick is spread over the list.
                sawOtherColor |= i > 0 && p.fill == colors[i];
            }
            sawError |= p.fill == textures.back();
        }
        const std::string label = std::to_string(c.textures) + " textures, " +
                                  std::to_string(c.colors) + " colours";
        EXPECT_EQ(sawTexture, c.texture) << label;
        EXPECT_EQ(sawColor, c.color) << label;
        if (c.color)
        {
            EXPECT_EQ(sawOtherColor, !c.firstColorOnly) << label;
        }
        EXPECT_EQ(sawError, c.error) << label;
    }
}

TEST(ParticleEmitter, ColourFillsAreBevelledFaceOnlyWithoutBloom)
{
    ParticleSettings s = LongLived();
    s.colors = {{0.2f, 0.4f, 0.6f}};
    EmitterFixture f(s);
    auto* color = static_cast<Color*>(f.emitter->ColorFills().at(0));
    EXPECT_EQ(color->mode, CmFaceOnly);
    EXPECT_TRUE(color->bevel);
    EXPECT_EQ(color->faceColor, glm::vec3(0.2f, 0.4f, 0.6f));
    EXPECT_EQ(color->edgeColor, glm::vec3(0.2f, 0.4f, 0.6f));
    EXPECT_FLOAT_EQ(color->alpha, 1.0f);
    EXPECT_FALSE(color->bloom);
}

TEST(ParticleEmitter, SpawnPlaceAndVelocityFollowShapeAndDirection)
{
    // Lines: within half the shape offset of the centre (100, 50) + offset (10, -10).
    for (ParticleShape shape : {PsVertLine, PsHorzLine})
    {
        ParticleSettings s = LongLived();
        s.shape = shape;
        s.shapeOffset = 40;
        s.positionOffset = {10.0f, -10.0f};
        s.count = 30;
        s.cycle = 0.5f;
        EmitterFixture f(s);
        for (int i = 0; i < 30; ++i)
            f.emitter->Update(kFrame);
        ASSERT_FALSE(f.emitter->particles.empty());
        bool moved = false;
        for (const Particle& p : f.emitter->particles)
        {
            // The centre is (100 + 10, 50 - 10). The settings give the particles no speed, so
            // their position after several updates is still the place where they spawned.
            const glm::vec2 d = p.position - glm::vec2(110.0f, 40.0f);
            EXPECT_FLOAT_EQ(shape == PsVertLine ? d.x : d.y, 0.0f);
            const float along = shape == PsVertLine ? d.y : d.x;
            EXPECT_GE(along, -20.0f);
            // The offset of 40 is split evenly around the centre; -20 can occur, 20 cannot.
            EXPECT_LT(along, 20.0f);
            // Without this, a shape that put all its particles on the centre would pass the range
            // checks.
            moved |= along != 0.0f;
        }
        EXPECT_TRUE(moved);
    }

    // Random: every direction at RSpeed (0 in the file means 1000).
    {
        ParticleSettings s = LongLived();
        s.random = true;
        s.rSpeed = 0;
        s.count = 20;
        s.cycle = 0.3f;
        EmitterFixture f(s);
        for (int i = 0; i < 18; ++i)
            f.emitter->Update(kFrame);
        for (const Particle& p : f.emitter->particles)
            EXPECT_NEAR(glm::length(p.velocity), 1000.0f, 0.1f);
    }

    // Fixed direction turned by at most half the spread either way.
    {
        ParticleSettings s = LongLived();
        s.direction = {0.0f, 200.0f};
        s.degreeOffset = 30;
        s.count = 40;
        s.cycle = 0.5f;
        EmitterFixture f(s);
        for (int i = 0; i < 30; ++i)
            f.emitter->Update(kFrame);
        bool turned = false;
        for (const Particle& p : f.emitter->particles)
        {
            EXPECT_NEAR(glm::length(p.velocity), 200.0f, 0.01f);
            // Turning (0, 200) counter-clockwise by an angle a gives (-200 sin a, 200 cos a), so
            // atan2(-x, y) returns a, with 0 for straight up. A spread of 30 allows 15 degrees
            // either way.
            const float degrees = std::atan2(-p.velocity.x, p.velocity.y) * 180.0f / 3.14f;
            EXPECT_GE(degrees, -15.01f);
            EXPECT_LT(degrees, 15.0f);
            turned |= std::fabs(degrees) > 1.0f;
        }
        EXPECT_TRUE(turned);
    }
}

TEST(ParticleEmitter, SwirlTurnsParticlesCounterClockwiseAroundTheSpawnCentre)
{
    ParticleSettings s = LongLived();
    s.vortex = true;
    s.vortexIntensity = 2.0f;
    EmitterFixture f(s);
    Particle right;
    right.position = {200.0f, 50.0f}; // 100 to the right of the centre
    f.emitter->particles.push_back(right);
    // The push is at right angles to the line from the centre and grows with distance: 100 units *
    // intensity 2 * 0.5 s = 100.
    f.emitter->Update(0.5f);
    const Particle& p = f.emitter->particles[0];
    EXPECT_FLOAT_EQ(p.velocity.x, 0.0f);
    EXPECT_FLOAT_EQ(p.velocity.y, 100.0f); // upwards on the right: counter-clockwise
}

TEST(ParticleEmitter, NewColourReachesTheFirstParticleDrawnAndEveryLaterSpawn)
{
    ParticleSettings s = LongLived();
    s.count = 10;
    s.cycle = 1.0f;
    EmitterFixture f(s);
    for (int i = 0; i < 30; ++i)
        f.emitter->Update(kFrame);
    ASSERT_GE(f.emitter->particles.size(), 3u);
    // Kept to tell the two fills apart later; the colour change puts a new fill at the front of
    // ColorFills.
    Fill* oldFill = f.emitter->particles[0].fill;

    // As the player's landing does it: during the collision pass, after the update.
    f.emitter->SetParticleColors({0.0f, 1.0f, 0.0f});
    // The first particle is recoloured here, in Draw, which also clears colorsChanged, so the
    // change is applied just once.
    f.emitter->Draw();
    auto* newColor = static_cast<Color*>(f.emitter->ColorFills().at(0));
    EXPECT_EQ(newColor->faceColor, glm::vec3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(f.emitter->particles[0].fill, newColor);
    // Living particles go on pointing at the fill they were spawned with, so a replaced fill must
    // not be freed while one of them may still be drawn.
    EXPECT_EQ(f.emitter->particles[1].fill, oldFill); // still alive, still red
    EXPECT_FALSE(f.emitter->colorsChanged);

    const size_t before = f.emitter->particles.size();
    // Twelve frames are 0.2 s, two spawn intervals, so at least one particle is spawned after the
    // change.
    for (int i = 0; i < 12; ++i)
        f.emitter->Update(kFrame);
    ASSERT_GT(f.emitter->particles.size(), before);
    EXPECT_EQ(f.emitter->particles.back().fill, newColor);
    f.emitter->Draw(); // the old fill is still valid to draw with
}

TEST(ParticleEmitter, CloneStartsEmptyWithTheSameSettings)
{
    ParticleSettings s = LongLived();
    s.count = 10;
    s.cycle = 1.0f;
    s.trailLength = -2;
    EmitterFixture f(s);
    // Gives the source live particles and elapsed time, so that an empty clone at time zero means
    // something.
    for (int i = 0; i < 20; ++i)
        f.emitter->Update(kFrame);
    GameObject copy;
    f.emitter->Clone(&copy);
    auto* cloned = copy.GetComponent<ParticleEmitter>(CtParticleEmitter);
    ASSERT_NE(cloned, nullptr);
    EXPECT_TRUE(cloned->particles.empty());
    EXPECT_FLOAT_EQ(cloned->elapsed, 0.0f);
    EXPECT_EQ(cloned->settings.count, 10);
    // A negative trail length is taken as no trail.
    EXPECT_EQ(cloned->settings.trailLength, 0);
    EXPECT_FLOAT_EQ(cloned->Interval(), 0.1f);
}
}

namespace
{
TEST(ParticleEmitter, ArchetypeParticlesBlockBuildsTheEmitter)
{
    ScopedGameDir dir;
    ResetWorld();
    dir.WriteAsset("Objects/SparkObject.json", R"({"_Name": "Spark",
        "Transform": {"scale": [10, 10]},
        "Particles": {"shape": "Horz_Line", "count": 8, "emit": true, "trailLength": 3,
            "cycle": 0.4, "lifetime": 0.7, "delay": 0.2, "scale": 6, "growth": -2,
            "degreeOffset": 20, "T_numTextures": 1, "Textures": ["spark.png"],
            "C_numColors": 2, "Colors": [[1, 0, 0], [0, 0, 1]], "Random": true, "RSpeed": 0,
            "Direction": [5, 5], "vortexIntensity": 3, "positionOffset": [4, -4]}})");
    // The caller owns the created object; the pointer deletes it when the test ends.
    std::unique_ptr<GameObject> spark(CreateFromArchetype("Spark"));
    auto* emitter = spark->GetComponent<ParticleEmitter>(CtParticleEmitter);
    ASSERT_NE(emitter, nullptr);
    const ParticleSettings& s = emitter->settings;
    EXPECT_EQ(s.shape, PsHorzLine);
    EXPECT_EQ(s.count, 8);
    // The key "emit" sets triggerOnly: such an emitter waits for Trigger instead of running by
    // itself.
    EXPECT_TRUE(s.triggerOnly);
    EXPECT_EQ(s.trailLength, 3);
    EXPECT_FLOAT_EQ(s.cycle, 0.4f);
    EXPECT_FLOAT_EQ(s.lifetime, 0.7f);
    EXPECT_FLOAT_EQ(s.delay, 0.2f);
    EXPECT_FLOAT_EQ(s.scale, 6.0f);
    EXPECT_FLOAT_EQ(s.growth, -2.0f);
    EXPECT_EQ(s.degreeOffset, 20);
    // The one named picture plus the error picture, which is added after the named ones.
    EXPECT_EQ(emitter->TextureFills().size(), 2u);
    EXPECT_EQ(emitter->ColorFills().size(), 2u);
    EXPECT_TRUE(s.random);
    // An RSpeed of 0 has already been replaced in the stored settings, not just when a particle is
    // spawned.
    EXPECT_EQ(s.rSpeed, 1000);
    // Direction is not stored as written: each 5 in the block becomes 25.
    EXPECT_EQ(s.direction, glm::vec2(25.0f, 25.0f));
    // The block has no key for the swirl switch itself, only the intensity, yet the swirl is on.
    EXPECT_TRUE(s.vortex);
    EXPECT_FLOAT_EQ(s.vortexIntensity, 3.0f);
    // The block names no shape offset, so this is the value used when the key is absent.
    EXPECT_EQ(s.shapeOffset, 2000);
    EXPECT_EQ(s.positionOffset, glm::vec2(4.0f, -4.0f));
    ResetWorld();
}
}
