/*
 * Reads, writes, plays and records input as text, one entry per line, with inputs grouped under
 * the frame they belong to. Parsing and writing share one table of words and number counts, so a
 * recording can be read back. Playback resets the random generators and the input state, then
 * feeds each frame's inputs to scripted devices before stepping the driver with the recorded dt.
 * The recorder wraps real devices, passes their readings on and appends what changed to the latest
 * frame, so BeginFrame has to run before that frame's input is read.
 */
#include "app/Replay.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <sstream>

#include "app/FrameDriver.h"
#include "graphics/ParticleEmitter.h"
#include "input/Input.h"

namespace
{
// `args` is how many numbers follow the word; the first two go to `a` and `b`, the rest to `axes`.
struct KindName
{
    ReplayInput::Kind kind;
    const char* name;
    int args;
};

// With SDL's six axes a pad line has 2 + 6 = 8 numbers: id, button mask, then the axes. A new kind
// needs a row here and a case in ApplyReplayInput.
constexpr KindName kKinds[] = {
    {ReplayInput::KeyDown, "kd", 1},   {ReplayInput::KeyUp, "ku", 1},
    {ReplayInput::MouseDown, "md", 1}, {ReplayInput::MouseUp, "mu", 1},
    {ReplayInput::MouseMove, "mm", 2}, {ReplayInput::Resize, "ws", 2},
    {ReplayInput::Quit, "quit", 0},
    {ReplayInput::Pad, "pad", 2 + SDL_CONTROLLER_AXIS_MAX}, {ReplayInput::PadOut, "padout", 1},
};

// The match is exact, case included. The pointer leads into the constant table, so it stays valid;
// an unknown word gives null.
const KindName* FindKind(const std::string& word)
{
    for (const KindName& k : kKinds)
        if (word == k.name)
            return &k;
    return nullptr;
}

const KindName& NameOf(ReplayInput::Kind kind)
{
    for (const KindName& k : kKinds)
        if (k.kind == kind)
            return k;
    // Reached only by a kind without a row, which would then be saved as a key-down; keep the
    // table complete.
    return kKinds[0];
}
}

#ifndef TESSEL_VERSION
// A build may define its own. It should be a single word, since the parser reads the version up to
// the first space.
#define TESSEL_VERSION "unknown"
#endif

std::string ReplayVersion()
{
    return TESSEL_VERSION;
}

// Reads the whole stream or throws ReplayError; a partly read replay is never returned. Errors
// name the source and line, as in "run.txt:3: input before the first frame".
Replay ParseReplay(std::istream& in, const std::string& sourceName)
{
    Replay replay;
    std::string line;
    int lineNumber = 0;
    bool sawHeader = false;
    // Always throws. The code after each check depends on that when it uses `kind` or the last
    // frame without testing again.
    auto fail = [&](const std::string& why) {
        throw ReplayError(sourceName + ":" + std::to_string(lineNumber) + ": " + why);
    };

    while (std::getline(in, line))
    {
        // Counted before blank lines and comments are skipped, so the number matches the file.
        ++lineNumber;
        std::istringstream words(line);
        std::string word;
        // A blank line fails the read first, so word[0] is looked at only when there is a word.
        if (!(words >> word) || word[0] == '#')
            continue;
        if (!sawHeader)
        {
            int version = 0;
            // The first line that is neither blank nor a comment must be the header, and only
            // format 1 is accepted.
            if (word != "tessel-replay" || !(words >> version) || version != 1)
                fail("not a Tessel replay (expected \"tessel-replay 1\")");
            sawHeader = true;
            continue;
        }
        if (word == "version")
        {
            if (!(words >> replay.version))
                fail("version needs a name");
            continue;
        }
        if (word == "window")
        {
            if (!(words >> replay.windowW >> replay.windowH) || replay.windowW <= 0 ||
                replay.windowH <= 0)
                fail("window needs a width and a height above 0");
            continue;
        }
        if (word == "frame")
        {
            ReplayFrame frame;
            // A dt of 0 is allowed; only negative or unreadable values are refused.
            if (!(words >> frame.dt) || frame.dt < 0.0f)
                fail("frame needs a dt of 0 or more seconds");
            replay.frames.push_back(frame);
            continue;
        }
        if (word == "at")
        {
            ReplayPlace place;
            if (replay.frames.empty())
                fail("a place before the first frame");
            if (!(words >> place.time >> place.x >> place.y))
                fail("at needs a time and a place (x y)");
            // Belongs to the latest frame; a second "at" under the same frame replaces the first.
            replay.frames.back().place = place;
            continue;
        }
        const KindName* kind = FindKind(word);
        if (!kind)
            fail("unknown entry \"" + word + "\"");
        if (replay.frames.empty())
            fail("input before the first frame");
        ReplayInput input;
        input.kind = kind->kind;
        // Reads only as many numbers as the kind takes: "mm 320 200" gives a = 320 and b = 200,
        // while "quit" reads none and still succeeds.
        bool read = (kind->args < 1 || words >> input.a) && (kind->args < 2 || words >> input.b);
        // For kinds with two numbers or fewer the bound is 0 or below and the loop does not run. A
        // pad reads six axes and stops at the first that fails.
        for (int i = 0; read && i < kind->args - 2; ++i)
            read = static_cast<bool>(words >> input.axes[static_cast<size_t>(i)]);
        if (!read)
            fail(std::string(kind->name) + " needs " + std::to_string(kind->args) + " number(s)");
        replay.frames.back().inputs.push_back(input);
    }
    // Reached when the stream held nothing but blanks and comments. A header with no frames after
    // it is accepted.
    if (!sawHeader)
        fail("empty replay");
    return replay;
}

