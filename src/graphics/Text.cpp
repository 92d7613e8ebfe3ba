/*
 * Draws a string from a bitmap font sheet, one textured quad per character. The constructor cuts
 * the sheet into corner rectangles, CellOf maps a character code to one of them, and Draw uploads
 * its corners and moves the matrix on by a cell. The string is kept twice: `source` as given, and
 * `text` as filled in through textFields, which is what gets measured and drawn. A change of the
 * fields' version makes the next draw rebuild `text` from `source`.
 */
#include "graphics/Text.h"

#include <algorithm>

#include <GL/glew.h>

#include "graphics/LogError.h"
#include "graphics/Renderer.h"
#include "graphics/Texture.h"

TextFields textFields;

namespace
{
// The whole picture, in the quad's vertex order: top-left, top-right, bottom-right, bottom-left,
// with v = 1 at the top.
const float kDefaultTexcoords[] = {0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f};

uint64_t FieldsVersion()
{
    // Without a version function the number stays 0, so RefreshFields sees no change.
    return textFields.version ? textFields.version() : 0;
}
}

Text::Text(const std::string& font, unsigned int columns, unsigned int charCount, const std::string& text)
    : Fill(FkText), font(font), columns(columns), charCount(charCount), source(text), text(text)
{
    FillIn();
    glTexture = FontCache::Get(font);
    // Without a renderer both sides are 0, so the Ready test keeps that case from being logged as
    // a missing picture.
    if (Renderer::Ready() && glTexture == FontCache::ErrorPicture())
        LogError("ERROR.log", "Cannot load image: %s", font.c_str());

    if (columns != 0 && charCount != 0)
    {
        // 95 glyphs in 16 columns give 5 + 1 = 6 rows. An exact multiple gets a further row: 96
        // glyphs are cut as 7 rows, so the picture needs that height.
        rows = charCount / columns + 1;
        const float w = 1.0f / static_cast<float>(columns);
        const float h = 1.0f / static_cast<float>(rows);
        glyphRects.reserve(static_cast<size_t>(columns) * rows * 4);
        for (unsigned int i = 0; i < columns * rows; ++i)
        {
            const float x0 = static_cast<float>(i % columns) * w;
            const float y0 = static_cast<float>(i / columns) * h;
            glyphRects.emplace_back(x0, y0);
            glyphRects.emplace_back(x0 + w, y0);
            glyphRects.emplace_back(x0 + w, y0 + h);
            glyphRects.emplace_back(x0, y0 + h);
        }
    }

    if (Renderer::Ready())
    {
        glGenBuffers(1, &texCoordBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, texCoordBuffer);
        glBufferData(GL_ARRAY_BUFFER, sizeof kDefaultTexcoords, kDefaultTexcoords, GL_STATIC_DRAW);
        generation = Renderer::Generation();
    }
}

Text::~Text()
{
    // A buffer name is valid only in the renderer generation that made it; later the same number
    // may be another buffer. The font texture belongs to FontCache and is not deleted here.
    if (texCoordBuffer && Renderer::Ready() && generation == Renderer::Generation())
        glDeleteBuffers(1, &texCoordBuffer);
}

unsigned int Text::Program() const
{
    return Renderer::textProgram.id;
}

void Text::SetText(const std::string& newText)
{
    source = newText;
    FillIn();
    Measure();
}

void Text::FillIn()
{
    filledVersion = FieldsVersion();
    text = textFields.fill && source.find('{') != std::string::npos ? textFields.fill(source) : source;
}

void Text::RefreshFields()
{
    // The brace is looked for in `source`, because filling in may have removed it from `text`.
    if (source.find('{') == std::string::npos || filledVersion == FieldsVersion())
        return;
    FillIn();
    Measure();
}

void Text::Measure()
{
    unsigned int widest = 0;
    unsigned int line = 0;
    unsigned int lines = 1;
    for (char c : text)
    {
        if (c == '\n')
        {
            widest = std::max(widest, line);
            line = 0;
            ++lines;
        }
        else if (c == '\t')
            line += 4;
        else
            line += 1;
    }
    // The last line has no line break after it, so it is compared here. "Hi\tyou\nA" gives 2 + 4 +
    // 3 = 9 cells and 2 lines.
    widest = std::max(widest, line);
    textWidth = static_cast<float>(widest);
    lineCount = static_cast<float>(lines);
}

int Text::CellOf(unsigned char c) const
{
    if (c < 32 || columns == 0 || charCount == 0)
        return -1;
    const unsigned int g = c - 32u;
    if (g >= charCount)
        return -1;
    // Row 0 of the cells is the bottom of the picture; glyph rows count from the top.
    const unsigned int cell = columns * (rows - 1 - g / columns) + g % columns;
    if (static_cast<size_t>(cell) * 4 + 3 >= glyphRects.size())
        return -1;
    return static_cast<int>(cell);
}

// Moves the caller's matrix in place and does not restore it: m[2] and m[5] are the x and y
// position, m[0] and m[4] the width and height of a cell.
void Text::Draw(float* m)
{
    RefreshFields();
    if (columns == 0 || charCount == 0 || !m)
        return;
    if (!Renderer::Ready() || generation != Renderer::Generation())
        return;
    const Renderer::ObjectProgram& p = Renderer::textProgram;
    glUseProgram(p.id);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, glTexture);
    glBindBuffer(GL_ARRAY_BUFFER, Renderer::textQuad.vertices);
    glVertexAttribPointer(p.position, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    glUniform4f(p.color, tint.r, tint.g, tint.b, alpha);
    Renderer::SetBloom(p.bloom, bloom);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, Renderer::textQuad.fill);

    const float lineStart = m[2];
    for (char ch : text)
    {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c == 0)
            break;
        if (c == '\n')
        {
            m[2] = lineStart;
            m[5] -= m[4];
            continue;
        }
        if (c == '\t')
        {
            // A tab is a fixed four cells, not a jump to a tab stop, which agrees with Measure.
            m[2] += 4.0f * m[0];
            continue;
        }
        // A character without a glyph takes its cell but draws nothing.
        const int cell = CellOf(c);
        if (cell >= 0)
        {
            const glm::vec2* r = &glyphRects[static_cast<size_t>(cell) * 4];
            const float coords[8] = {r[0].x, r[2].y, r[1].x, r[2].y, r[1].x, r[0].y, r[0].x, r[0].y};
            // One buffer serves all glyphs and is refilled before each draw. It has to be bound
            // when the texcoord pointer is set, since the pointer refers to the buffer bound at
            // that moment.
            glBindBuffer(GL_ARRAY_BUFFER, texCoordBuffer);
            glBufferData(GL_ARRAY_BUFFER, sizeof coords, coords, GL_STATIC_DRAW);
            glVertexAttribPointer(p.texcoord, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
            UploadMatrix(p.transform, m);
            if (bloom)
                Renderer::glowArea.Add(m, 0.0f);
            glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
        }
        m[2] += m[0];
    }
}
