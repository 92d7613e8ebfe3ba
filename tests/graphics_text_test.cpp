/*
 * Checks text drawing by pixels and text measuring by numbers. The TextDrawing tests write a small
 * font sheet into a scoped game directory, place a text sprite through AddText, draw the scene and
 * read single pixels back through At. The TextMeasure tests build Text and Sprite objects without
 * the GL fixture and check widths, line counts, sheet cells and what a clone carries over. Widths
 * count in character cells, a tab being four; when drawn, a cell is as wide and high as the
 * transform's scale.
 */
#include <gtest/gtest.h>

#include "graphics/Renderer.h"
#include "graphics/Sprite.h"
#include "graphics/Text.h"
#include "objects/GameObject.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"
#include "support/GlContext.h"
#include "support/TestEnv.h"

namespace
{
// 94 glyphs at 13 to a row need 8 rows, the last holding only 3, hence the 13 by 8 sheet below.
const FontDesc kFont{"FixtureText.png", 13, 94};

// A 13 x 8 sheet of 4 x 4 cells: 'a' white, 'b' red, '}' green (code 125, the last of 94 glyphs),
// 'c' white in its upper half only; every other cell transparent.
void WriteFontSheet(const ScopedGameDir& dir)
{
    const int cell = 4;
    const int w = 13 * cell;
    const int h = 8 * cell;
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4, 0);
    auto paint = [&](char c, glm::vec3 color) {
        // The sheet starts at the space, code 32. For example 'a' is 97 - 32 = 65, which is column
        // 0 of row 5, and '}' is 93, column 2 of row 7.
        const int g = c - 32;
        const int col = g % 13;
        const int row = g / 13; // from the top
        for (int y = row * cell; y < (row + 1) * cell; ++y)
            for (int x = col * cell; x < (col + 1) * cell; ++x)
            {
                uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
                p[0] = static_cast<uint8_t>(color.r * 255);
                p[1] = static_cast<uint8_t>(color.g * 255);
                p[2] = static_cast<uint8_t>(color.b * 255);
                p[3] = 255;
            }
    };
    paint('a', glm::vec3(1.0f));
    paint('b', glm::vec3(1.0f, 0.0f, 0.0f));
    paint('}', glm::vec3(0.0f, 1.0f, 0.0f));
    // 'c' only in the upper half of its cell.
    {
        const int g = 'c' - 32;
        // 'c' is glyph 67, column 2 of row 5, so of its pixel rows 20 to 23 only 20 and 21 are
        // filled.
        for (int y = (g / 13) * cell; y < (g / 13) * cell + cell / 2; ++y)
            for (int x = (g % 13) * cell; x < (g % 13 + 1) * cell; ++x)
                std::fill_n(&rgba[(static_cast<size_t>(y) * w + x) * 4], 4, uint8_t{255});
    }
    std::filesystem::create_directories(dir.root / "Assets" / "Pictures");
    WritePng((dir.root / "Assets" / "Pictures" / kFont.picture).string(), w, h, rgba);
}

// Viewport pixel of a world point (one unit per pixel, camera at the origin).
glm::vec3 At(float x, float y)
{
    // The offset is added before the cast, so a negative x lands left of the centre. Positive y is
    // up.
    return ScenePixel(0, static_cast<int>(kGlWindowWidth / 2 + x), static_cast<int>(Renderer::screenState.viewportSize.y / 2 + y));
}

// The tolerance of 0.02 is about five steps of an 8-bit channel. The label tells which probe
// failed, since every probe reports from these same lines.
void ExpectColor(glm::vec3 got, glm::vec3 want, const std::string& where)
{
    EXPECT_NEAR(got.r, want.r, 0.02f) << where;
    EXPECT_NEAR(got.g, want.g, 0.02f) << where;
    EXPECT_NEAR(got.b, want.b, 0.02f) << where;
}

