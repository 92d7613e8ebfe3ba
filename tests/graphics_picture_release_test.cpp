// Pictures decoded ahead on the worker and released once no screen shows them: what a level can
// show reaches the cache before its sprites are made, and a fill whose picture was released takes
// it again when it next draws.
#include <memory>
#include <set>
#include <string>

#include <GL/glew.h>
#include <gtest/gtest.h>

#include "graphics/Sprite.h"
#include "graphics/Text.h"
#include "graphics/Texture.h"
#include "objects/GameObject.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"
#include "support/GlContext.h"
#include "support/TestEnv.h"

namespace fs = std::filesystem;

namespace
{
// A game folder with three small pictures, a font sheet and a level whose archetype shows two
// of the pictures.
class PictureRelease : public GlTest
{
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        dir = std::make_unique<ScopedGameDir>();
        fs::create_directories(dir->root / "Assets" / "Pictures");
        for (const char* name : {"error.png", "Wall.png", "Sky.png", "Left.png", "BoldText.png"})
            WritePng((dir->root / "Assets" / "Pictures" / name).string(), 8, 4,
                     SolidPicture(8, 4, glm::vec4(0.5f, 0.25f, 1.0f, 1.0f)));
        dir->WriteAsset("Objects/WallObject.json",
                        R"({"_Name": "Wall", "SpriteNum": 2, "Sprite": [{"texture": {"name": "Wall.png"}},
                                                                        {"texture": {"name": "Sky.png"}}]})");
        dir->WriteAsset("Levels/WallLevel.json", R"({"Archetypes": {"filenames": ["Wall"]}})");
    }
    void TearDown() override
    {
        PicturePreload::Stop();
        GlTest::TearDown();
        dir.reset();
    }

    static std::string Path(const char* name) { return std::string(kPicturesDir) + name; }
    static bool Cached(const char* name)
    {
        const auto found = TextureCache::pictures.find(Path(name));
        return found != TextureCache::pictures.end() && found->second != 0;
    }

    std::unique_ptr<ScopedGameDir> dir;
};

TEST_F(PictureRelease, ALevelQueuedAheadIsInTheCacheOnceFinishedAndOnlyItsShownSprite)
{
    PicturePreload::QueueLevel({"WallLevel.json", {{"Wall", 1}}, {}});
    PicturePreload::Finish();
    EXPECT_TRUE(PicturePreload::Idle());
    EXPECT_TRUE(Cached("Sky.png"));
    EXPECT_FALSE(Cached("Wall.png")) << "a sprite the level does not show";

    // A sprite made now takes the decoded picture at once; one not decoded waits for its draw.
    Texture sky(Path("Sky.png"));
    EXPECT_EQ(sky.glTexture, TextureCache::pictures[Path("Sky.png")]);
    Texture wall(Path("Wall.png"));
    EXPECT_EQ(wall.glTexture, 0u);
    EXPECT_FALSE(Cached("Wall.png"));
    EXPECT_NE(wall.Picture(), 0u);
    EXPECT_TRUE(Cached("Wall.png"));
}

TEST_F(PictureRelease, SlicesOfUploadsMakeTheSameTexturesAsOneFinish)
{
    PicturePreload::QueueLevel({"WallLevel.json", {}, {}});
    int slices = 0;
    while (!PicturePreload::Step(0.0))
        ASSERT_LT(++slices, 100000);
    EXPECT_TRUE(Cached("Wall.png"));
    EXPECT_TRUE(Cached("Sky.png"));
}

TEST_F(PictureRelease, AReleaseKeepsWhatIsListedAndTheFontSheetsAndFillsTakeTheirsAgain)
{
    Texture left(Path("Left.png"));
    Texture wall(Path("Wall.png"));
    ASSERT_NE(left.Picture(), 0u);
    ASSERT_NE(wall.Picture(), 0u);
    const unsigned int font = FontCache::Get("BoldText.png");
    ASSERT_NE(font, 0u);
    const unsigned int kept = wall.glTexture;
    const unsigned int released = left.glTexture;

    ReleasePicturesExcept({Path("Wall.png")});
    EXPECT_FALSE(Cached("Left.png"));
    EXPECT_EQ(glIsTexture(released), GL_FALSE);
    EXPECT_EQ(TextureCache::pictures[Path("Wall.png")], kept);
    EXPECT_EQ(FontCache::Get("BoldText.png"), font);
    EXPECT_EQ(glIsTexture(font), GL_TRUE);

    // The released fill reads its picture again; the kept one keeps its texture.
    const unsigned int again = left.Picture();
    EXPECT_NE(again, 0u);
    EXPECT_EQ(glIsTexture(again), GL_TRUE);
    EXPECT_EQ(wall.Picture(), kept);
}

// At a switch, what the old state left behind goes before the next state's pictures are made;
// those still on their way arrive as ever, none of them loaded on the spot.
TEST_F(PictureRelease, ReleasingWhatIsMadeLeavesThePicturesOnTheirWayComing)
{
    Texture left(Path("Left.png"));
    ASSERT_NE(left.Picture(), 0u);
    const unsigned int released = left.glTexture;
    const unsigned int onTheSpot = TextureCache::loadedOnTheSpot;
    PicturePreload::QueueLevel({"WallLevel.json", {}, {}});
    ReleaseCachedPicturesExcept({Path("Wall.png"), Path("Sky.png")});
    EXPECT_FALSE(Cached("Left.png"));
    EXPECT_EQ(glIsTexture(released), GL_FALSE);
    PicturePreload::Finish();
    EXPECT_TRUE(Cached("Wall.png"));
    EXPECT_TRUE(Cached("Sky.png"));
    EXPECT_EQ(TextureCache::loadedOnTheSpot, onTheSpot);
}

TEST_F(PictureRelease, AReleaseDropsWhatTheWorkerHadNotMadeYet)
{
    PicturePreload::QueueLevel({"WallLevel.json", {}, {}});
    ReleasePicturesExcept({});
    EXPECT_TRUE(PicturePreload::Idle());
    PicturePreload::Finish();
    EXPECT_FALSE(Cached("Wall.png"));
    EXPECT_FALSE(Cached("Sky.png"));
}
}
