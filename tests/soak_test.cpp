// Long play: one game started once, the levels' recorded solutions played in a loop, each level
// entered as the playthrough does (from the screen the last win led to, GoToLevel, the solution
// from its first frame). Whatever a level builds it must give back: at every start of a level the
// listed objects, the open sounds and the live GL textures and buffers are what they were at its
// earlier starts (each with the ghost of a kept run), and the resident memory after the last loop
// is within 2 MB of what it was after the first. (The heap in use is printed beside it: it shows whether a growth of the resident size
// is memory held or only the allocator's free space spread over more pages.)
//
// Run by ctest in a short form: at least three loops over the two levels with the shortest
// solutions. The long form (scripts/soak.sh) plays every listed level until the game time asked
// for has passed:
//   TESSEL_SOAK_SECONDS   game time to play, in seconds (whole loops; at least three of them)
//   TESSEL_SOAK_LEVELS    the levels to loop over, comma-separated; "all" for the whole list
// Every level start is printed as a row of a table, and the memory after each loop.
#include <GL/glew.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <malloc.h>

#include "app/BestRun.h"
#include "app/FrameDriver.h"
#include "app/Replay.h"
#include "app/StateManager.h"
#include "audio/SoundSystem.h"
#include "objects/GameObject.h"
#include "objects/LevelReader.h"
#include "objects/ObjectManager.h"
#include "support/Playthrough.h"

namespace fs = std::filesystem;

