#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

#include "objects/DebugFlags.h"

// The input step of every frame, first thing in the frame update and in this order: beginFrame
// clears the one-frame flags, pumpEvents drains the event queue into the input tables and reads
// the devices, processHotKeys runs F11 and the developer keys. Everything reads the devices only
// through `inputDevices` (InputDevices.h), so a test or a replay feeds the very same path; pads are
// read from SDL's controllers (Pad.h). `dt` is the frame's time, which moves the pad's cursor.
void beginFrame();
void pumpEvents(float dt);
void processHotKeys();

// What a menu is asked to do: move its focus, press the focused button, or go back. The keyboard's
// arrows and Enter report these; a pad's d-pad, stick and face buttons report the same, so the
// menus know no device. Back is what Escape does.
enum class MenuAction : int
{
    Up = 0,
    Down = 1,
    Left = 2,
    Right = 3,
    Confirm = 4,
    Back = 5
};

// What the input step reports to the game and asks of it. Input only tells what happened (the
// window's close button, Escape, a new window size, the fullscreen key); the game decides what
// that means, and lends the mapping of the pointer and the window's size. Set by the game at
// start-up; a report nobody takes is dropped, and without a mapping the pointer keeps its place.
struct InputHooks
{
    // The window's close button was pressed.
    void (*quit)() = nullptr;
    // A key-down of Escape, repeats included.
    void (*escape)() = nullptr;
    // An arrow's or Enter's key-down, repeats included, while no prompt waits for a key (arrows
    // answering the remap prompt are bindings, not moves). The arrows are recorded as keys too.
    void (*menuAction)(MenuAction action) = nullptr;
    // The mouse moved or one of its buttons went down: the pointer is in use again.
    void (*pointerUsed)() = nullptr;
    // The window now measures width x height pixels.
    void (*resized)(int width, int height) = nullptr;
    // The window moved, went to another display, or the displays changed.
    void (*moved)() = nullptr;
    // F11 or the fullscreen button (DebugFlag::ToggleFullscreen), once per press.
    void (*toggleFullscreen)() = nullptr;
    // The world point under window pixel (x, y) of a window w x h pixels; false when the window
    // shows nothing there to point at (it has no area), and the pointer keeps its last place.
    bool (*pointerToWorld)(int x, int y, int w, int h, glm::vec2* world) = nullptr;
    // The game window's size in pixels; false when there is no window.
    bool (*windowSize)(int* w, int* h) = nullptr;
    // The pad that was driving the game was pulled out.
    void (*padRemoved)() = nullptr;
};
extern InputHooks inputHooks;

// Sets the ten default action bindings; once at start-up, before the save data is read.
void SetDefaultBindings();
// Forgets every key and button: all flags clear and no last input. For tests and tools that
// start a fresh session in one process.
void ResetInput();

// The one-byte code of a key or mouse button in bindings and queries:
//   0, 1, 2   left, right, middle mouse button
//   3 to 6    Right, Left, Down, Up arrow (an arrow's SDL key code minus 0x4000004C)
//   32        Space
//   48 to 57  digits '0' to '9'
//   97 to 122 letters 'a' to 'z'
// Queries also answer F11 by its SDL key code; F11 is never bound.
using KeyCode = int8_t;

// Which of a key's three flags a query asks for. Any other value answers false.
enum class KeyFlag : int
{
    Pressed = 0,  // went down this frame
    Held = 1,     // down; from the frame after the press for letters, digits and Space, from the
                  // press itself for arrows and the left and right mouse buttons
    Released = 2  // went up this frame (Held is still set on that frame)
};

// The ten remappable actions and their bindings.
namespace ButtonMap
{
enum Button : int
{
    Jump = 0,
    Left = 1,
    Right = 2,
    Cut = 3,
    Copy = 4,
    Skip = 5,       // may share its key with any other action
    Reserved6 = 6,
    Reserved7 = 7,
    Restart = 8,
    Reload = 9
};
inline constexpr int kCount = 10;

// The key of each action, indexed by Button. Written by SetDefaultBindings, InputState::assign
// and the save data; read by everything that asks for an action's key. The save file stores it.
extern KeyCode keys[kCount];
}

namespace InputState
{
inline constexpr uint8_t kNoInput = 255;

// Kinds of recordKey. A repeat is the keyboard's auto-repeat of a key already down: no new
// press, so the key goes on being held.
inline constexpr int kKeyDown = 0;
inline constexpr int kKeyRepeat = 1;
inline constexpr int kKeyUp = 2;

// One flag of one key. `code` is a KeyCode, or F11's SDL key code.
bool query(int32_t code, KeyFlag flag);
// One flag of the key bound to `action`.
bool queryAction(ButtonMap::Button action, KeyFlag flag);
// Binds a code captured from lastInputCode to an action. Refuses (false, nothing changed) the
// middle button, keys that are not tracked, and a code any action but Skip already holds,
// including the action's own binding and the fixed ones.
bool assign(ButtonMap::Button action, uint8_t code);

// Records a key-down (kKeyDown), a repeat (kKeyRepeat, which changes nothing) or a key-up
// (kKeyUp) of an SDL key code; untracked keys are ignored. A key-down is ignored while input is
// disabled.
void recordKey(int32_t key, int kind);
// Reads the keyboard and mouse state: held flags (only while input is enabled) and mouseWorld.
void scanDevices();
// Takes this frame's press (the one lastInputCode names, and the pad's lastPadCode) for whoever
// asked for it, such as the key prompt: the key stops reporting Pressed for the rest of the frame
// and lastInputCode is none, so nothing later in the frame acts on it too.
void takeLastInput();
}

// The kinds of device a player uses; hints and menus show the one used last.
enum class InputDevice : uint8_t
{
    Keyboard = 0,
    Mouse = 1,
    Pad = 2
};

// The input step's readings and switches.
struct InputShared
{
    // The mouse in world units about the camera centre, y up; recomputed every frame.
    glm::vec2 mouseWorld{0.0f, 0.0f};
    // The code of the last key or button pressed this frame (an arrow leaves its SDL code's low
    // byte, 0x4F to 0x52), or kNoInput. Read by the remap prompt to capture a new binding.
    uint8_t lastInputCode = InputState::kNoInput;
    // While clear, presses are neither recorded nor reported; releases still are. The frame loop
    // clears it on the frame of a state switch and sets it again unless input is locked.
    bool inputEnabled = true;
    // Set by the frame loop for the later steps of a long frame, which its first step has already
    // answered: queries then answer Pressed and Released false, and a key released this frame is
    // no longer held. Cleared at the end of the frame, so the tables read as the frame left them.
    bool edgesTaken = false;
    // SDL's keyboard state as the devices last reported it, indexed by scan code.
    const uint8_t* keyboardState = nullptr;
    // Set while a prompt waits for the next key or button (the key prompt of the controls): the
    // press that answers it is no hot key, and the prompt takes it with takeLastInput.
    bool answerWanted = false;
    // The pad button (a PadCode) pressed last this frame on the driving pad, or -1. Read by the
    // remap prompt; takeLastInput takes it too.
    int8_t lastPadCode = -1;
    // The device of the last press, mouse move or stick push.
    InputDevice lastDevice = InputDevice::Keyboard;
    // The pad's cursor rests only on the points of the 50-unit paste grid. An option, saved.
    bool snapPadCursor = false;
    // While set, mouseWorld follows the pad's cursor instead of the mouse: from the first push of
    // the right stick until the mouse moves.
    bool cursorFromPad = false;

    // Every value back to how the game starts.
    void Reset() { *this = InputShared{}; }
};
extern InputShared inputShared;
