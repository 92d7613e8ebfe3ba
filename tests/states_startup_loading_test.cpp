// Start-up as the game runs it: the splash's first frame reads only the splash's own files, the
// rest is read behind the splash, the main menu follows once it is, and levels entered afterwards
// find their pictures decoded ahead, while what the screen left shows no more is released.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <GL/glew.h>
#include <SDL2/SDL.h>
#include <SOIL/SOIL.h>
#include <gtest/gtest.h>

#include "app/Game.h"
#include "app/SaveData.h"
#include "app/GameFlow.h"
#include "app/PictureLoading.h"
#include "app/StartupLoading.h"
#include "app/StateManager.h"
#include "audio/SoundSystem.h"
#include "graphics/PictureFile.h"
#include "graphics/Renderer.h"
#include "graphics/Texture.h"
#include "objects/JsonFile.h"
#include "objects/LevelPictures.h"
#include "objects/LevelReader.h"
#include "objects/ObjectManager.h"
#include "support/GlContext.h"
#include "ui/LevelSelect.h"
#include "ui/LevelSelectRules.h"

namespace fs = std::filesystem;

namespace
{
std::mutex readsLock;
std::vector<std::string> reads;
bool recording = false;

void RecordRead(const std::string& path)
{
    const std::lock_guard<std::mutex> hold(readsLock);
    if (recording)
        reads.push_back(fs::path(path).filename().string());
}

std::vector<std::string> Reads()
{
    const std::lock_guard<std::mutex> hold(readsLock);
    return reads;
}

void Record(bool on)
{
    const std::lock_guard<std::mutex> hold(readsLock);
    recording = on;
    if (on)
        reads.clear();
}

GameStates CurrentState()
{
    return StateManager::current ? StateManager::current->type : GsNone;
}

// The game opened as it starts (OpenGame) on the tests' small window, with the documents folder in
// a temporary one; taken down again at the end of each test.
class StartupLoadingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::random_device rd;
        home = fs::temp_directory_path() / ("tessel-startup-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(home);
        const char* oldHome = std::getenv("HOME");
        savedHome = oldHome ? oldHome : "";
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
        unsetenv("XDG_DOCUMENTS_DIR");
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        const std::string problem = EnsureTestRenderer();
        ASSERT_TRUE(problem.empty()) << problem;
        // Nothing of an earlier start stays cached.
        ReleasePictureCaches();
        fileReadObserver = RecordRead;
    }

