/*
 * Checks picture sprites, sheet animations, sprite lists and culling, mostly by drawing a scene
 * and reading single pixels back. A drawing test writes its own PNGs into the fixture's game
 * folder, builds an object with a Transform and then a Sprite, registers it with AddObject, and
 * samples the result after DrawSceneOnly. A sprite given rows and columns also puts an Animation
 * into its object; that animation counts its frame down from the last number to 0 and hands it on
 * to the sprite. The Animation and SpriteCulling tests work without the GL fixture and look at
 * object state instead of pixels.
 */
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include <GL/glew.h>
#include <gtest/gtest.h>

#include "graphics/Animation.h"
#include "graphics/Camera.h"
#include "graphics/LogError.h"
#include "graphics/Renderer.h"
#include "graphics/Sprite.h"
#include "graphics/SpriteList.h"
#include "graphics/Texture.h"
#include "objects/GameObject.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"
#include "support/GlContext.h"
#include "support/TestEnv.h"

namespace
{
// The scene comparisons rely on this colour matching neither a cell of kCells nor the black
// background, so a failed load cannot pass for a drawn picture.
const glm::vec4 kErrorMagenta(1.0f, 0.0f, 1.0f, 1.0f);

// The six cells of a 2 x 3 sheet in reading order (top row first, left to right).
const glm::vec3 kCells[6] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {0, 1, 1}, {1, 1, 1}};

// Writes a picture of one colour where sprites look for their files. The Pictures folder has to
// exist by then, which SetUp sees to.
void WritePicture(const ScopedGameDir& dir, const std::string& name, int w, int h, glm::vec4 color)
{
    WritePng((dir.root / "Assets" / "Pictures" / name).string(), w, h, SolidPicture(w, h, color));
}

// A 30 x 20 sheet of 10 x 10 cells coloured as kCells.
void WriteSheet(const ScopedGameDir& dir, const std::string& name)
{
    std::vector<uint8_t> rgba(30 * 20 * 4);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
        {
            // Integer division picks the cell: x = 25, y = 12 gives 1 * 3 + 2 = 5, the bottom
            // right cell. Row 0 is the top row of the file.
            const glm::vec3 c = kCells[(y / 10) * 3 + x / 10];
            uint8_t* p = &rgba[(y * 30 + x) * 4];
            p[0] = static_cast<uint8_t>(c.r * 255);
            p[1] = static_cast<uint8_t>(c.g * 255);
            p[2] = static_cast<uint8_t>(c.b * 255);
            p[3] = 255;
        }
    WritePng((dir.root / "Assets" / "Pictures" / name).string(), 30, 20, rgba);
}

// The object comes back unregistered: the caller either passes it to AddObject, which gets it
// drawn, or deletes it itself.
GameObject* PlacedObject(float x, float y, float w, float h)
{
    GameObject* obj = new GameObject("THING");
    new Transform(obj, 0.0f, x, y, w, h);
    return obj;
}

// Reads the middle of the scene, where an object placed at 0, 0 is drawn. The height comes from
// the viewport rather than the window, as the two can differ.
glm::vec3 Centre()
{
    return ScenePixel(0, kGlWindowWidth / 2, static_cast<int>(Renderer::screenState.viewportSize.y) / 2);
}

// The tolerance of 0.02 is about five steps of an 8-bit channel, enough for rounding but far less
// than the gap between the colours compared here. The channels are checked one by one so that a
// failure names the one that is off.
void ExpectColor(glm::vec3 got, glm::vec3 want, const std::string& where)
{
    EXPECT_NEAR(got.r, want.r, 0.02f) << where;
    EXPECT_NEAR(got.g, want.g, 0.02f) << where;
    EXPECT_NEAR(got.b, want.b, 0.02f) << where;
}

// Gives each test a fresh game folder on top of the GL set-up, holding nothing but the error
// picture until the test writes more.
class Pictures : public GlTest
{
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        dir = std::make_unique<ScopedGameDir>();
        std::filesystem::create_directories(dir->root / "Assets" / "Pictures");
        // Without this file a failed load would have no picture to fall back on, and the
        // missing-picture test would have no known colour to expect.
        WritePicture(*dir, "error.png", 4, 4, kErrorMagenta);
    }
    void TearDown() override
    {
        // The base class tears down first, while the folder still exists; the folder goes last.
        GlTest::TearDown();
        dir.reset();
    }
    std::unique_ptr<ScopedGameDir> dir;
};

