#pragma once

#include <functional>
#include <istream>
#include <memory>
#include <stdexcept>
#include <string>

#include <SDL2/SDL.h>
#include <glm/vec2.hpp>

#include "app/FrameDriver.h"
#include "support/VirtualPad.h"

class GameObject;

// Plays the real game (PlaythroughGame) with SDL's virtual pad alone, at 60 frames a second:
// the levels' step lists (tools/solutions/) with the d-pad running, a face button jumping, the
// right stick aiming the cursor and the triggers cutting and copying, and the menus with the
// d-pad and A.
class PadPlayer
{
public:
    static constexpr float kDt = 1.0f / 60.0f;

    // One frame, steering the cursor while an aim is under way.
    void Frame();
    void Frames(float seconds);
    // Frames until `done`, at most `seconds` of them; throws naming `what` when it never is.
    template <typename Condition>
    void WaitFor(Condition done, float seconds, const std::string& what)
    {
        for (float t = 0.0f; !done(); t += kDt)
        {
            if (t >= seconds)
                throw std::runtime_error(what + " never came");
            Frame();
        }
    }

    // Down in one frame, up in the next.
    void Tap(SDL_GameControllerButton button);
    // A trigger pulled all the way in one frame, let go in the next.
    void Pull(SDL_GameControllerAxis trigger);
    // Moves the cursor with the right stick until it rests on `target`; throws when it never does.
    void Aim(glm::vec2 target);
    // Moves the menus' focus to `button` with the d-pad and presses A, then waits for the screen
    // it leads to to take input. Throws, naming `what`, when the button is missing or out of reach.
    void Choose(GameObject* button, const std::string& what);

    // Enters the level, plugs the pad in and waits for the level to take input.
    void StartPlaying(const std::string& level);
    // Plays the level's step list; throws where a step fails, naming its line.
    void Play(const std::string& level);

    FrameDriver driver;
    std::unique_ptr<VirtualPad> pad;
    // The button the step lists' jumps press.
    SDL_GameControllerButton jumpButton = SDL_CONTROLLER_BUTTON_A;
    // Plays a step list's "level" line instead of entering the level by hand: the level is
    // already there, entered as a player does.
    std::function<void()> enter;

private:
    SDL_GameControllerButton ButtonOf(const std::string& key) const;
    // Pushes the right stick toward the target, gently near it: with the cursor on the grid the
    // point is reached when the cursor shows it.
    void Steer();
    void Step(const std::string& verb, std::istream& words);

    bool aiming = false;
    glm::vec2 aimTarget{0.0f, 0.0f};
};

// Starts the game once, and enters the named level from wherever the last level left the game
// (a level won goes on to its next screen first, as the game does). Throws when it cannot.
void EnterLevel(FrameDriver& driver, const std::string& level);

// The pad's cursor on the paste grid while one lives.
struct SnappedCursor
{
    SnappedCursor();
    ~SnappedCursor();
};

// The text a label shows, without the spaces that place it; "" for an object without text.
std::string ShownText(GameObject* obj);
// The button on screen in the row of the label that reads `text` (spaces about it aside), the
// nearest in that row; null without such a label.
GameObject* ButtonLabelled(const std::string& text);
// The open confirmation window's yes; null without one.
GameObject* ConfirmationYes();
