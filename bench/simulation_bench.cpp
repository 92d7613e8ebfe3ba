// Times the simulation step of a playable level: everything a frame does but drawing (input,
// sound update, the level's own update, the object pass with every behaviour, the collision pass
// and the camera). The level has 300 objects, 150 of them with colliders: a ground of tiles,
// floating blocks, boxes resting on them, coins, spikes, springboards, a checkpoint, the goal, the
// lose zone and the player; the rest are the cursor and decorations without colliders (drifting
// clouds with a Physics, still pictures and labels). It is read from its files through the game's
// readers into a scratch game folder, entered as the game enters a level, and played with the
// player running to and fro and jumping. Prints the median, minimum and maximum over the runs of
// the mean step time per frame against the 0.5 ms budget (reported, not judged: CI runs it only
// so it cannot rot, on machines of any speed and load).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/FrameDriver.h"
#include "app/Game.h"
#include "app/GenericLevel.h"
#include "app/Readers.h"
#include "app/StateManager.h"
#include "audio/SoundSystem.h"
#include "graphics/Camera.h"
#include "input/Input.h"
#include "objects/GameObject.h"
#include "objects/ObjectManager.h"
#include "objects/LevelReader.h"
#include "physics/Collision.h"

namespace fs = std::filesystem;

namespace
{
constexpr float kBudgetMs = 0.5f;

// The temporary stream closes at the end of its statement, so the text is flushed before anything
// opens the file for reading. Parent folders are made on demand, which lets callers name paths in
// a tree that does not exist yet.
void Write(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The face is spliced in as raw JSON, so it must be array text such as [1,0,0], without quotes.
// The closing braces end both the colour block and the sprite entry, and callers only add commas
// between entries.
std::string Color(const char* face)
{
    return std::string(R"({"alpha":1,"fillType":"Color","color":{"face":)") + face +
           R"(,"edge":[0,0,0],"mode":0}})";
}

// Each body is the inside of a JSON object without its outer braces; the lambda adds those and the
// _Name member. The part before "Object.json" in the file name must match the archetype name that
// WriteLevel lists.
void WriteArchetypes(const fs::path& objects)
{
    auto archetype = [&](const std::string& name, const std::string& body) {
        Write(objects / (name + "Object.json"), "{\"_Name\":\"" + name + "\"," + body + "}");
    };
    // This fragment has no leading comma, so the text before it must end in one. The dust fragment
    // below starts with a comma and can only follow another member.
    const std::string solid = R"("Collider":{"isStatic":true,"shape":"Box"})";
    // The dust and bursts the behaviours trigger.
    const std::string dust = R"(,"Particles":{"count":10,"emit":true,"cycle":0.1,"lifetime":0.45,)"
                             R"("scale":12,"growth":-20,"degreeOffset":150,"C_numColors":1,)"
                             R"("Colors":[[0.8,0.9,1]],"Direction":[0,70]})";
    const std::string ghost = R"("Collider":{"isStatic":true,"isGhost":true,"shape":"Box"})";
    // SpriteNum is written by hand and has to agree with the number of entries in the Sprite
    // array, here three. Unlike the tiles and blocks, the player has gravity and a collider not
    // marked static.
    archetype("PLAYER", R"("Transform":{"scale":[60,100]},"SpriteNum":3,"Sprite":[)" + Color("[1,0,0]") +
                            "," + Color("[0,0,0]") + "," + Color("[0,0,1]") +
                            R"(],"Physics":{"mass":1,"isGrav":true},"Collider":{"shape":"Box"},)"
                            R"("SoundEmitter":{})" + dust);
    archetype("GROUND", R"("Transform":{"scale":[100,100]},"SpriteNum":1,"Sprite":[)" +
                            Color("[0.3,0.6,0.3]") + R"(],"Physics":{"mass":0},)" + solid);
    archetype("Block", R"("Transform":{"scale":[100,100]},"SpriteNum":1,"Sprite":[)" +
                           Color("[0.8,0.4,0.1]") + R"(],"Physics":{"mass":0},)" + solid);
    archetype("Box", R"("Transform":{"scale":[50,50]},"SpriteNum":1,"Sprite":[)" + Color("[0.6,0.4,0.2]") +
                         R"(],"Physics":{"mass":1,"isGrav":true},"Collider":{"shape":"Box"})" + dust);
    archetype("Spikes", R"("Transform":{"scale":[100,50]},"SpriteNum":1,"Sprite":[)" +
                            Color("[0.7,0.7,0.7]") + R"(],"Physics":{"mass":0},)" + solid);
    archetype("Spring", R"("Transform":{"scale":[100,50]},"SpriteNum":1,"Sprite":[)" +
                            Color("[0.9,0.9,0.2]") + R"(],"Physics":{"mass":0},)" + ghost + dust);
    archetype("Coin", R"("Transform":{"scale":[40,40]},"SpriteNum":1,"Sprite":[)" + Color("[1,0.8,0]") +
                          "]," + ghost + dust);
    archetype("CheckPoint", R"("Transform":{"scale":[50,100]},"SpriteNum":3,"Sprite":[)" +
                                Color("[0,1,0]") + "," + Color("[0,0.5,0]") + "," + Color("[0.5,0.5,0.5]") +
                                "]," + ghost);
    archetype("WinTrigger", R"("Transform":{"scale":[50,100]},"SpriteNum":1,"Sprite":[)" +
                                Color("[1,1,1]") + "]," + ghost);
    archetype("DeathZone", R"("Transform":{"scale":[100,100]},"Physics":{"mass":0},)" + ghost);
    archetype("Cloud", R"("Transform":{"scale":[200,80]},"SpriteNum":1,"Sprite":[)" + Color("[1,1,1]") +
                           R"(],"Physics":{"mass":0,"isGrav":false})");
    archetype("Decor", R"("Transform":{"scale":[80,80]},"SpriteNum":1,"Sprite":[)" + Color("[0.2,0.3,0.2]") + "]");
    archetype("Label", R"("Transform":{"scale":[20,20]},"SpriteNum":1,"Sprite":[)"
                       R"({"alpha":1,"fillType":"Text","text":{"name":"Tessel","font":"Regular","cnum":94,"cols":13}}])");
    archetype("Cursor", R"("Transform":{"scale":[10,10]},"SoundEmitter":{})");
}

// One archetype's instances: names, positions in level units, unit scales and behaviour blocks.
struct Group
{
    // The three vectors below run in parallel: entry i of each describes the same instance. Add
    // keeps them the same length, and Json relies on that when it indexes them all by the number
    // of names.
    std::string archetype;
    std::vector<std::string> names;
    std::vector<std::pair<float, float>> positions;
    std::vector<std::pair<float, float>> scales;
    std::string behavior;  // the same block for every instance; empty for none

    void Add(const std::string& name, float x, float y, float sx = 1.0f, float sy = 1.0f)
    {
        names.push_back(name);
        positions.emplace_back(x, y);
        scales.emplace_back(sx, sy);
    }

    // Builds the lists side by side in one pass. Two unnamed instances with a behaviour give an
    // amount of 2, two empty names, two position pairs, two scale pairs and the same behaviour
    // block twice.
    std::string Json() const
    {
        std::string n, p, s, b;
        for (size_t i = 0; i < names.size(); ++i)
        {
            if (i > 0)
            {
                n += ',';
                p += ',';
                s += ',';
                b += ',';
            }
            n += "\"" + names[i] + "\"";
            // Appended piece by piece: "[" + std::to_string(...) trips g++ 12's -Wrestrict.
            p.append("[").append(std::to_string(positions[i].first)).append(",");
            p.append(std::to_string(positions[i].second)).append("]");
            s.append("[").append(std::to_string(scales[i].first)).append(",");
            s.append(std::to_string(scales[i].second)).append("]");
            b += behavior;
        }
        std::string out = "{\"amount\":" + std::to_string(names.size()) + ",\"Names\":[" + n +
                          "],\"Positions\":[" + p + "],\"Scales\":[" + s + "]";
        // With no behaviour, b holds nothing but the separating commas, which would not be valid
        // JSON, so the whole member is left out.
        if (!behavior.empty())
            out += ",\"Behavior\":[" + b + "]";
        return out + "}";
    }
};

// The 300 objects; returns how many of them have colliders.
int WriteLevel(const fs::path& levels)
{
    // The fixed seed makes repeated runs of the same build scatter the decorations alike, so their
    // timings compare the same level.
    std::mt19937 rng(2024);
    std::uniform_real_distribution<float> across(-30.0f, 30.0f);
    std::uniform_real_distribution<float> above(3.0f, 12.0f);

    std::vector<Group> groups;
    // The returned reference points into the vector, and a later push_back may move its elements.
    // Finish adding to one group before asking for the next.
    auto group = [&](const std::string& archetype, const std::string& behavior) -> Group& {
        groups.push_back(Group{archetype, {}, {}, {}, behavior});
        return groups.back();
    };
    // Kept by hand next to each group that has a collider: 60 + 30 + 20 + 20 + 10 + 5 + 4 + 1 =
    // 150. Change it together with the loop counts.
    int colliders = 0;

    Group& cursor = group("Cursor", "");
    cursor.Add("CURSOR", -60, 60);
    Group& ground = group("GROUND", R"({"type":2})");
    // Tiles sit one unit apart from x = -30 to 29, which makes an unbroken floor.
    for (int i = 0; i < 60; ++i)
        ground.Add("", -30.0f + i, 0.0f);
    colliders += 60;
    Group& blocks = group("Block", R"({"type":2,"canCut":true,"canCopy":true,"Limit":3})");
    // Heights cycle through 3, 5, 7 and 9, so block 5 is at x = -18, y = 5.
    for (int i = 0; i < 30; ++i)
        blocks.Add("", -28.0f + 2.0f * i, 3.0f + (i % 4) * 2.0f);
    colliders += 30;
    Group& boxes = group("Box", R"({"type":2,"canCut":true})");
    // The same formula as the first 20 blocks, raised by 0.75: half of a 100-high block plus half
    // of a 50-high box is 75, or three quarters of a block. If the block layout changes, this must
    // follow.
    for (int i = 0; i < 20; ++i)
        boxes.Add("", -28.0f + 2.0f * i, 3.0f + (i % 4) * 2.0f + 0.75f);
    colliders += 20;
    Group& coins = group("Coin", R"({"type":22,"Score":10})");
    for (int i = 0; i < 20; ++i)
        coins.Add("", -29.0f + 3.0f * i, 1.5f + (i % 3));
    colliders += 20;
    Group& spikes = group("Spikes", R"({"type":7})");
    // The 0.75 puts a 50-high spike on top of a 100-high ground tile by the same sum as for the
    // boxes.
    for (int i = 0; i < 10; ++i)
        spikes.Add("", -27.5f + 6.0f * i, 0.75f, 1.0f, 1.0f);
    colliders += 10;
    Group& springs = group("Spring", R"({"type":16,"Strength":1.2,"MaxStrength":9})");
    for (int i = 0; i < 5; ++i)
        springs.Add("", -25.0f + 12.0f * i, 0.75f);
    colliders += 5;
    group("CheckPoint", R"({"type":14})").Add("CHECKPOINT", 10.0f, 1.0f);
    group("WinTrigger", R"({"type":12})").Add("GOAL", 29.0f, 1.0f);
    Group& death = group("DeathZone", R"({"type":13})");
    // At 80 units wide, the zone reaches from -40 to 40, past both ends of the floor, to catch
    // whatever falls off.
    death.Add("DEATH_ZONE", 0.0f, -6.0f, 80.0f, 1.0f);
    death.Add("Death", -100.0f, -100.0f);
    // The checkpoint, the goal and the two death zones.
    colliders += 4;

    // The cursor and 149 decorations without colliders.
    Group& clouds = group("Cloud", "");
    for (int i = 0; i < 50; ++i)
        clouds.Add("", across(rng), above(rng));
    // The 89 pictures, with 50 clouds, 9 plain labels and the score label, make up the 149.
    Group& decor = group("Decor", "");
    for (int i = 0; i < 89; ++i)
        decor.Add("", across(rng), above(rng) - 2.0f);
    Group& labels = group("Label", "");
    for (int i = 0; i < 9; ++i)
        labels.Add("", -27.0f + 6.0f * i, 5.0f);
    labels.Add("SCORE", -8.0f, 4.5f);

    group("PLAYER", R"({"type":6,"Velocity":[400,700],"Health":10})").Add("PLAYER", 0.0f, 1.0f);
    colliders += 1;

    std::string names, objects;
    int total = 0;
    for (size_t i = 0; i < groups.size(); ++i)
    {
        // The same archetype name goes into the list of file names and serves as the key of its
        // block under Objects, so the two stay in step.
        names += (i ? "," : "") + ("\"" + groups[i].archetype + "\"");
        objects += (i ? "," : "") + ("\"" + groups[i].archetype + "\":" + groups[i].Json());
        total += static_cast<int>(groups[i].names.size());
    }
    Write(levels / "BenchLevel.json", "{\"Archetypes\":{\"size\":" + std::to_string(groups.size()) +
                                          ",\"filenames\":[" + names + "]},\"Objects\":{" + objects + "}}");
    // The expected sum is 1 cursor, 150 objects with colliders and 149 decorations. A mismatch is
    // only reported, and the level is still written and used.
    if (total != 300)
        std::fprintf(stderr, "the level has %d objects, not 300\n", total);
    return colliders;
}

// Counts what was really loaded, skipping null slots; the final report uses this figure rather
// than the one WriteLevel returns.
int CountColliders()
{
    int n = 0;
    for (GameObject* obj : ObjectManager::objects)
        if (obj && obj->components[CtCollider])
            ++n;
    return n;
}

// Adds nothing to iLevel; it gives each run a current state to start from before GoToLevel is
// called.
struct IdleState : iLevel
{
};

// Takes a copy, so the caller's order is kept. The list must not be empty, as the even branch
// would then index before the start. With 15 runs the result is element 7 of the sorted values; an
// even count averages the middle two.
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}
}