Replay LoadReplay(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        throw ReplayError("cannot open " + path);
    return ParseReplay(in, path);
}

void WriteReplay(std::ostream& out, const Replay& replay)
{
    out << "tessel-replay 1\n";
    // Writes the version of the running build, not the one stored in `replay`.
    out << "version " << ReplayVersion() << '\n';
    out << "window " << replay.windowW << ' ' << replay.windowH << '\n';
    char dt[32];
    for (const ReplayFrame& frame : replay.frames)
    {
        // Nine significant digits bring a float back exactly, so playback steps by the same dt:
        // 1/60 is written as 0.0166666675.
        std::snprintf(dt, sizeof dt, "%.9g", frame.dt);
        out << "frame " << dt << '\n';
        for (const ReplayInput& input : frame.inputs)
        {
            const KindName& kind = NameOf(input.kind);
            out << kind.name;
            if (kind.args >= 1)
                out << ' ' << input.a;
            if (kind.args >= 2)
                out << ' ' << input.b;
            // Must mirror the order ParseReplay reads: `a`, `b`, then the axes.
            for (int i = 0; i < kind.args - 2; ++i)
                out << ' ' << input.axes[static_cast<size_t>(i)];
            out << '\n';
        }
        if (frame.place)
        {
            char place[96];
            std::snprintf(place, sizeof place, "at %.9g %.9g %.9g\n", static_cast<double>(frame.place->time),
                          static_cast<double>(frame.place->x), static_cast<double>(frame.place->y));
            out << place;
        }
    }
}

// What `a` and `b` mean depends on the kind. There is no default case, so a kind without one would
// be dropped silently in playback.
void ApplyReplayInput(ScriptedInputDevices& devices, const ReplayInput& input)
{
    switch (input.kind)
    {
    case ReplayInput::KeyDown:
        devices.KeyDown(input.a);
        break;
    case ReplayInput::KeyUp:
        devices.KeyUp(input.a);
        break;
    case ReplayInput::MouseDown:
        devices.MouseDown(static_cast<Uint8>(input.a));
        break;
    case ReplayInput::MouseUp:
        devices.MouseUp(static_cast<Uint8>(input.a));
        break;
    case ReplayInput::MouseMove:
        devices.MoveMouse(input.a, input.b);
        break;
    case ReplayInput::Resize:
        devices.SetWindowSize(input.a, input.b);
        break;
    case ReplayInput::Quit:
        devices.Quit();
        break;
    case ReplayInput::Pad:
    {
        PadReading reading;
        reading.id = input.a;
        reading.buttons = static_cast<Uint32>(input.b);
        // Clamped before narrowing: 40000 in a hand-written file becomes 32767 instead of wrapping
        // round to -25536.
        for (size_t i = 0; i < input.axes.size(); ++i)
            reading.axes[i] = static_cast<Sint16>(std::clamp(input.axes[i], -32768, 32767));
        devices.SetPad(reading);
        break;
    }
    case ReplayInput::PadOut:
        devices.RemovePad(input.a);
        break;
    }
}

