#pragma once

#include <json/forwards.h>

#include "objects/Behavior.h"

// How a level's panel opens or closes it.
enum TransitionType : int
{
    TtFade = 0,
    TtSlide = 1
};

// Drives the full-screen panel that opens a level (the level's name typed out on top, then the
// panel fades or slides away and input is unlocked) or closes it (the panel fades or slides in;
// the state switch waits until it covers the screen). Removes itself and its title when done.
class TransitionsObject : public Behavior
{
public:
    // kind is a TransitionType; any other value plays a fade.
    TransitionsObject(GameObject* owner, int kind, bool atEnd, float duration);
    // Unlocks input if it is a begin transition that never finished.
    ~TransitionsObject() override;

    // A fade of one second at the end, without a title.
    Component* Clone(GameObject* newOwner) const override;
    void Update(float dt) override;

    // What the state switch asks: an end transition that has not yet covered the screen.
    bool StillPlaying() const { return fadingIn; }

    // Finished; the panel and its title are marked for removal.
    bool done = false;
    // An end transition still coming in.
    bool fadingIn = false;
    int kind = TtFade;
    // Characters of the level title shown so far.
    int counter = 0;
    float duration = 1.0f;
    // Seconds spent on the title.
    float elapsed = 0.0f;
    // The title text object; listed, owned by the object manager.
    GameObject* title = nullptr;

private:
    // A begin transition: input stays locked until it is done.
    bool locksInput = false;

    // Types the title out; false while the panel waits for it.
    bool UpdateTitle(float s);
};

// How the panels play. Written by the frame loop, before the objects update, from the player's
// reduced-flashing setting.
struct TransitionLook
{
    // Fades take twice their length, so no panel flashes across the screen. Slides are unchanged.
    bool soft = false;

    // Every value back to how the game starts.
    void Reset() { *this = TransitionLook{}; }
};
extern TransitionLook transitionLook;

// A new, unlisted object "Transition": a full-screen panel of colour (r, g, b) drawn over the
// level, with its TransitionsObject. The level reader lists a begin transition at once and keeps
// an end transition for the state switch.
GameObject* CreateTransition(int kind, bool atEnd, float duration, float r, float g, float b);

// True while `transition` is an end transition that has not yet covered the screen.
bool TransitionStillPlaying(const GameObject* transition);

// Behaviour type 19 of the behaviour table: a one-second fade at the end, as a clone starts;
// reads no key.
Behavior* BuildTransitionsObject(GameObject* obj, const Json::Value& block);