TEST_F(Pictures, ASheetPlaysTopLeftFirstInReadingOrderAndLoops)
{
    WriteSheet(*dir, "sheet.png");
    GameObject* obj = PlacedObject(0.0f, 0.0f, 40.0f, 40.0f);
    Sprite* sprite = new Sprite(obj, "sheet.png", 2, 3, 0.1f);
    AddObject(obj);
    Animation* animation = obj->GetComponent<Animation>(CtAnimation);
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->frameCount, 6);
    // Frame numbers run against the reading order: frame 5 is the top left cell and frame 0 the
    // bottom right, so frame f shows kCells[5 - f].
    EXPECT_EQ(sprite->frame, 5);

    for (int step = 0; step < 7; ++step)
    {
        // The first step passes no time, so the starting cell is seen. Later steps run slightly
        // over the 0.1 s delay, so that rounding cannot leave the timer just short of a change.
        // Step 6 is the loop: 6 % 6 = 0, the first cell again.
        obj->Update(step == 0 ? 0.0f : 0.1001f);
        DrawSceneOnly();
        ExpectColor(Centre(), kCells[step % 6], "step " + std::to_string(step));
    }
}

TEST_F(Pictures, AMissingPictureDrawsTheErrorPictureAndIsTriedOnlyOnce)
{
    const unsigned int logsBefore = LogErrorCalls();
    GameObject* obj = PlacedObject(0.0f, 0.0f, 40.0f, 40.0f);
    new Sprite(obj, "Missing.png", 0, 0, 0.0f);
    AddObject(obj);
    DrawSceneOnly();
    ExpectColor(Centre(), glm::vec3(kErrorMagenta), "first sprite");
    EXPECT_EQ(obj->components[CtAnimation], nullptr);

    // The picture appears now, but the failure is remembered: the file is not opened again.
    WritePicture(*dir, "Missing.png", 4, 4, glm::vec4(0.0f, 1.0f, 0.0f, 1.0f));
    // The first object has to go, or its error picture at the same place could hide what the
    // second sprite draws.
    DestroyAll();
    GameObject* second = PlacedObject(0.0f, 0.0f, 40.0f, 40.0f);
    new Sprite(second, "Missing.png", 0, 0, 0.0f);
    AddObject(second);
    DrawSceneOnly();
    ExpectColor(Centre(), glm::vec3(kErrorMagenta), "second sprite");
    // The failed path stays in the cache, mapped to the error picture, and that entry is what
    // keeps the file from being opened again.
    EXPECT_EQ(TextureCache::pictures.at("..//Assets//Pictures//Missing.png"), TextureCache::ErrorPicture());
    // Two log calls in all, counted over both sprites; the counter is compared with its earlier
    // value because other tests may have logged too.
    EXPECT_EQ(LogErrorCalls(), logsBefore + 2);
}

