#pragma once

#include <deque>
#include <vector>

#include <SDL2/SDL.h>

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

private:
    std::deque<SDL_Event> pending;
    std::vector<Uint8> keys;
    Uint32 buttons = 0;
    int mouseX = 0;
    int mouseY = 0;
    int windowW = 1920;
    int windowH = 1017;
};

// The source the input step reads; the SDL devices unless a driver installed another.
extern InputDevices* inputDevices;
