/*
 * Gives a game object its picture: one fill, which may be a plain colour, a texture or a text,
 * drawn under the owner's world matrix. The setters for the fill do nothing when there is none or
 * its kind does not fit, so a sprite without a fill is valid. The current frame is kept here and
 * handed to the texture only in Draw, after the culling test. Cloning builds a new fill through
 * the constructors, then carries over settings they do not take.
 */
#include "graphics/Sprite.h"

#include "graphics/Animation.h"
#include "graphics/Camera.h"
#include "graphics/Color.h"
#include "graphics/Renderer.h"
#include "graphics/Text.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"

// A mode outside CmFaceAndEdge to CmNothing leaves the sprite without a fill, and Draw then shows
// nothing.
Sprite::Sprite(GameObject* owner, int mode, bool bevel, const glm::vec3& face, const glm::vec3& edge)
    : Component(owner, CtSprite)
{
    if (mode >= CmFaceAndEdge && mode <= CmNothing)
        fill = std::make_unique<Color>(mode, bevel, face, edge);
}

Sprite::Sprite(GameObject* owner, const std::string& pictureName, unsigned int rows, unsigned int columns,
               float delay)
    : Component(owner, CtSprite), frameGrid(std::make_unique<FrameGrid>(FrameGrid{rows, columns}))
{
    fill = std::make_unique<Texture>(std::string(kPicturesDir) + pictureName, frameGrid.get());
    const int cells = static_cast<int>(frameGrid->Cells());
    if (cells != 0)
    {
        // The pointer is not kept here: Clone counts on this construction filling the owner's
        // animation slot. With 8 cells the sprite starts on frame 7, the last.
        new Animation(owner, cells, delay, true);
        frame = cells - 1;
    }
}

Sprite::Sprite(GameObject* owner, const std::string& text, const FontDesc& font)
    : Component(owner, CtSprite),
      fill(std::make_unique<Text>(font.picture, font.columns, font.charCount, text))
{
}

Sprite::Sprite(GameObject* owner, std::unique_ptr<Fill> fill) : Component(owner, CtSprite), fill(std::move(fill)) {}

// The kind tag alone justifies the cast, so a fill must carry the kind of its real class.
Color* Sprite::GetColor() const
{
    return fill && fill->kind == FkColor ? static_cast<Color*>(fill.get()) : nullptr;
}

Texture* Sprite::GetTexture() const
{
    return fill && fill->kind == FkTexture ? static_cast<Texture*>(fill.get()) : nullptr;
}

Text* Sprite::GetText() const
{
    return fill && fill->kind == FkText ? static_cast<Text*>(fill.get()) : nullptr;
}

// When the result is false, cells is left untouched.
bool Sprite::ShownTextCells(glm::vec2& cells) const
{
    const Text* text = GetText();
    if (!text || text->lineCount <= 0.0f)
        return false;
    cells = {text->textWidth, text->lineCount};
    return true;
}

void Sprite::SetBloom(bool on)
{
    if (fill)
        fill->SetBloom(on);
}

void Sprite::SetAlpha(float alpha)
{
    if (fill)
        fill->alpha = alpha;
}

void Sprite::SetColor(float r, float g, float b)
{
    if (Color* c = GetColor())
        c->faceColor = glm::vec3(r, g, b);
    else if (Texture* t = GetTexture())
        t->tint = glm::vec3(r, g, b);
    else if (Text* t = GetText())
        t->tint = glm::vec3(r, g, b);
}

// Zero and negative widths become 1.
void Sprite::SetEdgeWidth(float width)
{
    if (Color* c = GetColor())
        c->edgeWidth = width > 0.0f ? width : 1.0f;
}

void Sprite::SetText(const std::string& text)
{
    if (Text* t = GetText())
        t->SetText(text);
}

// An index outside the grid leaves the current frame as it is: with 8 cells, 0 to 7 are accepted.
void Sprite::SetFrame(int newFrame)
{
    if (frameGrid && newFrame >= 0 && static_cast<unsigned int>(newFrame) < frameGrid->Cells())
        frame = newFrame;
}

bool Sprite::Culled() const
{
    const Transform* t = owner ? owner->GetComponent<Transform>(CtTransform) : nullptr;
    if (!t || t->isHUD)
        return false;
    // The object's box, rotation ignored: culled when all four corners lie strictly outside one
    // and the same edge, so a box exactly on the edge still draws.
    const glm::vec2 half = t->scale * 0.5f;
    const glm::vec2 corners[4] = {t->position + glm::vec2(-half.x, -half.y), t->position + glm::vec2(half.x, -half.y),
                                  t->position + glm::vec2(half.x, half.y), t->position + glm::vec2(-half.x, half.y)};
    // Each line is tested alone. A box from x 8 to 12 is culled by a right edge at 7 but not by
    // one at 9. A box off a corner of the view may have no single line with all four corners
    // beyond it, and is then still drawn.
    for (const CullLine& line : camera.cullRect)
    {
        bool allOutside = true;
        for (const glm::vec2& c : corners)
            allOutside = allOutside && CullDistance(line, c) > 0.0f;
        if (allOutside)
            return true;
    }
    return false;
}

void Sprite::Draw()
{
    // Written on every call, before the early return, so the flag also records a skipped draw.
    visible = !Culled() && fill && fill->alpha != 0.0f;
    if (!visible)
        return;
    if (Texture* texture = GetTexture(); texture && frameGrid && frameGrid->Cells() != 0)
        texture->SetFrame(frame);
    const Transform* t = owner ? owner->GetComponent<Transform>(CtTransform) : nullptr;
    float m[9];
    RowMajor(t ? t->world : glm::mat3(1.0f), m);
    fill->Draw(m);
}

Sprite* Sprite::CloneOnto(GameObject* newOwner, float delay) const
{
    Sprite* copy = nullptr;
    if (const Color* c = GetColor())
    {
        copy = new Sprite(newOwner, c->mode, c->bevel, c->faceColor, c->edgeColor);
        copy->GetColor()->edgeWidth = c->edgeWidth;
    }
    else if (const Texture* t = GetTexture())
    {
        const FrameGrid grid = frameGrid ? *frameGrid : FrameGrid{};
        copy = new Sprite(newOwner, t->PictureName(), grid.rows, grid.columns, delay);
    }
    else if (const Text* t = GetText())
    {
        copy = new Sprite(newOwner, t->source, FontDesc{t->font, t->columns, t->charCount});
    }
    else
    {
        copy = new Sprite(newOwner, std::unique_ptr<Fill>());
    }
    if (fill && copy->fill)
    {
        copy->fill->SetBloom(fill->bloom);
        copy->fill->alpha = fill->alpha;
    }
    // Replaces the last-cell start chosen by the sheet constructor with the source's current
    // frame.
    copy->frame = frame;
    return copy;
}

Component* Sprite::Clone(GameObject* newOwner) const
{
    const Animation* source = owner ? owner->GetComponent<Animation>(CtAnimation) : nullptr;
    const float delay = source ? source->delay : kDefaultAnimationDelay;
    // A picture sheet brings a fresh animation; the copy of the source's animation that the
    // object clone already made would be left in no slot, so it goes.
    Component* before = newOwner ? newOwner->components[CtAnimation] : nullptr;
    // The slot has to be read before this call, which may refill it. If it is unchanged
    // afterwards, no new animation was made and the one in it must live. With a null newOwner,
    // before is null too, so the test below never reaches the slot.
    Sprite* copy = CloneOnto(newOwner, delay);
    if (before && newOwner->components[CtAnimation] != before)
        delete before;
    return copy;
}