namespace
{
const fs::path kSolutions = "../Assets/Solutions";
constexpr int kMinLoops = 3;
constexpr double kRssToleranceMiB = 2.0;

// What the game holds at one moment.
struct Holdings
{
    size_t objects = 0;   // listed objects
    int sounds = 0;       // sounds open in the back end: the listed ones and every voice in flight
    int channels = 0;     // channels playing
    int textures = 0;     // live GL texture names
    int buffers = 0;      // live GL buffer names
    double rssMiB = 0.0;  // resident set
};

struct LevelStart
{
    int loop = 0;
    std::string level;
    double gameSeconds = 0.0;  // game time played before this start
    double wallSeconds = 0.0;  // real time since the soak began
    Holdings held;
};

// Bytes the allocator has handed out and not been given back, in MiB: what a leak of the heap
// grows, without the allocator's own slack that the resident size also holds.
double HeapInUseMiB()
{
    return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

double ResidentMiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    return 0.0;
}

// Live GL names of one kind, counted by asking the context about every name it may have handed
// out: it sees every texture and buffer, whoever made it (the picture library makes its own), with
// no bookkeeping in the renderer that a new create path could bypass. The next name glGen hands out
// bounds the scan: Mesa hands names out in rising order and never reuses one. A driver that
// reuses names hands out the lowest free one instead, so the scan also goes past the highest live
// name seen so far, by a margin larger than any level's share.
template <class Gen, class Del, class Is>
int CountLiveNames(Gen gen, Del del, Is isName, GLuint& highestSeen)
{
    GLuint probe = 0;
    gen(1, &probe);
    del(1, &probe);
    const GLuint end = std::max(probe, highestSeen) + 4096;
    int live = 0;
    for (GLuint name = 1; name < end; ++name)
        if (isName(name))
        {
            ++live;
            highestSeen = std::max(highestSeen, name);
        }
    return live;
}

Holdings Measure()
{
    static GLuint highestTexture = 0;
    static GLuint highestBuffer = 0;
    Holdings h;
    h.objects = ObjectManager::objects.size();
    if (Audio::System* system = SoundSystem::system)
    {
        system->getSoundCount(&h.sounds);
        for (int i = 0; i < SoundSystem::kChannelCount; ++i)
        {
            Audio::Channel* channel = nullptr;
            Audio::Sound* sound = nullptr;
            if (system->getChannel(i, &channel) == Audio::Result::Ok && channel->getCurrentSound(&sound) ==
                                                                            Audio::Result::Ok && sound)
                ++h.channels;
        }
    }
    h.textures = CountLiveNames([](GLsizei n, GLuint* names) { glGenTextures(n, names); },
                                [](GLsizei n, const GLuint* names) { glDeleteTextures(n, names); },
                                [](GLuint name) { return glIsTexture(name) == GL_TRUE; }, highestTexture);
    h.buffers = CountLiveNames([](GLsizei n, GLuint* names) { glGenBuffers(n, names); },
                               [](GLsizei n, const GLuint* names) { glDeleteBuffers(n, names); },
                               [](GLuint name) { return glIsBuffer(name) == GL_TRUE; }, highestBuffer);
    h.rssMiB = ResidentMiB();
    return h;
}

// The levels to loop over: TESSEL_SOAK_LEVELS, else the two listed levels with the shortest
// solutions.
std::vector<std::string> SoakLevels(const std::map<std::string, Replay>& solutions)
{
    std::vector<std::string> levels;
    const char* chosen = std::getenv("TESSEL_SOAK_LEVELS");
    if (chosen && std::string(chosen) == "all")
        return levelCatalog.levelList;
    if (chosen && *chosen)
    {
        std::stringstream list(chosen);
        std::string name;
        while (std::getline(list, name, ','))
            if (!name.empty())
                levels.push_back(name);
        return levels;
    }
    levels = levelCatalog.levelList;
    std::stable_sort(levels.begin(), levels.end(), [&](const std::string& a, const std::string& b) {
        return solutions.at(a).frames.size() < solutions.at(b).frames.size();
    });
    levels.resize(std::min<size_t>(levels.size(), 2));
    return levels;
}

double SoakSeconds()
{
    const char* seconds = std::getenv("TESSEL_SOAK_SECONDS");
    return seconds ? std::strtod(seconds, nullptr) : 0.0;
}

// Runs the frames after a win until the next screen has been entered, as the game goes on.
// Returns the game time they played.
double PlayOnToTheNextScreen()
{
    FrameDriver driver;
    double played = 0.0;
    for (int frame = 0; frame < 600 && StateManager::current->type == GsGenericLevel; ++frame)
    {
        driver.Step(1.0f / 60.0f);
        played += 1.0f / 60.0f;
    }
    return played;
}

void PrintRow(const LevelStart& s)
{
    std::printf("%4d  %-16s %9.1f %8.1f %8zu %7d %9d %9d %8d %9.2f\n", s.loop, s.level.c_str(), s.gameSeconds,
                s.wallSeconds, s.held.objects, s.held.sounds, s.held.channels, s.held.textures, s.held.buffers, s.held.rssMiB);
    std::fflush(stdout);
}

// A kept run for `level` to race, its path a slow walk: the level's ghost comes and goes with the
// level at every start.
void KeepARunToRace(const std::string& level)
{
    Replay run;
    run.windowW = 128;
    run.windowH = 68;
    for (int i = 0; i < 600; ++i)
    {
        const float time = 0.1f * static_cast<float>(i + 1);
        run.frames.push_back(ReplayFrame{0.1f, {}, ReplayPlace{time, 100.0f + 10.0f * time, 300.0f}});
    }
    BestRun::Offer(level, 60.0f, run);
}

class Soak : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { problem = PlaythroughGame::Start(); }
    static void TearDownTestSuite() { PlaythroughGame::Stop(); }
    static std::string problem;
};
std::string Soak::problem;

