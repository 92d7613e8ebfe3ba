#include "support/TestEnv.h"

#include <cstdlib>
#include <fstream>
#include <random>

#include "app/Game.h"
#include "app/GenericLevel.h"
#include "app/Readers.h"
#include "app/RunRecords.h"
#include "app/StateManager.h"
#include "behaviors/RunTally.h"
#include "graphics/Camera.h"
#include "graphics/CameraZone.h"
#include "graphics/Transitions.h"
#include "input/Assist.h"
#include "input/Input.h"
#include "objects/GameObject.h"
#include "objects/LevelReader.h"
#include "objects/ObjectManager.h"
#include "ui/MenuFocus.h"
#include "ui/PauseMenu.h"
#include "ui/RemapPrompt.h"

namespace fs = std::filesystem;

ScopedGameDir::ScopedGameDir()
{
    std::random_device rd;
    root = fs::temp_directory_path() / ("tessel-test-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(root / "bin");
    fs::create_directories(root / "Assets");
    fs::create_directories(root / "home");
    previousDir = fs::current_path();
    fs::current_path(root / "bin");
    if (const char* home = std::getenv("HOME"))
    {
        hadHome = true;
        previousHome = home;
    }
    setenv("HOME", (root / "home").c_str(), 1);
    RegisterReaders();
}

ScopedGameDir::~ScopedGameDir()
{
    fs::current_path(previousDir);
    if (hadHome)
        setenv("HOME", previousHome.c_str(), 1);
    else
        unsetenv("HOME");
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

void ScopedGameDir::WriteAsset(const std::string& relativePath, const std::string& text) const
{
    const fs::path path = root / "Assets" / relativePath;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

void ResetWorld()
{
    RegisterReaders();
    DestroyAll();
    ClearArchetypeCache();
    // The overlays pointed at objects that are gone now: a menu or a key prompt left open by
    // one test must not reach into the next.
    menuShared.Reset();
    remapShared.Reset();
    menuFocus.Reset();
    inputShared.answerWanted = false;
    frameLoop.Reset();
    // The runs and the player's options of one test are not the next one's.
    runTally.Reset();
    campaignRun.Reset();
    lastRun.Reset();
    playerOptions.Reset();
    assist.Reset();
    transitionLook.Reset();
    developerKeysUsed.Reset();
    // What a releasing camera zone puts back belongs to the zones of the level that is gone.
    savedCamera.Reset();
}

void BeginLevelPlay()
{
    ResetWorld();
    ResetInput();
    levelCatalog.levelList.clear();
    ReadLevelList();
    StateManager::current = new iLevel();
}

void EndLevelPlay()
{
    DestroyAll();
    if (levelPlacement.endTransition && !StateManager::endTransitionListed)
        delete levelPlacement.endTransition;
    levelPlacement.Reset();
    // The states the switches left behind; the manager owns them.
    StateManager::ReleaseAll();
    levelProgress.levelFile.clear();
    levelProgress.lastLevelFile.clear();
    camera.Reset();
    ResetWorld();
}