    void TearDown() override
    {
        Record(false);
        fileReadObserver = nullptr;
        frameStepObserver = nullptr;
        ShutdownGame();
        DestroyAll();
        ClearArchetypeCache();
        StateManager::ReleaseAll();
        levelCatalog.Reset();
        setenv("HOME", savedHome.c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        std::error_code ignored;
        fs::remove_all(home, ignored);
    }

    // Frames of 50 ms until `until` holds, at most `frames` of them; whether it came to hold. With
    // `paced` each frame lasts its 50 ms, as the game's would: the threads of start-up get the
    // time the splash gives them.
    template <typename Until>
    static bool RunFramesUntil(Until until, int frames, bool paced = false)
    {
        for (int i = 0; i < frames && !until(); ++i)
        {
            const Uint64 start = SDL_GetTicks64();
            RunFrame(0.05f);
            const Uint64 spent = SDL_GetTicks64() - start;
            if (paced && spent < 50)
                SDL_Delay(static_cast<Uint32>(50 - spent));
        }
        return until();
    }

    fs::path home;
    std::string savedHome;
};

bool soundAtFirstFrame = false;

// Records reads until the first frame is on the screen, and whether sound was open by then: the
// loading behind the splash starts right after.
void StopAtSwap(FrameStep step)
{
    if (step != FrameStep::Swap)
        return;
    Record(false);
    soundAtFirstFrame = SoundSystem::system != nullptr;
}

TEST_F(StartupLoadingTest, TheSplashAndItsFirstFrameReadOnlyTheSplashOwnFiles)
{
    Record(true);
    soundAtFirstFrame = true;
    frameStepObserver = StopAtSwap;
    ASSERT_TRUE(OpenGame());
    RunFrame(0.0f);
    frameStepObserver = nullptr;
    const std::vector<std::string> seen = Reads();
    EXPECT_EQ(std::set<std::string>(seen.begin(), seen.end()),
              (std::set<std::string>{"SplashScreenLevel.json", "Velmora_LogoObject.json",
                                          "Marrowfern_LogoObject.json", "Velmora_Logo.png", "Marrowfern_Logo.png"}));
    EXPECT_EQ(CurrentState(), GsSplash);
    // Neither sound nor the level list is there yet: they come behind the splash.
    EXPECT_FALSE(soundAtFirstFrame);
    EXPECT_TRUE(levelCatalog.levelList.empty());
    EXPECT_FALSE(StartupLoading::Done());
}

TEST_F(StartupLoadingTest, LoadingBehindTheSplashFinishesThenTheMainMenuShows)
{
    ASSERT_TRUE(OpenGame());
    // Everything is read while the splash still plays, with no frame of its own given up to it.
    ASSERT_TRUE(RunFramesUntil([] { return StartupLoading::Done() || CurrentState() != GsSplash; }, 400, true));
    EXPECT_EQ(CurrentState(), GsSplash);
    EXPECT_TRUE(StartupLoading::Done());
    EXPECT_NE(SoundSystem::system, nullptr);
    EXPECT_FALSE(levelCatalog.levelList.empty());
    // The main menu's pictures are ready for it, and none that only a level shows is decoded.
    const std::vector<std::string> menu = PicturesOfLevel({"MainMenuLevel.json", {{"Background", 3}}, {}});
    ASSERT_FALSE(menu.empty());
    for (const std::string& name : menu)
    {
        const auto found = TextureCache::pictures.find(std::string(kPicturesDir) + name);
        ASSERT_NE(found, TextureCache::pictures.end()) << name;
        EXPECT_NE(found->second, 0u) << name;
    }
    const std::vector<std::string> level = PicturesOfLevel({levelCatalog.levelList[0] + "Level.json", {}, {}});
    for (const std::string& name : level)
    {
        if (std::find(menu.begin(), menu.end(), name) == menu.end() &&
            name.find("Background_") == std::string::npos && fs::exists(std::string(kPicturesDir) + name))
        {
            EXPECT_EQ(TextureCache::pictures.count(std::string(kPicturesDir) + name), 0u) << name;
        }
    }

    // The splash then plays out as ever: two logos of three seconds each, then the main menu.
    ASSERT_TRUE(RunFramesUntil([] { return CurrentState() == GsMainMenu; }, 200));
    RunFrame(0.05f);
    EXPECT_EQ(CurrentState(), GsMainMenu);
    EXPECT_GT(ObjectManager::objects.size(), 0u);
}

TEST_F(StartupLoadingTest, ASwitchAwayFromTheSplashWaitsForTheWholeStartUp)
{
    ASSERT_TRUE(OpenGame());
    RunFrame(0.0f);
    ASSERT_FALSE(StartupLoading::Done());
    RequestState(GsMainMenu);
    RunFrame(0.05f);
    EXPECT_TRUE(StartupLoading::Done());
    EXPECT_EQ(CurrentState(), GsMainMenu);
    EXPECT_NE(SoundSystem::system, nullptr);
    EXPECT_FALSE(levelCatalog.levelList.empty());
}

// The paths of the cached pictures, the error picture and font sheets apart: a sheet, once made,
// stays for every text after.
std::set<std::string> CachedPictures()
{
    const std::string sheet = "Text.png";
    std::set<std::string> paths;
    for (const auto& [path, texture] : TextureCache::pictures)
        if (texture != 0 && path != kErrorPicturePath &&
            !(path.size() > sheet.size() && path.compare(path.size() - sheet.size(), sheet.size(), sheet) == 0))
            paths.insert(path);
    return paths;
}

// What `shown` and the overlays (pause menu, quit window, remap prompt) can show, of the pictures
// that are there, as CachedPictures gives them.
std::set<std::string> Showable(const std::vector<LevelShown>& shown)
{
    std::vector<LevelShown> all = shown;
    for (const char* overlay : {"PauseMenuLevel.json", "UI_QuitLevel.json", "remapLevel.json"})
        all.push_back({overlay, {}, {}});
    std::set<std::string> paths;
    const std::string sheet = "Text.png";
    for (const LevelShown& one : all)
        for (const std::string& name : PicturesOfLevel(one))
            if (fs::exists(std::string(kPicturesDir) + name) &&
                !(name.size() > sheet.size() && name.compare(name.size() - sheet.size(), sheet.size(), sheet) == 0))
                paths.insert(std::string(kPicturesDir) + name);
    return paths;
}

// The frames of a transition go undrawn: nothing here looks at them, drawing them on the software
// renderer costs many times the rest, and the switch makes the next state's pictures itself. The
// first frame of the new state is drawn.
void RunUntilSwitched()
{
    for (int i = 0; i < 400 && StateManager::switchPending; ++i)
        SimulateOnly(0.05f);
    RunFrame(0.05f);
}

TEST_F(StartupLoadingTest, LevelsChosenFromTheMainMenuWaitForNoPictureAndLeaveNoneBehind)
{
    ASSERT_TRUE(OpenGame());
    RequestState(GsMainMenu);
    RunUntilSwitched();
    ASSERT_EQ(CurrentState(), GsMainMenu);
    const LevelShown menu = PictureLoading::Shown(StateManager::current);
    PicturePreload::Finish();
    EXPECT_EQ(CachedPictures(), Showable({menu, PictureLoading::AheadOf(StateManager::current)}));
    EXPECT_EQ(CachedPictures().count(std::string(kPicturesDir) + "Velmora_Logo.png"), 0u) << "the splash's logos went";
    ASSERT_FALSE(levelCatalog.levelList.empty());
    for (size_t i = 0; i < levelCatalog.levelList.size(); ++i)
    {
        const std::string& name = levelCatalog.levelList[i];
        const unsigned int loadedBefore = TextureCache::loadedOnTheSpot;
        levelProgress.currentLevelIndex = static_cast<int>(i);
        GoToLevel(name + "Level.json");
        RunUntilSwitched();
        ASSERT_EQ(CurrentState(), GsGenericLevel) << name;
        for (int frame = 0; frame < 3; ++frame)
            RunFrame(0.05f);
        EXPECT_EQ(TextureCache::loadedOnTheSpot, loadedBefore) << name << " waited for a picture";
        // Kept: what the level and the overlays over it can show, and nothing of the menu.
        const LevelShown level = PictureLoading::Shown(StateManager::current);
        EXPECT_EQ(CachedPictures(), Showable({level})) << name;

        // Back in the menu, with this level to go on with decoded again ahead.
        RequestState(GsMainMenu);
        RunUntilSwitched();
        ASSERT_EQ(CurrentState(), GsMainMenu) << name;
        EXPECT_EQ(PictureLoading::AheadOf(StateManager::current).levelFile, name + "Level.json");
        // The level ahead goes up a slice a frame; all of it is wanted here.
        PicturePreload::Finish();
        EXPECT_EQ(CachedPictures(), Showable({menu, level})) << "back from " << name;
    }
}

// The level select shows a level and its background over it; both arrows lead on to levels whose
// pictures are decoded while the player looks, so neither entering it nor paging waits for one.
TEST_F(StartupLoadingTest, TheLevelSelectAndEveryLevelItsArrowsPageToWaitForNoPicture)
{
    ASSERT_TRUE(OpenGame());
    RequestState(GsMainMenu);
    RunUntilSwitched();
    const int count = static_cast<int>(levelCatalog.levelList.size());
    ASSERT_GE(count, 3);
    // Every level reached: the arrows go everywhere, each background among them.
    SaveLevelRecord(count - 1, 10, 10.0f);
    PicturePreload::Finish();
    // No level to go on with: the pages ahead do not hang on it.
    levelProgress.currentLevelIndex = -1;
    levelSelectShared.selectedIndex = count / 2;
    const unsigned int beforeEntering = TextureCache::loadedOnTheSpot;
    RequestState(GsLevelSelect);
    RunUntilSwitched();
    ASSERT_EQ(CurrentState(), GsLevelSelect);
    EXPECT_EQ(TextureCache::loadedOnTheSpot, beforeEntering) << "entering waited for a picture";

    const int top = SavedTop();
    for (const bool right : {true, false})
        for (int step = 0; step < count; ++step)
        {
            const int from = levelSelectShared.selectedIndex;
            const int to = right ? RightArrowTarget(from, count, top) : LeftArrowTarget(from, count, top);
            SCOPED_TRACE("from level " + std::to_string(from) + " to " + std::to_string(to));
            // What goes up a slice a frame while the player looks at the level.
            PicturePreload::Finish();
            const unsigned int before = TextureCache::loadedOnTheSpot;
            selectLevelAction(nullptr, to);
            RunUntilSwitched();
            ASSERT_EQ(levelSelectShared.selectedIndex, to);
            EXPECT_EQ(TextureCache::loadedOnTheSpot, before) << "paging waited for a picture";
        }

    // Back in the main menu, with the first level to go on with, the pictures only the level
    // select showed go.
    levelProgress.currentLevelIndex = 0;
    RequestState(GsMainMenu);
    RunUntilSwitched();
    PicturePreload::Finish();
    EXPECT_EQ(CachedPictures(), Showable({PictureLoading::Shown(StateManager::current),
                                          PictureLoading::AheadOf(StateManager::current)}));
}

// The paths of the pictures of `shown`.
std::set<std::string> PicturePaths(const std::vector<LevelShown>& shown)
{
    std::set<std::string> paths;
    for (const LevelShown& one : shown)
        for (const std::string& name : PicturesOfLevel(one))
            paths.insert(std::string(kPicturesDir) + name);
    return paths;
}

// The pictures only the pause menu and the remap prompt show that are cached, leaving out those
// `state`, the quit window or the main menu (made behind the splash) shows.
std::set<std::string> PauseMenuPicturesHeld(const iLevel* state)
{
    std::set<std::string> own = PicturePaths({{"PauseMenuLevel.json", {}, {}}, {"remapLevel.json", {}, {}}});
    for (const std::string& path : PicturePaths({{"UI_QuitLevel.json", {}, {}},
                                                 {"MainMenuLevel.json", {{"Background", 3}}, {}},
                                                 PictureLoading::Shown(state)}))
        own.erase(path);
    const std::set<std::string> cached = CachedPictures();
    std::set<std::string> held;
    for (const std::string& path : own)
        if (cached.count(path))
            held.insert(path);
    return held;
}

// The pause menu opens over a level only, the remap prompt over its controls page and the options:
// their own pictures are held where they can open and where a level is ahead, and nowhere else.
TEST_F(StartupLoadingTest, ThePauseMenuAndRemapPicturesAreHeldOnlyWhereTheyCanOpenOrALevelIsAhead)
{
    ASSERT_TRUE(OpenGame());
    StartupLoading::Finish();
    ASSERT_FALSE(levelCatalog.levelList.empty());
    EXPECT_EQ(PauseMenuPicturesHeld(StateManager::current), std::set<std::string>{}) << "behind the splash";
    RequestState(GsCredits);
    RunUntilSwitched();
    ASSERT_EQ(CurrentState(), GsCredits);
    EXPECT_EQ(PauseMenuPicturesHeld(StateManager::current), std::set<std::string>{}) << "in the credits";

    const unsigned int loadedBefore = TextureCache::loadedOnTheSpot;
    levelProgress.currentLevelIndex = 0;
    GoToLevel(levelCatalog.levelList[0] + "Level.json");
    RunUntilSwitched();
    ASSERT_EQ(CurrentState(), GsGenericLevel);
    const std::set<std::string> pauseMenu = PicturePaths({{"PauseMenuLevel.json", {}, {}}, {"remapLevel.json", {}, {}}});
    for (const std::string& path : pauseMenu)
        if (fs::exists(path) && path.find("Text.png") == std::string::npos)
        {
            EXPECT_EQ(CachedPictures().count(path), 1u) << path << " in a level";
        }
    EXPECT_EQ(TextureCache::loadedOnTheSpot, loadedBefore) << "the level waited for a picture";
}

TEST_F(StartupLoadingTest, PicturesDecodedAheadHoldTheSamePixelsAsTheLibraryMadeOfThem)
{
    ASSERT_TRUE(OpenGame());
    StartupLoading::Finish();
    int compared = 0;
    for (const std::string& path : CachedPictures())
    {
        DecodedPicture picture;
        ASSERT_TRUE(ReadPicture(path, picture)) << path;
        // Pictures of every size and with every alpha: the textures made before the preload.
        const unsigned int library =
            SOIL_create_OGL_texture(picture.rgba.data(), picture.width, picture.height, 4, SOIL_CREATE_NEW_ID,
                                    SOIL_FLAG_INVERT_Y | SOIL_FLAG_MULTIPLY_ALPHA);
        ASSERT_NE(library, 0u);
        const std::vector<unsigned char> expected = SampledPixels(library);
        glDeleteTextures(1, &library);
        const unsigned int preloaded = TextureCache::pictures[path];
        ASSERT_NE(preloaded, 0u) << path;
        EXPECT_TRUE(SampledPixels(preloaded) == expected) << path;
        ++compared;
    }
    EXPECT_GT(compared, 0);
}
}
