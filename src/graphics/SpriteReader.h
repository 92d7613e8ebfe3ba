#pragma once

#include <string>

#include <glm/vec3.hpp>
#include <json/forwards.h>

class GameObject;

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

// The "Sprite" block of an archetype file with its "SpriteNum": a sprite per element (a sheet
// with cells also gets its Animation), held by a SpriteList when there are more than one. Every
// element is read before anything is built, so a file over a limit builds nothing.
void ReadSpriteBlock(GameObject* obj, const Json::Value& root, const std::string& path);

// The text and colour a level gives one of its objects: the text goes to a text fill, the colour
// to any sprite (a face colour or a tint). An object without a sprite keeps neither.
void ApplyLevelTextAndTint(GameObject* obj, const std::string& text, glm::vec3 tint);
