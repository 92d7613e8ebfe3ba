#pragma once

#include <string>

#include <json/forwards.h>

class GameObject;

// Reads "../Assets/Objects/" + name + "Object.json" (or `name` itself when it already contains
// "Object.json") and builds a new, unlisted prototype with every component the file asks for, in
// this order: Transform, sprites, behaviour, Physics, Collider, particles, sound emitter, then the
// render layer. Throws ReaderError naming the file when it is missing, is not JSON, holds a value
// of the wrong type, or asks for a box collider without a Transform to size it from.
GameObject* ReadArchetype(const std::string& name);

// The path ReadArchetype opens for `name`.
std::string ArchetypePath(const std::string& name);

// The blocks of an archetype file that the subsystems above the objects read, each under its own
// key. The archetype reader keeps the order above whatever order they were registered in; the
// Transform, the behaviour (through the behaviour table) and the render layer it reads itself.
enum class ArchetypeBlock : int
{
    Sprite,        // "Sprite", with its "SpriteNum"
    Physics,       // "Physics"
    Collider,      // "Collider"
    Particles,     // "Particles"
    SoundEmitter,  // "SoundEmitter"
    Count
};

// Reads its block of the archetype file `root` (the whole file: a block may read keys beside it)
// into obj's components; `path` names the file in a ReaderError. A value of the wrong JSON type
// throws Json::Exception and a count beyond its limit CountError; the archetype reader adds the
// file's path to both.
using ArchetypeBlockReader = void (*)(GameObject* obj, const Json::Value& root,
                                      const std::string& path);

// Enters `read` as the reader of `block`, replacing any earlier one. Start-up fills the table
// (RegisterReaders in app/Readers.h); a block without a reader is skipped.
void RegisterArchetypeBlock(ArchetypeBlock block, ArchetypeBlockReader read);
