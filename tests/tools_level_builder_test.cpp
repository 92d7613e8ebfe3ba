// The level builder on a copy of the content: it rewrites what its sources make, and leaves a
// level written by hand, an archetype written by hand and the level list's entry for such a level
// where they are, saying which files it does not make. The committed Assets/ is never touched.
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <json/reader.h>

#include "support/JsonText.h"

namespace fs = std::filesystem;

namespace
{
// Tests start in bin/, beside Assets/ and tools/.
const fs::path kProject = fs::current_path().parent_path();

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteText(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

struct ToolRun
{
    int status = -1;
    std::string output;
};

// <root>/tools/levels and <root>/Assets/{Levels,Objects} copied from the project: the builder
// finds its output folders from its own place, so it writes into the copy.
class BuilderCopy : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!fs::exists("/usr/bin/python3"))
            GTEST_SKIP() << "no /usr/bin/python3 to run the level builder";
        std::random_device rd;
        root = fs::temp_directory_path() / ("tessel-builder-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(root / "tools");
        fs::create_directories(root / "Assets");
        fs::copy(kProject / "tools" / "levels", root / "tools" / "levels", fs::copy_options::recursive);
        fs::remove_all(root / "tools" / "levels" / "__pycache__");
        for (const char* folder : {"Levels", "Objects"})
            fs::copy(kProject / "Assets" / folder, root / "Assets" / folder, fs::copy_options::recursive);
    }
    void TearDown() override
    {
        std::error_code ignored;
        if (!root.empty())
            fs::remove_all(root, ignored);
    }

    ToolRun Build(const std::string& arguments = "") const
    {
        const std::string command = "/usr/bin/python3 -B '" + (root / "tools/levels/build_levels.py").string() +
                                    "' " + arguments + " 2>&1";
        ToolRun run;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe)
            return run;
        char buffer[4096];
        size_t n = 0;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            run.output.append(buffer, n);
        const int raw = pclose(pipe);
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return run;
    }

    fs::path Levels() const { return root / "Assets" / "Levels"; }
    fs::path Objects() const { return root / "Assets" / "Objects"; }

    fs::path root;
};

// A level and an archetype of the player's own, with an entry for the level in the level list
// after the campaign's first level.
const char* const kHandLevel = R"({"Archetypes": {"size": 0, "filenames": []}, "Objects": {}})";
const char* const kHandArchetype = R"({"_Name": "HandMade", "Transform": {"scale": [50, 50]}})";

void AddHandMadeEntry(const fs::path& list, const std::string& name, int par)
{
    Json::Value value = ParseJson(ReadText(list));
    Json::Value names(Json::arrayValue), pars(Json::arrayValue);
    for (Json::ArrayIndex i = 0; i < value["names"].size(); ++i)
    {
        names.append(value["names"][i]);
        pars.append(value["pars"][i]);
        if (i == 0)
        {
            names.append(name);
            pars.append(par);
        }
    }
    std::ostringstream text;
    text << "{\"names\": " << names.toStyledString() << ", \"pars\": " << pars.toStyledString()
         << ", \"size\": " << names.size() << "}";
    WriteText(list, text.str());
}

TEST_F(BuilderCopy, FilesItDoesNotMakeAreKeptAndNamedAndSoIsTheirLevelListEntry)
{
    const Json::Value before = ParseJson(ReadText(Levels() / "LevelList.json"));
    ASSERT_GE(before["names"].size(), 2u);
    WriteText(Levels() / "MyOwnLevel.json", kHandLevel);
    WriteText(Objects() / "HandMadeObject.json", kHandArchetype);
    AddHandMadeEntry(Levels() / "LevelList.json", "MyOwn", 33);
    // A file the sources make, spoilt: the builder writes it again.
    const std::string made = ReadText(Levels() / "MainMenuLevel.json");
    WriteText(Levels() / "MainMenuLevel.json", "{}");

    // The check reports the spoilt file and names the kept ones, and changes nothing.
    const ToolRun check = Build("--check");
    EXPECT_EQ(check.status, 1) << check.output;
    EXPECT_NE(check.output.find("differs: Assets/Levels/MainMenuLevel.json"), std::string::npos) << check.output;
    EXPECT_NE(check.output.find("not made from sources, kept: Assets/Levels/MyOwnLevel.json"), std::string::npos)
        << check.output;
    EXPECT_NE(check.output.find("not made from sources, kept: Assets/Objects/HandMadeObject.json"),
              std::string::npos)
        << check.output;
    EXPECT_EQ(ReadText(Levels() / "MainMenuLevel.json"), "{}");

    const ToolRun build = Build();
    EXPECT_EQ(build.status, 0) << build.output;
    EXPECT_NE(build.output.find("not made from sources, kept: Assets/Levels/MyOwnLevel.json"), std::string::npos)
        << build.output;
    EXPECT_EQ(ReadText(Levels() / "MyOwnLevel.json"), kHandLevel);
    EXPECT_EQ(ReadText(Objects() / "HandMadeObject.json"), kHandArchetype);
    EXPECT_EQ(ReadText(Levels() / "MainMenuLevel.json"), made);

    // The campaign as its sources give it, with the hand-made level where it was and its par.
    const Json::Value after = ParseJson(ReadText(Levels() / "LevelList.json"));
    ASSERT_EQ(after["names"].size(), before["names"].size() + 1);
    EXPECT_EQ(after["size"].asUInt(), after["names"].size());
    EXPECT_EQ(after["names"][0], before["names"][0]);
    EXPECT_EQ(after["names"][1].asString(), "MyOwn");
    EXPECT_EQ(after["pars"][1].asInt(), 33);
    for (Json::ArrayIndex i = 1; i < before["names"].size(); ++i)
    {
        EXPECT_EQ(after["names"][i + 1], before["names"][i]);
        EXPECT_EQ(after["pars"][i + 1], before["pars"][i]);
    }

    // Built again, nothing changes and the check passes.
    const std::string list = ReadText(Levels() / "LevelList.json");
    EXPECT_EQ(Build().status, 0);
    EXPECT_EQ(ReadText(Levels() / "LevelList.json"), list);
    const ToolRun again = Build("--check");
    EXPECT_EQ(again.status, 0) << again.output;
}

// An entry whose level file is gone is no level at all: it leaves the list, as does a list the
// game could not read either.
TEST_F(BuilderCopy, AnEntryWithoutItsFileOrAnUnreadableListLeavesTheCampaignAsMade)
{
    const std::string made = ReadText(Levels() / "LevelList.json");
    AddHandMadeEntry(Levels() / "LevelList.json", "Vanished", 20);
    EXPECT_EQ(Build().status, 0);
    EXPECT_EQ(ReadText(Levels() / "LevelList.json"), made);

    WriteText(Levels() / "LevelList.json", "{\"names\": [");
    const ToolRun build = Build();
    EXPECT_EQ(build.status, 0) << build.output;
    EXPECT_EQ(ReadText(Levels() / "LevelList.json"), made);
}
}  // namespace
