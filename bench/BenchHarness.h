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
#include <sys/wait.h>

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <SDL2/SDL.h>

#include "app/FrameDriver.h"
#include "app/Replay.h"
#include "input/Input.h"

namespace bench
{
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double MsBetween(Clock::time_point a, Clock::time_point b);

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

Options ParseOptions(int argc, char* argv[]);

bool HasFlag(const Options& o, const std::string& flag);

// ---------------------------------------------------------------------------------------------
// Session: the bin folder as working directory and a throw-away documents folder

// Runs the program from the game's bin folder with HOME in a fresh temporary folder (and no
// XDG_CONFIG_HOME), so the save file the game writes never touches the player's. Sound uses SDL's
// dummy driver unless SDL_AUDIODRIVER names another. Everything is removed again at the end.
class Session
{
public:
    explicit Session(const Options& options);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // True when "../Assets/" is there: the program runs where the game runs.
    static bool HasContent();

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

Stats Summarise(std::vector<double> samples);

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
std::string Field(std::string s);

// Four significant figures at most, without exponent, for widths of about 9.
std::string Number(double v);

// Prints rows under their section headings, in the order given; used by every program for a
// person and by bench_table for the whole table.
class TablePrinter
{
public:
    static constexpr int kNameWidth = 58;

    void Header() const;

    void Print(const Row& r);

    // A line of text under the current section (or a new one).
    void Note(const std::string& sectionName, const std::string& text);

private:
    std::string section;
};

// Where a program's rows go: printed as a table for a person, or as "@row" lines for bench_table.
class Output
{
public:
    explicit Output(const Options& options);

    void Add(const Row& r);

    // A row without figures: something could not be measured, and why.
    void Missing(const std::string& section, const std::string& name, const std::string& why);

    // A fact about the machine or the run, for the table's heading ("renderer", "levels", ...).
    void Info(const std::string& key, const std::string& value);

private:
    bool rows;
    TablePrinter printer;
};

// Parses an "@row" line; false for any other line.
bool ParseRow(const std::string& line, Row& r);

// ---------------------------------------------------------------------------------------------
// Child processes

// The path of this program, to run it again in a fresh process.
std::string SelfPath();

std::string Quote(const std::string& s);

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
long StatusKb(const char* field);

inline double ResidentMiB() { return StatusKb("VmRSS") / 1024.0; }
inline double PeakResidentMiB() { return StatusKb("VmHWM") / 1024.0; }

// ---------------------------------------------------------------------------------------------
// The game, brought up as StartGame does it but on an ordinary window of the given size

// StartGame with InitRendererWindowed in place of the fullscreen window. False when no window
// could be opened.
bool StartGameWindowed(int width, int height);

// StartGame without any window: nothing is drawn (every drawing step does nothing without a
// renderer), everything else runs as in the game.
void StartGameWithoutWindow();

// The window of programs that do not measure drawing: a software rasteriser's cost grows with
// the pixels.
inline constexpr int kSmallWindowW = 16;
inline constexpr int kSmallWindowH = 9;

// Where drawing is not what is measured, llvmpipe's rasteriser threads only add hand-overs on
// tiny targets: rasterise on the calling thread instead, unless the caller chose otherwise.
// Before the renderer starts.
void RasteriseOnCallingThread();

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

// One frame of the game's own RunFrame, with each of its steps timed. With `finish` every drawing
// step waits for the GL work it queued, so its time includes the rasteriser's; the frame always
// ends with all its GL work done, so no frame's drawing runs on into the next one's update.
FrameSteps TimedFrame(float dt, bool finish);

// ---------------------------------------------------------------------------------------------
// Levels and their input

// The levels LevelList.json names, as level files ("<name>Level.json"); empty when it names none
// or cannot be read (`problem` then says why).
std::vector<std::string> ListedLevelFiles(std::string* problem = nullptr);

std::string LevelName(const std::string& levelFile);

// The recorded solution of a level, Assets/Solutions/<name>.txt, or "" when there is none.
std::string SolutionFile(const std::string& levelFile);

// Run right and jump: the right key held the whole time, jump pressed for 12 frames every
// 48, at 60 Hz, for `frames` frames.
Replay RunAndJump(int frames);

// The input played on a level: its solution when there is one, else run right and jump for
// `scriptedFrames` frames. `how` says which ("solution <file>" or "scripted: run right and jump").
Replay LevelInput(const std::string& levelFile, int scriptedFrames, std::string* how);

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

    bool PollEvent(SDL_Event* event) override;
    const Uint8* KeyboardState() override { return inner->KeyboardState(); }
    Uint32 MouseState(int* x, int* y) override { return inner->MouseState(x, y); }
    void WindowSize(int* w, int* h) override { inner->WindowSize(w, h); }

private:
    ScriptedInputDevices* inner;
};

// The level of `files` with the most objects once read (reading each of them), "" for none.
// Deletes every listed object and the archetype cache: call it before the game starts.
std::string HeaviestLevel(const std::vector<std::string>& files);

// Runs frames until the pending state switch has happened: it waits while the old level's end
// transition plays. At most ten seconds of frames.
void FinishSwitch(FrameDriver& driver);

// Leaves the running state for a state that does nothing, through a state switch as the game
// makes one (the old state's Shutdown and Unload delete its objects), and runs the frames of
// that switch.
void EnterEmptyState(FrameDriver& driver);

// Asks for a level as the level select does (its index in the list, then GoToLevel), after
// leaving any level that runs, so no end transition holds the switch up: the next frame enters
// it. That is where a recorded solution starts: its first frame is the switch.
void RequestLevel(const std::string& levelFile, FrameDriver& driver);

// RequestLevel, and the frames that enter the level.
void EnterLevel(const std::string& levelFile, FrameDriver& driver);

// Simulates, undrawn, the rest of an entered level's opening: its name typed on a panel that
// covers the level, until the panel has gone and input is free, at most a minute of frames. A
// frame timed after it draws the level as the player plays it.
void SkipOpening();

// How many objects are listed right now.
size_t ListedObjects();

// ---------------------------------------------------------------------------------------------
// A stand-in game folder, for when no level is listed yet

// A game folder in the temporary directory with one listed level, "Bench": 600 objects over 24
// archetypes with colour sprites, physics and colliders, on the layout of the game
// (<root>/Assets/..., <root>/bin). Removed by the destructor.
class StandInGame
{
public:
    StandInGame();
    ~StandInGame();
    StandInGame(const StandInGame&) = delete;
    StandInGame& operator=(const StandInGame&) = delete;

    // Makes the stand-in's bin folder the working directory until the stand-in is gone.
    void Enter();

    static constexpr const char* kLabel = "stand-in level of 600 objects (no level listed yet)";

    fs::path root;

private:
    fs::path previous;
};
}
