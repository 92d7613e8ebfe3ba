#pragma once

#include <deque>
#include <vector>

#include <SDL2/SDL.h>

// One pad as the input step reads it: SDL's id for it while it is plugged in, its buttons (bit b
// is SDL game-controller button b) and its axes in SDL_GameControllerAxis order, as SDL gives them
// (sticks -32768 to 32767, y down; triggers 0 to 32767).
struct PadReading
{
    SDL_JoystickID id = -1;
    Uint32 buttons = 0;
    Sint16 axes[SDL_CONTROLLER_AXIS_MAX] = {};

    bool operator==(const PadReading& other) const;
};

// Where input comes from: SDL's event queue and device state in the game, a script in tests and
// tools. The input step reads only through this, so a replay feeds the very same code path.
class InputDevices
{
public:
    virtual ~InputDevices() = default;
    // Takes the next pending event; false when the queue is empty.
    virtual bool PollEvent(SDL_Event* event) = 0;
    // The keyboard state, indexed by scan code (SDL_NUM_SCANCODES entries), 1 while held.
    virtual const Uint8* KeyboardState() = 0;
    // The mouse position in window pixels and the button mask.
    virtual Uint32 MouseState(int* x, int* y) = 0;
    // The window's size in pixels.
    virtual void WindowSize(int* w, int* h) = 0;
    // Every pad plugged in now, in the order they came; the pad step reads them once a frame.
    // Unless a class says otherwise, the game controllers SDL has (Pad::ReadSdlPads).
    virtual void ReadPads(std::vector<PadReading>& pads);
};

// The real devices, through SDL.
class SdlInputDevices : public InputDevices
{
public:
    bool PollEvent(SDL_Event* event) override;
    const Uint8* KeyboardState() override;
    Uint32 MouseState(int* x, int* y) override;
    void WindowSize(int* w, int* h) override;
};

// Input fed by a test, a tool or a replay: events as SDL would deliver them, with the device
// state kept in step (a key-down also marks the key held in the keyboard state).
class ScriptedInputDevices : public InputDevices
{
public:
    ScriptedInputDevices();

    bool PollEvent(SDL_Event* event) override;
    const Uint8* KeyboardState() override { return keys.data(); }
    Uint32 MouseState(int* x, int* y) override;
    void WindowSize(int* w, int* h) override;

    void KeyDown(SDL_Keycode key);
    // The keyboard's auto-repeat of a key already down: a key-down event marked as a repeat.
    void KeyRepeat(SDL_Keycode key);
    void KeyUp(SDL_Keycode key);
    // Button is SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT or SDL_BUTTON_MIDDLE.
    void MouseDown(Uint8 button);
    void MouseUp(Uint8 button);
    void MoveMouse(int x, int y);
    void SetWindowSize(int w, int h);
    void Quit();
    void Push(const SDL_Event& event) { pending.push_back(event); }
    // The pads from now on are the script's alone, not SDL's: none until SetPad plugs one in.
    void ScriptPads() { padsScripted = true; }
    // A scripted pad plugged in, or the new state of one (by its id); RemovePad pulls it out.
    void SetPad(const PadReading& reading);
    void RemovePad(SDL_JoystickID id);
    void ReadPads(std::vector<PadReading>& pads) override;
    // The scripted pads, for a script that changes them.
    std::vector<PadReading> Pads() const { return scriptedPads; }

private:
    std::deque<SDL_Event> pending;
    std::vector<Uint8> keys;
    Uint32 buttons = 0;
    int mouseX = 0;
    int mouseY = 0;
    int windowW = 1920;
    int windowH = 1017;
    bool padsScripted = false;
    std::vector<PadReading> scriptedPads;
};

// The source the input step reads; the SDL devices unless a driver installed another.
extern InputDevices* inputDevices;