int main()
{
    std::random_device rd;
    // The random suffix keeps benches running at the same time out of each other's folders.
    const fs::path root = fs::temp_directory_path() / ("tessel-bench-" + std::to_string(rd()));
    fs::create_directories(root / "bin");
    setenv("HOME", (root / "home").c_str(), 1);  // nothing may reach the real save file
    RegisterReaders();
    WriteArchetypes(root / "Assets" / "Objects");
    WriteLevel(root / "Assets" / "Levels");
    // Remembered because the process moves into the scratch bin folder, from which ../Assets is
    // the tree just written.
    const fs::path previous = fs::current_path();
    fs::current_path(root / "bin");

    const int runs = 15;
    const int frames = 600;
    const float dt = 1.0f / 60.0f;
    std::vector<double> perFrameMs;
    int objects = 0;
    int colliders = 0;
    {
        // One driver serves all the runs, so a key left down at the end of one would still be down
        // in the next.
        FrameDriver driver;  // scripted input in place of SDL's devices
        SetDefaultBindings();
        for (int run = 0; run < runs; ++run)
        {
            StateManager::current = new IdleState();
            levelCatalog.levelList = {"Bench"};
            // These globals outlive a run, so they are set again each time to give every run the
            // same start.
            levelProgress.currentLevelIndex = 0;
            levelPlacement.respawnPoint = glm::vec2(0.0f, 0.0f);
            GoToLevel("BenchLevel.json");
            // One step goes untimed, which keeps any first-frame work out of the mean; the objects
            // are counted after it.
            SimulateFrame(dt);
            objects = static_cast<int>(ObjectManager::objects.size());
            colliders = CountColliders();

            double total = 0.0;
            // The 600 frames are five full cycles of 120. The last frame, 599, releases 'a', and
            // the last jump is released at 587, so each run ends with no key held. Recheck this if
            // the frame count changes.
            for (int f = 0; f < frames; ++f)
            {
                // To and fro, with a jump now and then.
                if (f % 120 == 0)
                    driver.input.KeyDown('d');
                if (f % 120 == 60)
                {
                    driver.input.KeyUp('d');
                    driver.input.KeyDown('a');
                }
                if (f % 120 == 119)
                    driver.input.KeyUp('a');
                // Space stays down for two steps. The 45-frame rhythm does not divide the
                // 120-frame walk, so jumps fall at different points of it.
                if (f % 45 == 0)
                    driver.input.KeyDown(SDLK_SPACE);
                if (f % 45 == 2)
                    driver.input.KeyUp(SDLK_SPACE);
                // The clock starts after the key events, so only the step itself is measured.
                const auto start = std::chrono::steady_clock::now();
                SimulateFrame(dt);
                total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            }
            perFrameMs.push_back(total / frames);
            // Shutdown has to come first, since it is called through the current state that
            // ReleaseAll is about to let go.
            StateManager::current->Shutdown();
            StateManager::ReleaseAll();
        }
    }
    ClearArchetypeCache();
    // The process leaves the scratch tree before deleting it, as some systems refuse to remove a
    // working directory.
    fs::current_path(previous);
    // With an error code, remove_all reports failure instead of throwing, so a failed cleanup
    // cannot lose the results.
    std::error_code ignored;
    fs::remove_all(root, ignored);

    const double median = Median(perFrameMs);
    std::printf("simulation step, %d objects (%d with colliders): median %.4f ms, min %.4f ms, "
                "max %.4f ms per frame (budget %.1f ms)\n",
                objects, colliders, median, *std::min_element(perFrameMs.begin(), perFrameMs.end()),
                *std::max_element(perFrameMs.begin(), perFrameMs.end()), kBudgetMs);
    // A median of exactly 0.5 ms counts as over, and the exit code stays 0 either way.
    if (median >= kBudgetMs)
        std::printf("note: OVER BUDGET\n");
    return 0;
}
