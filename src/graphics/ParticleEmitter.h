#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <json/forwards.h>

#include "objects/Component.h"

class Fill;

// Where particles are born around the spawn centre: on the centre itself, or at a random place
// on a vertical or horizontal line through it, shapeOffset units long.
enum ParticleShape : int
{
    PsPoint = 0,
    PsVertLine = 1,
    PsHorzLine = 2
};

// The most particles an emitter spawns in one cycle; a larger count is taken as this many. Far
// above any real effect, and low enough that a cycle's spawns always fit in memory.
inline constexpr int kMostParticlesPerCycle = 4096;

// An archetype's "Particles" block, as the archetype reader hands it over. Every emitter keeps
// its own copy; behaviours may rewrite `positionOffset` and `direction` between updates (the
// player's dust stays where it was kicked up, a bounce sprays along the impact).
struct ParticleSettings
{
    ParticleShape shape = PsPoint;
    // Particles per cycle, at most kMostParticlesPerCycle; 0 spawns at most one particle.
    int count = 0;
    // "emit": the emitter waits for Trigger and then runs one cycle.
    bool triggerOnly = false;
    // Copies of its past positions a particle draws behind itself, fading out.
    int trailLength = 0;
    // Seconds of spawning, then seconds of pause before the next cycle.
    float cycle = 0.0f;
    float delay = 0.0f;
    // A particle dies once it is older than this, in seconds.
    float lifetime = 0.0f;
    // Size in world units; 0 gives every particle a random size until it first moves.
    float scale = 0.0f;
    // Size change in units per second; a particle that shrinks below zero dies.
    float growth = 0.0f;
    // Spread of the fixed direction, in degrees.
    int degreeOffset = 0;
    // Picture names under the pictures folder, and flat colours.
    std::vector<std::string> textures;
    std::vector<glm::vec3> colors;
    // Random direction at rSpeed units per second instead of `direction`.
    bool random = false;
    int rSpeed = 1000;
    glm::vec2 direction{0.0f, 0.0f};
    // Length of the spawn line for the line shapes.
    int shapeOffset = 2000;
    // Swirl around the spawn centre; set when the block names "vortexIntensity".
    bool vortex = false;
    float vortexIntensity = 0.0f;
    // Spawn centre relative to the owner's position.
    glm::vec2 positionOffset{0.0f, 0.0f};
};

// One live particle. Its fill is borrowed from the emitter, so a particle costs no GL resources.
struct Particle
{
    // Projection included; what a particle without a trail draws with.
    glm::mat3 matrix{1.0f};
    glm::vec2 position{0.0f, 0.0f};
    glm::vec2 size{0.0f, 0.0f};
    glm::vec2 velocity{0.0f, 0.0f};
    bool dirty = true;
    // Model matrices (projection excluded) of the last trailLength moves, newest first.
    std::vector<glm::mat3> trail;
    Fill* fill = nullptr;
    float age = 0.0f;
};

// A spray of small quads around its object: dust, sparks, bursts. Runs in cycles of spawning and
// pausing, or one cycle per Trigger. Never glows: its fills keep bloom off, so particles darken
// the bloom mask where they cover it. Draws before the object's sprite (its slot comes first),
// so an object's particles lie under the object.
class ParticleEmitter : public Component
{
public:
    // Attaches to owner's particle slot and builds the shared fills: one Texture per picture
    // name plus the error picture last, and one bevelled face-only Color per colour.
    ParticleEmitter(GameObject* owner, const ParticleSettings& settings);
    ~ParticleEmitter() override;

    // A fresh emitter with this one's settings: no particles, timers at zero.
    Component* Clone(GameObject* newOwner) const override;
    // Spawns for the running cycle, then ages, swirls, grows and moves every particle; removes
    // those past their lifetime. Runs after the object's Collider, so it sees the final position.
    void Update(float dt) override;
    // One draw call per particle, or one per trail entry with fading alpha.
    void Draw() override;

    // Fires one cycle of a trigger-only emitter; a continuous emitter does not notice.
    void Trigger() { triggered = true; }
    // Replaces the colour list by one colour. Particles already alive keep their colour, except
    // the first one drawn after the change; later particles take the new colour.
    void SetParticleColors(glm::vec3 color);

    // Seconds between two spawns of a cycle: cycle / count.
    float Interval() const { return interval; }
    // Fills in the order a particle picks them: textures then the error picture; colours.
    const std::vector<Fill*>& TextureFills() const { return textureFills; }
    const std::vector<Fill*>& ColorFills() const { return colorFills; }

    ParticleSettings settings;
    std::vector<Particle> particles;
    float elapsed = 0.0f;
    float spawnTimer = 0.0f;
    bool triggered = false;
    // Set by SetParticleColors until the next particle drawn has taken the new colour.
    bool colorsChanged = false;

private:
    void BuildColorFills();
    void Spawn();
    void UpdateParticle(Particle& p, float dt) const;
    Fill* ChooseFill() const;

    float interval = 0.0f;
    // The colour list changed and the colour fills have not been rebuilt from it yet.
    bool colorsStale = false;
    // The texture fills (the error picture last) and the current colour fills; `textureFills`
    // and `colorFills` observe them in the same order.
    std::vector<std::unique_ptr<Fill>> ownedFills;
    std::vector<std::unique_ptr<Fill>> colorFillStore;
    // Colour fills dropped by a rebuild that live particles still draw with.
    std::vector<std::unique_ptr<Fill>> retiredFills;
    std::vector<Fill*> textureFills;
    std::vector<Fill*> colorFills;
};

// The particles' random numbers, 0 to 32767, from a generator of their own so that a level plays
// the same way every run. Tests reseed it.
int ParticleRandom();
void SeedParticleRandom(unsigned seed);

// "Particles", with the defaults the emitter relies on already applied.
struct ParticleBlock
{
    int shape = 0;  // "Point" 0, "Vert_Line" 1, "Horz_Line" 2; anything else is 0
    int count = 0;
    bool emit = false;  // the emitter only runs when triggered
    int trailLength = 0;  // never negative
    float cycle = 0.0f;
    float lifetime = 0.0f;
    float delay = 0.0f;
    float scale = 0.0f;
    float growth = 0.0f;
    int degreeOffset = 0;
    std::vector<std::string> textures;
    std::vector<glm::vec3> colors;
    bool random = false;
    int rSpeed = 1000;  // 0 in the file means 1000
    glm::vec2 direction{0.0f, 0.0f};  // (25, 25) when random
    bool hasVortex = false;
    float vortexIntensity = 0.0f;
    int shapeOffset = 2000;
    glm::vec2 positionOffset{0.0f, 0.0f};
};
ParticleBlock ReadParticleBlock(const Json::Value& block);

// The "Particles" block of an archetype file: an emitter with the settings ReadParticleBlock reads.
void ReadParticlesBlock(GameObject* obj, const Json::Value& root, const std::string& path);
