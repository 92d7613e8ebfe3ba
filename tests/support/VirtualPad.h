#pragma once

#include <SDL2/SDL.h>

// A game controller plugged in through SDL's virtual joystick driver: no device needed. SDL maps
// it as a standard pad, its buttons and axes in SDL_GameControllerButton / SDL_GameControllerAxis
// order, so a button set here is that controller button to the game. Plugged in on construction
// (Pad::StartPads must have run for the game to see it), pulled out by Unplug or on destruction.
// The game sees the change at its next input step.
class VirtualPad
{
public:
    VirtualPad();
    ~VirtualPad();

    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool Plugged() const { return joystick != nullptr; }

    void Press(SDL_GameControllerButton button) { Button(button, true); }
    void Release(SDL_GameControllerButton button) { Button(button, false); }
    void Button(SDL_GameControllerButton button, bool down);
    // An axis at a fraction of its travel: -1 to 1 for sticks (y down), 0 to 1 for triggers.
    void Axis(SDL_GameControllerAxis axis, float value);
    // Every button up, every axis at rest.
    void LetGo();
    void Unplug();

private:
    SDL_Joystick* joystick = nullptr;
    SDL_JoystickID id = -1;
};
