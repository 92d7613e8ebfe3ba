#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "graphics/Fill.h"

// Fill-ins of texts: a text may name a value in braces, such as "{Jump}" for the key bound to the
// jump, which `fill` replaces; `version` changes whenever a filled-in value may have changed, and
// texts on screen fill themselves in again then. The input layer installs both when it sets the
// bindings; without them a text shows as written.
struct TextFields
{
    std::string (*fill)(const std::string& text) = nullptr;
    uint64_t (*version)() = nullptr;
};
extern TextFields textFields;

// A monospaced bitmap-font string, one glyph quad per character. The object's Transform scale is
// one character cell; the first glyph is centred on the object's position and the text runs to
// the right, each line break starting one cell lower under the first glyph. The sheet holds
// charCount glyphs from the space on, `columns` per row, the first row at the top.
class Text : public Fill
{
public:
    // font is the sheet's file name under the pictures folder, e.g. "RegularText.png".
    Text(const std::string& font, unsigned int columns, unsigned int charCount, const std::string& text);
    ~Text() override;

    void Draw(float* transform) override;
    unsigned int Program() const override;

    // Replaces the string and measures it: textWidth is the longest line in cells (a tab counts
    // 4), lineCount the number of lines (1 for a string without line breaks, also for "").
    // Values named in braces are filled in (TextFields).
    void SetText(const std::string& newText);
    // Fills the named values in again if they may have changed since; every draw does it, so a
    // hint on screen follows a remapping at once.
    void RefreshFields();

    // The sheet cell (in glyphRects) of character code c, or -1 when the font has no glyph for it.
    int CellOf(unsigned char c) const;

    unsigned int glTexture = 0;
    unsigned int texCoordBuffer = 0;
    glm::vec3 tint{1.0f, 1.0f, 1.0f};
    std::string font;
    unsigned int columns = 0;
    unsigned int charCount = 0;
    unsigned int rows = 0;
    // The string as given, with any names in braces, and as shown, with their values filled in.
    std::string source;
    std::string text;
    // 0 until the first SetText; text colliders are sized from them.
    float textWidth = 0.0f;
    float lineCount = 0.0f;
    // Four corners per sheet cell; row 0 of the cells is the bottom of the picture.
    std::vector<glm::vec2> glyphRects;

private:
    void Measure();
    void FillIn();

    unsigned int generation = 0;
    uint64_t filledVersion = 0;
};