class TextDrawing : public GlTest
{
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        // The directory must exist before the sheet is written into it. TearDown releases it last,
        // after the GL side is down.
        dir = std::make_unique<ScopedGameDir>();
        WriteFontSheet(*dir);
    }
    void TearDown() override
    {
        GlTest::TearDown();
        dir.reset();
    }

    // Places a label whose first character is centred on (x, y), with cells of sx by sy units.
    // SetText repeats the constructor's string because only SetText measures it. Update is called
    // by hand, as the tests go straight to drawing without stepping a frame.
    Sprite* AddText(const std::string& s, float x, float y, float sx, float sy)
    {
        GameObject* obj = new GameObject("LABEL");
        new Transform(obj, 0.0f, x, y, sx, sy);
        Sprite* sprite = new Sprite(obj, s, kFont);
        sprite->SetText(s);
        obj->Update(0.0f);
        AddObject(obj);
        return sprite;
    }

    std::unique_ptr<ScopedGameDir> dir;
};

TEST_F(TextDrawing, EachCharacterIsOneCellWideQuadStartingCentredOnThePosition)
{
    // 'a' spans x from -10 to 10 and 'b' from 10 to 30, both y from -15 to 15. The probes sit a
    // few units either side of those edges.
    AddText("ab", 0.0f, 0.0f, 20.0f, 30.0f);
    DrawSceneOnly();
    const glm::vec3 white(1.0f);
    const glm::vec3 red(1.0f, 0.0f, 0.0f);
    const glm::vec3 black(0.0f);
    ExpectColor(At(-12.0f, 0.0f), black, "left of a");
    ExpectColor(At(-8.0f, 0.0f), white, "a's left side");
    ExpectColor(At(7.0f, 0.0f), white, "a's right side");
    ExpectColor(At(12.0f, 0.0f), red, "b's left side");
    ExpectColor(At(27.0f, 0.0f), red, "b's right side");
    ExpectColor(At(32.0f, 0.0f), black, "right of b");
    ExpectColor(At(0.0f, 9.0f), white, "a's top");
    ExpectColor(At(0.0f, 17.0f), black, "above a");
    ExpectColor(At(0.0f, -17.0f), black, "below a");
}

TEST_F(TextDrawing, GlyphsAreDrawnTheRightWayUp)
{
    // The glyph spans y from -20 to 20, so a probe 12 units off the centre lies well inside one
    // half. A flipped glyph would swap the two results.
    AddText("c", 0.0f, 0.0f, 40.0f, 40.0f);
    DrawSceneOnly();
    ExpectColor(At(0.0f, 12.0f), glm::vec3(1.0f), "upper half of c");
    ExpectColor(At(0.0f, -12.0f), glm::vec3(0.0f), "lower half of c");
}

TEST_F(TextDrawing, LineBreaksAndTabsMoveTheNextGlyph)
{
    // b goes one line down under a; after the tab, } is 4 cells right of where the tab began.
    AddText("a\nb\t}", 0.0f, 0.0f, 10.0f, 10.0f);
    // The line break also returns x to 0. The tab then covers x from 5 to 45, which centres } on
    // 50.
    DrawSceneOnly();
    ExpectColor(At(0.0f, 0.0f), glm::vec3(1.0f), "a");
    ExpectColor(At(0.0f, -10.0f), glm::vec3(1.0f, 0.0f, 0.0f), "b under a");
    ExpectColor(At(50.0f, -10.0f), glm::vec3(0.0f, 1.0f, 0.0f), "} after the tab");
    ExpectColor(At(10.0f, -10.0f), glm::vec3(0.0f), "the tab draws nothing");
}

TEST_F(TextDrawing, CharactersWithoutAGlyphTakeACellAndDrawNothing)
{
    // The string is joined from pieces because a hex escape takes every hex digit after it:
    // "\x01a" would be the single character 0x1a.
    AddText(std::string("\x7f") + "\x01" + "a", 0.0f, 0.0f, 10.0f, 10.0f);
    DrawSceneOnly();
    ExpectColor(At(0.0f, 0.0f), glm::vec3(0.0f), "DEL has no glyph");
    ExpectColor(At(20.0f, 0.0f), glm::vec3(1.0f), "a two cells on");
}

