/*
 * Supplies what the benchmark programs share, from reading options to timing one frame. A Session
 * comes first: it sets the working directory and environment that the asset lookups and the game
 * rely on. Level input is then chosen and played through a FrameDriver, while TimedFrame hooks the
 * game's frame observer to split a frame into steps. Samples are reduced by Summarise into a Row,
 * which Output either prints through TablePrinter or writes as a tab-separated line that ParseRow
 * can read back. A Stats with zero runs marks a row without figures all along that path.
 */
#include "BenchHarness.h"

#include <GL/glew.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

#include "app/Allocator.h"
#include "app/Game.h"
#include "app/GenericLevel.h"
#include "app/Readers.h"
#include "app/StateManager.h"
#include "graphics/Renderer.h"
#include "objects/JsonFile.h"
#include "objects/LevelReader.h"
#include "objects/ObjectManager.h"

namespace bench
{
double MsBetween(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

Options ParseOptions(int argc, char* argv[])
{
    Options o;
    // Unset, empty and "0" leave quick mode off; any other value turns it on. The command line can
    // only add to this, as no flag turns quick off again.
    if (const char* q = std::getenv("TESSEL_BENCH_QUICK"))
        o.quick = *q && std::strcmp(q, "0") != 0;
    // A "--bin" with nothing after it fails the bounds test and lands in `rest` like any unknown
    // argument, where HasFlag can find it.
    for (int i = 1; i < argc; ++i)
    {
        const std::string a = argv[i];
        if (a == "--quick")
            o.quick = true;
        else if (a == "--rows")
            o.rows = true;
        else if (a == "--bin" && i + 1 < argc)
            o.binDir = argv[++i];
        else
            o.rest.push_back(a);
    }
    return o;
}

bool HasFlag(const Options& o, const std::string& flag)
{
    return std::find(o.rest.begin(), o.rest.end(), flag) != o.rest.end();
}

// The samples come by value, so sorting leaves the caller's order alone. An odd count takes the
// middle sample; an even one averages the middle two, so 1, 2, 3, 10 gives 2.5. An empty list
// returns runs = 0, which TablePrinter::Print takes as "no figures".
Stats Summarise(std::vector<double> samples)
{
    Stats s;
    if (samples.empty())
        return s;
    std::sort(samples.begin(), samples.end());
    const size_t n = samples.size();
    s.median = n % 2 ? samples[n / 2] : 0.5 * (samples[n / 2 - 1] + samples[n / 2]);
    s.min = samples.front();
    s.max = samples.back();
    s.runs = static_cast<int>(n);
    return s;
}

// Each offending character becomes one space, since a stray tab would shift every later field in
// ParseRow and a line break would cut the row in two.
std::string Field(std::string s)
{
    for (char& c : s)
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    return s;
}

// The magnitude picks the number of decimals and the signed value is printed: 250.04 gives
// "250.0", 12.346 gives "12.35" and 0.25 gives "0.2500". The range is chosen before rounding, so
// 999.96 prints as "1000.0".
std::string Number(double v)
{
    char buf[32];
    const double a = std::abs(v);
    if (a == 0.0)
        std::snprintf(buf, sizeof buf, "0");
    else if (a >= 1000.0)
        std::snprintf(buf, sizeof buf, "%.0f", v);
    else if (a >= 100.0)
        std::snprintf(buf, sizeof buf, "%.1f", v);
    else if (a >= 10.0)
        std::snprintf(buf, sizeof buf, "%.2f", v);
    else if (a >= 1.0)
        std::snprintf(buf, sizeof buf, "%.3f", v);
    else if (a >= 0.001)
        std::snprintf(buf, sizeof buf, "%.4f", v);
    else
        std::snprintf(buf, sizeof buf, "%.6f", v);
    return buf;
}

// Reads back the line Output::Add writes, so the field order here and there must change together.
// `r` is not touched until the line has passed both checks.
bool ParseRow(const std::string& line, Row& r)
{
    if (line.rfind("@row\t", 0) != 0)
        return false;
    std::vector<std::string> f;
    std::stringstream in(line.substr(5));
    std::string item;
    while (std::getline(in, item, '\t'))
        f.push_back(item);
    // Ten fields are required and the eleventh, the note, is optional: getline yields no item
    // after a final tab, so a row with an empty note arrives with only ten.
    if (f.size() < 10)
        return false;
    r.section = f[0];
    r.name = f[1];
    r.unit = f[2];
    r.value.median = std::atof(f[3].c_str());
    r.value.min = std::atof(f[4].c_str());
    r.value.max = std::atof(f[5].c_str());
    r.value.runs = std::atoi(f[6].c_str());
    r.floor = std::atof(f[7].c_str());
    r.isFloor = f[8] == "1";
    r.perFrame = f[9] == "1";
    r.note = f.size() > 10 ? f[10] : "";
    return true;
}

// Returns an empty string when the link cannot be read.
std::string SelfPath()
{
    std::error_code error;
    const fs::path p = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : p.string();
}

// Nothing is special to the shell inside single quotes except the quote itself, so each one closes
// the string, adds an escaped quote and reopens it: a'b becomes 'a'\''b'.
std::string Quote(const std::string& s)
{
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

long StatusKb(const char* field)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    // The colon makes the whole field name match, not just a prefix of a longer one. atol then
    // skips the blanks before the number and stops at the unit.
    const std::string key = std::string(field) + ":";
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0)
            return std::atol(line.c_str() + key.size());
    return 0;
}

bool StartGameWindowed(int width, int height)
{
    TuneAllocator();
    // When no window opens, the subsystems are left unstarted, so the caller must not go on to run
    // frames.
    if (!InitRendererWindowed(width, height))
        return false;
    StartSubsystems();
    return true;
}

void StartGameWithoutWindow()
{
    TuneAllocator();
    StartSubsystems();
}

void RasteriseOnCallingThread()
{
    // The last argument, 0, keeps a value that is already in the environment.
    setenv("LP_NUM_THREADS", "0", 0);
}

// An exception from reading the list is turned into the `problem` text and does not reach the
// caller. RequestLevel later searches the same levelCatalog.levelList for a level's index.
std::vector<std::string> ListedLevelFiles(std::string* problem)
{
    std::vector<std::string> files;
    try
    {
        ReadLevelList();
        for (const std::string& name : levelCatalog.levelList)
            files.push_back(name + "Level.json");
    }
    catch (const std::exception& error)
    {
        if (problem)
            *problem = error.what();
    }
    return files;
}

// "BenchLevel.json" gives "Bench". A name without the suffix, or one that is nothing but the
// suffix, comes back unchanged, so the result is empty only for an empty input.
std::string LevelName(const std::string& levelFile)
{
    const std::string suffix = "Level.json";
    if (levelFile.size() > suffix.size() && levelFile.compare(levelFile.size() - suffix.size(), suffix.size(), suffix) == 0)
        return levelFile.substr(0, levelFile.size() - suffix.size());
    return levelFile;
}

std::string SolutionFile(const std::string& levelFile)
{
    const fs::path file = fs::path(kAssetsDir) / "Solutions" / (LevelName(levelFile) + ".txt");
    std::error_code error;
    return fs::exists(file, error) ? file.string() : std::string();
}

Replay RunAndJump(int frames)
{
    Replay r;
    r.frames.resize(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
    {
        ReplayFrame& f = r.frames[static_cast<size_t>(i)];
        f.dt = 1.0f / 60.0f;
        if (i == 0)
            f.inputs.push_back({ReplayInput::KeyDown, SDLK_d, 0});
        // Jump goes down on frames 10, 58, 106 and up on 22, 70, 118. A run that ends between the
        // two leaves it held.
        if (i % 48 == 10)
            f.inputs.push_back({ReplayInput::KeyDown, SDLK_SPACE, 0});
        if (i % 48 == 22)
            f.inputs.push_back({ReplayInput::KeyUp, SDLK_SPACE, 0});
    }
    return r;
}

// A solution that exists but fails to load falls back to the scripted run. Its error goes to
// stderr, which keeps stdout clear for the row lines.
Replay LevelInput(const std::string& levelFile, int scriptedFrames, std::string* how)
{
    const std::string file = SolutionFile(levelFile);
    if (!file.empty())
    {
        try
        {
            Replay r = LoadReplay(file);
            if (how)
                *how = "solution " + fs::path(file).filename().string();
            return r;
        }
        catch (const std::exception& error)
        {
            std::fprintf(stderr, "%s\n", error.what());
        }
    }
    if (how)
        *how = "scripted: run right and jump";
    return RunAndJump(scriptedFrames);
}

std::string HeaviestLevel(const std::vector<std::string>& files)
{
    std::string best;
    size_t count = 0;
    for (const std::string& file : files)
    {
        DestroyAll();
        size_t n = 0;
        try
        {
            n = ReadLevel(file).size();
        }
        catch (const std::exception& error)
        {
            std::fprintf(stderr, "%s\n", error.what());
        }
        // The first file is taken whatever its count, so a non-empty list gives a name even if
        // every read fails and counts as 0. After that only a strictly larger count wins, so a tie
        // keeps the earlier file.
        if (best.empty() || n > count)
        {
            best = file;
            count = n;
        }
    }
    DestroyAll();
    ClearArchetypeCache();
    return best;
}

void FinishSwitch(FrameDriver& driver)
{
    // This step runs even when no switch is pending; the loop then adds up to 600 more, so a
    // switch may still be pending on return.
    driver.Step(1.0f / 60.0f);
    for (int i = 0; i < 600 && StateManager::switchPending; ++i)
        driver.Step(1.0f / 60.0f);
}

void EnterEmptyState(FrameDriver& driver)
{
    using namespace StateManager;
    // A state that was requested but never entered would be lost when `next` is overwritten, so it
    // is deleted here. It is spared when it is also the current or previous state, which
    // StateManager still points to.
    if (next && next != current && next != previous)
        delete next;
    next = new iLevel();
    switchPending = true;
    FinishSwitch(driver);
}

void RequestLevel(const std::string& levelFile, FrameDriver& driver)
{
    // A won level goes on to its next screen first, as in the game.
    if (StateManager::switchPending)
        FinishSwitch(driver);
    if (StateManager::current && StateManager::current->type == GsGenericLevel)
        EnterEmptyState(driver);
    // The index stays -1 for a file that is not in the list. If a name is listed twice, the last
    // position wins.
    levelProgress.currentLevelIndex = -1;
    for (size_t i = 0; i < levelCatalog.levelList.size(); ++i)
        if (levelCatalog.levelList[i] + "Level.json" == levelFile)
            levelProgress.currentLevelIndex = static_cast<int>(i);
    GoToLevel(levelFile);
}

void EnterLevel(const std::string& levelFile, FrameDriver& driver)
{
    RequestLevel(levelFile, driver);
    FinishSwitch(driver);
}

void SkipOpening()
{
    // 3600 steps of 1/60 s make the one-minute limit, so a panel that never unlocks input cannot
    // hang the benchmark.
    for (int i = 0; i < 3600 && levelPlacement.inputLocked; ++i)
        SimulateOnly(1.0f / 60.0f);
}
Session::Session(const Options& options)
{
    // Child programs inherit this directory, so bench_table can start them without passing --bin
    // on. A folder that does not exist throws here, before anything has been created.
    if (!options.binDir.empty())
        fs::current_path(options.binDir);
    std::random_device rd;
    // The process id and a random number keep programs running at the same time out of each
    // other's folders.
    home = fs::temp_directory_path() / ("tessel-bench-home-" + std::to_string(::getpid()) + "-" +
                                        std::to_string(rd() % 100000));
    fs::create_directories(home);
    setenv("HOME", home.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DOCUMENTS_DIR");
    if (!std::getenv("SDL_AUDIODRIVER"))
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Benchmarks that read content without starting the game need the reader tables.
    RegisterReaders();
}

// The error_code overload keeps a failed removal from throwing out of the destructor.
Session::~Session()
{
    std::error_code ignored;
    fs::remove_all(home, ignored);
}

// The path is relative, so the answer holds for the current working directory: ask after the
// Session has been built.
bool Session::HasContent()
{
    std::error_code ignored;
    return fs::is_directory(fs::path(kAssetsDir), ignored);
}

void TablePrinter::Header() const
{
    // These column widths must stay in step with the format string in Print.
    std::printf("%-*s %10s %10s %10s %-5s %4s %9s %8s\n", kNameWidth, "figure", "median", "min", "max",
                "unit", "runs", "x floor", "of frame");
}

// Only the last section is remembered, so rows must arrive grouped; going back to an earlier
// section prints its heading again.
void TablePrinter::Print(const Row& r)
{
    if (r.section != section)
    {
        section = r.section;
        std::printf("\n%s\n", section.c_str());
    }
    std::string name = (r.isFloor ? "  floor: " : "  ") + r.name;
    // A name of 60 characters, indent included, becomes its first 55 plus "...", exactly
    // kNameWidth, so the columns stay aligned.
    if (static_cast<int>(name.size()) > kNameWidth)
        name = name.substr(0, kNameWidth - 3) + "...";
    if (r.value.runs == 0)
    {
        std::printf("%-*s %s\n", kNameWidth, name.c_str(), r.note.c_str());
        return;
    }
    // A median of 3 against a floor of 1.5 shows "2.000". A floor of 0 means there is nothing to
    // compare with and leaves the column blank, which also avoids dividing by zero.
    std::string ratio = "";
    if (r.isFloor)
        ratio = "1";
    else if (r.floor > 0.0)
        ratio = Number(r.value.median / r.floor);
    // The share assumes the median is in milliseconds: 1.67 ms shows as 10.0%. Set perFrame only
    // on rows in that unit.
    std::string share = "";
    if (r.perFrame)
    {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.1f%%", 100.0 * r.value.median / kFrameBudgetMs);
        share = buf;
    }
    std::printf("%-*s %10s %10s %10s %-5s %4d %9s %8s", kNameWidth, name.c_str(),
                Number(r.value.median).c_str(), Number(r.value.min).c_str(), Number(r.value.max).c_str(),
                r.unit.c_str(), r.value.runs, ratio.c_str(), share.c_str());
    if (!r.note.empty())
        std::printf("  %s", r.note.c_str());
    std::printf("\n");
}

void TablePrinter::Note(const std::string& sectionName, const std::string& text)
{
    if (sectionName != section)
    {
        section = sectionName;
        std::printf("\n%s\n", section.c_str());
    }
    std::printf("  %s\n", text.c_str());
}

Output::Output(const Options& options) : rows(options.rows)
{
    if (!rows)
        printer.Header();
}

void Output::Add(const Row& r)
{
    if (rows)
        std::printf("@row\t%s\t%s\t%s\t%.9g\t%.9g\t%.9g\t%d\t%.9g\t%d\t%d\t%s\n", Field(r.section).c_str(),
                    Field(r.name).c_str(), Field(r.unit).c_str(), r.value.median, r.value.min, r.value.max,
                    r.value.runs, r.floor, r.isFloor ? 1 : 0, r.perFrame ? 1 : 0, Field(r.note).c_str());
    else
        printer.Print(r);
    // Standard output to a pipe is buffered in blocks. Flushing each row lets the reader see it at
    // once and keeps finished rows if the program is later killed by its timeout.
    std::fflush(stdout);
}

// `value.runs` stays 0, and that is what makes Print show the note in place of figures, also after
// a trip through the row format.
void Output::Missing(const std::string& section, const std::string& name, const std::string& why)
{
    Row r;
    r.section = section;
    r.name = name;
    r.note = why;
    Add(r);
}

void Output::Info(const std::string& key, const std::string& value)
{
    if (rows)
        std::printf("@info\t%s\t%s\n", Field(key).c_str(), Field(value).c_str());
    else
        std::printf("%s: %s\n", key.c_str(), value.c_str());
    std::fflush(stdout);
}

bool SmallWindowInput::PollEvent(SDL_Event* event)
{
    // Resize events are skipped inside the loop. Returning false for one would tell the caller the
    // queue is empty while later events still wait.
    while (inner->PollEvent(event))
        if (!(event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_RESIZED))
            return true;
    return false;
}

StandInGame::StandInGame()
{
    root = fs::temp_directory_path() / ("tessel-bench-standin-" + std::to_string(::getpid()));
    fs::create_directories(root / "bin");
    fs::create_directories(root / "Assets/Objects");
    fs::create_directories(root / "Assets/Levels");
    fs::create_directories(root / "Assets/Sounds");
    std::string filenames;
    std::string objects;
    for (int a = 0; a < 24; ++a)
    {
        const std::string name = "Bench" + std::to_string(a);
        // The temporary stream is closed at the end of the statement, so the file is complete on
        // disk before the next one is written.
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
        // Each archetype is one row of 25 objects, with x from -9 to 9 in steps of 0.75 and the
        // rows 0.4 apart from y = -4.5. Numbering by a * 25 + j keeps names unique: a = 2, j = 3
        // gives B53. The count here must match the "amount" written below.
        for (int j = 0; j < 25; ++j)
        {
            const char* sep = j ? ", " : "";
            names += sep + std::string("\"B") + std::to_string(a * 25 + j) + "\"";
            positions += sep + std::string("[") + std::to_string(-9.0 + j * 0.75) + ", " +
                         std::to_string(-4.5 + a * 0.4) + "]";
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
    std::ofstream(root / "Assets/Levels/LevelList.json") << R"({"names": ["Bench"], "size": 1})";
    std::ofstream(root / "Assets/Sounds/SoundList.json")
        << R"({"SoundEffectsSize": 0, "SoundEffects": [], "MusicTrackSize": 0, "MusicTracks": []})";
}

StandInGame::~StandInGame()
{
    std::error_code ignored;
    // The working directory is moved out before the folder is deleted. `previous` is empty if
    // Enter was never called, and then there is nothing to restore.
    if (!previous.empty())
        fs::current_path(previous, ignored);
    fs::remove_all(root, ignored);
}

void StandInGame::Enter()
{
    previous = fs::current_path();
    fs::current_path(root / "bin");
}
size_t ListedObjects()
{
    return ObjectManager::objects.size();
}

namespace
{
// The frame TimedFrame is timing: when its last step ended and what each step took.
struct TimedFrameState
{
    // Kept at file scope because the observer is handed only the step, so TimedFrame has to pass
    // its choice and collect the results here.
    bool finish = false;
    Clock::time_point last;
    FrameSteps steps;
} timing;

// Called as each step ends; the time since the previous call is charged to that step. The glFinish
// must come before the clock is read, or the queued GL work would be charged to a later step.
void TimeStep(FrameStep step)
{
    // The clear, the draw pass and the post passes wait for their GL work when asked; the frame
    // always ends with all of it done.
    const bool drawing = step == FrameStep::Clear || step == FrameStep::Draw || step == FrameStep::Post;
    if (((timing.finish && drawing) || step == FrameStep::Swap) && Renderer::Ready())
        glFinish();
    const Clock::time_point now = Clock::now();
    const double ms = MsBetween(timing.last, now);
    timing.last = now;
    switch (step)
    {
    // Times are added, not assigned, because more than one report can fall in one field: Present
    // and Swap both count towards `present`.
    case FrameStep::Clear: timing.steps.clear += ms; break;
    case FrameStep::Update: timing.steps.update += ms; break;
    case FrameStep::Draw: timing.steps.draw += ms; break;
    case FrameStep::Post: timing.steps.post += ms; break;
    case FrameStep::Present:
    case FrameStep::Swap: timing.steps.present += ms; break;
    }
}
}

FrameSteps TimedFrame(float dt, bool finish)
{
    // Starts the clock and clears the sums left by the frame before. The state is shared, so calls
    // must not overlap.
    timing = TimedFrameState{finish, Clock::now(), FrameSteps{}};
    frameStepObserver = TimeStep;
    // The destructor removes the observer on every way out, including an exception from RunFrame,
    // so later untimed frames do not go on calling TimeStep and its glFinish.
    struct Unhook
    {
        ~Unhook() { frameStepObserver = nullptr; }
    } unhook;
    RunFrame(dt);
    return timing.steps;
}
}
