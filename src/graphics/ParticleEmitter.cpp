/*
 * Spawns, moves and draws short-lived quads around an object. Update first rebuilds stale colour
 * fills, then runs the cycle clock and spawns, and last moves and ages the particles, so one born
 * in an update also takes its first step in it. Draw turns the matrices and trails left by that
 * into draw calls. Particles hold plain pointers to fills the emitter owns, so a colour fill may
 * be freed only once no particle points at it. The readers at the end turn JSON into the settings
 * a new emitter starts from.
 */
#include "graphics/ParticleEmitter.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#include <json/value.h>

#include "graphics/Camera.h"
#include "graphics/Color.h"
#include "graphics/Texture.h"
#include "objects/GameObject.h"
#include "objects/ReaderSupport.h"
#include "objects/Transform.h"

namespace
{
unsigned particleSeed = 1;

// The matrix handed to a fill: the 9 floats in row-major order.
void RowMajor(const glm::mat3& m, float out[9])
{
    // glm indexes the column first, so the translation that TranslateScale puts in the third
    // column lands in out[2] and out[5].
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            out[row * 3 + col] = m[col][row];
}

glm::mat3 TranslateScale(glm::vec2 position, glm::vec2 size)
{
    return glm::mat3(size.x, 0.0f, 0.0f, 0.0f, size.y, 0.0f, position.x, position.y, 1.0f);
}
}

int ParticleRandom()
{
    // The classic linear congruential generator with a 15-bit result.
    particleSeed = particleSeed * 214013u + 2531011u;
    // Takes bits 16 to 30, because the low bits of such a generator repeat quickly. From seed 1
    // the state becomes 2745024, and the result is 41.
    return static_cast<int>((particleSeed >> 16) & 0x7fffu);
}

void SeedParticleRandom(unsigned seed)
{
    particleSeed = seed;
}

ParticleEmitter::ParticleEmitter(GameObject* owner, const ParticleSettings& source)
    : Component(owner, CtParticleEmitter), settings(source)
{
    if (settings.trailLength < 0)
        settings.trailLength = 0;
    if (settings.rSpeed == 0)
        settings.rSpeed = 1000;
    settings.count = std::min(settings.count, kMostParticlesPerCycle);
    // A count of 0 spawns one particle and then waits forever; so does a negative count, which
    // would otherwise spawn without end in a single update.
    interval = settings.count > 0 ? settings.cycle / static_cast<float>(settings.count)
                                  : std::numeric_limits<float>::infinity();

    // ownedFills keeps the textures alive and textureFills holds plain pointers to them; a growing
    // vector moves only the owning pointers, so these addresses stay valid.
    for (const std::string& name : settings.textures)
    {
        ownedFills.push_back(std::make_unique<Texture>(std::string(kPicturesDir) + name));
        textureFills.push_back(ownedFills.back().get());
    }
    // Always last: what a particle draws when the block names neither pictures nor colours.
    ownedFills.push_back(std::make_unique<Texture>(kErrorPicturePath));
    textureFills.push_back(ownedFills.back().get());
    BuildColorFills();
}

// Defaulted here because the header only forward-declares Fill, and deleting a unique_ptr<Fill>
// needs the full type.
ParticleEmitter::~ParticleEmitter() = default;

Component* ParticleEmitter::Clone(GameObject* newOwner) const
{
    // Passes the current settings, with any offset or colour rewritten since, through the
    // constructor, so the clone builds fills of its own.
    return new ParticleEmitter(newOwner, settings);
}

void ParticleEmitter::BuildColorFills()
{
    // Particles spawned earlier still draw with the old fills: keep those in use, free the rest.
    for (std::unique_ptr<Fill>& fill : colorFillStore)
        retiredFills.push_back(std::move(fill));
    colorFillStore.clear();
    colorFills.clear();
    // Runs after the current fills have been retired, and also looks at those from earlier
    // rebuilds, so fills no particle uses any more do not pile up.
    std::erase_if(retiredFills, [this](const std::unique_ptr<Fill>& fill) {
        return std::none_of(particles.begin(), particles.end(),
                            [&fill](const Particle& p) { return p.fill == fill.get(); });
    });

    for (const glm::vec3& c : settings.colors)
    {
        auto fill = std::make_unique<Color>(CmFaceOnly, true, c, c);
        fill->alpha = 1.0f;
        fill->edgeWidth = 1.0f;
        colorFills.push_back(fill.get());
        colorFillStore.push_back(std::move(fill));
    }
    colorsStale = false;
}

