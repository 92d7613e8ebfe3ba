#pragma once
// What every benchmark program shares: the common options, a session that runs from the game's
// bin folder with the documents folder pointed at a temporary one, statistics over repeated runs,
// the rows of the performance table (printed for a person, or as lines bench_table reads), the
// game brought up on a window of a chosen size, a frame with each of its steps timed, the shipped
// levels with their scripted input, and the process's resident memory.
//
// Every program takes:
//   --quick       one brief run of everything, for CI (also TESSEL_BENCH_QUICK=1); figures are
//                 printed but mean little
//   --rows        print the table rows as tab-separated lines for bench_table
//   --bin DIR     the game's bin folder (default: the working directory), so "../Assets/" is the
//                 game's content
#include <GL/glew.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <SDL2/SDL.h>
#include <unistd.h>

#include "app/FrameDriver.h"
#include "app/Game.h"
#include "app/GameHooks.h"
#include "app/GenericLevel.h"
#include "app/Replay.h"
#include "app/SaveData.h"
#include "app/StateManager.h"
#include "audio/SoundSystem.h"
#include "graphics/Camera.h"
#include "graphics/PostProcess.h"
#include "graphics/Renderer.h"
#include "input/Input.h"
#include "objects/JsonFile.h"
#include "objects/LevelReader.h"
#include "objects/ObjectManager.h"
#include "physics/Collision.h"
#include "ui/PauseMenu.h"