TEST_F(Soak, EveryLevelStartHoldsWhatItsEarlierStartsHeld)
{
    ASSERT_TRUE(problem.empty()) << problem;
    std::map<std::string, Replay> solutions;
    for (const std::string& level : levelCatalog.levelList)
    {
        const fs::path path = kSolutions / (level + ".txt");
        ASSERT_TRUE(fs::exists(path)) << "no solution for " << level;
        solutions[level] = LoadReplay(path.string());
    }
    const std::vector<std::string> levels = SoakLevels(solutions);
    ASSERT_FALSE(levels.empty());
    for (const std::string& level : levels)
        ASSERT_TRUE(solutions.count(level)) << "\"" << level << "\" is not a listed level with a solution";
    const double target = SoakSeconds();
    for (const std::string& level : levels)
        KeepARunToRace(level);

    std::printf("loop  level            game s   wall s  objects  sounds  channels  textures  buffers   RSS MiB\n");
    std::vector<LevelStart> starts;
    std::vector<double> rssAfterLoop;
    std::vector<double> heapAfterLoop;
    // The game time played: the sum of the dts of every frame run.
    double played = 0.0;
    const auto wallStart = std::chrono::steady_clock::now();
    const auto wall = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count(); };
    for (int loop = 1; loop <= kMinLoops || played < target; ++loop)
    {
        for (const std::string& level : levels)
        {
            if (StateManager::current->type == GsGenericLevel)
                played += PlayOnToTheNextScreen();
            const iLevel* before = StateManager::current;
            EnterListedLevel(LevelIndex(level));

            const Replay& solution = solutions[level];
            FrameDriver driver;
            LevelProgress progress;
            bool started = false;
            PlayReplay(solution, driver, [&](int frame) {
                played += solution.frames[static_cast<size_t>(frame)].dt;
                // The level's start: the end of the frame that entered it.
                if (!started && StateManager::current != before &&
                    StateManager::current->type == GsGenericLevel && !StateManager::switchPending)
                {
                    started = true;
                    EXPECT_NE(FindByName("GHOST"), nullptr) << level << " (loop " << loop << ") has no ghost";
                    starts.push_back(LevelStart{loop, level, played, wall(), Measure()});
                    PrintRow(starts.back());
                }
                progress = ReadLevelProgress();
                return !(progress.goalReached && progress.nextScreenRequested);
            });
            EXPECT_TRUE(started) << level << " (loop " << loop << ") was never entered";
            EXPECT_TRUE(progress.goalReached && progress.nextScreenRequested)
                << level << " (loop " << loop << ") was not won; the player ended at (" << progress.x << ", "
                << progress.y << ")";
        }
        // The same moment of every loop: the last level won and its next screen entered.
        played += PlayOnToTheNextScreen();
        rssAfterLoop.push_back(ResidentMiB());
        heapAfterLoop.push_back(HeapInUseMiB());
        std::printf("after loop %d: %.1f s of game time in %.1f s, resident %.2f MiB, heap in use %.2f MiB\n", loop,
                    played, wall(), rssAfterLoop.back(), heapAfterLoop.back());
    }

    // Objects and sounds come back from the first loop on. The picture and archetype caches keep
    // what the first loop loaded, by design, so textures and buffers are compared from the second.
    std::map<std::string, const LevelStart*> first;
    std::map<std::string, const LevelStart*> second;
    for (const LevelStart& s : starts)
    {
        if (!first.count(s.level))
            first[s.level] = &s;
        else if (!second.count(s.level))
            second[s.level] = &s;
        const LevelStart& f = *first[s.level];
        EXPECT_EQ(s.held.objects, f.held.objects) << s.level << ", loop " << s.loop << ": listed objects";
        EXPECT_EQ(s.held.sounds, f.held.sounds) << s.level << ", loop " << s.loop << ": open sounds";
        EXPECT_EQ(s.held.channels, f.held.channels) << s.level << ", loop " << s.loop << ": playing channels";
        if (s.loop >= 2)
        {
            const LevelStart& r = *second[s.level];
            EXPECT_EQ(s.held.textures, r.held.textures) << s.level << ", loop " << s.loop << ": GL textures";
            EXPECT_EQ(s.held.buffers, r.held.buffers) << s.level << ", loop " << s.loop << ": GL buffers";
        }
    }

    ASSERT_GE(rssAfterLoop.size(), static_cast<size_t>(kMinLoops));
    const double growth = rssAfterLoop.back() - rssAfterLoop.front();
    std::printf("resident after loop 1: %.2f MiB, after loop %zu: %.2f MiB, difference %+.2f MiB (heap in use %+.2f "
                "MiB); %.1f s of game time in %.0f s\n",
                rssAfterLoop.front(), rssAfterLoop.size(), rssAfterLoop.back(), growth,
                heapAfterLoop.back() - heapAfterLoop.front(), played, wall());
    RecordProperty("rssAfterFirstLoopMiB", std::to_string(rssAfterLoop.front()));
    RecordProperty("rssAfterLastLoopMiB", std::to_string(rssAfterLoop.back()));
    RecordProperty("gameSeconds", std::to_string(played));
    EXPECT_LT(std::abs(growth), kRssToleranceMiB) << "resident memory moved between the first and the last loop";
}
}