// Puts both generators back to a fixed start, so a second play in one process draws the same
// numbers as the first.
void ResetRandomForReplay()
{
    // An unseeded C generator starts as if seeded with 1; the particles' generator starts at 1.
    std::srand(1);
    SeedParticleRandom(1);
}

// `afterFrame` gets the zero-based frame index once the step is done and ends the play by
// returning false; an empty function plays every frame.
void PlayReplay(const Replay& replay, FrameDriver& driver, const std::function<bool(int frame)>& afterFrame)
{
    ResetRandomForReplay();
    // A fresh game has nothing held. A play stopped early (at the win) leaves its keys and buttons
    // down, in the driver's devices and in the input tables, and no key-up ever comes for them: the
    // next play would start with the player running.
    driver.input = ScriptedInputDevices();
    // This and the window size are set after the devices are replaced, as the assignment would
    // discard anything set earlier.
    driver.input.ScriptPads();
    ResetInput();
    driver.input.SetWindowSize(replay.windowW, replay.windowH);
    for (size_t i = 0; i < replay.frames.size(); ++i)
    {
        // Inputs go in before the step, so the game sees them in the same frame as when they were
        // recorded.
        for (const ReplayInput& input : replay.frames[i].inputs)
            ApplyReplayInput(driver.input, input);
        driver.Step(replay.frames[i].dt);
        if (afterFrame && !afterFrame(static_cast<int>(i)))
            return;
    }
}

// `inner` is used without a null check, so it must point to live devices as long as the recorder
// is in use.
InputRecorder::InputRecorder(InputDevices* inner, std::string folder)
    : inner(inner), folder(std::move(folder))
{
}

// Stores the player's place in the latest frame. It does nothing unless a recording is running, so
// callers must call it before they clear `recording`.
void InputRecorder::NotePlace()
{
    if (recording && placeNow && !replay.frames.empty())
        replay.frames.back().place = placeNow();
}

void InputRecorder::BeginFrame(float dt)
{
    // Kept even when not recording, because Start uses it for the frame it begins in.
    frameDt = dt;
    if (!recording)
        return;
    // The frame before has ended: the player stands where it left them.
    NotePlace();
    ReplayFrame frame;
    frame.dt = dt;
    // Added after NotePlace, which would otherwise write the old frame's place into this one.
    replay.frames.push_back(frame);
}

namespace
{
void Record(Replay& replay, const ReplayInput& input)
{
    // The format refuses input before the first frame, so one is opened if needed.
    if (replay.frames.empty())
        replay.frames.push_back(ReplayFrame{});
    replay.frames.back().inputs.push_back(input);
}

void Record(Replay& replay, ReplayInput::Kind kind, int a = 0, int b = 0)
{
    Record(replay, ReplayInput{kind, a, b, {}});
}
}

