// Where the game looks for its content: "../Assets/" from the working directory first, then the
// content folder installed beside its executable, and one error naming both when neither holds it.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "app/ContentFolder.h"
#include "objects/JsonFile.h"

namespace fs = std::filesystem;

namespace
{
// <root>/work/run is the working directory, so "../Assets/" is <root>/work/Assets; the executable
// lies in <root>/usr/games, its installed content in <root>/usr/share/games/tessel/Assets.
class ContentFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Two random draws joined make the name, so a folder left by an earlier run or made by a
        // parallel one is very unlikely to be reused.
        std::random_device rd;
        root = fs::temp_directory_path() / ("tessel-content-folder-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(root / "work" / "run");
        // Only the working directory and the executable's folder exist at first. Neither Assets
        // folder is made here, so a test starts from "not found" and adds what it needs.
        fs::create_directories(executableDir());
        previousDir = fs::current_path();
        fs::current_path(root / "work" / "run");
    }
    void TearDown() override
    {
        // Step out of the tree before deleting it. A process left inside a removed directory has
        // no valid current path, and the next SetUp asks for one.
        fs::current_path(previousDir);
        std::error_code ignored;
        // The overload taking an error code does not throw on a failed delete, so leftovers cannot
        // fail a test that passed.
        fs::remove_all(root, ignored);
    }

    fs::path executableDir() const { return root / "usr" / "games"; }
    fs::path installedDir() const { return root / "usr" / "share" / "games" / "tessel" / "Assets"; }
    fs::path workingDirAssets() const { return root / "work" / "Assets"; }

    fs::path root;
    fs::path previousDir;
};

enum class Holds
{
    Nothing,
    Folder,
    File,  // a file of that name, which holds no content
};

// Adds to what is there and never clears: for Nothing it does nothing, so the caller must have
// emptied the place first.
void Make(const fs::path& path, Holds what)
{
    if (what == Holds::Folder)
        fs::create_directories(path);
    if (what == Holds::File)
    {
        // Without the parent folder the stream would fail to open without a word, and a File case
        // would quietly test the same thing as Nothing.
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "not a folder";
    }
}

struct FindCase
{
    const char* name;
    Holds workingDir;
    Holds installed;
    const char* expected;  // "working", "installed" or "error"
};

const FindCase kFindCases[] = {
    {"the working directory's folder wins over the installed one", Holds::Folder, Holds::Folder, "working"},
    {"the working directory's folder alone", Holds::Folder, Holds::Nothing, "working"},
    {"the installed folder when the working directory has none", Holds::Nothing, Holds::Folder, "installed"},
    {"a file named Assets is no content folder", Holds::File, Holds::Folder, "installed"},
    {"neither", Holds::Nothing, Holds::Nothing, "error"},
    {"an installed file named Assets is no content folder either", Holds::Nothing, Holds::File, "error"},
};

TEST_F(ContentFolderTest, TheWorkingDirectoryFirstThenTheInstalledFolderThenAnErrorNamingBoth)
{
    for (const FindCase& c : kFindCases)
    {
        SCOPED_TRACE(c.name);
        std::error_code ignored;
        // The cases share one fixture, so what the last one made has to go first. Removing all of
        // usr/share leaves the executable's folder beside it in place.
        fs::remove_all(workingDirAssets(), ignored);
        fs::remove_all(root / "usr" / "share", ignored);
        Make(workingDirAssets(), c.workingDir);
        Make(installedDir(), c.installed);

        const std::string expected = c.expected;
        // Just one of these two should be filled by the call. The success branches fall through to
        // the check that error is empty, while the error branch checks found and skips it.
        std::string found;
        std::string error;
        try
        {
            found = FindAssetsDir(executableDir());
        }
        catch (const ReaderError& e)
        {
            error = e.what();
        }
        if (expected == "working")
        {
            EXPECT_EQ(found, "../Assets/") << "the path the game has always read, unchanged";
        }
        else if (expected == "installed")
        {
            EXPECT_EQ(found, installedDir().string() + "/");
            EXPECT_TRUE(fs::equivalent(found, installedDir()));
        }
        else
        {
            EXPECT_TRUE(found.empty()) << found;
            EXPECT_NE(error.find("../Assets/"), std::string::npos) << error;
            EXPECT_NE(error.find((root / "work" / "run").string()), std::string::npos)
                << "names the working directory it was tried from: " << error;
            EXPECT_NE(error.find(installedDir().string() + "/"), std::string::npos) << error;
            EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
            continue;
        }
        EXPECT_TRUE(error.empty()) << error;
    }
}

TEST_F(ContentFolderTest, WithoutTheExecutablesFolderOnlyTheWorkingDirectoryIsTried)
{
    // The installed folder does exist here, so the expected error shows that it is not found by
    // some other route when the executable's folder is not given.
    Make(installedDir(), Holds::Folder);
    try
    {
        const std::string found = FindAssetsDir({});
        ADD_FAILURE() << "found " << found;
    }
    catch (const ReaderError& e)
    {
        const std::string error = e.what();
        EXPECT_NE(error.find("../Assets/"), std::string::npos) << error;
        EXPECT_NE(error.find("unknown"), std::string::npos) << "says the other place is unknown: " << error;
    }
    // The same call now succeeds, so an empty executable folder is an error only when the working
    // directory has no content either.
    Make(workingDirAssets(), Holds::Folder);
    EXPECT_EQ(FindAssetsDir({}), "../Assets/");
}

TEST(InstalledAssetsDir, IsTheSharedGamesFolderBesideTheExecutablesFolder)
{
    // The first two rows differ only in the trailing slash. A bare parent_path() of "/usr/games/"
    // is "/usr/games", which would lead to "/usr/games/share", so the slash has to be dealt with
    // before going up a level.
    const struct
    {
        const char* executableDir;
        const char* expected;
    } cases[] = {
        {"/usr/games/", "/usr/share/games/tessel/Assets/"},
        {"/usr/games", "/usr/share/games/tessel/Assets/"},
        {"/opt/tessel/games/", "/opt/tessel/share/games/tessel/Assets/"},
        {"/home/me/.local/games/", "/home/me/.local/share/games/tessel/Assets/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InstalledAssetsDir(c.executableDir).string(), c.expected) << c.executableDir;
}
}
