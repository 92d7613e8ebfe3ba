#pragma once

#include <cstdint>

#include <vector>

#include "input/Input.h"
#include "input/InputDevices.h"

// Pads: every game controller SDL knows (its built-in mapping database, plus SDL_GAMECONTROLLERCONFIG
// and SDL_GAMECONTROLLERCONFIG_FILE, which SDL reads when the controller subsystem starts). Pads
// are opened and closed as they come and go; of several, the one used last drives and the others
// are ignored until one of them is used. The input step reads the driving pad every frame, after
// the keyboard and mouse, into the same three flags keys have: Pressed on the frame a button goes
// down, Held from that frame on, Released on the frame it comes up.

// The one-byte code of a pad button in bindings and queries: SDL's game-controller button
// numbers, and the triggers above them (a trigger counts as down past half its travel).
using PadCode = int8_t;
namespace PadButton
{
inline constexpr PadCode None = -1;
inline constexpr PadCode A = 0;  // the bottom face button, whatever the pad prints on it
inline constexpr PadCode B = 1;
inline constexpr PadCode X = 2;
inline constexpr PadCode Y = 3;
inline constexpr PadCode Back = 4;
inline constexpr PadCode Guide = 5;
inline constexpr PadCode Start = 6;
inline constexpr PadCode LeftStick = 7;
inline constexpr PadCode RightStick = 8;
inline constexpr PadCode LeftShoulder = 9;
inline constexpr PadCode RightShoulder = 10;
inline constexpr PadCode DpadUp = 11;
inline constexpr PadCode DpadDown = 12;
inline constexpr PadCode DpadLeft = 13;
inline constexpr PadCode DpadRight = 14;
// 15 to 20: SDL's misc button, the four paddles and the touchpad's click.
inline constexpr PadCode LeftTrigger = 21;
inline constexpr PadCode RightTrigger = 22;
inline constexpr int kCount = 23;
}

namespace ButtonMap
{
// The pad button of each action, indexed by Button; None for an action the pad leaves unbound.
// Written by SetDefaultBindings, Pad::assign and the save data; the save file stores it.
extern PadCode pads[kCount];
}

// What menus read from the pad: the d-pad or the left stick pushed a way (the stick counts past
// half its travel), A confirms, B goes back. Pressed, Held and Released as for keys; Start is no
// menu action, it reports through inputHooks.escape as Escape does.
// The same moves the keyboard reports to the menus (Input.h).
using PadMenuAction = MenuAction;

namespace Pad
{
// Opens SDL's controller subsystem and every pad already plugged in; StopPads closes them. Without
// StartPads (tests of the keys alone, tools) no pad is ever read and every query answers false.
void StartPads();
void StopPads();

// One flag of one pad button on the driving pad.
bool query(PadCode code, KeyFlag flag);
// One flag of a menu direction or answer.
bool queryMenu(PadMenuAction action, KeyFlag flag);
// Binds a pad button to an action by the rules keys follow: refused (false, nothing changed) for
// Start and Guide, codes that are no button, and a button any action but Skip already holds,
// including the action's own.
bool assign(ButtonMap::Button action, PadCode code);

// The number of pads the input step read last.
int PadCount();
// Every game controller SDL has open for the game, as it stands now; what the input devices give
// the pad step unless they say otherwise (InputDevices::ReadPads). None before StartPads.
void ReadSdlPads(std::vector<PadReading>& pads);

// For the input step (Input.cpp), in frame order. BeginPadFrame clears the one-frame flags with
// the keys'; UpdatePads opens the pads plugged in and closes those pulled out, takes the pads
// the input devices give (forgetting those gone, the driving one reported through
// inputHooks.padRemoved), picks the pad used last and reads it, reporting Start through inputHooks.escape; CursorStep says how far the right stick moves the cursor in
// `dt` seconds, in world units, y up: false when the stick rests.
void BeginPadFrame();
void UpdatePads();
// The button stops reporting Pressed for the rest of the frame (InputState::takeLastInput).
void takePress(PadCode code);
// Lets go of every pad button and forgets which pad drives (ResetInput); the pads stay open.
void ForgetPadInput();
bool CursorStep(float dt, float* dx, float* dy);
// One flag of the pad's part of an action: its bound button, and for Left and Right the left
// stick too.
bool queryAction(ButtonMap::Button action, KeyFlag flag);
}
