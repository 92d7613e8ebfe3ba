// Measures resident memory while the game plays, through the replay player:
//   - the peak over a scripted play of every listed level, in list order, each entered as the
//     game does and played with its recorded solution from Assets/Solutions/ when there is one,
//     else with a scripted run to the right with regular jumps (the first 10 s of each). Each run
//     is a fresh process; the floor is what the process holds once the game has started (splash
//     screen, no level yet);
//   - a 10-minute replay loop (36,000 frames at 60 Hz, as fast as they run), after one pass
//     through every level that loads what they need: every level's input in turn (up to 10 s of
//     each), over and over,
//     the resident size sampled every second of game time. The growth
//     from the first minute to the last (medians of their samples) must be about nothing: a leak
//     shows here.
// Every frame is a whole frame of the game, drawn on a tiny window so that 36,000 of them fit in
// the table's time on a software rasteriser. The processes run side by side, since only memory
// is measured. Without a listed level it plays a stand-in level.
//
//   memory_bench [--quick] [--rows] [--bin DIR]
//   memory_bench --child play|loop    one measurement, for the parent
#include <optional>

#include <cstdlib>
#include <sstream>

#include "app/Game.h"
#include "objects/JsonFile.h"

#include "BenchHarness.h"

using namespace bench;

namespace
{
const char* const kSection = "Memory (resident set)";
constexpr int kFramesPerMinute = 3600;
constexpr int kPlayFramesPerLevel = 600;
constexpr int kWindowW = kSmallWindowW;
constexpr int kWindowH = kSmallWindowH;

// The replay player's per-frame callback reads these.
struct LoopState
{
    long frame = 0;
    long totalFrames = 0;
    int frameLimit = 0;            // frames of the current replay that may still be played
    int sampleEvery = 60;          // frames between samples
    std::vector<double> samples;   // resident MiB
};
LoopState loop;

bool AfterFrame(int frame)
{
    ++loop.frame;
    if (loop.frame % loop.sampleEvery == 0)
        loop.samples.push_back(ResidentMiB());
    return loop.frame < loop.totalFrames && frame + 1 < loop.frameLimit;
}

struct LevelPlay
{
    std::string file;
    Replay input;
    std::string how;
};

std::vector<LevelPlay> Plays(const std::vector<std::string>& levels, int scriptedFrames)
{
    std::vector<LevelPlay> plays;
    for (const std::string& file : levels)
    {
        LevelPlay p;
        p.file = file;
        p.input = LevelInput(file, scriptedFrames, &p.how);
        plays.push_back(std::move(p));
    }
    return plays;
}

// Enters a level and plays its input through the replay player with a fresh frame driver, so
// no key or button of the last play is still held.
void PlayLevel(const LevelPlay& p, int frameLimit)
{
    FrameDriver driver;
    SmallWindowInput small(driver);
    ResetInput();
    RequestLevel(p.file, driver);
    loop.frameLimit = frameLimit;
    PlayReplay(p.input, driver, AfterFrame);
    frameLoop.running = true;
}

// Plays every level once, in list order, drawing on the small window; prints the resident size
// after start-up and the peak.
int ChildPlay(const std::vector<std::string>& levels, bool quick)
{
    RasteriseOnCallingThread();
    if (!StartGameWindowed(kWindowW, kWindowH))
        return 1;
    {
        FrameDriver driver;
        driver.Step(1.0f / 60.0f);
    }
    std::printf("@started\t%.9g\n", ResidentMiB());
    const int perLevel = quick ? 30 : kPlayFramesPerLevel;
    for (const LevelPlay& p : Plays(levels, perLevel))
    {
        loop = LoopState{};
        loop.totalFrames = 1L << 40;
        PlayLevel(p, perLevel);
        std::printf("@how\t%s\t%s\n", p.file.c_str(), p.how.c_str());
    }
    std::printf("@peak\t%.9g\n", PeakResidentMiB());
    std::fflush(stdout);
    ShutdownGame();
    return 0;
}

// The replay loop: every level's input in turn until the frames are played, drawn on the small
// window; prints the samples of the first and of the last minute.
int ChildLoop(const std::vector<std::string>& levels, bool quick)
{
    RasteriseOnCallingThread();
    if (!StartGameWindowed(kWindowW, kWindowH))
        return 1;
    const int minutes = 10;
    const int perMinute = quick ? 60 : kFramesPerMinute;
    // Long solutions are played for their first 10 s, so one pass through every level stays short.
    const int perLevel = quick ? 60 : kPlayFramesPerLevel;
    const std::vector<LevelPlay> plays = Plays(levels, perLevel);
    // One pass through every level first, so the pictures, fonts and prototypes every level
    // needs are loaded before the first minute: what the loop compares is the steady state.
    loop = LoopState{};
    loop.totalFrames = 1L << 40;
    for (const LevelPlay& p : plays)
        PlayLevel(p, perLevel);
    const long warmUp = loop.frame;
    loop = LoopState{};
    loop.totalFrames = static_cast<long>(minutes) * perMinute;
    loop.sampleEvery = quick ? 6 : 60;
    const Clock::time_point start = Clock::now();
    for (size_t i = 0; loop.frame < loop.totalFrames; i = (i + 1) % plays.size())
        PlayLevel(plays[i], perLevel);
    const size_t perMinuteSamples = static_cast<size_t>(perMinute / loop.sampleEvery);
    for (size_t k = 0; k < loop.samples.size(); ++k)
    {
        if (k < perMinuteSamples)
            std::printf("@first\t%.9g\n", loop.samples[k]);
        if (k + perMinuteSamples >= loop.samples.size())
            std::printf("@last\t%.9g\n", loop.samples[k]);
    }
    std::printf("@loop\t%ld\t%.9g\t%ld\n", loop.frame, MsBetween(start, Clock::now()) / 1000.0, warmUp);
    std::fflush(stdout);
    ShutdownGame();
    return 0;
}

std::vector<std::string> Split(const std::string& line)
{
    std::vector<std::string> f;
    std::stringstream in(line);
    std::string item;
    while (std::getline(in, item, '\t'))
        f.push_back(item);
    return f;
}

// A child started now and read later, so several run side by side.
struct Child
{
    FILE* pipe = nullptr;
    std::vector<std::vector<std::string>> lines;
    bool ok = false;

