#pragma once

#include <json/value.h>

class Collider;
class GameObject;
class Physics;

// The archetype reader's builders for the "Physics" and "Collider" blocks of an archetype file.
// Missing keys read as 0 and false, as JsonCpp converts a null value; a value of a type that
// cannot be converted throws the library's error, which ends the game like any broken file.

// "mass" (float) and "isGrav" (bool).
Physics* ReadPhysicsBlock(GameObject* obj, const Json::Value& block);

// "isGhost" (bool), "isStatic" (bool) and "shape" (string): only "Box" builds a collider. The box
// is sized from the object's Transform, so without a Transform no collider is built either.
// Returns the collider, or none.
Collider* ReadColliderBlock(GameObject* obj, const Json::Value& block);
