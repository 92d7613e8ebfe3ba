#include "app/ReplayWatch.h"

#include <cctype>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "app/Game.h"
#include "app/GameFlow.h"
#include "behaviors/ObjectHelpers.h"
#include "input/Input.h"
#include "input/InputDevices.h"
#include "input/KeyNames.h"
#include "input/Pad.h"
#include "objects/GameObject.h"
#include "objects/JsonFile.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"

namespace ReplayWatch
{
namespace
{
State state;
// The replay's devices, fed its input frame by frame, stand in for the player's while watching.
struct
{
    ScriptedInputDevices devices;
    InputDevices* previous = nullptr;
} replayDevices;
// The level entered by the watch is still the current one: its win is not the player's.
bool watchedLevel = false;
std::set<int> heldKeys;
std::set<int> heldButtons;
// The replay's pads as last set, by id.
std::map<int, ReplayInput> heldPads;

constexpr const char* kOverlayName = "WatchOverlay";
constexpr const char* kOverlayArchetype = "Label";
const glm::vec3 kOverlayTint(0.45f, 1.0f, 0.95f);
const glm::vec2 kOverlayPlace(-920.0f, 470.0f);
// What a watch that cannot win says, in the middle of the screen, and for how long at most
// before it goes back to the level select (a key or a click goes back at once).
constexpr const char* kMessageName = "WatchMessage";
const glm::vec3 kMessageTint(1.0f, 0.85f, 0.35f);
const glm::vec2 kMessagePlace(-600.0f, 80.0f);
constexpr float kTellSeconds = 6.0f;
// A watch never plays more replay frames than this in one real frame, whatever the frames' dt.
constexpr int kMostFramesAtOnce = 240;
// A replay frame is played once the watch's time has come within a quarter of its dt: a replay
// made at the viewer's own pace then plays one frame to a real frame, whatever the rounding.
constexpr float kDueShare = 0.75f;
constexpr int kSpeedCount = static_cast<int>(sizeof kSpeeds / sizeof kSpeeds[0]);

void Track(const ReplayInput& input)
{
    switch (input.kind)
    {
    case ReplayInput::KeyDown: heldKeys.insert(input.a); break;
    case ReplayInput::KeyUp: heldKeys.erase(input.a); break;
    case ReplayInput::MouseDown: heldButtons.insert(input.a); break;
    case ReplayInput::MouseUp: heldButtons.erase(input.a); break;
    case ReplayInput::Pad: heldPads[input.a] = input; break;
    case ReplayInput::PadOut: heldPads.erase(input.a); break;
    default: break;
    }
}

std::string KeyName(int key)
{
    switch (key)
    {
    case SDLK_LEFT: return "Left";
    case SDLK_RIGHT: return "Right";
    case SDLK_UP: return "Up";
    case SDLK_DOWN: return "Down";
    case SDLK_SPACE: return "Space";
    default: break;
    }
    if (key > 32 && key < 127)
        return std::string(1, static_cast<char>(std::toupper(key)));
    std::string name = "#";
    name += std::to_string(key);
    return name;
}

std::string SpeedText()
{
    char text[16];
    std::snprintf(text, sizeof text, "%gx", static_cast<double>(kSpeeds[state.speedIndex]));
    return text;
}

std::string OverlayText()
{
    std::string text = "Watching  " + SpeedText() + (state.paused ? "  paused" : "") + "\n";
    const std::string held = HeldInputText();
    text += held.empty() ? "-" : held;
    if (state.viewerUsedPad)
    {
        const PadCode order[] = {PadButton::Start, PadButton::LeftShoulder, PadButton::RightShoulder, PadButton::A,
                                 PadButton::B};
        const char* const after[] = {" pause  ", "/", " speed  ", " play  ", " back"};
        text += '\n';
        for (size_t i = 0; i < std::size(order); ++i)
            text.append(PadHintName(order[i])).append(after[i]);
    }
    else
        text += "\nSpace pause  1-4 speed  Enter play  Esc back";
    return text;
}

// A text object of the watch's, over everything; made again when the level was rebuilt.
void ShowText(const char* name, const std::string& text, glm::vec2 position, glm::vec3 tint)
{
    GameObject* shown = FindByName(name);
    if (!shown)
    {
        try
        {
            shown = CreateFromArchetype(kOverlayArchetype);
        }
        catch (const ReaderError&)
        {
            return;
        }
        if (!shown)
            return;
        shown->SetName(name);
        shown->renderLayer = -10.0f;
        SetTextTint(shown, tint);
        if (Transform* t = TransformOf(shown))
        {
            t->isHUD = true;
            t->position = position;
            t->scale = {16.0f, 22.4f};
            t->dirty = true;
        }
        AddObject(shown);
        ObjectManager::sortNeeded = true;
    }
    SetShownText(shown, text);
    if (Transform* t = TransformOf(shown))
        t->Update(0.0f);
}

void ShowOverlay()
{
    ShowText(kOverlayName, OverlayText(), kOverlayPlace, kOverlayTint);
}

void Finish(Outcome outcome)
{
    state.outcome = outcome;
    for (const char* name : {kOverlayName, kMessageName})
        if (GameObject* shown = FindByName(name))
            DestroyObject(shown);
    state.active = false;
    if (replayDevices.previous)
        inputDevices = replayDevices.previous;
    replayDevices.previous = nullptr;
}

bool WonNow()
{
    const iLevel* next = StateManager::next;
    return StateManager::switchPending && !StateManager::restartPending && next &&
           (next->type == GsWin || next->type == GsCredits) && levelProgress.levelWon;
}

// The level asks for another screen than its win or a restart: the player of the replay died for
// good or left, the run cannot win any more.
bool LostNow()
{
    const iLevel* next = StateManager::next;
    return StateManager::switchPending && !StateManager::restartPending && next && next->type != GsGenericLevel &&
           !WonNow();
}

// The replay cannot win the level as it is now: the watch stops playing it, keeps the level as it
// stands and says so, until a key, a click or kTellSeconds take the viewer back.
void TellItNoLongerWins()
{
    state.outcome = Outcome::RanOut;
    state.telling = true;
    state.toldFor = 0.0f;
    if (GameObject* overlay = FindByName(kOverlayName))
        DestroyObject(overlay);
    std::string text = "This run no longer wins the level.\n";
    if (!state.replay.version.empty() && state.replay.version != ReplayVersion())
        text += "It was made on version " + state.replay.version + " of the game; this is version " +
                ReplayVersion() + ".\n";
    else
        text += "It was made on another version of the game or of its levels.\n";
    text += "Press any key to go back to the level select.";
    ShowText(kMessageName, text, kMessagePlace, kMessageTint);
    std::fprintf(stderr, "The replay ended without winning the level: it was made on another version\n");
}

void BackFromTelling()
{
    Finish(Outcome::RanOut);
    RequestState(GsLevelSelect);
}

void PlayFrame(bool draw);

// The replay's input as a fresh game's (see PlayReplay): nothing held, no pad, the random
// generators back at their start.
void FreshInput()
{
    ResetRandomForReplay();
    replayDevices.devices = ScriptedInputDevices();
    // The viewer's pads steer nothing of the replay: its pads are its own.
    replayDevices.devices.ScriptPads();
    ResetInput();
    replayDevices.devices.SetWindowSize(state.replay.windowW, state.replay.windowH);
}

// A solution's first frame is the one that enters the level. The screen it is watched from may
// hold the switch back for a while (its end transition), so the first frame is played again, from
// a fresh start, until the level has been entered in it.
void EnterLevel()
{
    if (state.replay.frames.empty())
    {
        state.entering = false;
        return;
    }
    const iLevel* before = StateManager::current;
    FreshInput();
    heldKeys.clear();
    heldButtons.clear();
    heldPads.clear();
    PlayFrame(true);
    if (StateManager::current != before && StateManager::current->type == GsGenericLevel)
        state.entering = false;
    else
        state.nextFrame = 0;
}

// One frame of the replay; `draw` for the last of a real frame, the others only simulate.
void PlayFrame(bool draw)
{
    const ReplayFrame& frame = state.replay.frames[state.nextFrame++];
    for (const ReplayInput& input : frame.inputs)
    {
        ApplyReplayInput(replayDevices.devices, input);
        Track(input);
    }
    if (draw)
    {
        ShowOverlay();
        ::RunFrame(frame.dt);
        return;
    }
    SimulateOnly(frame.dt);
}

void ViewerKey(SDL_Keycode key)
{
    switch (key)
    {
    case SDLK_SPACE:
    case SDLK_p: SetPaused(!state.paused); break;
    case SDLK_1:
    case SDLK_2:
    case SDLK_3:
    case SDLK_4: SetSpeed(static_cast<int>(key - SDLK_1)); break;
    case SDLK_MINUS:
    case SDLK_KP_MINUS: SetSpeed(state.speedIndex - 1); break;
    case SDLK_PLUS:
    case SDLK_EQUALS:
    case SDLK_KP_PLUS: SetSpeed(state.speedIndex + 1); break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    {
        const int index = state.levelIndex;
        Finish(Outcome::Left);
        if (index >= 0 && index < static_cast<int>(levelCatalog.levelList.size()))
        {
            levelProgress.currentLevelIndex = index;
            GoToLevel(levelCatalog.levelList[static_cast<size_t>(index)] + "Level.json");
        }
        break;
    }
    case SDLK_ESCAPE:
    case SDLK_BACKSPACE:
        Finish(Outcome::Left);
        RequestState(GsLevelSelect);
        break;
    default: break;
    }
}

// The viewer's pad steers the watch as the keys do: Start pauses, A plays the level from its
// start, B or Back goes back, the shoulders and the d-pad's left and right change the speed.
SDL_Keycode ViewerKeyOfPadButton(PadCode button)
{
    switch (button)
    {
    case PadButton::Start: return SDLK_p;
    case PadButton::A: return SDLK_RETURN;
    case PadButton::B:
    case PadButton::Back: return SDLK_ESCAPE;
    case PadButton::LeftShoulder:
    case PadButton::DpadLeft: return SDLK_MINUS;
    case PadButton::RightShoulder:
    case PadButton::DpadRight: return SDLK_PLUS;
    default: return SDLK_UNKNOWN;
    }
}

// The buttons of the viewer's pads pressed since the last read, in the order of their codes.
std::vector<PadCode> ViewerPadPresses(InputDevices& viewer)
{
    std::vector<PadReading> pads;
    viewer.ReadPads(pads);
    std::vector<PadCode> presses;
    for (const PadReading& pad : pads)
    {
        const auto known = state.viewerPads.find(pad.id);
        // What the pads hold as the watch starts counts as held before; a pad plugged in later
        // presses what it holds.
        const Uint32 before = known != state.viewerPads.end() ? known->second
                              : state.viewerPadsRead      ? 0u
                                                          : pad.buttons;
        state.viewerPads[pad.id] = pad.buttons;
        const Uint32 pressed = pad.buttons & ~before;
        for (PadCode b = 0; b < 32; ++b)
            if ((pressed >> b) & 1u)
                presses.push_back(b);
    }
    state.viewerPadsRead = true;
    return presses;
}
}

std::string SolutionPath(const std::string& levelName)
{
    return std::string(kAssetsDir) + "Solutions/" + levelName + ".txt";
}

bool HasSolution(int levelIndex)
{
    if (levelIndex < 0 || levelIndex >= static_cast<int>(levelCatalog.levelList.size()))
        return false;
    std::error_code error;
    return std::filesystem::is_regular_file(SolutionPath(levelCatalog.levelList[static_cast<size_t>(levelIndex)]), error);
}

void Start(int levelIndex, Replay replay)
{
    if (levelIndex < 0 || levelIndex >= static_cast<int>(levelCatalog.levelList.size()))
        return;
    if (state.active)
        Stop();
    state = State{};
    state.active = true;
    state.levelIndex = levelIndex;
    state.replay = std::move(replay);
    state.viewerUsedPad = inputShared.lastDevice == InputDevice::Pad;
    heldKeys.clear();
    heldButtons.clear();
    heldPads.clear();
    FreshInput();
    replayDevices.previous = inputDevices;
    inputDevices = &replayDevices.devices;
    watchedLevel = true;
    state.entering = true;
    levelProgress.currentLevelIndex = levelIndex;
    GoToLevel(levelCatalog.levelList[static_cast<size_t>(levelIndex)] + "Level.json");
}

bool Watched()
{
    return state.active || watchedLevel;
}

void LevelShutDown()
{
    // The watched level left by anything but the watch itself (the level sends the game
    // elsewhere, a request from outside): the watch is over and the input is the player's again.
    // A restart is part of the run being watched, and the screen a watch starts from may be a
    // level.
    if (state.active && !state.entering && !StateManager::restartPending)
        Finish(Outcome::Left);
    if (!state.active)
        watchedLevel = false;
}

bool StartSolution(int levelIndex)
{
    if (!HasSolution(levelIndex))
        return false;
    try
    {
        Start(levelIndex, LoadReplay(SolutionPath(levelCatalog.levelList[static_cast<size_t>(levelIndex)])));
    }
    catch (const ReplayError& error)
    {
        std::fprintf(stderr, "%s\n", error.what());
        return false;
    }
    return true;
}

void Stop()
{
    if (state.active)
        Finish(Outcome::Left);
}

bool Active()
{
    return state.active;
}

const State& Current()
{
    return state;
}

void SetPaused(bool paused)
{
    state.paused = paused;
}

void SetSpeed(int speedIndex)
{
    state.speedIndex = speedIndex < 0 ? 0 : speedIndex >= kSpeedCount ? kSpeedCount - 1 : speedIndex;
}

std::string HeldInputText()
{
    std::string text;
    auto add = [&text](const std::string& name) {
        if (!text.empty())
            text += ' ';
        text += name;
    };
    for (int key : heldKeys)
        add(KeyName(key));
    static const char* const kButtons[] = {"", "LMB", "MMB", "RMB"};
    for (int button : heldButtons)
        add(button >= 1 && button <= 3 ? kButtons[button] : "Mouse");
    // A pad's buttons by their hint names, its triggers and sticks past half their travel.
    constexpr int kHalf = 16384;
    for (const auto& [id, pad] : heldPads)
    {
        for (int b = 0; b < PadButton::LeftTrigger; ++b)
            if ((static_cast<Uint32>(pad.b) >> b) & 1u)
                add(PadHintName(static_cast<PadCode>(b)));
        if (pad.axes[SDL_CONTROLLER_AXIS_TRIGGERLEFT] > kHalf)
            add(PadHintName(PadButton::LeftTrigger));
        if (pad.axes[SDL_CONTROLLER_AXIS_TRIGGERRIGHT] > kHalf)
            add(PadHintName(PadButton::RightTrigger));
        if (pad.axes[SDL_CONTROLLER_AXIS_LEFTX] < -kHalf)
            add("STICK-LEFT");
        if (pad.axes[SDL_CONTROLLER_AXIS_LEFTX] > kHalf)
            add("STICK-RIGHT");
        if (std::abs(pad.axes[SDL_CONTROLLER_AXIS_RIGHTX]) > kHalf / 4 ||
            std::abs(pad.axes[SDL_CONTROLLER_AXIS_RIGHTY]) > kHalf / 4)
            add("AIM");
    }
    return text;
}

Outcome RunFrame(InputDevices& viewer, float dt)
{
    if (!state.active)
        return state.outcome;
    SDL_Event event;
    while (viewer.PollEvent(&event))
    {
        if (event.type == SDL_QUIT)
        {
            Finish(state.telling ? Outcome::RanOut : Outcome::Left);
            frameLoop.running = false;
            return state.outcome;
        }
        const bool press = (event.type == SDL_KEYDOWN && !event.key.repeat) || event.type == SDL_MOUSEBUTTONDOWN;
        if (state.telling && press)
        {
            BackFromTelling();
            return state.outcome;
        }
        if (event.type == SDL_KEYDOWN && !event.key.repeat)
        {
            state.viewerUsedPad = false;
            ViewerKey(event.key.keysym.sym);
        }
        if (!state.active)
            return state.outcome;
    }
    for (const PadCode button : ViewerPadPresses(viewer))
    {
        state.viewerUsedPad = true;
        if (state.telling)
        {
            BackFromTelling();
            return state.outcome;
        }
        if (const SDL_Keycode key = ViewerKeyOfPadButton(button); key != SDLK_UNKNOWN)
            ViewerKey(key);
        if (!state.active)
            return state.outcome;
    }

    if (state.telling)
    {
        state.toldFor += dt;
        if (state.toldFor >= kTellSeconds)
            BackFromTelling();
        else
            RedrawFrame();
        return state.outcome;
    }
    if (state.entering)
    {
        EnterLevel();
        return state.outcome;
    }
    // The replay is played by its own frames, each with the dt it was recorded with, as many as
    // the real time passed (times the speed) has come to: a long or a short real frame, a viewer
    // at another pace, changes how many are drawn, never how they play.
    if (!state.paused)
        state.credit += dt * kSpeeds[state.speedIndex];
    if (state.nextFrame >= state.replay.frames.size() && !state.paused)
    {
        TellItNoLongerWins();
        RedrawFrame();
        return state.outcome;
    }
    int frames = 0;
    float due = state.credit;
    while (!state.paused && frames < kMostFramesAtOnce && state.nextFrame + frames < state.replay.frames.size())
    {
        const float frameDt = state.replay.frames[state.nextFrame + frames].dt;
        if (due < frameDt * kDueShare)
            break;
        due -= frameDt;
        ++frames;
    }
    if (frames == 0)
    {
        ShowOverlay();
        RedrawFrame();
        return state.outcome;
    }
    state.credit = due;
    for (int i = 0; i < frames; ++i)
    {
        // A switch asked for from outside the replay (the game's own, a test's) is no loss of it.
        const bool askedBefore = StateManager::switchPending;
        PlayFrame(i == frames - 1);
        // The frame carried out a switch asked for before it: the level was left, and with it the
        // watch (LevelShutDown).
        if (!state.active)
            return state.outcome;
        if (WonNow())
        {
            Finish(Outcome::Won);
            RequestState(GsLevelSelect);
            return state.outcome;
        }
        if (!askedBefore && LostNow())
        {
            TellItNoLongerWins();
            return state.outcome;
        }
    }
    return state.outcome;
}
}
