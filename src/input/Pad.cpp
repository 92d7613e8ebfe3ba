#include "input/Pad.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <SDL2/SDL.h>

#include "input/KeyRecord.h"

namespace ButtonMap
{
PadCode pads[kCount] = {};
}

namespace
{
// What the left stick counts as pushed: past half its travel, and back under a third before it
// counts as let go, so a stick held near the line does not flutter.
constexpr float kStickOn = 0.5f;
constexpr float kStickOff = 0.35f;
// The right stick's rest: a worn stick rarely comes back to zero.
constexpr float kCursorDeadZone = 0.2f;
// The cursor's speed at full push, in world units per second: half of it at first, all of it
// after kCursorRampTime of full push, so a short push places finely and a long one crosses the
// screen in about a second.
constexpr float kCursorTopSpeed = 1600.0f;
constexpr float kCursorRampTime = 0.5f;

// Inputs read from a pad each frame: its buttons and triggers by PadCode, then the left stick's
// four ways.
constexpr int kStickUp = PadButton::kCount;
constexpr int kStickDown = PadButton::kCount + 1;
constexpr int kStickLeft = PadButton::kCount + 2;
constexpr int kStickRight = PadButton::kCount + 3;
constexpr int kInputs = PadButton::kCount + 4;

// A game controller SDL has opened for the game.
struct OpenPad
{
    SDL_GameController* controller = nullptr;
    SDL_JoystickID id = -1;
};

// A pad as the input step last read it, whoever supplied the reading (SDL, a replay).
struct KnownPad
{
    SDL_JoystickID id = -1;
    // What was down when last read.
    bool down[kInputs] = {};
    float rightX = 0.0f;
    float rightY = 0.0f;
};

struct PadState
{
    bool started = false;
    std::vector<OpenPad> open;
    std::vector<KnownPad> pads;
    // The pad that drives, -1 before any pad was used.
    SDL_JoystickID driving = -1;
    // The driving pad's inputs as flags.
    KeyRecord records[kInputs];
    // How long the right stick has been pushed all the way.
    float fullPushTime = 0.0f;
    // This frame's readings; kept to spare the allocation.
    std::vector<PadReading> readings;
};
PadState state;

float AxisOf(const PadReading& reading, SDL_GameControllerAxis axis)
{
    return static_cast<float>(reading.axes[axis]) / 32767.0f;
}

// A stick way or trigger as down: on past kStickOn, off under kStickOff.
bool Past(float value, bool wasDown)
{
    return value >= (wasDown ? kStickOff : kStickOn);
}

void ReadInputs(const PadReading& reading, const bool wasDown[kInputs], bool now[kInputs])
{
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX && b < PadButton::LeftTrigger; ++b)
        now[b] = (reading.buttons >> b) & 1u;
    now[PadButton::LeftTrigger] =
        Past(AxisOf(reading, SDL_CONTROLLER_AXIS_TRIGGERLEFT), wasDown[PadButton::LeftTrigger]);
    now[PadButton::RightTrigger] =
        Past(AxisOf(reading, SDL_CONTROLLER_AXIS_TRIGGERRIGHT), wasDown[PadButton::RightTrigger]);
    const float x = AxisOf(reading, SDL_CONTROLLER_AXIS_LEFTX);
    const float y = AxisOf(reading, SDL_CONTROLLER_AXIS_LEFTY);
    now[kStickUp] = Past(-y, wasDown[kStickUp]);
    now[kStickDown] = Past(y, wasDown[kStickDown]);
    now[kStickLeft] = Past(-x, wasDown[kStickLeft]);
    now[kStickRight] = Past(x, wasDown[kStickRight]);
}

float RightStickPush(const KnownPad& pad, float* x, float* y)
{
    *x = pad.rightX;
    *y = pad.rightY;
    return std::min(1.0f, std::hypot(*x, *y));
}

// Everything the driving pad held comes up: a pad that stops driving lets go of its buttons.
void LetGo()
{
    for (KeyRecord& r : state.records)
        if (r.held || r.pressed)
            r.released = true;
}

KnownPad* Driving()
{
    for (KnownPad& pad : state.pads)
        if (pad.id == state.driving)
            return &pad;
    return nullptr;
}

const PadReading* ReadingOf(SDL_JoystickID id)
{
    for (const PadReading& reading : state.readings)
        if (reading.id == id)
            return &reading;
    return nullptr;
}

