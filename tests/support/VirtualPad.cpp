#include "support/VirtualPad.h"

#include <algorithm>
#include <cmath>

VirtualPad::VirtualPad()
{
    // SDL ignores pads while none of its windows has the focus, and a test's window under a
    // virtual display never gets it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        return;
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index < 0)
    {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        return;
    }
    joystick = SDL_JoystickOpen(index);
    if (joystick)
        id = SDL_JoystickInstanceID(joystick);
}

VirtualPad::~VirtualPad()
{
    const bool wasPlugged = Plugged();
    Unplug();
    if (wasPlugged)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void VirtualPad::Button(SDL_GameControllerButton button, bool down)
{
    if (joystick)
        SDL_JoystickSetVirtualButton(joystick, button, down ? SDL_PRESSED : SDL_RELEASED);
}

void VirtualPad::Axis(SDL_GameControllerAxis axis, float value)
{
    if (!joystick)
        return;
    const bool trigger = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    // A trigger's virtual axis runs the whole range, at rest at its bottom; SDL maps it onto 0 to 1.
    const float raw = trigger ? value * 2.0f - 1.0f : value;
    const long v = std::lround(std::clamp(raw, -1.0f, 1.0f) * 32767.0f);
    SDL_JoystickSetVirtualAxis(joystick, axis, static_cast<Sint16>(v));
}

void VirtualPad::LetGo()
{
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
        Release(static_cast<SDL_GameControllerButton>(b));
    for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a)
        Axis(static_cast<SDL_GameControllerAxis>(a), 0.0f);
}

void VirtualPad::Unplug()
{
    if (!joystick)
        return;
    SDL_JoystickClose(joystick);
    joystick = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == id)
        {
            SDL_JoystickDetachVirtual(i);
            break;
        }
    // SDL's own pump would notice the device gone; the game's input step asks SDL directly.
    SDL_JoystickUpdate();
}
