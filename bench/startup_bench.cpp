// Times start-up to the first presented frame: a fresh process runs StartGame (window, renderer,
// bindings, sound, save file, level list, splash screen) and its first frame, and tells when that
// frame is on the screen (swapped and finished). The time is taken by the parent from starting
// the process to that moment, so loading the program and its libraries counts too. The floor is a
// process that only opens the window and its GL context and presents one cleared frame. Each run
// is a new process; the table shows the median, minimum and maximum over the runs.
// Then the splash's frames while the rest of start-up is read behind it, the slowest against the
// slowest of as many splash frames once it has all been read (the renderer's own unevenness, as
// for entering a level) and against the median one; and entering a level from the main menu at
// 1920 x 1017 (the first listed level and the one with the most objects), its slowest frame
// against a frame of the level once it runs.
//
// Needs a display (Xvfb will do).
//
//   startup_bench [--quick] [--rows] [--bin DIR]
//   startup_bench --child game|floor|splash|enter:<level file>     one run, for the parent
#include <SDL2/SDL.h>

#include <GL/glew.h>

#include <algorithm>

#include "app/Game.h"
#include "app/StartupLoading.h"
#include "app/StateManager.h"
#include "graphics/PostProcess.h"
#include "graphics/Renderer.h"
#include "objects/JsonFile.h"
#include "objects/LevelReader.h"

#include "BenchHarness.h"

using namespace bench;

namespace
{
const char* const kSection = "Start-up and reading content";

void Presented()
{
    glFinish();
    std::printf("@presented\n");
    std::fflush(stdout);
}

// The size the game is drawn at on a 1920 x 1080 screen, where entering a level is timed.
constexpr int kEnterWidth = 1920;
constexpr int kEnterHeight = 1017;

// One frame as the game runs it, timed to its finish; the next frame's dt is this one's time.
double TimedGameFrame(float& dt)
{
    const Clock::time_point start = Clock::now();
    RunFrame(dt);
    glFinish();
    const double ms = MsBetween(start, Clock::now());
    dt = std::min(kMaxFrameDt, static_cast<float>(ms / 1000.0));
    return ms;
}

// Runs one child's game, `body` from the start it makes on; the game is shut down after it. 1 when
// the start or the body fails (a content error is printed).
template <typename Body>
int GameChild(bool (*start)(), Body body)
{
    try
    {
        if (!start())
            return 1;
        body();
        ShutdownGame();
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "startup_bench: %s\n", error.what());
        return 1;
    }
    return 0;
}

// The splash as the game plays it, each frame timed to its finish with the frame's real dt: the
// slowest frame while start-up still loads behind it, and once it has finished the median frame
// and the slowest of as many frames as loaded.
int SplashChild()
{
    return GameChild(&OpenGame, [] {
        std::vector<double> loading;
        std::vector<double> settled;
        float dt = 0.0f;
        bool first = true;
        const Clock::time_point end = Clock::now() + std::chrono::seconds(20);
        while (StateManager::current && StateManager::current->type == GsSplash && !StateManager::switchPending &&
               Clock::now() < end)
        {
            const bool busy = !StartupLoading::Done();
            const double ms = TimedGameFrame(dt);
            // The first frame is the row above's; the loading starts after it.
            if (!first)
                (busy ? loading : settled).push_back(ms);
            first = false;
        }
        const double slowest = loading.empty() ? 0.0 : *std::max_element(loading.begin(), loading.end());
        const size_t asMany = std::min(settled.size(), std::max<size_t>(loading.size(), 1));
        const double slowestSettled =
            asMany == 0 ? 0.0 : *std::max_element(settled.begin(), settled.begin() + static_cast<long>(asMany));
        std::printf("@splash %f %f %zu %f\n", slowest, Summarise(settled).median, loading.size(), slowestSettled);
        std::fflush(stdout);
    });
}

bool StartAtTheLevelSize()
{
    return StartGameWindowed(kEnterWidth, kEnterHeight);
}