// SDL's side: controllers pulled out are closed, those plugged in opened.
void CloseDetached()
{
    for (auto it = state.open.begin(); it != state.open.end();)
    {
        if (SDL_GameControllerGetAttached(it->controller))
        {
            ++it;
            continue;
        }
        SDL_GameControllerClose(it->controller);
        it = state.open.erase(it);
    }
}

void OpenPluggedIn()
{
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i)
    {
        if (!SDL_IsGameController(i))
            continue;
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
        const bool known = std::any_of(state.open.begin(), state.open.end(),
                                       [id](const OpenPad& pad) { return pad.id == id; });
        if (known)
            continue;
        OpenPad pad;
        pad.controller = SDL_GameControllerOpen(i);
        if (!pad.controller)
            continue;
        pad.id = id;
        state.open.push_back(pad);
    }
}

// The pads read this frame against those read before: the ones gone are forgotten (the driving
// one reported through inputHooks.padRemoved), the ones new are taken in with what they hold
// already, which counts from its next press.
void FollowPlugging()
{
    bool drivingGone = false;
    for (auto it = state.pads.begin(); it != state.pads.end();)
    {
        if (ReadingOf(it->id))
        {
            ++it;
            continue;
        }
        if (it->id == state.driving)
        {
            drivingGone = true;
            LetGo();
            state.driving = -1;
        }
        it = state.pads.erase(it);
    }
    if (drivingGone && inputHooks.padRemoved)
        inputHooks.padRemoved();
    for (const PadReading& reading : state.readings)
    {
        const bool known = std::any_of(state.pads.begin(), state.pads.end(),
                                       [&](const KnownPad& pad) { return pad.id == reading.id; });
        if (known)
            continue;
        KnownPad pad;
        pad.id = reading.id;
        const bool nothing[kInputs] = {};
        ReadInputs(reading, nothing, pad.down);
        state.pads.push_back(pad);
    }
}
}

void Pad::ReadSdlPads(std::vector<PadReading>& pads)
{
    pads.clear();
    for (const OpenPad& open : state.open)
    {
        PadReading reading;
        reading.id = open.id;
        for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX && b < 32; ++b)
            if (SDL_GameControllerGetButton(open.controller, static_cast<SDL_GameControllerButton>(b)))
                reading.buttons |= 1u << b;
        for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a)
            reading.axes[a] = SDL_GameControllerGetAxis(open.controller, static_cast<SDL_GameControllerAxis>(a));
        pads.push_back(reading);
    }
}

void Pad::StartPads()
{
    if (state.started)
        return;
    // A machine without a controller subsystem plays with the keys.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        return;
    state.started = true;
    OpenPluggedIn();
}

