/*
 * Runs the real game inside the test process, with a temporary folder as its home, and reports how
 * the current level stands. Start and Stop share a flag and the folder's path, and a repeated call
 * to either returns at once. Entering a level and looking up its index use the game's own level
 * list, so they come after Start. ListedLevels reads the file itself and needs no running game.
 */
#include "support/Playthrough.h"

#include <cstdlib>
#include <fstream>
#include <random>

#include <json/json.h>

#include "app/Game.h"
#include "app/GenericLevel.h"
#include "app/StateManager.h"
#include "behaviors/ObjectHelpers.h"
#include "behaviors/PlayerBehavior.h"
#include "behaviors/WinConditionBehavior.h"
#include "objects/GameObject.h"
#include "objects/LevelReader.h"
#include "objects/ObjectManager.h"
#include "support/GlContext.h"
#include "support/JsonText.h"

namespace fs = std::filesystem;

namespace
{
bool started = false;
fs::path home;
}

std::string PlaythroughGame::Start()
{
    if (started)
        return "";
    std::random_device rd;
    home = fs::temp_directory_path() / ("tessel-play-" + std::to_string(rd()) + std::to_string(rd()));
    std::error_code error;
    fs::create_directories(home, error);
    if (error)
        return "cannot make the documents folder " + home.string() + ": " + error.message();
    // The environment is set before the renderer and the game start, so what they look up there
    // already leads to the temporary folder.
    setenv("HOME", home.c_str(), 1);
    // The documents folder comes from HOME alone: no user-dirs.dirs of the real user.
    setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    unsetenv("XDG_DOCUMENTS_DIR");
    // The last argument 0 keeps a driver that is already set.
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    // The small window first: the game's start-up then keeps it instead of going fullscreen.
    const std::string problem = EnsureTestRenderer();
    if (!problem.empty())
        return problem;
    if (!StartGame())
        return "the game did not start";
    // Set only once the game is up, so a failed start can be tried again, with a new folder.
    started = true;
    return "";
}

// The shutdown comes first because it writes the save that beforeRemoving may want to read.
// Started is already false inside that callback, and the folder goes last.
void PlaythroughGame::Stop(const std::function<void()>& beforeRemoving)
{
    if (!started)
        return;
    ShutdownGame();
    StateManager::ReleaseAll();
    started = false;
    if (beforeRemoving)
        beforeRemoving();
    std::error_code ignored;
    fs::remove_all(home, ignored);
}

bool PlaythroughGame::Started()
{
    return started;
}

fs::path PlaythroughGame::Home()
{
    return home;
}

// The index is not checked: it must lie within the list, so a -1 from LevelIndex has to be caught
// first, as EnterLevel does. An entry "Cave" loads "CaveLevel.json".
void EnterListedLevel(int index)
{
    levelProgress.currentLevelIndex = index;
    GoToLevel(levelCatalog.levelList[static_cast<size_t>(index)] + "Level.json");
}

LevelProgress ReadLevelProgress()
{
    LevelProgress progress;
    for (GameObject* obj : ObjectManager::objects)
    {
        const auto* goal = obj->GetComponent<WinConditionBehavior>(CtBehavior);
        if (goal && goal->currentState == WinConditionBehavior::Won)
            progress.goalReached = true;
    }
    const iLevel* next = StateManager::next;
    // A pending restart is also a pending switch, so it is ruled out before the next screen's type
    // is looked at.
    progress.nextScreenRequested = StateManager::switchPending && !StateManager::restartPending && next &&
                                   (next->type == GsWin || next->type == GsCredits);
    progress.time = levelProgress.levelTime;
    progress.score = levelProgress.score;
    if (GameObject* player = FindByName("PLAYER"))
    {
        progress.hasPlayer = true;
        const glm::vec2 p = PositionOf(player);
        progress.x = p.x;
        progress.y = p.y;
        if (const auto* behaviour = player->GetComponent<PlayerBehavior>(CtBehavior))
            progress.grounded = behaviour->grounded;
    }
    return progress;
}

int LevelIndex(const std::string& name)
{
    for (size_t i = 0; i < levelCatalog.levelList.size(); ++i)
        if (levelCatalog.levelList[i] == name)
            return static_cast<int>(i);
    return -1;
}

std::vector<std::string> ListedLevels()
{
    // Being const, root is looked up without inserting. An unreadable file gives null, whose
    // "names" is null too, and the loop runs zero times.
    const Json::Value root = ReadJsonOrNull("../Assets/Levels/LevelList.json");
    std::vector<std::string> names;
    for (const Json::Value& name : root["names"])
        names.push_back(name.asString());
    return names;
}