    explicit Child(const std::string& command) : pipe(::popen(command.c_str(), "r")) {}
    void Finish()
    {
        if (!pipe)
            return;
        char buf[4096];
        while (std::fgets(buf, sizeof buf, pipe))
        {
            std::string line = buf;
            if (!line.empty() && line.back() == '\n')
                line.pop_back();
            lines.push_back(Split(line));
        }
        const int status = ::pclose(pipe);
        pipe = nullptr;
        ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
};

std::string Describe(const std::vector<std::string>& hows)
{
    int solutions = 0;
    for (const std::string& h : hows)
        solutions += h.rfind("solution", 0) == 0;
    if (hows.empty())
        return "";
    if (solutions == static_cast<int>(hows.size()))
        return "recorded solutions";
    if (solutions == 0)
        return "scripted input (run right and jump): no solutions in Assets/Solutions/";
    return std::to_string(solutions) + " levels by their solutions, " + std::to_string(hows.size() - solutions) +
           " by scripted input (run right and jump)";
}
}

int main(int argc, char* argv[])
{
    const Options options = ParseOptions(argc, argv);
    const bool child = options.rest.size() == 2 && options.rest[0] == "--child";
    std::optional<Session> session;
    if (child)
    {
        // The parent's session already points HOME at its temporary folder.
        if (!options.binDir.empty())
            fs::current_path(options.binDir);
    }
    else
        session.emplace(options);
    if (!Session::HasContent())
    {
        std::fprintf(stderr, "memory_bench: no %s here; run it from the game's bin folder\n", kAssetsDir);
        return 1;
    }
    std::string problem;
    std::vector<std::string> levels = ListedLevelFiles(&problem);
    std::optional<StandInGame> standIn;
    std::string standInNote;
    if (levels.empty())
    {
        standIn.emplace();
        standIn->Enter();
        levels = {"BenchLevel.json"};
        standInNote = std::string(StandInGame::kLabel) + "; ";
    }
    if (child)
    {
        try
        {
            return options.rest[1] == "loop" ? ChildLoop(levels, options.quick) : ChildPlay(levels, options.quick);
        }
        catch (const std::exception& error)
        {
            std::fprintf(stderr, "memory_bench: %s\n", error.what());
            return 1;
        }
    }

    Output out(options);
    // The children read the content of this working directory (the stand-in's, if it is one).
    const std::string self = Quote(SelfPath()) + " --bin " + Quote(fs::current_path().string()) +
                             (options.quick ? " --quick" : "");
    const int runs = options.quick ? 1 : 3;
    std::vector<std::unique_ptr<Child>> plays;
    for (int run = 0; run < runs; ++run)
        plays.push_back(std::make_unique<Child>(self + " --child play"));
    Child loopChild(self + " --child loop");

    std::vector<double> started;
    std::vector<double> peaks;
    std::vector<std::string> hows;
    int status = 0;
    for (auto& c : plays)
    {
        c->Finish();
        if (!c->ok)
            status = 1;
        std::vector<std::string> these;
        for (const auto& f : c->lines)
        {
            if (f.size() >= 2 && f[0] == "@started")
                started.push_back(std::atof(f[1].c_str()));
            else if (f.size() >= 2 && f[0] == "@peak")
                peaks.push_back(std::atof(f[1].c_str()));
            else if (f.size() >= 3 && f[0] == "@how")
                these.push_back(f[2]);
        }
        hows = these;
    }
    loopChild.Finish();

    Row floor;
    floor.section = kSection;
    floor.name = "after start-up, no level entered";
    floor.unit = "MiB";
    floor.isFloor = true;
    floor.value = Summarise(started);
    if (started.empty())
        floor.note = "the game did not start";
    out.Add(floor);
    Row peak;
    peak.section = kSection;
    peak.name = "peak over a play of every level (" + std::to_string(levels.size()) + ")";
    peak.unit = "MiB";
    peak.value = Summarise(peaks);
    peak.floor = floor.value.median;
    peak.note = standInNote + Describe(hows) + "; up to " + std::to_string(kPlayFramesPerLevel / 60) +
                " s of each; drawn on a " + std::to_string(kWindowW) + " x " + std::to_string(kWindowH) +
                " window; a new process each run";
    if (peaks.empty())
        peak.note = "not measured: the play did not finish";
    out.Add(peak);

    std::vector<double> first;
    std::vector<double> last;
    long frames = 0;
    long warmUp = 0;
    double seconds = 0.0;
    for (const auto& f : loopChild.lines)
    {
        if (f.size() >= 2 && f[0] == "@first")
            first.push_back(std::atof(f[1].c_str()));
        else if (f.size() >= 2 && f[0] == "@last")
            last.push_back(std::atof(f[1].c_str()));
        else if (f.size() >= 3 && f[0] == "@loop")
        {
            frames = std::atol(f[1].c_str());
            seconds = std::atof(f[2].c_str());
            warmUp = f.size() >= 4 ? std::atol(f[3].c_str()) : 0;
        }
    }
    if (!loopChild.ok || first.empty() || last.empty())
    {
        out.Missing(kSection, "10-minute replay loop", "not measured: the loop did not finish");
        return 1;
    }
    const std::string loopName = options.quick ? "replay loop (quick: 600 frames)" : "10-minute replay loop";
    Row a;
    a.section = kSection;
    a.name = loopName + ", first minute";
    a.unit = "MiB";
    a.value = Summarise(first);
    char note[200];
    std::snprintf(note, sizeof note,
                  "%ld frames in %.0f s after a pass of %ld through every level, drawn on a %d x %d window; "
                  "runs: samples, one a second",
                  frames, seconds, warmUp, kWindowW, kWindowH);
    a.note = standInNote + note;
    out.Add(a);
    Row b = a;
    b.name = loopName + ", last minute";
    b.value = Summarise(last);
    b.note = "";
    out.Add(b);
    Row g = a;
    g.name = "growth from the first minute to the last";
    g.value.median = b.value.median - a.value.median;
    // Its range: the least and the most by which a last-minute sample exceeds a first-minute one.
    g.value.min = b.value.min - a.value.max;
    g.value.max = b.value.max - a.value.min;
    g.value.runs = 1;
    // Up to a MiB is the allocator's slack, not a leak.
    g.note = g.value.median <= 1.0 ? "does not grow (1 MiB allowed for the allocator's slack)"
                                   : "GROWS: the game holds more memory the longer it runs";
    out.Add(g);
    return status;
}