// A damaged PNG loads as nothing (the sprite then shows the error picture), and its bytes are
// never read past their end, whatever length a chunk claims.
TEST_F(Pictures, APngCutShortOrWithABadChunkLengthLoadsAsNothing)
{
    const std::string path = (dir->root / "Assets" / "Pictures" / "Damaged.png").string();
    WritePicture(*dir, "Intact.png", 20, 20, glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
    std::ifstream in(dir->root / "Assets" / "Pictures" / "Intact.png", std::ios::binary);
    const std::vector<char> intact((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The signature (8 bytes) and the header chunk (25) come first, then the image data chunk.
    constexpr size_t kImageData = 33;
    // Makes sure the cuts below really shorten the file: the longest prefix kept is 33 + 8 + 100 =
    // 141 bytes, and resize would pad a shorter file with zeros instead.
    ASSERT_GT(intact.size(), kImageData + 200);
    // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte checksum, so the type sits
    // 4 bytes into the chunk. The end chunk has no data, hence the 12 bytes cut off in one case
    // below.
    ASSERT_EQ(std::string(intact.data() + kImageData + 4, 4), "IDAT");

    const struct
    {
        const char* name;
        std::function<void(std::vector<char>&)> damage;
    } cases[] = {
        {"cut inside the image data", [](std::vector<char>& b) { b.resize(kImageData + 8 + 100); }},
        {"cut inside a chunk length", [](std::vector<char>& b) { b.resize(kImageData + 2); }},
        {"no end chunk", [](std::vector<char>& b) { b.resize(b.size() - 12); }},
        {"image data claiming 2 GB",
         [](std::vector<char>& b) {
             // The length is stored high byte first, so 7f ff ff ff claims 2147483647 bytes, the
             // largest length PNG allows.
             b[kImageData] = 0x7f;
             b[kImageData + 1] = b[kImageData + 2] = b[kImageData + 3] = static_cast<char>(0xff);
         }},
    };
    for (const auto& c : cases)
    {
        std::vector<char> bytes = intact;
        c.damage(bytes);
        // The stream is a temporary, destroyed at the end of this statement, so the file is
        // flushed and closed before LoadPicture opens it.
        std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        EXPECT_EQ(LoadPicture(path), 0u) << c.name;
    }
    // The same path loads once its bytes are whole again. This shows that the damage caused the
    // failures, and that LoadPicture itself, unlike the cache, does not remember them.
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(intact.data(), static_cast<std::streamsize>(intact.size()));
    const unsigned int texture = LoadPicture(path);
    EXPECT_NE(texture, 0u) << "the intact file";
    glDeleteTextures(1, &texture);
}

TEST_F(Pictures, APictureIsDrawnTheRightWayUp)
{
    // Top half red, bottom half blue, as the file stores it (top row first).
    std::vector<uint8_t> rgba = SolidPicture(4, 4, glm::vec4(0.0f, 0.0f, 1.0f, 1.0f));
    // Pixels 0 to 7 are the first two rows of four, turned from blue to red; green and alpha stay
    // as they were.
    for (int i = 0; i < 8; ++i)
    {
        rgba[i * 4 + 0] = 255;
        rgba[i * 4 + 2] = 0;
    }
    WritePng((dir->root / "Assets" / "Pictures" / "Halves.png").string(), 4, 4, rgba);
    GameObject* obj = PlacedObject(0.0f, 0.0f, 40.0f, 40.0f);
    new Sprite(obj, "Halves.png", 0, 0, 0.0f);
    AddObject(obj);
    obj->Update(0.0f);
    DrawSceneOnly();
    const int cx = kGlWindowWidth / 2;
    const int cy = static_cast<int>(Renderer::screenState.viewportSize.y) / 2;
    // Scene rows count upwards, so cy + 15 lies in the upper half. The box reaches 20 pixels from
    // the centre, which keeps both samples inside it.
    ExpectColor(ScenePixel(0, cx, cy + 15), glm::vec3(1.0f, 0.0f, 0.0f), "upper half");
    ExpectColor(ScenePixel(0, cx, cy - 15), glm::vec3(0.0f, 0.0f, 1.0f), "lower half");
}

TEST_F(Pictures, TintMultipliesThePictureAndAlphaZeroDrawsNothing)
{
    WritePicture(*dir, "White.png", 4, 4, glm::vec4(1.0f));
    GameObject* obj = PlacedObject(0.0f, 0.0f, 40.0f, 40.0f);
    Sprite* sprite = new Sprite(obj, "White.png", 0, 0, 0.0f);
    AddObject(obj);
    obj->Update(0.0f);
    sprite->SetColor(1.0f, 0.5f, 0.0f);
    DrawSceneOnly();
    // Drawing is what updates the visible flag, so it is read only after DrawSceneOnly.
    EXPECT_TRUE(sprite->visible);
    ExpectColor(Centre(), glm::vec3(1.0f, 0.5f, 0.0f), "tinted");

    sprite->SetAlpha(0.0f);
    DrawSceneOnly();
    EXPECT_FALSE(sprite->visible);
    ExpectColor(Centre(), glm::vec3(0.0f), "alpha 0");
}

TEST_F(Pictures, AnOutlinedPictureDrawsItsOutlineAroundTheQuad)
{
    WritePicture(*dir, "White.png", 4, 4, glm::vec4(1.0f));
    GameObject* obj = PlacedObject(0.0f, 0.0f, 40.0f, 40.0f);
    Sprite* sprite = new Sprite(obj, "White.png", 0, 0, 0.0f);
    AddObject(obj);
    obj->Update(0.0f);
    Texture* texture = sprite->GetTexture();
    texture->outlined = true;
    texture->outlineWidth = 20.0f;
    texture->outlineColor = glm::vec3(1.0f, 0.0f, 0.0f);
    DrawSceneOnly();
    const int cx = kGlWindowWidth / 2;
    const int cy = static_cast<int>(Renderer::screenState.viewportSize.y) / 2;
    ExpectColor(ScenePixel(0, cx, cy), glm::vec3(1.0f), "picture inside");
    // The box ends 20 pixels from the centre. Red at 28 and black at 32 put the outer edge of the
    // outline between 8 and 12 pixels outside the box, so a width of 20 does not reach 20 pixels
    // outwards.
    ExpectColor(ScenePixel(0, cx + 28, cy), glm::vec3(1.0f, 0.0f, 0.0f), "outline outside the box");
    ExpectColor(ScenePixel(0, cx + 32, cy), glm::vec3(0.0f), "beyond the outline");
}

TEST_F(Pictures, CloningAnObjectWithASpriteListCopiesEveryLookAndFreesEachOnce)
{
    WriteSheet(*dir, "sheet.png");
    GameObject* proto = PlacedObject(0.0f, 0.0f, 40.0f, 40.0f);
    SpriteList* list = new SpriteList(proto);
    Sprite* colour = new Sprite(proto, 0, false, glm::vec3(1.0f), glm::vec3(0.0f));
    list->Add(colour, nullptr);
    Sprite* sheetA = new Sprite(proto, "sheet.png", 2, 3, 0.1f);
    // Each sheet sprite puts its own animation into the object's slot, so the animation must be
    // fetched before the next sprite is made, or the list would pair a sprite with the wrong one.
    list->Add(sheetA, proto->GetComponent<Animation>(CtAnimation));
    Sprite* sheetB = new Sprite(proto, "sheet.png", 1, 3, 0.2f);
    list->Add(sheetB, proto->GetComponent<Animation>(CtAnimation));
    ASSERT_EQ(proto->components[CtSprite], sheetB);
    EXPECT_TRUE(list->Holds(colour));
    EXPECT_TRUE(list->Holds(proto->components[CtAnimation]));

    GameObject* copy = proto->Clone();
    SpriteList* copied = copy->GetComponent<SpriteList>(CtSpriteList);
    ASSERT_NE(copied, nullptr);
    ASSERT_EQ(copied->Count(), 3);
    // The look added last is the current one, here index 2, and the clone keeps that choice.
    EXPECT_EQ(copied->current, 2);
    EXPECT_EQ(copy->components[CtSprite], copied->sprites[2]);
    EXPECT_EQ(copy->components[CtAnimation], copied->animations[2]);
    for (int i = 0; i < 3; ++i)
    {
        // Each look must be a separate sprite owned by the copy; a shared one would dangle once
        // the prototype is deleted below.
        EXPECT_NE(copied->sprites[i], list->sprites[i]);
        EXPECT_EQ(copied->sprites[i]->owner, copy);
        EXPECT_EQ(copied->sprites[i]->fill->kind, list->sprites[i]->fill->kind);
    }
    EXPECT_EQ(copied->animations[0], nullptr);
    ASSERT_NE(copied->animations[1], nullptr);
    EXPECT_FLOAT_EQ(copied->animations[1]->delay, 0.1f);
    EXPECT_FLOAT_EQ(copied->animations[2]->delay, 0.2f);

    // Selecting another look installs its sprite and animation in the copy's slots only.
    copied->Select(1);
    EXPECT_EQ(copy->components[CtSprite], copied->sprites[1]);
    EXPECT_EQ(copy->components[CtAnimation], copied->animations[1]);
    EXPECT_EQ(proto->components[CtSprite], sheetB);
    // Valid indices are 0 to 2, so this selection is ignored and look 1 stays.
    copied->Select(3);
    EXPECT_EQ(copied->current, 1);

    // Drawing the copy after the prototype is gone shows its own fill.
    delete proto;
    AddObject(copy);
    copy->Update(0.0f);
    DrawSceneOnly();
    ExpectColor(Centre(), kCells[0], "the copy's selected sheet");
    DestroyAll();
}

TEST_F(Pictures, CloningASheetSpriteGivesTheCopyOneFreshAnimation)
{
    WriteSheet(*dir, "sheet.png");
    GameObject proto;
    new Sprite(&proto, "sheet.png", 2, 3, 0.25f);
    Animation* source = proto.GetComponent<Animation>(CtAnimation);
    source->Update(0.3f); // the source has moved on a cell
    GameObject* copy = proto.Clone();
    Animation* fresh = copy->GetComponent<Animation>(CtAnimation);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, source);
    // The copy starts from the first cell with a full delay, although the source has already
    // stepped to frame 4 with about 0.2 s left.
    EXPECT_EQ(fresh->frame, 5);
    EXPECT_FLOAT_EQ(fresh->delay, 0.25f);
    EXPECT_FLOAT_EQ(fresh->timer, 0.25f);
    delete copy; // the copy made by the animation slot's own clone must not leak (run under ASan)
}

TEST(Animation, CountsDownThroughTheCellsAsTheDelayRunsOut)
{
    GameObject obj;
    Animation* a = new Animation(&obj, 3, 0.1f, false);
    std::vector<int> shown;
    int wraps = 0;
    for (int i = 0; i < 6; ++i)
    {
        shown.push_back(a->frame);
        a->Update(0.1001f);
        wraps += a->wrapped ? 1 : 0;
    }
    // The frame is noted before each update. The third update finds no cell after 0, so it sets
    // wrapped for that one update, stops playing and leaves the frame at 0.
    EXPECT_EQ(shown, (std::vector<int>{2, 1, 0, 0, 0, 0}));
    EXPECT_EQ(wraps, 1);
    EXPECT_FALSE(a->playing);
}

TEST(Animation, ALongFrameSkipsCellsOneDelayAtATime)
{
    GameObject obj;
    Animation* a = new Animation(&obj, 6, 0.03f, true);
    // 0.075 s covers two delays of 0.03 s: the frame goes 5, 4, 3, and 0.09 - 0.075 = 0.015 s is
    // left before the next cell. The remainder carries over rather than restarting at a full
    // delay.
    a->Update(0.075f);
    EXPECT_EQ(a->frame, 3);
    EXPECT_NEAR(a->timer, 0.015f, 1e-6f);
}

TEST(Animation, ALoopGoesBackToTheLastCellAndTellsTheSprite)
{
    GameObject obj;
    // The frame count comes from the rows and columns given, 1 x 2, so the animation exists
    // without any picture file.
    Sprite* sprite = new Sprite(&obj, "NoSuchPicture.png", 1, 2, 0.1f);
    Animation* a = obj.GetComponent<Animation>(CtAnimation);
    ASSERT_NE(a, nullptr);
    a->Update(0.1001f);
    EXPECT_EQ(sprite->frame, 0);
    a->Update(0.1001f);
    EXPECT_TRUE(a->wrapped);
    EXPECT_EQ(sprite->frame, 1);
    // The wrapped flag lasts for a single update: the next one clears it, even when no cell
    // changes.
    a->Update(0.01f);
    EXPECT_FALSE(a->wrapped);
}

TEST(Animation, NoSheetMeansNoAnimationAndNoDelayMeansAStillFirstCell)
{
    GameObject plain;
    // Zero rows and columns mean a plain picture, so the delay of 0.5 s creates no animation.
    new Sprite(&plain, "Picture.png", 0, 0, 0.5f);
    EXPECT_EQ(plain.components[CtAnimation], nullptr);

    GameObject still;
    Sprite* sprite = new Sprite(&still, "Sheet.png", 2, 2, 0.0f);
    Animation* a = still.GetComponent<Animation>(CtAnimation);
    ASSERT_NE(a, nullptr);
    a->Update(0.075f); // would step forever with a zero delay
    EXPECT_FALSE(a->playing);
    // A 2 x 2 sheet starts at frame 3, its top left cell, and stays there.
    EXPECT_EQ(sprite->frame, 3);
}

TEST(SpriteCulling, BoxesWhollyOutsideOneEdgeAreSkippedAndBoxesOnTheEdgeDrawn)
{
    // The camera is global, so what earlier tests left in it is cleared before the view is set.
    // The view then spans 960 to either side of the origin and 508.5 up and down.
    camera.Reset();
    UpdateCullRect(1920.0f, 1017.0f, 0.0f, 0.0f);
    struct Case
    {
        float x, y;
        bool hud;
        bool visible;
    } cases[] = {
        {0.0f, 0.0f, false, true},
        {1010.0f, 0.0f, false, true},  // left side exactly on the right edge (960 + 50)
        {1011.0f, 0.0f, false, false}, // just beyond
        {0.0f, -559.0f, false, false},
        {1500.0f, 1500.0f, false, false},
        {1500.0f, 1500.0f, true, true}, // HUD objects are never culled
    };
    // Boxes are 100 wide and placed by their centre, so each reaches 50 to every side. At y = -559
    // the near edge is at -509, just past the view's -508.5, and the box is skipped.
    for (const Case& c : cases)
    {
        GameObject obj;
        Transform* t = new Transform(&obj, 0.0f, c.x, c.y, 100.0f, 100.0f);
        t->isHUD = c.hud;
        Sprite* sprite = new Sprite(&obj, 1, false, glm::vec3(1.0f), glm::vec3(1.0f));
        sprite->Draw();
        EXPECT_EQ(sprite->visible, c.visible) << c.x << ", " << c.y << (c.hud ? " HUD" : "");
    }
}
}