void Pad::StopPads()
{
    if (!state.started)
        return;
    for (OpenPad& pad : state.open)
        SDL_GameControllerClose(pad.controller);
    state = PadState{};
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

int Pad::PadCount()
{
    return static_cast<int>(state.pads.size());
}

void Pad::BeginPadFrame()
{
    for (KeyRecord& r : state.records)
        r.BeginFrame();
    inputShared.lastPadCode = PadButton::None;
}

void Pad::takePress(PadCode code)
{
    if (code >= 0 && code < PadButton::kCount)
        state.records[code].pressed = false;
}

void Pad::ForgetPadInput()
{
    for (KeyRecord& r : state.records)
        r = KeyRecord{};
    state.driving = -1;
    state.fullPushTime = 0.0f;
    inputShared.lastPadCode = PadButton::None;
}

void Pad::UpdatePads()
{
    if (state.started)
    {
        // The game's event pump already brings the pads up to date; a test feeding scripted
        // events pumps nothing, so the pads are brought up to date here as well.
        SDL_GameControllerUpdate();
        CloseDetached();
        OpenPluggedIn();
    }
    // The pads as the input devices give them: SDL's in the game, a replay's while one plays.
    inputDevices->ReadPads(state.readings);
    FollowPlugging();

    // Any pad pressed or pushed becomes the one that drives.
    bool startPressed = false;
    for (KnownPad& pad : state.pads)
    {
        const PadReading& reading = *ReadingOf(pad.id);
        bool now[kInputs];
        ReadInputs(reading, pad.down, now);
        pad.rightX = AxisOf(reading, SDL_CONTROLLER_AXIS_RIGHTX);
        pad.rightY = AxisOf(reading, SDL_CONTROLLER_AXIS_RIGHTY);
        float rx = 0.0f;
        float ry = 0.0f;
        bool used = RightStickPush(pad, &rx, &ry) > kCursorDeadZone;
        for (int i = 0; i < kInputs; ++i)
            used = used || (now[i] && !pad.down[i]);
        if (used && pad.id != state.driving)
        {
            LetGo();
            state.driving = pad.id;
        }
        if (pad.id == state.driving)
        {
            if (used)
                inputShared.lastDevice = InputDevice::Pad;
            for (int i = 0; i < kInputs; ++i)
            {
                KeyRecord& r = state.records[i];
                const bool goesDown = now[i] && !pad.down[i];
                if (goesDown && i == PadButton::Start)
                    startPressed = true;
                else if (goesDown && inputShared.inputEnabled)
                {
                    r.pressed = true;
                    if (i < PadButton::kCount)
                        inputShared.lastPadCode = static_cast<PadCode>(i);
                }
                if (now[i] && inputShared.inputEnabled)
                    r.held = true;
                else if (!now[i] && pad.down[i])
                    r.released = true;
            }
        }
        std::copy(now, now + kInputs, pad.down);
    }
    // Start is the pad's Escape.
    if (startPressed && inputHooks.escape)
        inputHooks.escape();
}

bool Pad::CursorStep(float dt, float* dx, float* dy)
{
    const KnownPad* pad = Driving();
    float x = 0.0f;
    float y = 0.0f;
    const float push = pad ? RightStickPush(*pad, &x, &y) : 0.0f;
    if (push <= kCursorDeadZone)
    {
        state.fullPushTime = 0.0f;
        return false;
    }
    // Past the rest, the speed grows with the square of the push: fine aim near the middle.
    const float t = (push - kCursorDeadZone) / (1.0f - kCursorDeadZone);
    if (t >= 0.95f)
        state.fullPushTime += dt;
    else
        state.fullPushTime = 0.0f;
    const float ramp = 0.5f + 0.5f * std::min(1.0f, state.fullPushTime / kCursorRampTime);
    const float speed = kCursorTopSpeed * t * t * ramp;
    const float length = std::hypot(x, y);
    *dx = speed * dt * x / length;
    *dy = -speed * dt * y / length;
    return true;
}

bool Pad::query(PadCode code, KeyFlag flag)
{
    if (code < 0 || code >= PadButton::kCount)
        return false;
    return AnswerFlag(state.records[code], flag);
}

bool Pad::queryMenu(PadMenuAction action, KeyFlag flag)
{
    switch (action)
    {
    case PadMenuAction::Up:
        return query(PadButton::DpadUp, flag) || AnswerFlag(state.records[kStickUp], flag);
    case PadMenuAction::Down:
        return query(PadButton::DpadDown, flag) || AnswerFlag(state.records[kStickDown], flag);
    case PadMenuAction::Left:
        return query(PadButton::DpadLeft, flag) || AnswerFlag(state.records[kStickLeft], flag);
    case PadMenuAction::Right:
        return query(PadButton::DpadRight, flag) || AnswerFlag(state.records[kStickRight], flag);
    case PadMenuAction::Confirm:
        return query(PadButton::A, flag);
    case PadMenuAction::Back:
        return query(PadButton::B, flag);
    }
    return false;
}

bool Pad::queryAction(ButtonMap::Button action, KeyFlag flag)
{
    if (action < 0 || action >= ButtonMap::kCount)
        return false;
    if (query(ButtonMap::pads[action], flag))
        return true;
    if (action == ButtonMap::Left)
        return AnswerFlag(state.records[kStickLeft], flag);
    if (action == ButtonMap::Right)
        return AnswerFlag(state.records[kStickRight], flag);
    return false;
}

bool Pad::assign(ButtonMap::Button action, PadCode code)
{
    if (action < 0 || action >= ButtonMap::kCount)
        return false;
    if (code < 0 || code >= PadButton::kCount || code == PadButton::Start || code == PadButton::Guide)
        return false;
    for (int i = 0; i < ButtonMap::kCount; ++i)
        if (i != ButtonMap::Skip && ButtonMap::pads[i] == code)
            return false;
    ButtonMap::pads[action] = code;
    return true;
}
