#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/FrameDriver.h"
#include "app/GenericLevel.h"
#include "app/StateManager.h"
#include "graphics/Camera.h"
#include "graphics/Transitions.h"
#include "input/Input.h"
#include "objects/GameObject.h"
#include "objects/LevelReader.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"
#include "graphics/Sprite.h"
#include "graphics/Text.h"
#include "support/TestEnv.h"

namespace fs = std::filesystem;

namespace
{
constexpr float kFrame = 1.0f / 60.0f;

// Every level of the shipped level list, played from a copy of the game's own content: its
// begin transition opens it and gives input back, and a restart waits for its end transition.
TEST(ShippedLevels, EveryLevelOpensAndClosesWithItsTransitions)
{
    const fs::path assets = fs::absolute("../Assets");
    ASSERT_TRUE(fs::exists(assets / "Levels" / "LevelList.json")) << assets;
    ScopedGameDir dir;
    fs::copy(assets / "Levels", dir.root / "Assets" / "Levels", fs::copy_options::recursive);
    fs::copy(assets / "Objects", dir.root / "Assets" / "Objects", fs::copy_options::recursive);
    BeginLevelPlay();
    ASSERT_FALSE(levelCatalog.levelList.empty());
    auto driver = std::make_unique<FrameDriver>();
    for (const std::string& name : levelCatalog.levelList)
    {
        SCOPED_TRACE(name);
        levelPlacement.respawnPoint = {0.0f, 0.0f};
        GoToLevel(name + "Level.json");
        // The level left first plays its own end transition.
        for (int i = 0; i < 120 && StateManager::switchPending; ++i)
            driver->Step(kFrame);
        ASSERT_FALSE(StateManager::switchPending);
        EXPECT_EQ(levelProgress.levelFile, name + "Level.json");
        const bool opens = FindByName("Transition") != nullptr;
        EXPECT_EQ(opens, levelPlacement.inputLocked);
        // The title takes two seconds, the panel at most a second and a half after that.
        for (int i = 0; i < 240 && levelPlacement.inputLocked; ++i)
            driver->Step(kFrame);
        EXPECT_FALSE(levelPlacement.inputLocked);
        driver->Step(kFrame);
        EXPECT_TRUE(inputShared.inputEnabled);

        const bool closes = levelPlacement.endTransition != nullptr;
        StateManager::restartPending = StateManager::switchPending = true;
        int frames = 0;
        while (StateManager::switchPending && frames < 300)
        {
            driver->Step(kFrame);
            ++frames;
        }
        EXPECT_FALSE(StateManager::switchPending);
        if (closes)
        {
            EXPECT_GT(frames, 10) << "the restart waited for the end transition";
        }
    }
    driver.reset();
    EndLevelPlay();
}

// The showcase's interface (the clipboard panel, the title, the score, the buttons and their
// captions) lies wholly on the reference screen and nothing of it overlaps anything else, but for
// a caption on its own button. Read from the shipped file, with room for a three-digit score.
TEST(ShippedScreens, TheShowcasesInterfaceLiesOnTheScreenAndApart)
{
    const fs::path assets = fs::absolute("../Assets");
    ScopedGameDir dir;
    fs::copy(assets / "Levels", dir.root / "Assets" / "Levels", fs::copy_options::recursive);
    fs::copy(assets / "Objects", dir.root / "Assets" / "Objects", fs::copy_options::recursive);
    ResetWorld();

    struct Item
    {
        std::string what;
        glm::vec2 min, max;
        bool caption;
    };
    std::vector<Item> items;
    for (GameObject* obj : ReadLevel("NameLevel.json"))
    {
        const auto* t = obj->GetComponent<Transform>(CtTransform);
        const auto* sprite = obj->GetComponent<Sprite>(CtSprite);
        // The background and the opening fade fill the screen.
        if (!t || !t->isHUD || !sprite || obj->archetype == "Background" || obj->name == "Transition")
            continue;
        const glm::vec2 cell = glm::abs(t->scale);
        if (const Text* text = sprite->GetText())
        {
            std::string shown = text->text;
            if (obj->name == "SCORE")
                shown = "Score: 990";
            // A text's position is the centre of its first cell; leading spaces show nothing.
            const size_t first = shown.find_first_not_of(' ');
            const size_t last = shown.find_last_not_of(' ');
            ASSERT_NE(first, std::string::npos) << obj->archetype;
            const glm::vec2 min(t->position.x + (float(first) - 0.5f) * cell.x, t->position.y - cell.y / 2);
            const glm::vec2 max(t->position.x + (float(last) + 0.5f) * cell.x, t->position.y + cell.y / 2);
            items.push_back({obj->archetype + " \"" + shown + "\"", min, max, obj->archetype == "Label"});
        }
        else
        {
            items.push_back({obj->archetype, t->position - cell / 2.0f, t->position + cell / 2.0f, false});
        }
    }
    ASSERT_GE(items.size(), 5u) << "the panel, the title, the score and two buttons with captions";
    auto inside = [](const Item& a, const Item& b) {
        return a.min.x >= b.min.x && a.max.x <= b.max.x && a.min.y >= b.min.y && a.max.y <= b.max.y;
    };
    for (size_t i = 0; i < items.size(); ++i)
    {
        const Item& a = items[i];
        EXPECT_TRUE(a.min.x >= -960.0f && a.max.x <= 960.0f && a.min.y >= -508.5f && a.max.y <= 508.5f)
            << a.what << " runs off the screen: (" << a.min.x << ", " << a.min.y << ") to (" << a.max.x << ", "
            << a.max.y << ")";
        for (size_t j = i + 1; j < items.size(); ++j)
        {
            const Item& b = items[j];
            const bool overlap = a.max.x > b.min.x && b.max.x > a.min.x && a.max.y > b.min.y && b.max.y > a.min.y;
            const bool ownCaption = (a.caption && !b.caption && inside(a, b)) || (b.caption && !a.caption && inside(b, a));
            EXPECT_FALSE(overlap && !ownCaption) << a.what << " overlaps " << b.what;
        }
    }
    DestroyAll();
    ResetWorld();
}
}
