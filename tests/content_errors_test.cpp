/*
 * Checks what happens when a level list, level or archetype file is missing, can't be parsed or
 * holds a value of the wrong type. The first test writes a small complete Assets folder, breaks
 * one file in it, runs the built game as a separate process through RunGame and judges its exit
 * status and error stream. The second calls ReadLevel inside the test process and expects a
 * ReaderError that names the file. Each case gets its own ScopedGameDir, and the second test also
 * resets the world around each case, as the object list is global.
 */
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "objects/JsonFile.h"
#include "objects/LevelReader.h"
#include "objects/ObjectManager.h"
#include "support/TestEnv.h"

namespace fs = std::filesystem;

namespace
{
// Tests start in the folder the game is built into.
const fs::path kGame = fs::current_path() / "tessel";

struct Outcome
{
    // Stays -1, which no exit status can be, when the shell itself didn't exit normally.
    int status = -1;
    bool signalled = false;
    std::string errors;
};

// Runs the game from <root>/bin as a player would, until it exits (at most 30 s).
Outcome RunGame(const ScopedGameDir& dir)
{
    const fs::path errors = dir.root / "stderr.txt";
    // The game looks for "../Assets/", so it has to start in the temporary bin folder. A game that
    // hangs is killed with signal 9, which comes back as status 137 and so counts as signalled.
    const std::string command = "cd '" + (dir.root / "bin").string() + "' && timeout -s KILL 30 '" +
                                kGame.string() + "' > /dev/null 2> '" + errors.string() + "'";
    const int raw = std::system(command.c_str());
    Outcome out;
    if (WIFEXITED(raw))
    {
        out.status = WEXITSTATUS(raw);
        // The shell reports a signal that killed the game as 128 + the signal.
        out.signalled = out.status > 128;
    }
    // Read after std::system has returned, when the game has ended and its error output is
    // complete.
    std::ifstream in(errors);
    std::stringstream text;
    text << in.rdbuf();
    out.errors = text.str();
    return out;
}

// The sound driver may speak first; one line of the error stream is the reader's, naming `path`.
bool HasReaderLine(const std::string& errors, const std::string& path)
{
    std::istringstream lines(errors);
    std::string line;
    while (std::getline(lines, line))
        if (line.rfind("Error from reader: ", 0) == 0 && line.find(path) != std::string::npos)
            return true;
    return false;
}

// Names a level for which no file is written; the cases here expect the game to stop at the splash
// screen's files or earlier.
const char* const kGoodList = R"({"names": ["Cave"], "size": 1})";

struct BrokenCase
{
    const char* name;
    const char* file;      // under Assets/
    const char* content;   // nullptr: the file is missing
    const char* expected;  // the path the message must name
};

// A broken content file stops the game before anything is shown: one line naming the file on
// the error stream and status 1, no crash.
TEST(BrokenContent, StopsTheGameWithTheFilesPathAndStatusOne)
{
    // Without the program each case would fail with the shell's status 127, which says nothing
    // about content, so the test stops here.
    ASSERT_TRUE(fs::exists(kGame)) << kGame;
    // Each entry spoils one file. The list, the screen and the archetype are read from different
    // places, so each has cases of its own.
    const BrokenCase cases[] = {
        {"missing level list", "Levels/LevelList.json", nullptr,
         "../Assets/Levels/LevelList.json"},
        {"level list that is not JSON", "Levels/LevelList.json", "{\"names\": [\"Cave\",",
         "../Assets/Levels/LevelList.json"},
        {"level list with a text size", "Levels/LevelList.json",
         R"({"names": ["Cave"], "size": "one"})", "../Assets/Levels/LevelList.json"},
        {"screen that is not JSON", "Levels/SplashScreenLevel.json", "Archetypes: none",
         "../Assets/Levels/SplashScreenLevel.json"},
        {"screen whose positions are not arrays", "Levels/SplashScreenLevel.json",
         R"({"Archetypes": {"size": 1, "filenames": ["Logo"]},
             "Objects": {"Logo": {"amount": 1, "Names": ["LOGO"], "Positions": 5,
                                  "Scales": [[1, 1]]}}})",
         "../Assets/Levels/SplashScreenLevel.json"},
        {"missing archetype", "Objects/LogoObject.json", nullptr,
         "../Assets/Objects/LogoObject.json"},
        {"archetype with a text mass", "Objects/LogoObject.json",
         R"({"_Name": "Logo", "Transform": {"scale": [10, 10]}, "Physics": {"mass": "heavy"}})",
         "../Assets/Objects/LogoObject.json"},
        {"archetype with a text behaviour type", "Objects/LogoObject.json",
         R"({"_Name": "Logo", "Transform": {"scale": [10, 10]}, "Behavior": {"type": "button"}})",
         "../Assets/Objects/LogoObject.json"},
    };
    for (const BrokenCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new folder for each case, filled with complete content first, so the one broken file
        // is the sole cause of the error.
        ScopedGameDir dir;
        dir.WriteAsset("Levels/LevelList.json", kGoodList);
        // An empty sound list: without one the game says it runs silent before the reader speaks.
        dir.WriteAsset("Sounds/SoundList.json", R"({"SoundEffectsSize": 0, "MusicTrackSize": 0})");
        dir.WriteAsset("Levels/SplashScreenLevel.json", R"({
            "Archetypes": {"size": 1, "filenames": ["Logo"]},
            "Objects": {"Logo": {"amount": 1, "Names": ["LOGO"], "Positions": [[0, 0]],
                                 "Scales": [[1, 1]]}}})");
        dir.WriteAsset("Objects/LogoObject.json",
                       R"({"_Name": "Logo", "Transform": {"scale": [10, 10]}})");
        // Content replaces the good file written above; null removes it to play a missing file.
        if (c.content)
            dir.WriteAsset(c.file, c.content);
        else
            fs::remove(dir.root / "Assets" / c.file);

        const Outcome out = RunGame(dir);
        EXPECT_EQ(out.status, 1) << out.errors;
        EXPECT_FALSE(out.signalled);
        EXPECT_TRUE(HasReaderLine(out.errors, c.expected)) << out.errors;
        EXPECT_EQ(out.errors.find("Aborted"), std::string::npos) << out.errors;
    }
}