TEST_F(TextDrawing, AMissingFontDrawsTheErrorPicture)
{
    // The picture is one solid colour, so whichever part of it the glyph's rectangle samples comes
    // out the same.
    WritePng((dir->root / "Assets" / "Pictures" / "error.png").string(), 4, 4,
             SolidPicture(4, 4, glm::vec4(1.0f, 0.0f, 1.0f, 1.0f)));
    GameObject* obj = new GameObject("LABEL");
    new Transform(obj, 0.0f, 0.0f, 0.0f, 20.0f, 20.0f);
    new Sprite(obj, "a", FontDesc{"NoSuchText.png", 13, 94});
    obj->Update(0.0f);
    AddObject(obj);
    DrawSceneOnly();
    ExpectColor(At(0.0f, 0.0f), glm::vec3(1.0f, 0.0f, 1.0f), "a cell of the error picture");
}

TEST(TextMeasure, SetTextMeasuresTheLongestLineAndCountsLines)
{
    // Width is that of the longest line. In "ab\n\tc" the second line wins with 4 + 1 = 5 against
    // 2. A trailing line break opens another line, and empty text still counts as one.
    struct Case
    {
        const char* text;
        float width;
        float lines;
    } cases[] = {
        {"ab\n\tc", 5.0f, 2.0f}, {"", 0.0f, 1.0f},       {"hello", 5.0f, 1.0f},
        {"ab\n", 2.0f, 2.0f},    {"\t\t", 8.0f, 1.0f},   {"a\nlonger\nb", 6.0f, 3.0f},
    };
    for (const Case& c : cases)
    {
        // Built with a non-empty string, yet both measures stay zero until SetText runs.
        Text text("RegularText.png", 13, 94, "x");
        EXPECT_EQ(text.textWidth, 0.0f);
        EXPECT_EQ(text.lineCount, 0.0f);
        text.SetText(c.text);
        EXPECT_EQ(text.text, c.text);
        EXPECT_EQ(text.textWidth, c.width) << '"' << c.text << '"';
        EXPECT_EQ(text.lineCount, c.lines) << '"' << c.text << '"';
    }
}

TEST(TextMeasure, GlyphsMapToSheetCellsCountedFromTheTopRow)
{
    Text text("RegularText.png", 13, 94, "");
    EXPECT_EQ(text.rows, 8u);
    // Four corners for each cell of the full sheet, including the 10 cells past the last glyph.
    EXPECT_EQ(text.glyphRects.size(), 13u * 8u * 4u);
    // Cells count from the bottom row, glyphs from the top. 'A' is glyph 33, column 7 of row 2
    // from the top, which is row 5 from the bottom: cell 72.
    EXPECT_EQ(text.CellOf('A'), 13 * 5 + 7);
    EXPECT_EQ(text.CellOf(' '), 13 * 7);
    EXPECT_EQ(text.CellOf('}'), 13 * 0 + 2);
    // 127 - 32 = 95 lies past the 94 glyphs, and the line break lies below the first one.
    EXPECT_EQ(text.CellOf(127), -1);
    EXPECT_EQ(text.CellOf('\n'), -1);
    // Cell 72 lies in the sixth row of rectangles from the bottom, eighth column.
    EXPECT_FLOAT_EQ(text.glyphRects[72 * 4].x, 7.0f / 13.0f);
    EXPECT_FLOAT_EQ(text.glyphRects[72 * 4].y, 5.0f / 8.0f);
}

TEST(TextMeasure, ASpriteCloneKeepsTheTextButNotItsMeasureOrTint)
{
    GameObject obj;
    Sprite* sprite = new Sprite(&obj, "abc", FontDesc{"RegularText.png", 13, 94});
    sprite->SetText("abc\nd");
    sprite->SetColor(1.0f, 0.0f, 0.0f);
    sprite->SetBloom(true);
    sprite->SetAlpha(0.5f);
    // Neither object is handed to the object manager, so the test deletes the copy itself.
    GameObject* copy = obj.Clone();
    Text* text = copy->GetComponent<Sprite>(CtSprite)->GetText();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "abc\nd");
    EXPECT_EQ(text->textWidth, 0.0f);
    EXPECT_EQ(text->tint, glm::vec3(1.0f));
    EXPECT_TRUE(text->bloom);
    EXPECT_EQ(text->alpha, 0.5f);
    EXPECT_EQ(text->font, "RegularText.png");
    delete copy;
}
}
