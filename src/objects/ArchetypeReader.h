#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <json/value.h>

class GameObject;

// Reads "../Assets/Objects/" + name + "Object.json" (or `name` itself when it already contains
// "Object.json") and builds a new, unlisted prototype with every component the file asks for, in
// this order: Transform, sprites, behaviour, Physics, Collider, particles, sound emitter, then the
// render layer. Throws ReaderError naming the file when it is missing, is not JSON, holds a value
// of the wrong type, or asks for a box collider without a Transform to size it from.
GameObject* ReadArchetype(const std::string& name);

// The path ReadArchetype opens for `name`.
std::string ArchetypePath(const std::string& name);

// The blocks of an archetype file, as read. Each becomes a component of the prototype.

// One element of "Sprite". Only the part of its "fillType" is used.
struct SpriteElement
{
    float alpha = 0.0f;
    bool bevel = false;
    bool bloom = false;
    std::string fillType;  // "Color", "Texture" or "Text"; anything else makes no sprite
    // "Color"
    int mode = 0;
    glm::vec3 face{0.0f};
    glm::vec3 edge{0.0f};
    float edgeWidth = 1.0f;  // 0 or missing in the file means 1
    // "Texture"
    std::string picture;
    unsigned rows = 0;
    unsigned columns = 0;
    float delay = 0.0f;
    // "Text"
    std::string text;
    std::string font;  // the font picture: "font" + "Text.png"
    int columnsOfFont = 0;
    int charCount = 0;
};
SpriteElement ReadSpriteElement(const Json::Value& element);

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
