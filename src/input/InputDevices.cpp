/*
 * Supplies the input step with events, key and mouse state, window size and pad readings, either
 * live from SDL or from a script. Callers go through the inputDevices pointer, which starts at the
 * SDL source. Scripted calls such as KeyDown and MoveMouse change the polled state at once and
 * queue the matching event for pumpEvents. Pads have no events here; their readings are replaced
 * whole.
 */
#include "input/InputDevices.h"

#include <algorithm>

#include "input/Input.h"
#include "input/Pad.h"

namespace
{
SdlInputDevices sdlDevices;
}

InputDevices* inputDevices = &sdlDevices;

bool PadReading::operator==(const PadReading& other) const
{
    return id == other.id && buttons == other.buttons && std::equal(std::begin(axes), std::end(axes), other.axes);
}

void InputDevices::ReadPads(std::vector<PadReading>& pads)
{
    Pad::ReadSdlPads(pads);
}

void ScriptedInputDevices::SetPad(const PadReading& reading)
{
    // From now on ReadPads stops asking SDL, even once RemovePad has emptied the list, so a script
    // can play with no pad.
    padsScripted = true;
    for (PadReading& pad : scriptedPads)
        if (pad.id == reading.id)
        {
            pad = reading;
            return;
        }
    scriptedPads.push_back(reading);
}

void ScriptedInputDevices::RemovePad(SDL_JoystickID id)
{
    // An unknown id changes nothing. padsScripted is left alone, so a removal before the first
    // SetPad keeps SDL's pads in use.
    scriptedPads.erase(std::remove_if(scriptedPads.begin(), scriptedPads.end(),
                                      [id](const PadReading& pad) { return pad.id == id; }),
                       scriptedPads.end());
}

void ScriptedInputDevices::ReadPads(std::vector<PadReading>& out)
{
    if (!padsScripted)
    {
        InputDevices::ReadPads(out);
        return;
    }
    out = scriptedPads;
}

bool SdlInputDevices::PollEvent(SDL_Event* event)
{
    return SDL_PollEvent(event) != 0;
}

const Uint8* SdlInputDevices::KeyboardState()
{
    // SDL owns this array and updates it as events are pumped; it must not be freed.
    return SDL_GetKeyboardState(nullptr);
}

Uint32 SdlInputDevices::MouseState(int* x, int* y)
{
    return SDL_GetMouseState(x, y);
}

void SdlInputDevices::WindowSize(int* w, int* h)
{
    // With no window, a fixed size keeps the pointer mapping from getting an empty area.
    if (inputHooks.windowSize && inputHooks.windowSize(w, h))
        return;
    *w = 1920;
    *h = 1017;
}

ScriptedInputDevices::ScriptedInputDevices() : keys(SDL_NUM_SCANCODES, 0) {}

bool ScriptedInputDevices::PollEvent(SDL_Event* event)
{
    if (pending.empty())
        return false;
    *event = pending.front();
    pending.pop_front();
    return true;
}

Uint32 ScriptedInputDevices::MouseState(int* x, int* y)
{
    *x = mouseX;
    *y = mouseY;
    return buttons;
}

void ScriptedInputDevices::WindowSize(int* w, int* h)
{
    *w = windowW;
    *h = windowH;
}

namespace
{
// The scan code of a key without asking SDL's keymap, which only exists once video is up.
SDL_Scancode ScancodeOf(SDL_Keycode key)
{
    if (key >= 'a' && key <= 'z')
        return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (key - 'a'));
    if (key >= '1' && key <= '9')
        return static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (key - '1'));
    if (key == '0')
        return SDL_SCANCODE_0;
    if (key == SDLK_SPACE)
        return SDL_SCANCODE_SPACE;
    if (key == SDLK_ESCAPE)
        return SDL_SCANCODE_ESCAPE;
    if (key == SDLK_RETURN)
        return SDL_SCANCODE_RETURN;
    // Keys without a character carry their scan code beside this flag bit: SDLK_RIGHT, 0x4000004F,
    // gives 0x4F.
    if (key & SDLK_SCANCODE_MASK)
        return static_cast<SDL_Scancode>(key & ~SDLK_SCANCODE_MASK);
    return SDL_SCANCODE_UNKNOWN;
}

SDL_Event KeyEvent(Uint32 type, SDL_Keycode key)
{
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = ScancodeOf(key);
    return e;
}

SDL_Event ButtonEvent(Uint32 type, Uint8 button, int x, int y)
{
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    return e;
}
}

void ScriptedInputDevices::KeyDown(SDL_Keycode key)
{
    SDL_Event e = KeyEvent(SDL_KEYDOWN, key);
    // A key ScancodeOf cannot place leaves the table alone, but its event is still queued.
    if (e.key.keysym.scancode != SDL_SCANCODE_UNKNOWN)
        keys[e.key.keysym.scancode] = 1;
    pending.push_back(e);
}

void ScriptedInputDevices::KeyRepeat(SDL_Keycode key)
{
    SDL_Event e = KeyEvent(SDL_KEYDOWN, key);
    // Makes pumpEvents record a repeat, not a second press.
    e.key.repeat = 1;
    if (e.key.keysym.scancode != SDL_SCANCODE_UNKNOWN)
        keys[e.key.keysym.scancode] = 1;
    pending.push_back(e);
}

void ScriptedInputDevices::KeyUp(SDL_Keycode key)
{
    SDL_Event e = KeyEvent(SDL_KEYUP, key);
    // The table changes before the event is polled: KeyDown and KeyUp ahead of one pumpEvents give
    // a press and a release, yet scanDevices never sees the key down.
    if (e.key.keysym.scancode != SDL_SCANCODE_UNKNOWN)
        keys[e.key.keysym.scancode] = 0;
    pending.push_back(e);
}

void ScriptedInputDevices::MouseDown(Uint8 button)
{
    // SDL_BUTTON turns a button number into its mask bit: right, 3, becomes 4.
    buttons |= SDL_BUTTON(button);
    pending.push_back(ButtonEvent(SDL_MOUSEBUTTONDOWN, button, mouseX, mouseY));
}

void ScriptedInputDevices::MouseUp(Uint8 button)
{
    buttons &= ~SDL_BUTTON(button);
    pending.push_back(ButtonEvent(SDL_MOUSEBUTTONUP, button, mouseX, mouseY));
}

void ScriptedInputDevices::MoveMouse(int x, int y)
{
    mouseX = x;
    mouseY = y;
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    pending.push_back(e);
}

void ScriptedInputDevices::SetWindowSize(int w, int h)
{
    windowW = w;
    windowH = h;
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_RESIZED;
    e.window.data1 = w;
    e.window.data2 = h;
    pending.push_back(e);
}

void ScriptedInputDevices::Quit()
{
    // Waits its turn behind the events already queued.
    SDL_Event e{};
    e.type = SDL_QUIT;
    pending.push_back(e);
}