void ParticleEmitter::SetParticleColors(glm::vec3 color)
{
    // The player's landing calls this every frame it stands on something: only a real change
    // of colour makes new fills.
    if (settings.colors.size() != 1 || settings.colors[0] != color)
    {
        // Only the list changes here; the fills follow in the next Update or Draw, so several
        // changes in between cost one rebuild.
        settings.colors.assign(1, color);
        colorsStale = true;
    }
    colorsChanged = true;
}

// Chooses by which kinds of fill exist. With neither pictures nor colours it returns the error
// picture, so the result is never null. A single colour alone uses up no random number.
Fill* ParticleEmitter::ChooseFill() const
{
    const int t = static_cast<int>(textureFills.size()) - 1; // without the error picture
    const int n = static_cast<int>(colorFills.size());
    if (t >= 1 && n == 0)
        return textureFills[ParticleRandom() % t];
    if (t == 0 && n > 1)
        return colorFills[ParticleRandom() % n];
    if (t == 0 && n == 1)
        return colorFills[0];
    if (t >= 1 && n >= 1)
    {
        // Roughly one third pictures, one third any colour, one third the first colour. With two
        // pictures and two colours, each picture gets 1/6, the first colour 1/6 + 1/3 = 1/2 and
        // the second 1/6.
        switch (ParticleRandom() % 3)
        {
        case 0:
            return textureFills[ParticleRandom() % t];
        case 1:
            return colorFills[ParticleRandom() % n];
        default:
            return colorFills[0];
        }
    }
    return textureFills.back();
}

void ParticleEmitter::Spawn()
{
    const Transform* transform = owner ? owner->GetComponent<Transform>(CtTransform) : nullptr;
    if (!transform)
        return;

    Particle p;
    p.size = {settings.scale, settings.scale};

    const glm::vec2 centre = transform->position + settings.positionOffset;
    int j = 0;
    // The zero test guards the modulo. A length of 2000 gives -1000 to 999. A point shape draws
    // the number too and then ignores it.
    if (settings.shapeOffset != 0)
        j = ParticleRandom() % settings.shapeOffset - settings.shapeOffset / 2;
    p.position = centre;
    if (settings.shape == PsVertLine)
        p.position.y += static_cast<float>(j);
    else if (settings.shape == PsHorzLine)
        p.position.x += static_cast<float>(j);

    // Without a size the particle shows at a random one until it first moves.
    float k = settings.scale;
    if (k == 0.0f)
    {
        k = static_cast<float>(ParticleRandom() % 40);
        if (k == 0.0f)
            k = 1.0f;
    }
    p.matrix = camera.viewProjection * TranslateScale(p.position, {k, k});

    if (settings.random)
    {
        const float angle = static_cast<float>(ParticleRandom()) / 32767.0f * 2.0f * 3.1415927f;
        p.velocity = glm::vec2(std::cos(angle), std::sin(angle)) * static_cast<float>(settings.rSpeed);
    }
    else
    {
        p.velocity = settings.direction;
        if (settings.degreeOffset != 0)
        {
            // A spread of 30 gives whole degrees from -15 to 14. The rotation below changes the
            // heading and keeps the speed.
            const float theta = (static_cast<float>(ParticleRandom() % settings.degreeOffset) -
                                 static_cast<float>(settings.degreeOffset) * 0.5f) *
                                3.14f / 180.0f;
            const float c = std::cos(theta);
            const float s = std::sin(theta);
            p.velocity = {c * settings.direction.x - s * settings.direction.y,
                          s * settings.direction.x + c * settings.direction.y};
        }
    }

    p.fill = ChooseFill();
    if (settings.trailLength > 0)
        p.trail.reserve(static_cast<size_t>(settings.trailLength));
    particles.push_back(std::move(p));
}

