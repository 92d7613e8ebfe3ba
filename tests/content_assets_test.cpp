// The shipped content, read through the game's own readers from bin/, as the game reads it: every
// archetype under Assets/Objects/, every level file under Assets/Levels/ and the level list.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/ContentFolder.h"
#include "audio/SoundSystem.h"
#include "graphics/Sprite.h"
#include "graphics/SpriteList.h"
#include "graphics/Text.h"
#include "graphics/Texture.h"
#include "objects/ArchetypeReader.h"
#include "objects/GameObject.h"
#include "objects/JsonFile.h"
#include "objects/LevelReader.h"
#include "objects/ObjectManager.h"
#include "support/GlContext.h"
#include "support/TestEnv.h"

namespace fs = std::filesystem;

namespace
{
// The documents folder points at a fresh temporary folder while a test runs, so nothing here can
// reach the player's save file.
class TemporaryHome
{
public:
    // Remembers the real HOME, if there is one, before pointing the variable at the new folder;
    // `previous` stays empty when HOME was not set.
    TemporaryHome()
    {
        if (const char* home = std::getenv("HOME"))
            previous = home;
        // The process id keeps test programs that run at the same time in separate folders.
        folder = fs::temp_directory_path() / ("tessel_content_home_" + std::to_string(::getpid()));
        fs::create_directories(folder);
        ::setenv("HOME", folder.c_str(), 1);
    }
    ~TemporaryHome()
    {
        // An empty `previous` stands for a HOME that was not set, so the variable is removed again
        // instead of being left with an empty value.
        if (previous.empty())
            ::unsetenv("HOME");
        else
            ::setenv("HOME", previous.c_str(), 1);
        // With an error code remove_all reports a failure instead of throwing, and an exception
        // leaving a destructor would end the whole test program.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

private:
    fs::path folder;
    std::string previous;
};

// Returns bare file names, not paths, from the folder itself without its subfolders. They are
// sorted because directory_iterator gives no fixed order, so failures come out in the same order
// on each run. A folder that doesn't exist makes the iterator throw.
std::vector<std::string> FilesIn(const std::string& folder, const std::string& suffix)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
    {
        const std::string name = entry.path().filename().string();
        // The strict comparison keeps the subtraction from wrapping below zero and leaves out a
        // file named exactly like the suffix, which would give an empty archetype name. For
        // "CoinObject.json" (15 characters) and "Object.json" (11) the comparison starts at
        // position 4.
        if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Pictures and font sheets of an object's sprites that fell back to the error picture.
std::vector<std::string> MissingPictures(GameObject* obj)
{
    // A copy of the list's pointers, so adding the object's single sprite below doesn't change its
    // SpriteList.
    std::vector<Sprite*> sprites;
    if (auto* list = obj->GetComponent<SpriteList>(CtSpriteList))
        sprites = list->sprites;
    if (auto* sprite = obj->GetComponent<Sprite>(CtSprite))
        sprites.push_back(sprite);
    std::vector<std::string> missing;
    for (Sprite* sprite : sprites)
    {
        // A failed load is recognised by its handle: it equals the cache's shared error picture. A
        // sprite without a texture or without a text gives null there and is skipped.
        if (Texture* t = sprite->GetTexture(); t && t->Picture() == TextureCache::ErrorPicture())
            missing.push_back(t->path);
        if (Text* t = sprite->GetText(); t && t->glTexture == FontCache::ErrorPicture())
            missing.push_back(t->font);
    }
    return missing;
}

// The object list, levelPlacement and levelCatalog are global, so they are reset both before and
// after each test; a test that stops early at an ASSERT still gets its cleanup from TearDown.
class ShippedContentTest : public GlTest
{
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        ResetWorld();
        ResetLevelGlobals();
    }
    void TearDown() override
    {
        // Goes first because it decides by the end transition pointer and the object list, which
        // the resets below act on. The base class is torn down last, mirroring SetUp.
        DropEndTransition();
        ResetLevelGlobals();
        ResetWorld();
        GlTest::TearDown();
    }

    static void ResetLevelGlobals()
    {
        levelPlacement.Reset();
        levelCatalog.Reset();
    }
    // An end transition is not listed until a state switch plays it.
    static void DropEndTransition()
    {
        auto& listed = ObjectManager::objects;
        // A listed transition is left alone, since deleting it here would leave a dangling pointer
        // in the list.
        if (levelPlacement.endTransition && std::find(listed.begin(), listed.end(), levelPlacement.endTransition) == listed.end())
            delete levelPlacement.endTransition;
        // Cleared in both cases, so the second call from TearDown finds null and does nothing.
        levelPlacement.endTransition = nullptr;
    }

    // As a member it is built before SetUp and destroyed after TearDown, so HOME stays redirected
    // through both.
    TemporaryHome home;
};

TEST_F(ShippedContentTest, EveryArchetypeReadsWithItsPicturesAndFonts)
{
    const std::vector<std::string> files = FilesIn("../Assets/Objects", "Object.json");
    // A wrong working directory or an emptied folder must not let the loop pass by checking next
    // to nothing.
    ASSERT_GT(files.size(), 50u);
    for (const std::string& file : files)
    {
        // Cuts the suffix off again, as ReadArchetype takes the bare name: "CoinObject.json"
        // becomes "Coin".
        const std::string name = file.substr(0, file.size() - std::string("Object.json").size());
        SCOPED_TRACE(file);
        GameObject* proto = nullptr;
        try
        {
            proto = ReadArchetype(name);
        }
        catch (const ReaderError& e)
        {
            ADD_FAILURE() << "Error from reader: " << e.what();
            // Goes on with the next file, so one run reports all the broken archetypes.
            continue;
        }
        ASSERT_NE(proto, nullptr);
        EXPECT_EQ(proto->archetype, name) << "the cache files it under its _Name";
        for (const std::string& missing : MissingPictures(proto))
            ADD_FAILURE() << "draws the error picture instead of " << missing;
        // The prototype belongs to the test, so it is deleted once its pictures have been checked.
        delete proto;
    }
    // Read once a picture fails; without it every failed picture would draw texture 0.
    EXPECT_NE(TextureCache::Get(kErrorPicturePath), 0u) << "the error picture itself is missing";
}

TEST_F(ShippedContentTest, EveryLevelFileReadsWithItsObjects)
{
    const std::vector<std::string> files = FilesIn("../Assets/Levels", "Level.json");
    ASSERT_GT(files.size(), 20u);
    for (const std::string& file : files)
    {
        SCOPED_TRACE(file);
        // Stays empty when ReadLevel throws, so a level that can't be read also fails the check
        // for emptiness below.
        std::vector<GameObject*> made;
        try
        {
            made = ReadLevel(file);
        }
        catch (const ReaderError& e)
        {
            ADD_FAILURE() << "Error from reader: " << e.what();
        }
        EXPECT_FALSE(made.empty());
        for (GameObject* obj : made)
            for (const std::string& missing : MissingPictures(obj))
                ADD_FAILURE() << obj->archetype << " \"" << obj->name << "\" draws the error picture instead of "
                              << missing;
        // Clears the world between files, so objects and placement values of one level don't carry
        // over into the next.
        DropEndTransition();
        ResetLevelGlobals();
        ResetWorld();
    }
}

TEST_F(ShippedContentTest, TheCampaignListsAtLeastTenPlayableLevels)
{
    ReadLevelList();
    ASSERT_GE(levelCatalog.levelList.size(), 10u);
    const std::vector<std::string> furniture = {"PLAYER", "Death", "CURSOR", "WHITE_CUBE", "FRAME",
                                                "SCORE", "Background"};
    // A copy, so the loop doesn't walk a vector inside the global catalog while it reads levels.
    std::vector<std::string> levels = levelCatalog.levelList;
    for (const std::string& level : levels)
    {
        SCOPED_TRACE(level);
        ASSERT_TRUE(fs::exists("../Assets/Levels/" + level + "Level.json"));
        std::vector<GameObject*> made = ReadLevel(level + "Level.json");
        for (const std::string& name : furniture)
            EXPECT_NE(FindByName(name), nullptr) << "no object named " << name;
        EXPECT_GT(CountArchetype("Coin"), 0);
        EXPECT_GT(CountArchetype("WinTrigger"), 0);
        EXPECT_TRUE(levelPlacement.inputLocked) << "no begin transition";
        EXPECT_NE(levelPlacement.endTransition, nullptr) << "no end transition";
        // A cut or copy would be pasted straight back if the cursor updated before the clipboard.
        const auto& listed = ObjectManager::objects;
        // Both searches give positions in the list, so the comparison is one of update order. A
        // missing clipboard gives the end position and fails it; a missing cursor has already been
        // reported by the name check above.
        const auto clipboard = std::find(listed.begin(), listed.end(), FindByName("WHITE_CUBE"));
        const auto cursor = std::find(listed.begin(), listed.end(), FindByName("CURSOR"));
        EXPECT_LT(clipboard, cursor);
        EXPECT_NE(levelPlacement.respawnPoint, glm::vec2(0.0f, 0.0f)) << "the player's place sets the respawn point";
        DropEndTransition();
        // Resets the placement alone, so values left by one level can't satisfy the checks of the
        // next, while the catalog stays loaded.
        levelPlacement.Reset();
        ResetWorld();
    }
}
// An installed game started from a folder with no "../Assets/" near it: the shipped content,
// reached only through <prefix>/share/games/tessel/Assets beside <prefix>/games, gives the main
// menu and the first level with all their pictures, picture names without the folder, and sounds.
TEST_F(ShippedContentTest, AnInstalledGameReadsEverythingFromBesideItsExecutable)
{
    std::random_device rd;
    const fs::path prefix = fs::temp_directory_path() / ("tessel-installed-" + std::to_string(rd()));
    const fs::path elsewhere = prefix / "somewhere" / "else";
    fs::create_directories(elsewhere);
    fs::create_directories(prefix / "games");
    fs::create_directories(prefix / "share" / "games" / "tessel");
    // The target is made absolute while the working directory is still the original one; a
    // relative target would be looked up from the link's own folder.
    fs::create_directory_symlink(fs::absolute("../Assets"), prefix / "share" / "games" / "tessel" / "Assets");
    // Put back, whatever way the test leaves: the working directory and the content paths.
    struct Restore
    {
        // These initialisers run when `restore` is created, so they capture the values before the
        // directory and the content paths change below.
        fs::path dir = fs::current_path();
        const char* assets = kAssetsDir;
        const char* pictures = kPicturesDir;
        const char* errorPicture = kErrorPicturePath;
        fs::path remove;
        ~Restore()
        {
            // Leaves the temporary tree before deleting it. remove_all removes the symbolic link
            // itself and doesn't follow it into the real Assets folder.
            fs::current_path(dir);
            kAssetsDir = assets;
            kPicturesDir = pictures;
            kErrorPicturePath = errorPicture;
            std::error_code ignored;
            fs::remove_all(remove, ignored);
        }
    } restore{.remove = prefix};
    fs::current_path(elsewhere);
    // Holds copies of the archetype names, so the count at the end doesn't depend on objects that
    // the resets have cleared.
    std::vector<std::string> made;
    try
    {
        UseAssetsDir(FindAssetsDir(prefix / "games"));
        ReadLevelList();
        // Calling front() on an empty list below would be undefined, so the test stops here.
        ASSERT_FALSE(levelCatalog.levelList.empty());
        // The braced list holds its own copies of both names, so resetting the catalog after the
        // first round doesn't affect the second.
        for (const std::string& level : {std::string("MainMenu"), levelCatalog.levelList.front()})
        {
            SCOPED_TRACE(level);
            for (GameObject* obj : ReadLevel(level + "Level.json"))
            {
                made.push_back(obj->archetype);
                for (const std::string& missing : MissingPictures(obj))
                    ADD_FAILURE() << obj->archetype << " draws the error picture instead of " << missing;
                const auto* sprite = obj->GetComponent<Sprite>(CtSprite);
                if (sprite && sprite->GetTexture())
                {
                    EXPECT_EQ(sprite->GetTexture()->PictureName().find('/'), std::string::npos)
                        << sprite->GetTexture()->PictureName();
                }
            }
            DropEndTransition();
            ResetLevelGlobals();
            ResetWorld();
        }
        const std::vector<std::string> sounds = FilesIn(std::string(kAssetsDir) + "Sounds", ".ogg");
        ASSERT_FALSE(sounds.empty());
        const std::string sound = SoundSystem::soundPath(sounds.front());
        EXPECT_TRUE(fs::exists(sound)) << sound;
    }
    catch (const ReaderError& e)
    {
        ADD_FAILURE() << "Error from reader: " << e.what();
    }
    // Counts the objects of both levels together and stands outside the try block, so it is
    // checked after a reader error too.
    EXPECT_GT(made.size(), 20u);
}

// The generators' own checks: the committed files are what the sources make, and the cross-file
// rules (paths, sound aliases, grid, names, card zones) hold. Both are plain Python scripts.
TEST_F(ShippedContentTest, TheCommittedContentMatchesItsSourcesAndPassesTheChecker)
{
    if (!fs::exists("/usr/bin/python3"))
        GTEST_SKIP() << "no /usr/bin/python3 to run the content tools";
    // std::system gives 0 when the script ran and exited with 0, so a script that can't be started
    // fails the check as well.
    EXPECT_EQ(std::system("/usr/bin/python3 ../tools/levels/build_levels.py --check"), 0)
        << "a file under Assets/Objects or Assets/Levels differs from tools/levels/";
    EXPECT_EQ(std::system("/usr/bin/python3 ../tools/levels/check_content.py"), 0)
        << "tools/levels/check_content.py found problems (listed above)";
}
}  // namespace
