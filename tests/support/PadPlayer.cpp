/*
 * Plays the game a frame at a time through a virtual pad, and reads the game's shared state
 * between frames to decide what to press next. Play takes a step list line by line and hands each
 * verb to Step, whose presses, pulls and aims pass time through Frame. Frame steers the cursor
 * while an aim is on, then steps the driver. The pad has to exist before anything is pressed, and
 * it is made after the level is entered. Failures are thrown as std::runtime_error.
 */
#include "support/PadPlayer.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "app/GameFlow.h"
#include "app/Replay.h"
#include "app/StateManager.h"
#include "graphics/Sprite.h"
#include "graphics/Text.h"
#include "input/Input.h"
#include "objects/GameObject.h"
#include "objects/LevelReader.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"
#include "support/Playthrough.h"
#include "support/StepConditions.h"
#include "ui/ButtonBehavior.h"
#include "ui/MenuFocus.h"

namespace
{
const char* const kSteps = "../tools/solutions/";
constexpr float kDt = PadPlayer::kDt;

// Stays false until the first EnterLevel call has got past the start, so that call does not wait
// for a won level to move on.
bool levelPlayed = false;

// An object without a Transform counts as standing at the origin.
glm::vec2 PlaceOf(GameObject* obj)
{
    const auto* t = obj->GetComponent<Transform>(CtTransform);
    return t ? t->position : glm::vec2{0.0f, 0.0f};
}
}

// Trims spaces but no other white space. For "  Play " the first other character is at 2 and the
// last at 5, so 5 - 2 + 1 = 4 characters are kept. Text of spaces alone gives "".
std::string ShownText(GameObject* obj)
{
    const auto* sprite = obj->GetComponent<Sprite>(CtSprite);
    const Text* text = sprite ? sprite->GetText() : nullptr;
    if (!text)
        return "";
    const size_t first = text->text.find_first_not_of(' ');
    return first == std::string::npos ? "" : text->text.substr(first, text->text.find_last_not_of(' ') - first + 1);
}

// Each of the two frame loops gives up quietly after 600 frames, 10 s of game time. The second
// steps at least once, because the switch asked for by EnterListedLevel is carried out in a frame.
void EnterLevel(FrameDriver& driver, const std::string& level)
{
    const std::string problem = PlaythroughGame::Start();
    if (!problem.empty())
        throw std::runtime_error(problem);
    // A level won goes on to its next screen first, as the game does.
    if (levelPlayed)
        for (int frame = 0; frame < 600 && StateManager::current->type == GsGenericLevel &&
                            ReadLevelProgress().goalReached;
             ++frame)
            driver.Step(kDt);
    levelPlayed = true;
    const int index = LevelIndex(level);
    if (index < 0)
        throw std::runtime_error(level + " is not in the level list");
    EnterListedLevel(index);
    ResetRandomForReplay();
    driver.input.SetWindowSize(128, 68);
    // Left from a level, the switch waits for the way out to play.
    for (int frame = 0; frame < 600 && (frame == 0 || StateManager::switchPending); ++frame)
        driver.Step(kDt);
}

// Steering comes before the step, so the frame runs with a stick position worked out from where
// the last frame left the cursor.
void PadPlayer::Frame()
{
    if (aiming)
        Steer();
    driver.Step(kDt);
}

void PadPlayer::Frames(float seconds)
{
    for (long i = std::lround(seconds / kDt); i > 0; --i)
        Frame();
}

SDL_GameControllerButton PadPlayer::ButtonOf(const std::string& key) const
{
    if (key == "d" || key == "right")
        return SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
    if (key == "a" || key == "left")
        return SDL_CONTROLLER_BUTTON_DPAD_LEFT;
    if (key == "space")
        return jumpButton;
    throw std::runtime_error("no pad button plays key \"" + key + "\"");
}