// A level chosen from the main menu at 1920 x 1017, as the player goes on with the level reached:
// every frame from the choice to the tenth frame in the level, the slowest of them against as
// many frames of the level once it runs.
int EnterChild(const std::string& levelFile)
{
    return GameChild(&StartAtTheLevelSize, [&] {
        float dt = 1.0f / 60.0f;
        // The main menu with the level to go on with, as a player who has reached it finds it.
        const auto& list = levelCatalog.levelList;
        const auto listed = std::find(list.begin(), list.end(), LevelName(levelFile));
        levelProgress.currentLevelIndex = listed == list.end() ? 0 : static_cast<int>(listed - list.begin());
        RequestState(GsMainMenu);
        for (int i = 0; i < 600 && StateManager::switchPending; ++i)
            TimedGameFrame(dt);
        for (int i = 0; i < 10; ++i)
            TimedGameFrame(dt);
        GoToLevel(levelFile);
        std::vector<double> entering;
        double switchFrame = 0.0;
        for (int i = 0; i < 600 && StateManager::switchPending; ++i)
            entering.push_back(switchFrame = TimedGameFrame(dt));
        for (int i = 0; i < 10; ++i)
            entering.push_back(TimedGameFrame(dt));
        // As many frames of the level running: the floor's own slowest, on a machine that stalls
        // now and then whatever the game does.
        std::vector<double> running;
        for (size_t i = 0; i < entering.size(); ++i)
            running.push_back(TimedGameFrame(dt));
        std::printf("@enter %f %f %f %f\n", *std::max_element(entering.begin(), entering.end()),
                    *std::max_element(running.begin(), running.end()), Summarise(running).median, switchFrame);
        std::fflush(stdout);
    });
}

int Child(const std::string& what)
{
    if (what.rfind("enter:", 0) == 0)
        return EnterChild(what.substr(6));
    if (what == "floor")
    {
        if (!InitRenderer())
            return 1;
        BeginScene();
        PresentScreen();
        SwapRendererWindow();
        Presented();
        ShutdownRenderer();
        return 0;
    }
    if (what == "splash")
        return SplashChild();
    return GameChild(&OpenGame, [] {
        RunFrame(0.0f);
        Presented();
    });
}

// Milliseconds from starting the child to its "@presented" line; negative when it failed.
double TimeChild(const std::string& what)
{
    const std::string command = Quote(SelfPath()) + " --child " + what;
    const Clock::time_point start = Clock::now();
    double ms = -1.0;
    const int status = RunCommand(command, [&](const std::string& line) {
        if (line == "@presented" && ms < 0.0)
            ms = MsBetween(start, Clock::now());
    });
    return status == 0 ? ms : -1.0;
}

struct SplashRun
{
    double slowestLoading = -1.0;
    double settledMedian = -1.0;
    int loadingFrames = 0;
    double slowestSettled = -1.0;
};

struct EnterRun
{
    double slowestEntering = -1.0;
    double slowestRunning = -1.0;
    double runningMedian = -1.0;
    double switchFrame = -1.0;
};

EnterRun TimeEnter(const std::string& levelFile)
{
    EnterRun run;
    const int status = RunCommand(Quote(SelfPath()) + " --child enter:" + levelFile, [&](const std::string& line) {
        std::sscanf(line.c_str(), "@enter %lf %lf %lf %lf", &run.slowestEntering, &run.slowestRunning, &run.runningMedian,
                    &run.switchFrame);
    });
    if (status != 0)
        run.slowestEntering = -1.0;
    return run;
}

SplashRun TimeSplash()
{
    SplashRun run;
    const int status = RunCommand(Quote(SelfPath()) + " --child splash", [&](const std::string& line) {
        std::sscanf(line.c_str(), "@splash %lf %lf %d %lf", &run.slowestLoading, &run.settledMedian, &run.loadingFrames,
                    &run.slowestSettled);
    });
    if (status != 0)
        run.slowestLoading = -1.0;
    return run;
}
}