void ParticleEmitter::UpdateParticle(Particle& p, float dt) const
{
    glm::vec2 size{settings.scale, settings.scale};
    if (settings.growth != 0.0f)
    {
        // Growth works on the particle's own size: scale 10 and growth -4 give 8 after half a
        // second. FLT_MAX stays the same when Update adds dt, so the next age check still drops
        // the particle.
        p.size += glm::vec2(settings.growth * dt);
        // Shrunk away: dies at the next update.
        if (p.size.x < 0.0f || p.size.y < 0.0f)
            p.age = FLT_MAX;
        p.dirty = true;
        size = p.size;
    }

    const glm::vec2 step = p.velocity * dt;
    if (step.x != 0.0f || step.y != 0.0f)
    {
        p.position += step;
        p.dirty = true;
    }

    if (!p.dirty)
        return;
    const glm::mat3 model = TranslateScale(p.position, size);
    const size_t trailLength = static_cast<size_t>(settings.trailLength);
    if (trailLength > 0 && dt != 0.0f)
    {
        // Makes room first, so the trail never exceeds trailLength. The camera is left out of the
        // entries, so Draw can show old positions through the current one.
        if (p.trail.size() >= trailLength)
            p.trail.pop_back();
        p.trail.insert(p.trail.begin(), model);
    }
    p.matrix = camera.viewProjection * model;
    p.dirty = false;
}

void ParticleEmitter::Update(float dt)
{
    // Comes before the spawning, so that particles born in this update pick from the new colours.
    if (colorsStale)
        BuildColorFills();

    if (!settings.triggerOnly || triggered)
    {
        elapsed += dt;
        if (elapsed < settings.cycle)
        {
            // One update never spawns more than a whole cycle's count (one particle for a count
            // of none): an interval below the timer's float step would otherwise never lift it
            // above zero, and the loop would spawn until memory ran out. Whatever is still owed
            // then is forgiven.
            const int most = std::max(settings.count, 1);
            int spawned = 0;
            // With cycle 1 and count 10 the interval is 0.1: a step of 0.25 takes the timer from 0
            // to -0.25, and three spawns lift it to 0.05, the wait before the next. A count of 0
            // adds infinity after the first spawn, so no second follows.
            spawnTimer -= dt;
            while (spawnTimer < 0.0f)
            {
                if (spawned == most)
                {
                    spawnTimer = 0.0f;
                    break;
                }
                Spawn();
                ++spawned;
                spawnTimer += interval;
            }
        }
        else if (elapsed > settings.cycle + settings.delay)
        {
            // With cycle 2 and delay 1, spawning stops at 2 seconds and the clock restarts once it
            // passes 3. A Trigger made during the cycle or its pause is cleared here too and earns
            // no extra cycle.
            elapsed = 0.0f;
            triggered = false;
        }
    }

    const Transform* transform = owner ? owner->GetComponent<Transform>(CtTransform) : nullptr;
    const glm::vec2 centre =
        (transform ? transform->position : glm::vec2(0.0f)) + settings.positionOffset;

    // Expired particles are dropped in place; the survivors keep their order.
    size_t kept = 0;
    for (size_t i = 0; i < particles.size(); ++i)
    {
        Particle& p = particles[i];
        // Tested before ageing: with lifetime 1 and steps of 0.4 a particle reaches 1.2, is still
        // kept, and goes in the fourth update.
        if (p.age > settings.lifetime)
            continue;
        if (settings.vortex && transform)
        {
            // Perpendicular to the particle's offset from the centre: counter-clockwise for a
            // positive intensity.
            p.velocity.x += (centre.y - p.position.y) * dt * settings.vortexIntensity;
            p.velocity.y += -(centre.x - p.position.x) * dt * settings.vortexIntensity;
        }
        UpdateParticle(p, dt);
        p.age += dt;
        // The test avoids moving a particle onto itself, which could empty its trail.
        if (kept != i)
            particles[kept] = std::move(p);
        ++kept;
    }
    particles.erase(particles.begin() + static_cast<std::ptrdiff_t>(kept), particles.end());
}

