#pragma once

#include <string>

class GameObject;

// Reads "../Assets/Objects/" + name + "Object.json" (or `name` itself when it already contains
// "Object.json") and builds a new, unlisted prototype with every component the file asks for.
// Throws ReaderError when the file is missing or malformed.
GameObject* ReadArchetype(const std::string& name);

// The path ReadArchetype opens for `name`.
std::string ArchetypePath(const std::string& name);
