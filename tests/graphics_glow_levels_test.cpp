#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/FrameDriver.h"
#include "app/GenericLevel.h"
#include "app/StateManager.h"
#include "graphics/Camera.h"
#include "graphics/PostProcess.h"
#include "graphics/Renderer.h"
#include "input/Input.h"
#include "objects/GameObject.h"
#include "objects/LevelReader.h"
#include "objects/ObjectManager.h"
#include "support/GlContext.h"
#include "support/TestEnv.h"

namespace fs = std::filesystem;

namespace
{
// Waiting for the transitions needs no smooth motion: longer frames get there sooner.
constexpr float kFrame = 0.05f;

int LargestDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    int largest = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        largest = std::max(largest, std::abs(a[i] - b[i]));
    return largest;
}

// The frame as it stands, drawn again with one blur: the scene after the bloom, and the window.
struct Picture
{
    std::vector<uint8_t> scene;
    std::vector<uint8_t> window;
};

Picture Draw(PostProcess::BlurMethod method)
{
    PostProcess::blurChoice.blurMethod = method;
    Picture p;
    BeginScene();
    DrawObjects();
    ApplyBloom();
    p.scene = ReadSceneTarget(0);
    PresentScreen();
    int w = 0;
    int h = 0;
    p.window = ReadWindow(w, h);
    return p;
}

// The shipped content, linked into a fresh game folder.
class ShippedLevelGlow : public GlTest
{
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        for (const char* folder : {"Levels", "Objects", "Pictures", "Sounds"})
            fs::create_directory_symlink(shipped / folder, dir.root / "Assets" / folder);
    }

    void TearDown() override
    {
        EndLevelPlay();
        ResetInput();
        levelCatalog.levelList.clear();
        GlTest::TearDown();
    }

    const fs::path shipped = fs::absolute("../Assets");
    ScopedGameDir dir;
};

// The reduced glow the game draws against the full-size blur it stands for, on the start of every
// shipped level once its opening transition is over: the finished scene and the window (through
// the curved screen) within two 8-bit steps in every channel.
TEST_F(ShippedLevelGlow, EveryLevelStartLooksAsWithTheFullSizeBlur)
{
    ASSERT_TRUE(fs::exists(shipped / "Levels" / "LevelList.json")) << shipped;
    BeginLevelPlay();
    ASSERT_FALSE(levelCatalog.levelList.empty());
    auto driver = std::make_unique<FrameDriver>();
    int glowing = 0;
    for (const std::string& name : levelCatalog.levelList)
    {
        SCOPED_TRACE(name);
        levelPlacement.respawnPoint = {0.0f, 0.0f};
        GoToLevel(name + "Level.json");
        for (int i = 0; i < 60 && StateManager::switchPending; ++i)
            driver->Step(kFrame);
        for (int i = 0; i < 100 && levelPlacement.inputLocked; ++i)
            driver->Step(kFrame);
        ASSERT_EQ(levelProgress.levelFile, name + "Level.json");

        const Picture full = Draw(PostProcess::BlurMethod::Folded);
        const Picture reduced = Draw(PostProcess::BlurMethod::Reduced);
        EXPECT_EQ(PostProcess::LastBlur(), PostProcess::BlurMethod::Reduced) << "not the full-size blur instead";
        EXPECT_LE(LargestDifference(full.scene, reduced.scene), 2);
        EXPECT_LE(LargestDifference(full.window, reduced.window), 2);
        BeginScene();
        DrawObjects();
        if (LargestDifference(ReadSceneTarget(0), reduced.scene) > 20)
            ++glowing;
    }
    // The comparison means something: levels glow.
    EXPECT_GT(glowing, 0);
    driver.reset();
}
}