int main(int argc, char* argv[])
{
    const Options options = ParseOptions(argc, argv);
    if (options.rest.size() == 2 && options.rest[0] == "--child")
    {
        // The parent's session already points HOME at its temporary folder.
        if (!options.binDir.empty())
            fs::current_path(options.binDir);
        return Child(options.rest[1]);
    }

    Session session(options);
    Output out(options);
    if (!Session::HasContent())
    {
        std::fprintf(stderr, "startup_bench: no %s here; run it from the game's bin folder\n", kAssetsDir);
        return 1;
    }
    const int runs = options.quick ? 1 : 5;
    std::vector<double> game;
    std::vector<double> floor;
    bool failed = false;
    for (int run = 0; run < runs; ++run)
    {
        // Alternating, so a slow spell of the machine falls on both.
        const double f = TimeChild("floor");
        const double g = TimeChild("game");
        failed = failed || f < 0.0 || g < 0.0;
        if (f >= 0.0)
            floor.push_back(f);
        if (g >= 0.0)
            game.push_back(g);
    }

    Row fl;
    fl.section = kSection;
    fl.name = "open the window and present one cleared frame";
    fl.unit = "ms";
    fl.isFloor = true;
    fl.value = Summarise(floor);
    if (floor.empty())
        fl.note = "no window could be opened";
    out.Add(fl);

    Row r;
    r.section = kSection;
    r.name = "start-up to the first presented frame";
    r.unit = "ms";
    r.floor = fl.value.median;
    r.value = Summarise(game);
    r.note = "a new process each run";
    if (game.empty())
        r.note = "the game did not start (see the error above)";
    out.Add(r);

    // The splash's own frames after the first: once everything is read they are the floor of the
    // frames that load behind it.
    std::vector<double> slowest;
    std::vector<double> settled;
    std::vector<double> slowestSettled;
    std::vector<double> loadingFrames;
    for (int run = 0; run < (options.quick ? 1 : 3); ++run)
    {
        const SplashRun s = TimeSplash();
        if (s.slowestLoading < 0.0)
        {
            failed = true;
            continue;
        }
        slowest.push_back(s.slowestLoading);
        settled.push_back(s.settledMedian);
        slowestSettled.push_back(s.slowestSettled);
        loadingFrames.push_back(s.loadingFrames);
    }
    Row sf;
    sf.section = kSection;
    sf.name = "slowest of as many splash frames once start-up has read everything";
    sf.unit = "ms";
    sf.isFloor = true;
    sf.value = Summarise(slowestSettled);
    out.Add(sf);
    Row sm = sf;
    sm.isFloor = false;
    sm.name = "a splash frame once start-up has read everything";
    sm.value = Summarise(settled);
    sm.floor = sf.value.median;
    sm.note = "the median frame";
    out.Add(sm);
    Row sl = sf;
    sl.isFloor = false;
    sl.floor = sf.value.median;
    sl.name = "the slowest splash frame while start-up reads behind it";
    sl.value = Summarise(slowest);
    char note[160];
    std::snprintf(note, sizeof note, "after the first frame; %.0f frames of loading; %+.0f ms on the floor, %+.0f ms on a median frame",
                  Summarise(loadingFrames).median, sl.value.median - sf.value.median, sl.value.median - sm.value.median);
    sl.note = note;
    out.Add(sl);

    // Entering a level at 1920 x 1017: the first listed level and the one with the most objects.
    std::vector<std::string> levels = ListedLevelFiles();
    const std::string heaviest = HeaviestLevel(levels);
    levels.resize(std::min<size_t>(levels.size(), 1));
    if (!heaviest.empty() && (levels.empty() || levels[0] != heaviest))
        levels.push_back(heaviest);
    for (const std::string& level : levels)
    {
        std::vector<double> slowestEntering;
        std::vector<double> slowestRunning;
        std::vector<double> over;
        std::vector<double> switchOver;
        for (int run = 0; run < (options.quick ? 1 : 3); ++run)
        {
            const EnterRun e = TimeEnter(level);
            if (e.slowestEntering < 0.0)
            {
                failed = true;
                continue;
            }
            slowestEntering.push_back(e.slowestEntering);
            slowestRunning.push_back(e.slowestRunning);
            over.push_back(e.slowestEntering - e.slowestRunning);
            switchOver.push_back(e.switchFrame - e.runningMedian);
        }
        Row ef;
        ef.section = kSection;
        ef.name = "slowest of as many " + LevelName(level) + " frames once it runs (1920 x 1017)";
        ef.unit = "ms";
        ef.isFloor = true;
        ef.value = Summarise(slowestRunning);
        out.Add(ef);
        Row ee = ef;
        ee.isFloor = false;
        ee.floor = ef.value.median;
        ee.name = "slowest frame entering " + LevelName(level) + " from the main menu (1920 x 1017)";
        ee.value = Summarise(slowestEntering);
        char enterNote[128];
        std::snprintf(enterNote, sizeof enterNote, "%+.0f ms on the floor; the switch's frame %+.0f ms on a median frame",
                      Summarise(over).median, Summarise(switchOver).median);
        ee.note = enterNote;
        out.Add(ee);
    }
    return failed ? 1 : 0;
}
