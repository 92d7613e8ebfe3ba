#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "ui/ButtonBehavior.h"

class GameObject;

// What screens built in code do with the named objects of their level files: write a text and
// centre it, colour it, and give a placeholder button its action. An absent object is skipped.

// Gives the text object `name` its text and centres it on dx at height y; each character is its
// scale.x wide.
void PlaceCentredText(const char* name, const std::string& text, float dx, float y);
// Tints the text of the object `name`.
void TintNamedText(const char* name, glm::vec3 tint);
// Replaces whatever behaviour the object holds with a button doing `action`. Returns the object.
GameObject* GiveButtonAction(GameObject* obj, ButtonAction action);
GameObject* GiveButtonAction(const char* name, ButtonAction action);
