#pragma once

#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "graphics/Fill.h"
#include "graphics/Texture.h"
#include "objects/Component.h"

class Color;
class Text;

// The font of a text sprite: the sheet's file name under the pictures folder (for example
// "RegularText.png"), its glyph cells per row and its number of glyphs, starting at the space.
struct FontDesc
{
    std::string picture;
    unsigned int columns = 0;
    unsigned int charCount = 0;
};

// Draws its fill with the owner's Transform, unless the object's box lies wholly outside the
// camera's cull rectangle or the fill is transparent. Every constructor takes the owner's sprite
// slot; whatever sat there is left alone (a SpriteList keeps several sprites that take the slot
// in turn).
class Sprite : public Component
{
public:
    // A colour shape. mode 0 to 3 (ColorMode) makes a Color fill; any other mode leaves the
    // sprite without a fill, and it never draws.
    Sprite(GameObject* owner, int mode, bool bevel, const glm::vec3& face, const glm::vec3& edge);
    // The picture kPicturesDir + pictureName, as a sheet of rows x columns cells. A sheet with
    // cells also attaches a looping Animation with `delay` seconds per cell to the owner's
    // animation slot (the slot's previous occupant is not deleted) and starts on the top-left
    // cell. A delay of 0 or less shows that cell without animating.
    Sprite(GameObject* owner, const std::string& pictureName, unsigned int rows, unsigned int columns, float delay);
    // A line of bitmap text in `font`; call SetText to measure it (the constructor does not).
    Sprite(GameObject* owner, const std::string& text, const FontDesc& font);
    // Any fill made elsewhere (full-screen panels, effects); the sprite owns it. May be null.
    Sprite(GameObject* owner, std::unique_ptr<Fill> fill);

    Component* Clone(GameObject* newOwner) const override;
    void Draw() override;
    bool ShownTextCells(glm::vec2& cells) const override;

    // The one place that knows which fill takes what: each does nothing when the fill is missing
    // or of another kind.
    void SetBloom(bool on);
    void SetAlpha(float alpha);
    // Face colour of a Color fill; tint of a Texture or Text fill.
    void SetColor(float r, float g, float b);
    // Outline width of a Color fill in pixels; 0 or less means 1.
    void SetEdgeWidth(float width);
    // Replaces and measures the string of a Text fill.
    void SetText(const std::string& text);
    // Shows sheet cell `frame` if the sprite has a sheet with that many cells.
    void SetFrame(int newFrame);

    // The fill as its own class, or none.
    Color* GetColor() const;
    Texture* GetTexture() const;
    Text* GetText() const;

    std::unique_ptr<Fill> fill;
    // Sheet layout of a picture sprite (also when it is a single picture: 0 x 0); none otherwise.
    std::unique_ptr<FrameGrid> frameGrid;
    int frame = 0;
    // Whether the last Draw drew: not culled, a fill, alpha not 0.
    bool visible = false;

    // A copy of this sprite on newOwner with a fresh fill of the same settings; a picture sheet
    // gets a fresh Animation of `delay` seconds per cell. Used by Clone and by SpriteList.
    Sprite* CloneOnto(GameObject* newOwner, float delay) const;

private:
    bool Culled() const;
};

// Delay of a picture sprite cloned from an object without an Animation.
inline constexpr float kDefaultAnimationDelay = 0.167f;