// The same mistakes read in-process: the reader names the file and lists nothing half-built.
TEST(BrokenContent, WrongTypesAreReportedWithTheFileInsteadOfEscapingAsJsonErrors)
{
    struct Case
    {
        const char* name;
        const char* level;
        // Null uses the plain Box archetype written below, for cases where the level file is the
        // broken one.
        const char* archetype;
        const char* expected;
    };
    // The first four cases break the level and expect its path. The last two use a correct level
    // that leads to a broken archetype, and expect the archetype's path instead of the level's.
    const Case cases[] = {
        {"a number where a name is read",
         R"({"Archetypes": {"size": 1, "filenames": [["Box"]]}})", nullptr,
         "../Assets/Levels/BadLevel.json"},
        {"an array where the amount is read",
         R"({"Archetypes": {"size": 1, "filenames": ["Box"]},
             "Objects": {"Box": {"amount": [1]}}})",
         nullptr, "../Assets/Levels/BadLevel.json"},
        {"a level that is a list", "[1, 2, 3]", nullptr, "../Assets/Levels/BadLevel.json"},
        {"a text background colour", R"({"Background Color": "red"})", nullptr,
         "../Assets/Levels/BadLevel.json"},
        {"a behaviour block that is a number",
         R"({"Archetypes": {"size": 1, "filenames": ["Box"]},
             "Objects": {"Box": {"amount": 1, "Names": ["B"], "Positions": [[0, 0]],
                                 "Scales": [[1, 1]]}}})",
         R"({"_Name": "Box", "Transform": {"scale": [1, 1]}, "Behavior": 4})",
         "../Assets/Objects/BoxObject.json"},
        {"a sprite list that is an object",
         R"({"Archetypes": {"size": 1, "filenames": ["Box"]},
             "Objects": {"Box": {"amount": 1, "Names": ["B"], "Positions": [[0, 0]],
                                 "Scales": [[1, 1]]}}})",
         R"({"_Name": "Box", "SpriteNum": 1, "Sprite": {"fillType": "Color"}})",
         "../Assets/Objects/BoxObject.json"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScopedGameDir dir;
        // Empties the world first, so the check for an empty list below judges this one read.
        ResetWorld();
        dir.WriteAsset("Levels/BadLevel.json", c.level);
        dir.WriteAsset("Objects/BoxObject.json",
                       c.archetype ? c.archetype : R"({"_Name": "Box", "Transform": {}})");
        try
        {
            ReadLevel("BadLevel.json");
            // Reached when ReadLevel returns normally. An exception of another type, such as
            // Json::Exception, isn't caught here and fails the test through the framework.
            ADD_FAILURE() << "no error";
        }
        catch (const ReaderError& e)
        {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
        // The last two cases fail while an object is being built, so a half-made one left in the
        // list would show here.
        EXPECT_TRUE(ObjectManager::objects.empty());
        ResetWorld();
    }
}
}
