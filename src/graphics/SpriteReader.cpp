/*
 * Turns the "Sprite" block of an archetype's JSON into the sprites of one object, in two passes.
 * The first parses the elements into plain SpriteElement structs and adds up their sheet cells;
 * the second builds sprites from those structs. A sprite reaches the object through its sprite
 * slot, which the last one built still holds at the end. ApplyLevelTextAndTint works on whatever
 * that slot holds, so it has to come after the block was read.
 */
#include "graphics/SpriteReader.h"

#include <vector>

#include <json/value.h>

#include "graphics/Animation.h"
#include "graphics/Sprite.h"
#include "graphics/SpriteList.h"
#include "objects/GameObject.h"
#include "objects/ReaderSupport.h"

SpriteElement ReadSpriteElement(const Json::Value& element)
{
    SpriteElement s;
    // A missing key reads as 0, and a sprite with alpha 0 is not drawn, so a visible element has
    // to state its alpha.
    s.alpha = element["alpha"].asFloat();
    s.bevel = element["bevel"].asBool();
    s.bloom = element["bloom"].asBool();
    s.fillType = element["fillType"].asString();
    if (s.fillType == "Color")
    {
        const Json::Value& color = element["color"];
        s.face = ReadRgb(color["face"]);
        s.edge = ReadRgb(color["edge"]);
        s.mode = color["mode"].asInt();
        s.edgeWidth = color["edgeWidth"].asFloat();
        if (s.edgeWidth == 0.0f)
            s.edgeWidth = 1.0f;
    }
    else if (s.fillType == "Texture")
    {
        const Json::Value& texture = element["texture"];
        s.picture = texture["name"].asString();
        const Json::Value& dim = texture["dim"];
        // ReadCount finds its number by key, so each side of the array goes under "dim" in turn:
        // [4, 8] gives 4 rows and 8 columns.
        Json::Value sides(Json::objectValue);
        sides["dim"] = dim[0];
        s.rows = static_cast<unsigned>(ReadCount(sides, "dim", ContentLimit::kSheetSide));
        sides["dim"] = dim[1];
        s.columns = static_cast<unsigned>(ReadCount(sides, "dim", ContentLimit::kSheetSide));
        // The delay sits in an "Animation" object beside "texture", not inside it. Without one it
        // reads as 0, and the sheet stays on its first cell.
        s.delay = element["Animation"]["delay"].asFloat();
    }
    else if (s.fillType == "Text")
    {
        const Json::Value& text = element["text"];
        s.text = text["name"].asString();
        s.font = text["font"].asString() + "Text.png";
        s.charCount = ReadCount(text, "cnum", ContentLimit::kGlyphs);
        s.columnsOfFont = ReadCount(text, "cols", ContentLimit::kGlyphs);
    }
    return s;
}

namespace
{
// Builds one element's sprite in the sprite slot; none for an unknown fill type.
Sprite* BuildSprite(GameObject* obj, const SpriteElement& e, SpriteList* list)
{
    Sprite* sprite = nullptr;
    if (e.fillType == "Color")
    {
        sprite = new Sprite(obj, e.mode, e.bevel, e.face, e.edge);
        sprite->SetBloom(e.bloom);
        sprite->SetEdgeWidth(e.edgeWidth);
        if (list)
            list->Add(sprite, nullptr);
    }
    else if (e.fillType == "Texture")
    {
        // A sheet with cells also puts its Animation in the animation slot.
        sprite = new Sprite(obj, e.picture, e.rows, e.columns, e.delay);
        sprite->SetBloom(e.bloom);
        // A picture without cells makes no animation, so the slot may still hold that of an
        // earlier sheet; the two entries then share it.
        if (list)
            list->Add(sprite, obj->GetComponent<Animation>(CtAnimation));
    }
    else if (e.fillType == "Text")
    {
        const FontDesc font{e.font, static_cast<unsigned int>(e.columnsOfFont),
                            static_cast<unsigned int>(e.charCount)};
        sprite = new Sprite(obj, e.text, font);
        sprite->SetBloom(e.bloom);
        if (list)
            list->Add(sprite, nullptr);
    }
    return sprite;
}

// The cells whose corners an element's fill keeps: a sheet's rows x columns, a font's whole
// rows of glyphs.
long long CellsOf(const SpriteElement& e)
{
    if (e.fillType == "Texture" && e.rows > 0 && e.columns > 0)
        return static_cast<long long>(e.rows) * e.columns;
    // Has to match the rows Text cuts: 95 glyphs in 16 columns make 95 / 16 + 1 = 6 rows, so 96
    // cells. The product is taken in 64 bits, so it can't overflow an int.
    if (e.fillType == "Text" && e.columnsOfFont > 0 && e.charCount > 0)
        return static_cast<long long>(e.columnsOfFont) * (e.charCount / e.columnsOfFont + 1);
    return 0;
}
}

void ReadSpriteBlock(GameObject* obj, const Json::Value& root, const std::string&)
{
    const Json::Value& elements = root["Sprite"];
    const int count = ReadCount(root, "SpriteNum", ContentLimit::kSprites);
    // Read whole before anything is built: a file over a limit builds nothing.
    std::vector<SpriteElement> read;
    long long cells = 0;
    for (int i = 0; i < count; ++i)
    {
        read.push_back(ReadSpriteElement(elements[i]));
        cells += CellsOf(read.back());
    }
    // The limit is on the sum, so elements that each keep their own limits can still fail
    // together.
    if (cells > ContentLimit::kArchetypeCells)
        throw CountError("the sprite sheets and fonts of \"Sprite\" (their \"dim\", \"cnum\" and \"cols\") have " +
                         std::to_string(cells) + " cells, more than " +
                         std::to_string(ContentLimit::kArchetypeCells));
    SpriteList* list = count > 1 ? new SpriteList(obj) : nullptr;
    for (const SpriteElement& element : read)
    {
        BuildSprite(obj, element, list);
        // The alpha goes to whatever sprite the slot holds now: an element that made none sets
        // the previous element's.
        if (Sprite* current = obj->GetComponent<Sprite>(CtSprite))
            current->SetAlpha(element.alpha);
    }
}

void ApplyLevelTextAndTint(GameObject* obj, const std::string& text, glm::vec3 tint)
{
    Sprite* sprite = obj->GetComponent<Sprite>(CtSprite);
    if (!sprite)
        return;
    // This also measures the string, which building the sprite did not.
    if (sprite->GetText())
        sprite->SetText(text);
    // The alpha from the file stays. In a SpriteList just the entry in the slot is coloured; the
    // others keep their own colours.
    sprite->SetColor(tint.r, tint.g, tint.b);
}