// Hands on one event per call and copies it into the recording. The loop goes round again only
// when it has swallowed a recorder key press.
bool InputRecorder::PollEvent(SDL_Event* event)
{
    while (inner->PollEvent(event))
    {
        // Key repeats are excluded, so holding the key does not start and stop the recording over
        // and over.
        if (f9 && event->type == SDL_KEYDOWN && event->key.keysym.sym == SDLK_F9 && !event->key.repeat)
        {
            // The recorder's own key never reaches the game.
            if (recording)
                Stop();
            else
                Start();
            continue;
        }
        if (recording)
        {
            switch (event->type)
            {
            case SDL_KEYDOWN:
                // A repeat presses nothing, so the replay leaves it out; but every Escape
                // key-down, repeats too, steps through the menus.
                if (!event->key.repeat || event->key.keysym.sym == SDLK_ESCAPE)
                    Record(replay, ReplayInput::KeyDown, event->key.keysym.sym);
                break;
            case SDL_KEYUP:
                Record(replay, ReplayInput::KeyUp, event->key.keysym.sym);
                break;
            case SDL_MOUSEBUTTONDOWN:
                Record(replay, ReplayInput::MouseDown, event->button.button);
                break;
            case SDL_MOUSEBUTTONUP:
                Record(replay, ReplayInput::MouseUp, event->button.button);
                break;
            case SDL_WINDOWEVENT:
                if (event->window.event == SDL_WINDOWEVENT_RESIZED ||
                    event->window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    Record(replay, ReplayInput::Resize, event->window.data1, event->window.data2);
                break;
            case SDL_QUIT:
                Record(replay, ReplayInput::Quit);
                break;
            // Other events pass through unrecorded. Mouse movement is recorded in MouseState and
            // pads in ReadPads, from the state the game reads there.
            default:
                break;
            }
        }
        return true;
    }
    return false;
}

// Records differences between readings, not each reading: an unchanged pad writes nothing, and a
// pad with id 0 that disappears writes "padout 0".
void InputRecorder::ReadPads(std::vector<PadReading>& pads)
{
    inner->ReadPads(pads);
    if (!recording)
        return;
    for (const PadReading& pad : pads)
    {
        // Matched by id, as a pad's position in the list may change when another is unplugged.
        const auto last = std::find_if(lastPads.begin(), lastPads.end(),
                                       [&](const PadReading& p) { return p.id == pad.id; });
        if (last != lastPads.end() && *last == pad)
            continue;
        ReplayInput input{ReplayInput::Pad, pad.id, static_cast<int>(pad.buttons), {}};
        std::copy(std::begin(pad.axes), std::end(pad.axes), input.axes.begin());
        Record(replay, input);
    }
    for (const PadReading& last : lastPads)
        if (std::none_of(pads.begin(), pads.end(), [&](const PadReading& p) { return p.id == last.id; }))
            Record(replay, ReplayInput{ReplayInput::PadOut, last.id, 0, {}});
    lastPads = pads;
}

Uint32 InputRecorder::MouseState(int* x, int* y)
{
    const Uint32 buttons = inner->MouseState(x, y);
    // Only a changed position is written: (100, 50) twice gives one "mm 100 50". Both pointers
    // must be valid while recording.
    if (recording && (*x != lastX || *y != lastY))
    {
        Record(replay, ReplayInput::MouseMove, *x, *y);
        lastX = *x;
        lastY = *y;
    }
    return buttons;
}

void InputRecorder::Start(bool announce)
{
    // Drops whatever an earlier recording left, including one still running.
    replay = Replay{};
    inner->WindowSize(&replay.windowW, &replay.windowH);
    // The recording starts inside a frame that has already begun.
    replay.frames.push_back(ReplayFrame{frameDt, {}, std::nullopt});
    // No position inside the window equals this, so the first mouse reading is written even if the
    // mouse never moves.
    lastX = lastY = -1;
    // The pads plugged in as the recording starts are written down with its first reading.
    lastPads.clear();
    recording = true;
    if (announce)
        std::fprintf(stderr, "Recording input (F9 again to save)\n");
}

// Ends the recording and gives it to the caller without touching the disk.
Replay InputRecorder::Take()
{
    NotePlace();
    recording = false;
    Replay taken = std::move(replay);
    // A moved-from replay has unspecified contents, so it is set back to an empty one.
    replay = Replay{};
    return taken;
}

// Ends the recording and saves it, returning the path, or an empty string if saving failed.
std::string InputRecorder::Stop()
{
    recording = false;
    const std::filesystem::path dir = folder.empty() ? std::filesystem::current_path()
                                                     : std::filesystem::path(folder);
    std::error_code ignored;
    // The error is not checked here: if the folder cannot be made, opening the file fails and is
    // reported below.
    std::filesystem::create_directories(dir, ignored);
    char name[64];
    std::snprintf(name, sizeof name, "replay-%lld.txt", static_cast<long long>(std::time(nullptr)));
    const std::filesystem::path path = dir / name;
    std::ofstream out(path);
    if (out)
        WriteReplay(out, replay);
    // The stream remembers a failed open as well as a failed write, so one test covers both.
    if (!out)
    {
        std::fprintf(stderr, "Could not save the recording to %s\n", path.c_str());
        return {};
    }
    std::fprintf(stderr, "Saved the recording to %s\n", path.c_str());
    return path.string();
}