void ParticleEmitter::Draw()
{
    float m[9];
    for (Particle& p : particles)
    {
        if (colorsChanged)
        {
            // A change made after this frame's update (a landing in the collision pass) still
            // shows at once.
            if (colorsStale)
                BuildColorFills();
            if (!colorFills.empty())
                p.fill = colorFills[0];
            colorsChanged = false;
        }
        if (!p.fill)
            continue;
        if (settings.trailLength == 0)
        {
            RowMajor(p.matrix, m);
            p.fill->Draw(m);
            continue;
        }
        // The newest entry is where the particle is now; older ones fade out.
        float alpha = 1.0f;
        // A length of 4 gives alphas 1, 0.75, 0.5 and 0.25. Particles share fills, so alpha is set
        // again before each entry is drawn.
        const float fade = 1.0f / static_cast<float>(settings.trailLength);
        for (const glm::mat3& entry : p.trail)
        {
            p.fill->alpha = alpha;
            RowMajor(camera.viewProjection * entry, m);
            p.fill->Draw(m);
            alpha -= fade;
        }
    }
}

// A missing key reads as JSON null, which converts to 0, false or an empty string; values that
// need another default are tested with isMember or corrected after reading.
ParticleBlock ReadParticleBlock(const Json::Value& block)
{
    ParticleBlock p;
    const std::string shape = block["shape"].asString();
    p.shape = shape == "Vert_Line" ? 1 : shape == "Horz_Line" ? 2 : 0;
    p.count = ReadCount(block, "count", kMostParticlesPerCycle);
    p.emit = block["emit"].asBool();
    p.trailLength = block["trailLength"].asInt();
    if (p.trailLength < 0)
        p.trailLength = 0;
    p.cycle = block["cycle"].asFloat();
    p.lifetime = block["lifetime"].asFloat();
    p.delay = block["delay"].asFloat();
    p.scale = block["scale"].asFloat();
    p.growth = block["growth"].asFloat();
    p.degreeOffset = block["degreeOffset"].asInt();
    const int textureCount = ReadCount(block, "T_numTextures", ContentLimit::kParticleFills);
    for (int i = 0; i < textureCount; ++i)
        p.textures.push_back(block["Textures"][i].asString());
    const int colorCount = ReadCount(block, "C_numColors", ContentLimit::kParticleFills);
    for (int i = 0; i < colorCount; ++i)
        p.colors.push_back(ReadRgb(block["Colors"][i]));
    p.random = block["Random"].asBool();
    p.rSpeed = block["RSpeed"].asInt();
    if (p.rSpeed == 0)
        p.rSpeed = 1000;
    p.direction = p.random ? glm::vec2(25.0f, 25.0f) : ReadVec2(block["Direction"]);
    p.hasVortex = block.isMember("vortexIntensity");
    p.vortexIntensity = block["vortexIntensity"].asFloat();
    // An explicit 0 is kept and puts the line shapes on the centre; only a missing key means 2000.
    p.shapeOffset = block.isMember("shapeOffset") ? block["shapeOffset"].asInt() : 2000;
    if (block.isMember("positionOffset"))
        p.positionOffset = ReadVec2(block["positionOffset"]);
    return p;
}

void ReadParticlesBlock(GameObject* obj, const Json::Value& root, const std::string&)
{
    const ParticleBlock p = ReadParticleBlock(root["Particles"]);
    ParticleSettings settings;
    settings.shape = static_cast<ParticleShape>(p.shape);
    settings.count = p.count;
    settings.triggerOnly = p.emit;
    settings.trailLength = p.trailLength;
    settings.cycle = p.cycle;
    settings.lifetime = p.lifetime;
    settings.delay = p.delay;
    settings.scale = p.scale;
    settings.growth = p.growth;
    settings.degreeOffset = p.degreeOffset;
    settings.textures = p.textures;
    settings.colors = p.colors;
    settings.random = p.random;
    settings.rSpeed = p.rSpeed;
    settings.direction = p.direction;
    settings.vortex = p.hasVortex;
    settings.vortexIntensity = p.vortexIntensity;
    settings.shapeOffset = p.shapeOffset;
    settings.positionOffset = p.positionOffset;
    // The pointer is not kept here: the constructor attaches the emitter to obj's particle slot.
    new ParticleEmitter(obj, settings);
}
