// Times reading the largest level file with all its archetypes, as a state's Init does: from an
// empty archetype cache (every archetype file parsed once) and again with the cache warm (every
// object a clone of its prototype). Runs from the game's bin folder (or the folder given as the
// argument) so "../Assets/" is the game's content; without levels there it reads a stand-in
// level of 600 objects over 24 archetypes written to a temporary folder. With a display the
// renderer is started, so pictures are really decoded on the first read.
//
//   level_read_bench [bin-folder]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "graphics/Renderer.h"
#include "objects/JsonFile.h"
#include "objects/LevelReader.h"
#include "objects/ObjectManager.h"

namespace fs = std::filesystem;

namespace
{
// The level file of the list or of the screens with the most bytes, or "" when there is none.
std::string LargestLevel()
{
    const fs::path levels = fs::path(kAssetsDir) / "Levels";
    std::error_code error;
    std::string best;
    std::uintmax_t bestSize = 0;
    for (const auto& entry : fs::directory_iterator(levels, error))
    {
        const std::string name = entry.path().filename().string();
        if (name == "LevelList.json" || entry.path().extension() != ".json")
            continue;
        const std::uintmax_t size = entry.file_size(error);
        if (!error && size > bestSize)
        {
            best = name;
            bestSize = size;
        }
    }
    return best;
}

// A level of 600 objects over 24 archetypes with colour sprites, physics and colliders.
fs::path WriteStandIn()
{
    const fs::path root = fs::temp_directory_path() / "tessel-level-bench";
    fs::create_directories(root / "bin");
    fs::create_directories(root / "Assets/Objects");
    fs::create_directories(root / "Assets/Levels");
    std::string filenames;
    std::string objects;
    for (int a = 0; a < 24; ++a)
    {
        const std::string name = "Bench" + std::to_string(a);
        std::ofstream(root / "Assets/Objects" / (name + "Object.json"))
            << R"({"_Name": ")" << name << R"(", "Transform": {"scale": [50, 50]},
                 "SpriteNum": 2, "Sprite": [
                   {"alpha": 1, "fillType": "Color", "color": {"face": [1, 0.5, 0], "edge": [1, 1, 1], "mode": 0}},
                   {"alpha": 1, "bevel": true, "fillType": "Color", "color": {"face": [0, 0.5, 1], "mode": 1}}],
                 "Behavior": {"type": 2, "canCut": true, "Limit": 1},
                 "Physics": {"mass": 0, "isGrav": false},
                 "Collider": {"isStatic": true, "shape": "Box"}, "RenderLayer": 2})";
        filenames += (a ? ", \"" : "\"") + name + "\"";
        std::string names, positions, scales, behaviours;
        for (int j = 0; j < 25; ++j)
        {
            const char* sep = j ? ", " : "";
            names += sep + std::string("\"B") + std::to_string(a * 25 + j) + "\"";
            positions += sep + std::string("[") + std::to_string(j * 0.5) + ", " +
                         std::to_string(a * 0.5) + "]";
            scales += sep + std::string("[1, 1]");
            behaviours += sep + std::string(R"({"type": 2, "canCut": true, "Limit": 1})");
        }
        objects += (a ? ", \"" : "\"") + name + "\": {\"amount\": 25, \"Names\": [" + names +
                   "], \"Positions\": [" + positions + "], \"Scales\": [" + scales +
                   "], \"Behavior\": [" + behaviours + "]}";
    }
    std::ofstream(root / "Assets/Levels/BenchLevel.json")
        << "{\"Archetypes\": {\"size\": 24, \"filenames\": [" << filenames << "]},\n"
        << "\"Objects\": {" << objects << "},\n\"Background Color\": [0.1, 0.1, 0.2]}\n";
    return root / "bin";
}

double ReadOnceMs(const std::string& file, size_t* count)
{
    const auto start = std::chrono::steady_clock::now();
    *count = ReadLevel(file).size();
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(end - start).count();
}
}

int main(int argc, char* argv[])
{
    if (argc > 1)
        fs::current_path(argv[1]);
    std::string file = LargestLevel();
    fs::path standIn;
    if (file.empty())
    {
        standIn = WriteStandIn();
        fs::current_path(standIn);
        file = "BenchLevel.json";
        std::printf("no levels under %s: reading a stand-in level\n", kAssetsDir);
    }
    const bool renderer = InitRenderer();
    try
    {
        std::vector<double> cold;
        std::vector<double> warm;
        size_t count = 0;
        for (int run = 0; run < 7; ++run)
        {
            DestroyAll();
            ClearArchetypeCache();
            cold.push_back(ReadOnceMs(file, &count));
            DestroyAll();
            warm.push_back(ReadOnceMs(file, &count));
        }
        DestroyAll();
        ClearArchetypeCache();
        // The first cold read also decodes the pictures; later ones find them in the cache.
        std::printf("ReadLevel %s (%zu objects, renderer %s): first read %.2f ms, "
                    "fresh archetype cache median %.2f ms, warm cache median %.2f ms "
                    "(target under 20 ms)\n",
                    file.c_str(), count, renderer ? "on" : "off", cold[0],
                    [&] {
                        std::vector<double> c(cold.begin() + 1, cold.end());
                        std::sort(c.begin(), c.end());
                        return c[c.size() / 2];
                    }(),
                    [&] {
                        std::sort(warm.begin(), warm.end());
                        return warm[warm.size() / 2];
                    }());
    }
    catch (const ReaderError& error)
    {
        std::fprintf(stderr, "Error from reader: %s\n", error.what());
        return 1;
    }
    if (renderer)
        ShutdownRenderer();
    if (!standIn.empty())
    {
        std::error_code ignored;
        fs::current_path(fs::temp_directory_path(), ignored);
        fs::remove_all(standIn.parent_path(), ignored);
    }
    return 0;
}