// Walks the focus one d-pad tap at a time and compares it with button after each. The first tap is
// made before the focus is read.
void PadPlayer::Choose(GameObject* button, const std::string& what)
{
    if (!button)
        throw std::runtime_error("no button " + what + " on the screen");
    const size_t count = FocusableButtons().size();
    Tap(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);  // the first move shows the focus
    for (size_t tries = 0; menuFocus.focused != button; ++tries)
    {
        // Two rounds of the buttons are enough to call one out of reach: with 4 on the screen, 9
        // more taps are made before this throws.
        if (tries > 2 * count)
            throw std::runtime_error("the d-pad does not reach " + what);
        // Right on a slider moves the slider: down goes on past it.
        const auto* focused = menuFocus.focused ? menuFocus.focused->GetComponent<ButtonBehavior>(CtBehavior) : nullptr;
        Tap(focused && focused->nudge ? SDL_CONTROLLER_BUTTON_DPAD_DOWN : SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    }
    Tap(SDL_CONTROLLER_BUTTON_A);
    // The tap has already run two frames, so a switch it asked for can be pending by now. A button
    // that starts no switch and leaves input unlocked passes at once.
    WaitFor([] { return !StateManager::switchPending && !levelPlacement.inputLocked; }, 10.0f,
            "the screen after " + what);
    Frames(0.1f);
}

void PadPlayer::Steer()
{
    const glm::vec2 d = aimTarget - inputShared.mouseWorld;
    const float distance = std::hypot(d.x, d.y);
    if (distance < 1.0f)
    {
        pad->Axis(SDL_CONTROLLER_AXIS_RIGHTX, 0.0f);
        pad->Axis(SDL_CONTROLLER_AXIS_RIGHTY, 0.0f);
        return;
    }
    const float push = std::clamp(distance / 300.0f, 0.45f, 1.0f);
    pad->Axis(SDL_CONTROLLER_AXIS_RIGHTX, push * d.x / distance);
    pad->Axis(SDL_CONTROLLER_AXIS_RIGHTY, -push * d.y / distance);
}

// Success needs exact equality for three frames in a row, and one frame off restarts the count, so
// target must be a point the cursor can land on exactly. The aim stays on after returning: later
// frames keep correcting the cursor until a click step ends it.
void PadPlayer::Aim(glm::vec2 target)
{
    aiming = true;
    aimTarget = target;
    int settled = 0;
    for (float t = 0.0f; t < 8.0f; t += kDt)
    {
        Frame();
        settled = inputShared.mouseWorld == target ? settled + 1 : 0;
        if (settled >= 3)
            return;
    }
    throw std::runtime_error("the cursor never settled on the point");
}

// The frame between press and release is what lets the game see the button down; without it both
// changes would fall between two frames.
void PadPlayer::Tap(SDL_GameControllerButton button)
{
    pad->Press(button);
    Frame();
    pad->Release(button);
    Frame();
}

void PadPlayer::Pull(SDL_GameControllerAxis trigger)
{
    pad->Axis(trigger, 1.0f);
    Frame();
    pad->Axis(trigger, 0.0f);
    Frame();
}

// Plays one step, with its arguments still unread in words. The verb "trace" is accepted and
// passes no time, and an unknown verb throws.
void PadPlayer::Step(const std::string& verb, std::istream& words)
{
    std::string arg;
    if (verb == "wait" || verb == "hold")
    {
        float seconds = 0.0f;
        words >> seconds;
        Frames(seconds);
    }
    else if (verb == "press" || verb == "release" || verb == "tap")
    {
        words >> arg;
        if (verb == "tap")
            Tap(ButtonOf(arg));
        else
        {
            // A pressed button stays down through the steps that follow: "press d", "wait 0.5",
            // "release d" runs 1 + 30 frames with it held.
            pad->Button(ButtonOf(arg), verb == "press");
            Frame();
        }
    }
    else if (verb == "jump")
        Tap(jumpButton);
    else if (verb == "until")
    {
        // The condition is tested before each frame, so one that already holds costs no time.
        const StepCondition condition = ReadStepCondition(words);
        for (float t = 0.0f; !condition.holds(); t += kDt)
        {
            if (t >= condition.maxSeconds)
                throw std::runtime_error("not reached in time (" + DescribePlayer() + ")");
            Frame();
        }
    }
    else if (verb == "aim")
    {
        glm::vec2 target;
        words >> target.x >> target.y;
        Aim(target);
    }
    else if (verb == "click")
    {
        // The cursor stays where it is on the screen; the next aim moves it again.
        aiming = false;
        words >> arg;
        // A "right" click is the left trigger. Any other word, or none, pulls the right one.
        Pull(arg == "right" ? SDL_CONTROLLER_AXIS_TRIGGERLEFT : SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    }
    else if (verb != "trace")
        throw std::runtime_error("unknown step \"" + verb + "\"");
}

// Waits at most 180 frames, 3 s, for input to open, then returns whether it has or not.
void PadPlayer::StartPlaying(const std::string& level)
{
    EnterLevel(driver, level);
    pad = std::make_unique<VirtualPad>();
    Frame();  // the game sees the pad before anything on it is pressed
    for (int i = 0; i < 180 && !(inputShared.inputEnabled && !levelPlacement.inputLocked); ++i)
        Frame();
}

void PadPlayer::Play(const std::string& level)
{
    std::ifstream in(kSteps + level + ".steps");
    if (!in)
        throw std::runtime_error("no step list for " + level);
    std::string line;
    // Counts the skipped lines too, so the number in an error is the line's place in the file.
    for (int number = 1; std::getline(in, line); ++number)
    {
        std::istringstream words;
        std::string verb;
        if (!ReadStepLine(line, words, verb))
            continue;
        try
        {
            // With enter set no pad is made here, so one must be in place by the time the next
            // step presses something.
            if (verb == "level" && enter)
                enter();
            else if (verb == "level")
            {
                EnterLevel(driver, level);
                // The pad is plugged in with the level already running.
                pad = std::make_unique<VirtualPad>();
                Frames(0.1f);
            }
            else
                Step(verb, words);
        }
        catch (const std::exception& error)
        {
            throw std::runtime_error(level + ".steps:" + std::to_string(number) + ": " + error.what());
        }
    }
}

SnappedCursor::SnappedCursor()
{
    inputShared.snapPadCursor = true;
}

// Switches snapping off instead of restoring an earlier value, so these objects are not meant to
// nest.
SnappedCursor::~SnappedCursor()
{
    inputShared.snapPadCursor = false;
}

// When several objects show the text, the last in the object list is taken as the label.
GameObject* ButtonLabelled(const std::string& text)
{
    GameObject* label = nullptr;
    for (GameObject* obj : ObjectManager::objects)
        if (obj && !obj->destroy && ShownText(obj) == text)
            label = obj;
    if (!label)
        return nullptr;
    const glm::vec2 at = PlaceOf(label);
    GameObject* best = nullptr;
    float bestDistance = 0.0f;
    for (GameObject* button : FocusableButtons())
    {
        const glm::vec2 d = PlaceOf(button) - at;
        // Height counts tenfold, so the label's own row wins: a button 100 to the side scores 100,
        // one 20 above scores 200. The lowest score is returned even if no button shares the row.
        const float distance = 10.0f * std::abs(d.y) + std::abs(d.x);
        if (!best || distance < bestDistance)
        {
            best = button;
            bestDistance = distance;
        }
    }
    return best;
}

GameObject* ConfirmationYes()
{
    // Relies on each focusable button having a ButtonBehavior, as the result is used without a
    // null check.
    for (GameObject* button : FocusableButtons())
        if (button->GetComponent<ButtonBehavior>(CtBehavior)->endsConfirmation)
            return button;
    return nullptr;
}
