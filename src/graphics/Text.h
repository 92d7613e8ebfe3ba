#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "graphics/Fill.h"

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
    void SetText(const std::string& newText);

    // The sheet cell (in glyphRects) of character code c, or -1 when the font has no glyph for it.
    int CellOf(unsigned char c) const;

    unsigned int glTexture = 0;
    unsigned int texCoordBuffer = 0;
    glm::vec3 tint{1.0f, 1.0f, 1.0f};
    std::string font;
    unsigned int columns = 0;
    unsigned int charCount = 0;
    unsigned int rows = 0;
    std::string text;
    // 0 until the first SetText; text colliders are sized from them.
    float textWidth = 0.0f;
    float lineCount = 0.0f;
    // Four corners per sheet cell; row 0 of the cells is the bottom of the picture.
    std::vector<glm::vec2> glyphRects;

private:
    unsigned int generation = 0;
};
