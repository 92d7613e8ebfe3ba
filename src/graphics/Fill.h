#pragma once

// What a fill is; a Sprite's clone and setters switch on it.
enum FillKind : int
{
    FkColor = 0,
    FkTexture = 1,
    FkText = 2
};

// The drawable behind a Sprite (and behind particles): a flat-colour shape, a picture or a line
// of bitmap text. A Sprite owns its fill. Fills only borrow the Renderer's programs and meshes;
// the GL buffers a fill makes itself are released with it.
class Fill
{
public:
    explicit Fill(FillKind kind) : kind(kind) {}
    virtual ~Fill() = default;

    Fill(const Fill&) = delete;
    Fill& operator=(const Fill&) = delete;

    // Draws with `transform`, the object's matrix in row-major order (9 floats). Text steps the
    // translation terms from glyph to glyph and so changes the array; a Texture accepts none and
    // then keeps the transform already set in its program. Does nothing without a renderer.
    virtual void Draw(float* transform) = 0;
    // The archetype's "bloom": the fill's colour also goes into the bloom mask.
    virtual void SetBloom(bool on) { bloom = on; }
    // The GL program the fill draws with.
    virtual unsigned int Program() const = 0;

    FillKind kind;
    // 1 when built; the archetype reader then stores the sprite entry's "alpha" here.
    float alpha = 1.0f;
    bool bloom = false;
};