namespace bench
{
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

inline double MsBetween(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

inline constexpr double kFrameBudgetMs = 16.7;

// ---------------------------------------------------------------------------------------------
// Options

struct Options
{
    bool quick = false;
    bool rows = false;
    std::string binDir;
    std::vector<std::string> rest;  // anything else, in order
};

inline Options ParseOptions(int argc, char* argv[])
{
    Options o;
    if (const char* q = std::getenv("TESSEL_BENCH_QUICK"))
        o.quick = *q && std::strcmp(q, "0") != 0;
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

inline bool HasFlag(const Options& o, const std::string& flag)
{
    return std::find(o.rest.begin(), o.rest.end(), flag) != o.rest.end();
}

// ---------------------------------------------------------------------------------------------
// Session: the bin folder as working directory and a throw-away documents folder

// Runs the program from the game's bin folder with HOME in a fresh temporary folder (and no
// XDG_CONFIG_HOME), so the save file the game writes never touches the player's. Sound uses SDL's
// dummy driver unless SDL_AUDIODRIVER names another. Everything is removed again at the end.
class Session
{
public:
    explicit Session(const Options& options)
    {
        if (!options.binDir.empty())
            fs::current_path(options.binDir);
        std::random_device rd;
        home = fs::temp_directory_path() / ("tessel-bench-home-" + std::to_string(::getpid()) + "-" +
                                            std::to_string(rd() % 100000));
        fs::create_directories(home);
        setenv("HOME", home.c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_DOCUMENTS_DIR");
        if (!std::getenv("SDL_AUDIODRIVER"))
            setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    ~Session()
    {
        std::error_code ignored;
        fs::remove_all(home, ignored);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // True when "../Assets/" is there: the program runs where the game runs.
    static bool HasContent()
    {
        std::error_code ignored;
        return fs::is_directory(fs::path(kAssetsDir), ignored);
    }

    fs::path home;
};

// ---------------------------------------------------------------------------------------------
// Statistics

struct Stats
{
    double median = 0.0;
    double min = 0.0;
    double max = 0.0;
    int runs = 0;
};

inline Stats Summarise(std::vector<double> samples)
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

// ---------------------------------------------------------------------------------------------
// Table rows

// One line of the performance table. A row with `isFloor` is the floor of its section; others
// carry the median of the floor they are compared with (0: none). Per-frame costs in
// milliseconds also show their share of the 16.7 ms frame.
struct Row
{
    std::string section;
    std::string name;
    std::string unit;
    Stats value;
    double floor = 0.0;
    bool isFloor = false;
    bool perFrame = false;
    std::string note;
};

// Keeps tabs and line breaks out of the fields of a row line.
inline std::string Field(std::string s)
{
    for (char& c : s)
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    return s;
}

// Four significant figures at most, without exponent, for widths of about 9.
inline std::string Number(double v)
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

// Prints rows under their section headings, in the order given; used by every program for a
// person and by bench_table for the whole table.
class TablePrinter
{
public:
    static constexpr int kNameWidth = 58;

    void Header() const
    {
        std::printf("%-*s %10s %10s %10s %-5s %4s %9s %8s\n", kNameWidth, "figure", "median", "min", "max",
                    "unit", "runs", "x floor", "of frame");
    }

    void Print(const Row& r)
    {
        if (r.section != section)
        {
            section = r.section;
            std::printf("\n%s\n", section.c_str());
        }
        std::string name = (r.isFloor ? "  floor: " : "  ") + r.name;
        if (static_cast<int>(name.size()) > kNameWidth)
            name = name.substr(0, kNameWidth - 3) + "...";
        if (r.value.runs == 0)
        {
            std::printf("%-*s %s\n", kNameWidth, name.c_str(), r.note.c_str());
            return;
        }
        std::string ratio = "";
        if (r.isFloor)
            ratio = "1";
        else if (r.floor > 0.0)
            ratio = Number(r.value.median / r.floor);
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

    // A line of text under the current section (or a new one).
    void Note(const std::string& sectionName, const std::string& text)
    {
        if (sectionName != section)
        {
            section = sectionName;
            std::printf("\n%s\n", section.c_str());
        }
        std::printf("  %s\n", text.c_str());
    }

private:
    std::string section;
};

// Where a program's rows go: printed as a table for a person, or as "@row" lines for bench_table.
class Output
{
public:
    explicit Output(const Options& options) : rows(options.rows)
    {
        if (!rows)
            printer.Header();
    }

    void Add(const Row& r)
    {
        if (rows)
            std::printf("@row\t%s\t%s\t%s\t%.9g\t%.9g\t%.9g\t%d\t%.9g\t%d\t%d\t%s\n", Field(r.section).c_str(),
                        Field(r.name).c_str(), Field(r.unit).c_str(), r.value.median, r.value.min, r.value.max,
                        r.value.runs, r.floor, r.isFloor ? 1 : 0, r.perFrame ? 1 : 0, Field(r.note).c_str());
        else
            printer.Print(r);
        std::fflush(stdout);
    }

    // A row without figures: something could not be measured, and why.
    void Missing(const std::string& section, const std::string& name, const std::string& why)
    {
        Row r;
        r.section = section;
        r.name = name;
        r.note = why;
        Add(r);
    }

    // A fact about the machine or the run, for the table's heading ("renderer", "levels", ...).
    void Info(const std::string& key, const std::string& value)
    {
        if (rows)
            std::printf("@info\t%s\t%s\n", Field(key).c_str(), Field(value).c_str());
        else
            std::printf("%s: %s\n", key.c_str(), value.c_str());
        std::fflush(stdout);
    }

private:
    bool rows;
    TablePrinter printer;
};

// Parses an "@row" line; false for any other line.
inline bool ParseRow(const std::string& line, Row& r)
{
    if (line.rfind("@row\t", 0) != 0)
        return false;
    std::vector<std::string> f;
    std::stringstream in(line.substr(5));
    std::string item;
    while (std::getline(in, item, '\t'))
        f.push_back(item);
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

// ---------------------------------------------------------------------------------------------
// Child processes

// The path of this program, to run it again in a fresh process.
inline std::string SelfPath()
{
    std::error_code error;
    const fs::path p = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : p.string();
}

inline std::string Quote(const std::string& s)
{
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Runs a command through the shell and hands every line of its standard output to `onLine`,
// as it arrives. Returns the exit status (-1 when it could not be started).
template <typename OnLine>
int RunCommand(const std::string& command, OnLine onLine)
{
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    std::string line;
    char buf[4096];
    while (std::fgets(buf, sizeof buf, pipe))
    {
        line += buf;
        if (!line.empty() && line.back() == '\n')
        {
            line.pop_back();
            onLine(line);
            line.clear();
        }
    }
    if (!line.empty())
        onLine(line);
    const int status = ::pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// ---------------------------------------------------------------------------------------------
// Memory

// A field of /proc/self/status in kB ("VmRSS", "VmHWM"), 0 when it cannot be read.
inline long StatusKb(const char* field)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0)
            return std::atol(line.c_str() + key.size());
    return 0;
}

inline double ResidentMiB() { return StatusKb("VmRSS") / 1024.0; }
inline double PeakResidentMiB() { return StatusKb("VmHWM") / 1024.0; }

// ---------------------------------------------------------------------------------------------
// The game, brought up as StartGame does it but on an ordinary window of the given size

// StartGame's steps after the window: the default bindings, sound, the save file (in the
// session's documents folder), the level list and the splash screen as the first state.
inline void StartGameAfterWindow()
{
    InstallGameHooks();
    SetDefaultBindings();
    SoundSystem::init();
    LoadSaveData();
    ReadLevelList();

    using namespace StateManager;
    previous = CreateState(GsNone);
    RequestState(GsSplash);
    current = next;
    RequestState(GsSplash);
    current->Load();
    current->Init();
    switchPending = false;
}

// StartGame with InitRendererWindowed in place of the fullscreen window. False when no window
// could be opened.
inline bool StartGameWindowed(int width, int height)
{
    if (!InitRendererWindowed(width, height))
        return false;
    StartGameAfterWindow();
    return true;
}

// StartGame without any window: nothing is drawn (every drawing step does nothing without a
// renderer), everything else runs as in the game.
inline void StartGameWithoutWindow()
{
    StartGameAfterWindow();
}

// The window of programs that do not measure drawing: a software rasteriser's cost grows with
// the pixels.
inline constexpr int kSmallWindowW = 16;
inline constexpr int kSmallWindowH = 9;

// Where drawing is not what is measured, llvmpipe's rasteriser threads only add hand-overs on
// tiny targets: rasterise on the calling thread instead, unless the caller chose otherwise.
// Before the renderer starts.
inline void RasteriseOnCallingThread()
{
    setenv("LP_NUM_THREADS", "0", 0);
}

// The milliseconds each step of one frame took.
struct FrameSteps
{
    double clear = 0.0;    // BeginScene
    double update = 0.0;   // the frame update without its draw pass: the simulation step
    double draw = 0.0;     // DrawObjects
    double post = 0.0;     // ApplyBloom
    double present = 0.0;  // PresentScreen, the projection update and the swap

    double Total() const { return clear + update + draw + post + present; }
};

// One frame exactly as RunFrame and UpdateFrame run it (the simulation is the game's own
// SimulateFrame), with each step timed. With `finish` every drawing step waits for the GL work it
// queued, so its time includes the rasteriser's; the frame always ends with all its GL work done,
// so no frame's drawing runs on into the next one's update. Without `draw` the drawing steps
// (clear, draw pass, post-processing, present and swap) are left out and everything else runs: for
// measuring the simulation step, where a software rasteriser's fixed cost per pass would only
// lengthen the run.
inline FrameSteps TimedFrame(float dt, bool finish, bool draw = true)
{
    FrameSteps s;
    auto done = [&] {
        if (finish && Renderer::Ready())
            glFinish();
    };
    if (frameLoop.paused || frameLoop.confirmationOpen)
        dt = 0.0f;
    frameLoop.gameTime += dt;

    Clock::time_point t0 = Clock::now();
    if (draw)
        BeginScene();
    done();
    Clock::time_point t1 = Clock::now();

    UpdateCullRect(1920.0f, 1017.0f, camera.position.x, camera.position.y);
    SimulateFrame(dt);
    Clock::time_point t2 = Clock::now();

    if (draw)
        DrawObjects();
    done();
    Clock::time_point t3 = Clock::now();

    if (draw)
        ApplyBloom();
    done();
    Clock::time_point t4 = Clock::now();

    if (draw)
        PresentScreen();
    UpdateProjection();
    if (draw)
        SwapRendererWindow();
    if (draw && Renderer::Ready())
        glFinish();
    Clock::time_point t5 = Clock::now();

    s.clear = MsBetween(t0, t1);
    s.update = MsBetween(t1, t2);
    s.draw = MsBetween(t2, t3);
    s.post = MsBetween(t3, t4);
    s.present = MsBetween(t4, t5);
    return s;
}

// ---------------------------------------------------------------------------------------------
// Levels and their input

// The levels LevelList.json names, as level files ("<name>Level.json"); empty when it names none
// or cannot be read (`problem` then says why).
inline std::vector<std::string> ListedLevelFiles(std::string* problem = nullptr)
{
    std::vector<std::string> files;
    try
    {
        ReadLevelList();
        for (const std::string& name : levelList)
            files.push_back(name + "Level.json");
    }
    catch (const std::exception& error)
    {
        if (problem)
            *problem = error.what();
    }
    return files;
}

inline std::string LevelName(const std::string& levelFile)
{
    const std::string suffix = "Level.json";
    if (levelFile.size() > suffix.size() && levelFile.compare(levelFile.size() - suffix.size(), suffix.size(), suffix) == 0)
        return levelFile.substr(0, levelFile.size() - suffix.size());
    return levelFile;
}

// The recorded solution of a level, tests/solutions/<name>.txt, or "" when there is none.
inline std::string SolutionFile(const std::string& levelFile)
{
    const fs::path file = fs::path("..") / "tests" / "solutions" / (LevelName(levelFile) + ".txt");
    std::error_code error;
    return fs::exists(file, error) ? file.string() : std::string();
}

// Run right and jump: the right key held the whole time, jump pressed for 12 frames every
// 48, at 60 Hz, for `frames` frames.
inline Replay RunAndJump(int frames)
{
    Replay r;
    r.frames.resize(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
    {
        ReplayFrame& f = r.frames[static_cast<size_t>(i)];
        f.dt = 1.0f / 60.0f;
        if (i == 0)
            f.inputs.push_back({ReplayInput::KeyDown, SDLK_d, 0});
        if (i % 48 == 10)
            f.inputs.push_back({ReplayInput::KeyDown, SDLK_SPACE, 0});
        if (i % 48 == 22)
            f.inputs.push_back({ReplayInput::KeyUp, SDLK_SPACE, 0});
    }
    return r;
}

// The input played on a level: its solution when there is one, else run right and jump for
// `scriptedFrames` frames. `how` says which ("solution <file>" or "scripted: run right and jump").
inline Replay LevelInput(const std::string& levelFile, int scriptedFrames, std::string* how)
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

// The driver's scripted input, less its window-size events: a replay tells the window size its
// mouse positions refer to, and the game would fit its render targets to it. Where drawing is not
// what is measured the targets stay those of the small window, while the mouse still maps to the
// world as it did when the replay was recorded. Installed for as long as it lives (make it after
// the driver).
class SmallWindowInput : public InputDevices
{
public:
    explicit SmallWindowInput(FrameDriver& driver) : inner(&driver.input) { inputDevices = this; }
    ~SmallWindowInput() override { inputDevices = inner; }
    SmallWindowInput(const SmallWindowInput&) = delete;
    SmallWindowInput& operator=(const SmallWindowInput&) = delete;

    bool PollEvent(SDL_Event* event) override
    {
        while (inner->PollEvent(event))
            if (!(event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_RESIZED))
                return true;
        return false;
    }
    const Uint8* KeyboardState() override { return inner->KeyboardState(); }
    Uint32 MouseState(int* x, int* y) override { return inner->MouseState(x, y); }
    void WindowSize(int* w, int* h) override { inner->WindowSize(w, h); }

private:
    ScriptedInputDevices* inner;
};

// The level of `files` with the most objects once read (reading each of them), "" for none.
// Deletes every listed object and the archetype cache: call it before the game starts.
inline std::string HeaviestLevel(const std::vector<std::string>& files)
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

// Runs frames until the pending state switch has happened: it waits while the old level's end
// transition plays. At most ten seconds of frames.
inline void FinishSwitch(FrameDriver& driver)
{
    driver.Step(1.0f / 60.0f);
    for (int i = 0; i < 600 && StateManager::switchPending; ++i)
        driver.Step(1.0f / 60.0f);
}

// Leaves the running state for a state that does nothing, through a state switch as the game
// makes one (the old state's Shutdown and Unload delete its objects), and runs the frames of
// that switch.
inline void EnterEmptyState(FrameDriver& driver)
{
    using namespace StateManager;
    if (next && next != current && next != previous)
        delete next;
    next = new iLevel();
    switchPending = true;
    FinishSwitch(driver);
}

// Asks for a level as the level select does (its index in the list, then GoToLevel), after
// leaving any level that runs, so no end transition holds the switch up: the next frame enters
// it. That is where a recorded solution starts: its first frame is the switch.
inline void RequestLevel(const std::string& levelFile, FrameDriver& driver)
{
    // A won level goes on to its next screen first, as in the game.
    if (StateManager::switchPending)
        FinishSwitch(driver);
    if (StateManager::current && StateManager::current->type == GsGenericLevel)
        EnterEmptyState(driver);
    levelProgress.currentLevelIndex = -1;
    for (size_t i = 0; i < levelList.size(); ++i)
        if (levelList[i] + "Level.json" == levelFile)
            levelProgress.currentLevelIndex = static_cast<int>(i);
    GoToLevel(levelFile);
}

// RequestLevel, and the frames that enter the level.
inline void EnterLevel(const std::string& levelFile, FrameDriver& driver)
{
    RequestLevel(levelFile, driver);
    FinishSwitch(driver);
}

// How many objects are listed right now.
inline size_t ListedObjects() { return ObjectManager::objects.size(); }

// ---------------------------------------------------------------------------------------------
// A stand-in game folder, for when no level is listed yet

// A game folder in the temporary directory with one listed level, "Bench": 600 objects over 24
// archetypes with colour sprites, physics and colliders, on the layout of the game
// (<root>/Assets/..., <root>/bin). Removed by the destructor.
class StandInGame
{
public:
    StandInGame()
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
    ~StandInGame()
    {
        std::error_code ignored;
        if (!previous.empty())
            fs::current_path(previous, ignored);
        fs::remove_all(root, ignored);
    }
    StandInGame(const StandInGame&) = delete;
    StandInGame& operator=(const StandInGame&) = delete;

    // Makes the stand-in's bin folder the working directory until the stand-in is gone.
    void Enter()
    {
        previous = fs::current_path();
        fs::current_path(root / "bin");
    }

    static constexpr const char* kLabel = "stand-in level of 600 objects (no level listed yet)";

    fs::path root;

private:
    fs::path previous;
};
}
