#include "input/Input.h"

#include <algorithm>
#include <cmath>

#include <SDL2/SDL.h>
#include <glm/common.hpp>

#include "input/InputDevices.h"
#include "input/KeyRecord.h"
#include "input/Pad.h"

namespace ButtonMap
{
KeyCode keys[kCount] = {};
}

InputHooks inputHooks;

InputShared inputShared;

using namespace InputState;

namespace
{
// The tracked keys. Arrows in code order: Right, Left, Down, Up.
KeyRecord letters[26];
KeyRecord digits[10];
KeyRecord arrows[4];
KeyRecord mouseButtons[3];
KeyRecord space;
KeyRecord f11;

template <class F>
void ForEachRecord(F&& f)
{
    for (KeyRecord& r : letters)
        f(r);
    for (KeyRecord& r : digits)
        f(r);
    for (KeyRecord& r : arrows)
        f(r);
    for (KeyRecord& r : mouseButtons)
        f(r);
    f(space);
    f(f11);
}

// The record of an SDL key code, or none for keys that are not tracked.
KeyRecord* RecordOfKey(int32_t key)
{
    if (key >= 'a' && key <= 'z')
        return &letters[key - 'a'];
    if (key >= '0' && key <= '9')
        return &digits[key - '0'];
    if (key == SDLK_SPACE)
        return &space;
    if (key == SDLK_F11)
        return &f11;
    if (key >= SDLK_RIGHT && key <= SDLK_UP)
        return &arrows[key - SDLK_RIGHT];
    return nullptr;
}

// The record of a query code, or none for codes that are not tracked.
KeyRecord* RecordOfCode(int32_t code)
{
    if (code == SDLK_F11)
        return &f11;
    if (code == ' ')
        return &space;
    if (code >= 0 && code <= 2)
        return &mouseButtons[code];
    if (code >= 3 && code <= 6)
        return &arrows[code - 3];
    if (code >= 'a' && code <= 'z')
        return &letters[code - 'a'];
    if (code >= '0' && code <= '9')
        return &digits[code - '0'];
    return nullptr;
}

// Mouse-button codes of SDL's button numbers; -1 for buttons that are not tracked.
int MouseCode(Uint8 button)
{
    switch (button)
    {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}

// The menu action of a key, or none: the arrows move, Enter (either one) presses.
bool MenuActionOfKey(SDL_Keycode key, MenuAction* action)
{
    switch (key)
    {
    case SDLK_UP:
        *action = MenuAction::Up;
        return true;
    case SDLK_DOWN:
        *action = MenuAction::Down;
        return true;
    case SDLK_LEFT:
        *action = MenuAction::Left;
        return true;
    case SDLK_RIGHT:
        *action = MenuAction::Right;
        return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        *action = MenuAction::Confirm;
        return true;
    default:
        return false;
    }
}

void ReportPointerUsed()
{
    if (inputHooks.pointerUsed)
        inputHooks.pointerUsed();
}

// The pad's d-pad or left stick, A and B drive the menus' focus as the arrows, Enter and Escape
// do, except while the key prompt waits: then a pad button answers it.
void ReportPadMenuActions()
{
    if (!inputHooks.menuAction || inputShared.answerWanted)
        return;
    for (MenuAction action : {MenuAction::Up, MenuAction::Down, MenuAction::Left, MenuAction::Right,
                              MenuAction::Confirm, MenuAction::Back})
        if (Pad::queryMenu(action, KeyFlag::Pressed))
            inputHooks.menuAction(action);
}

// The pad's cursor, about the world point at the window's centre, where the mouse's pointer
// stood when the right stick took over.
glm::vec2 padCursor{0.0f, 0.0f};

// Rounds to the nearest point of the 50-unit paste grid, halves up.
float OnGrid(float c)
{
    return std::floor(c / 50.0f + 0.5f) * 50.0f;
}

// Moves mouseWorld by the right stick. The cursor keeps its place on the screen as the camera
// moves, as the mouse's pointer does, and stays on the picture.
void MovePadCursor(float dt)
{
    float dx = 0.0f;
    float dy = 0.0f;
    const bool pushed = Pad::CursorStep(dt, &dx, &dy);
    // Aiming with the stick is pointing: the menus' focus frame gives way, as for the mouse.
    if (pushed)
        ReportPointerUsed();
    int w = 0;
    int h = 0;
    inputDevices->WindowSize(&w, &h);
    glm::vec2 centre;
    glm::vec2 corner;
    if (!inputHooks.pointerToWorld || !inputHooks.pointerToWorld(w / 2, h / 2, w, h, &centre) ||
        !inputHooks.pointerToWorld(0, 0, w, h, &corner))
        return;
    if (pushed && !inputShared.cursorFromPad)
    {
        inputShared.cursorFromPad = true;
        padCursor = inputShared.mouseWorld - centre;
    }
    if (!inputShared.cursorFromPad)
        return;
    const glm::vec2 half = glm::abs(corner - centre);
    padCursor.x = std::clamp(padCursor.x + dx, -half.x, half.x);
    padCursor.y = std::clamp(padCursor.y + dy, -half.y, half.y);
    const glm::vec2 at = centre + padCursor;
    inputShared.mouseWorld = inputShared.snapPadCursor ? glm::vec2(OnGrid(at.x), OnGrid(at.y)) : at;
}

// Held for letters, digits and Space starts the frame after the press.
void HoldUnlessPressed(KeyRecord& r, bool down)
{
    if (down && !r.pressed)
        r.held = true;
}
}

void SetDefaultBindings()
{
    using namespace ButtonMap;
    keys[Jump] = ' ';
    keys[Left] = 'a';
    keys[Right] = 'd';
    keys[Cut] = 0;
    keys[Copy] = 1;
    keys[Skip] = 0;
    keys[Reserved6] = 2;
    keys[Reserved7] = 'k';
    keys[Restart] = 'r';
    keys[Reload] = 'y';

    pads[Jump] = PadButton::A;
    pads[Left] = PadButton::DpadLeft;
    pads[Right] = PadButton::DpadRight;
    pads[Cut] = PadButton::RightTrigger;
    pads[Copy] = PadButton::LeftTrigger;
    pads[Skip] = PadButton::A;
    pads[Reserved6] = PadButton::None;
    pads[Reserved7] = PadButton::None;
    pads[Restart] = PadButton::Back;
    pads[Reload] = PadButton::None;
}

void ResetInput()
{
    ForEachRecord([](KeyRecord& r) { r = KeyRecord{}; });
    inputShared.lastInputCode = kNoInput;
    inputShared.answerWanted = false;
    inputShared.cursorFromPad = false;
    inputShared.lastDevice = InputDevice::Keyboard;
    Pad::ForgetPadInput();
}

void beginFrame()
{
    ForEachRecord([](KeyRecord& r) { r.BeginFrame(); });
    inputShared.lastInputCode = kNoInput;
    Pad::BeginPadFrame();
}

void InputState::recordKey(int32_t key, int kind)
{
    KeyRecord* record = RecordOfKey(key);
    if (!record)
        return;
    if (!inputShared.inputEnabled && kind != kKeyUp)
        return;
    if (kind == kKeyRepeat)
        return;
    if (kind == kKeyDown)
    {
        inputShared.lastInputCode = static_cast<uint8_t>(key & 0xFF);
        inputShared.lastDevice = InputDevice::Keyboard;
        record->pressed = true;
    }
    else if (kind == kKeyUp)
        record->released = true;
}

void pumpEvents(float dt)
{
    SDL_Event event;
    while (inputDevices->PollEvent(&event))
    {
        switch (event.type)
        {
        case SDL_QUIT:
            if (inputHooks.quit)
                inputHooks.quit();
            break;
        case SDL_KEYDOWN:
            // Escape steps through the menus on every key-down, repeats included. Any other key
            // repeating while held is still the one press it was: a repeat that counted as a new
            // press would keep the key from ever becoming held, and the player would stand
            // still whenever a frame outlasts the keyboard's repeat delay.
            if (event.key.keysym.sym == SDLK_ESCAPE)
            {
                if (inputHooks.escape)
                    inputHooks.escape();
            }
            else
            {
                // A move repeats with the key, as a held arrow steps down a list; the key itself
                // is still the one press it was.
                MenuAction action;
                if (inputHooks.menuAction && inputShared.inputEnabled && !inputShared.answerWanted &&
                    MenuActionOfKey(event.key.keysym.sym, &action))
                    inputHooks.menuAction(action);
                recordKey(event.key.keysym.sym, event.key.repeat ? kKeyRepeat : kKeyDown);
            }
            break;
        case SDL_KEYUP:
            recordKey(event.key.keysym.sym, kKeyUp);
            break;
        case SDL_MOUSEMOTION:
            ReportPointerUsed();
            // The mouse takes the cursor back from the pad.
            inputShared.cursorFromPad = false;
            inputShared.lastDevice = InputDevice::Mouse;
            break;
        case SDL_MOUSEBUTTONDOWN:
        {
            ReportPointerUsed();
            const int code = MouseCode(event.button.button);
            if (code >= 0 && inputShared.inputEnabled)
            {
                mouseButtons[code].pressed = true;
                inputShared.lastInputCode = static_cast<uint8_t>(code);
                inputShared.lastDevice = InputDevice::Mouse;
            }
            break;
        }
        case SDL_MOUSEBUTTONUP:
        {
            const int code = MouseCode(event.button.button);
            if (code >= 0)
                mouseButtons[code].released = true;
            break;
        }
        case SDL_WINDOWEVENT:
            // A size the window manager chose arrives as "resized", one the game asked for as
            // "size changed" only (so does a fit to the screen on X): both are a new size.
            if ((event.window.event == SDL_WINDOWEVENT_RESIZED ||
                 event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) &&
                inputHooks.resized)
                inputHooks.resized(event.window.data1, event.window.data2);
            else if ((event.window.event == SDL_WINDOWEVENT_MOVED ||
                      event.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) &&
                     inputHooks.moved)
                inputHooks.moved();
            break;
        case SDL_DISPLAYEVENT:
            if (inputHooks.moved)
                inputHooks.moved();
            break;
        default:
            break;
        }
    }
    inputShared.keyboardState = inputDevices->KeyboardState();
    Pad::UpdatePads();
    scanDevices();
    MovePadCursor(dt);
    ReportPadMenuActions();
}

void InputState::scanDevices()
{
    const uint8_t* keys = inputShared.keyboardState;
    if (inputShared.inputEnabled && keys)
    {
        for (int i = 0; i < 26; ++i)
            HoldUnlessPressed(letters[i], keys[SDL_SCANCODE_A + i]);
        // Scan codes run 1 to 9, then 0.
        for (int d = 1; d <= 9; ++d)
            HoldUnlessPressed(digits[d], keys[SDL_SCANCODE_1 + (d - 1)]);
        HoldUnlessPressed(digits[0], keys[SDL_SCANCODE_0]);
        // Arrows are held from the frame of the press.
        const SDL_Scancode arrowCodes[4] = {SDL_SCANCODE_RIGHT, SDL_SCANCODE_LEFT,
                                            SDL_SCANCODE_DOWN, SDL_SCANCODE_UP};
        for (int i = 0; i < 4; ++i)
            if (keys[arrowCodes[i]])
                arrows[i].held = true;
        HoldUnlessPressed(space, keys[SDL_SCANCODE_SPACE]);
    }

    int x = 0;
    int y = 0;
    const Uint32 buttons = inputDevices->MouseState(&x, &y);
    int w = 0;
    int h = 0;
    inputDevices->WindowSize(&w, &h);
    if (inputHooks.pointerToWorld)
    {
        glm::vec2 world;
        if (inputHooks.pointerToWorld(x, y, w, h, &world))
            inputShared.mouseWorld = world;
    }
    if (inputShared.inputEnabled)
    {
        // The left and right buttons are held from the frame of the press; the middle never is.
        if (buttons & SDL_BUTTON_LMASK)
            mouseButtons[0].held = true;
        if (buttons & SDL_BUTTON_RMASK)
            mouseButtons[1].held = true;
    }
}

void InputState::takeLastInput()
{
    Pad::takePress(inputShared.lastPadCode);
    inputShared.lastPadCode = PadButton::None;
    if (inputShared.lastInputCode == kNoInput)
        return;
    // lastInputCode holds a key code's low byte: the arrows' 0x4F to 0x52 and F11's 0x44 meet
    // no tracked letter or digit, so the byte names its key.
    KeyRecord* record = nullptr;
    if (inputShared.lastInputCode <= 2)
        record = &mouseButtons[inputShared.lastInputCode];
    else if (inputShared.lastInputCode >= 0x4F && inputShared.lastInputCode <= 0x52)
        record = &arrows[inputShared.lastInputCode - 0x4F];
    else if (inputShared.lastInputCode == (SDLK_F11 & 0xFF))
        record = &f11;
    else
        record = RecordOfCode(inputShared.lastInputCode);
    if (record)
        record->pressed = false;
    inputShared.lastInputCode = kNoInput;
}

bool InputState::query(int32_t code, KeyFlag flag)
{
    const KeyRecord* record = RecordOfCode(code);
    return record && AnswerFlag(*record, flag);
}

bool InputState::queryAction(ButtonMap::Button action, KeyFlag flag)
{
    if (action < 0 || action >= ButtonMap::kCount)
        return false;
    return query(ButtonMap::keys[action], flag) || Pad::queryAction(action, flag);
}

bool InputState::assign(ButtonMap::Button action, uint8_t code)
{
    if (action < 0 || action >= ButtonMap::kCount)
        return false;
    const bool accepted = code == 0 || code == 1 || code == ' ' || (code >= '0' && code <= '9') ||
                          (code >= 'a' && code <= 'z') || (code >= 0x4F && code <= 0x52);
    if (!accepted)
        return false;
    const KeyCode converted =
        static_cast<KeyCode>(code >= 0x4F && code <= 0x52 ? code - 0x4F + 3 : code);
    for (int i = 0; i < ButtonMap::kCount; ++i)
        if (i != ButtonMap::Skip && ButtonMap::keys[i] == converted)
            return false;
    ButtonMap::keys[action] = converted;
    return true;
}
