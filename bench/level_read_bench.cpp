// Times reading each listed level with all its archetypes, as a state's Init does, from an empty
// archetype cache (every archetype file parsed once); for the largest level file also with the
// cache warm (every object a clone of its prototype), against the target of 20 ms. Each figure is
// set against its floor: parsing the same level file alone, without building anything.
//
// Runs from the game's bin folder so "../Assets/" is the game's content; without a listed level
// it reads a stand-in level of 600 objects over 24 archetypes written to a temporary folder. With
// a display the renderer is started (on a small window), so pictures are really decoded: a first,
// untimed read of every level decodes them, and the timed reads find them in the picture cache.
//
//   level_read_bench [--quick] [--rows] [--bin DIR]
#include <optional>

#include "graphics/Renderer.h"
#include "objects/JsonFile.h"
#include "objects/LevelReader.h"
#include "objects/ObjectManager.h"

#include "BenchHarness.h"

using namespace bench;

namespace
{
const char* const kSection = "Start-up and reading content";

double ReadOnceMs(const std::string& file, size_t* count)
{
    const Clock::time_point start = Clock::now();
    *count = ReadLevel(file).size();
    return MsBetween(start, Clock::now());
}

double ParseOnceMs(const std::string& file)
{
    const Clock::time_point start = Clock::now();
    const Json::Value root = ReadJsonFile(LevelPath(file));
    (void)root;
    return MsBetween(start, Clock::now());
}

std::uintmax_t FileSize(const std::string& file)
{
    std::error_code error;
    const std::uintmax_t size = fs::file_size(LevelPath(file), error);
    return error ? 0 : size;
}
}

int main(int argc, char* argv[])
{
    const Options options = ParseOptions(argc, argv);
    Session session(options);
    Output out(options);
    if (!Session::HasContent())
    {
        std::fprintf(stderr, "level_read_bench: no %s here; run it from the game's bin folder\n", kAssetsDir);
        return 1;
    }
    std::string problem;
    std::vector<std::string> levels = ListedLevelFiles(&problem);
    std::optional<StandInGame> standIn;
    std::string standInNote;
    if (levels.empty())
    {
        if (!problem.empty())
            std::fprintf(stderr, "level_read_bench: %s\n", problem.c_str());
        standIn.emplace();
        standIn->Enter();
        levels = {"BenchLevel.json"};
        standInNote = std::string(StandInGame::kLabel) + "; ";
    }
    const bool renderer = InitRendererWindowed(32, 17);
    const int runs = options.quick ? 1 : 7;

    std::string largest = levels.front();
    for (const std::string& file : levels)
        if (FileSize(file) > FileSize(largest))
            largest = file;

    int status = 0;
    // One read of every level first: it decodes the pictures, which later reads find cached.
    double firstRead = 0.0;
    for (const std::string& file : levels)
    {
        try
        {
            DestroyAll();
            size_t count = 0;
            firstRead += ReadOnceMs(file, &count);
        }
        catch (const std::exception&)
        {
            // Reported by the timed reads below.
        }
    }
    for (const std::string& file : levels)
    {
        try
        {
            std::vector<double> cold;
            std::vector<double> parse;
            size_t count = 0;
            for (int run = 0; run < runs; ++run)
            {
                DestroyAll();
                ClearArchetypeCache();
                parse.push_back(ParseOnceMs(file));
                cold.push_back(ReadOnceMs(file, &count));
            }
            const Stats floor = Summarise(parse);
            Row r;
            r.section = kSection;
            r.name = "read " + LevelName(file) + " with its archetypes (" + std::to_string(count) + " objects)";
            r.unit = "ms";
            r.value = Summarise(cold);
            r.floor = floor.median;
            r.note = standInNote + "fresh archetype cache; floor: parsing the file alone, " + Number(floor.median) + " ms";
            out.Add(r);

            if (file == largest)
            {
                std::vector<double> warm;
                for (int run = 0; run < runs; ++run)
                {
                    DestroyAll();
                    warm.push_back(ReadOnceMs(file, &count));
                }
                r.name = "read " + LevelName(file) + ", archetypes cached";
                r.value = Summarise(warm);
                r.note = standInNote + "the largest level file; target under 20 ms; the first read of every level, " +
                         "pictures decoded, took " + Number(firstRead) + " ms" + (renderer ? "" : " (renderer off)");
                out.Add(r);
            }
        }
        catch (const std::exception& error)
        {
            out.Missing(kSection, "read " + LevelName(file), std::string("Error from reader: ") + error.what());
            status = 1;
        }
    }
    DestroyAll();
    ClearArchetypeCache();
    if (renderer)
        ShutdownRenderer();
    return status;
}
