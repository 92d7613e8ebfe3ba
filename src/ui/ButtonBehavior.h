#pragma once

#include <functional>
#include <string>

#include <glm/vec2.hpp>

#include "objects/Behavior.h"

// What a button does, called with the button's own object. Every argument an action needs (a
// state, a level index, a file or handle name, a scale) is bound into the function object when
// the button is built, so one type serves the action, the hover and the unhover.
using ButtonAction = std::function<void(GameObject*)>;
// What a slider does when the keys move it one step: direction -1 is left, +1 right.
using ButtonNudge = std::function<void(GameObject*, int direction)>;

// Anything clickable: a menu entry, a pause-menu entry, a confirmation's answers, a slider bar.
// It reacts to the object whose archetype is "CURSOR": while the two overlap it calls hover every
// frame, when the overlap ends it calls unhover once, and a press of the left mouse button during
// the overlap calls the action, inside the collision pass. The button's object needs a collider.
//
// States: 0 new (the contact callback is added), 1 idle, 2 hovered, 3 leaving (unhover on the
// next update).
class ButtonBehavior : public Behavior
{
public:
    // A button without hover has empty hover and unhover.
    ButtonBehavior(GameObject* owner, ButtonAction action, ButtonAction hover = {}, ButtonAction unhover = {});

    // The same three function objects, with their bound arguments, on a fresh state machine.
    Component* Clone(GameObject* newOwner) const override;
    // Also keeps the focused button hovered while the focus frame shows (MenuFocus.h), the way
    // the cursor keeps the button under it hovered.
    void Update(float dt) override;
    // The focus frame about the button, while it is focused and the frame shows.
    void Draw() override;

    // What a click does: the action, unless a confirmation window holds the game and the button
    // is not the window's own. Confirm on the focused button does the same.
    static void Press(GameObject* self);

    // The contact callback of every button: marks it hovered, runs hover and, on a click, the
    // action. Ignores everything but the cursor, and everything while a confirmation window is
    // open unless the button belongs to the window.
    static void Contact(GameObject* self, GameObject* other);

    ButtonAction action;
    ButtonAction hover;
    ButtonAction unhover;
    // The confirmation's yes-button: once its action has run, the window no longer holds the
    // game (it does not remove the window; the action's state change or rebuild does).
    bool endsConfirmation = false;
    // Set on sliders: Left and Right on the focused slider call it instead of moving the focus.
    ButtonNudge nudge;
};

// The hover pair: setScale puts the scale back to `scale`, growScale makes it one eighth larger.
void setScale(GameObject* obj, glm::vec2 scale);
void growScale(GameObject* obj, glm::vec2 scale);

// Hover and unhover bound to obj's scale at this moment: grow while hovered, back after.
ButtonAction GrowHover(glm::vec2 builtScale);
ButtonAction RestoreUnhover(glm::vec2 builtScale);
// The scale of obj's Transform, (0, 0) without one.
glm::vec2 BuiltScale(const GameObject* obj);

// Deletes obj's behaviour and empties its slot, before another is built there.
void DropBehavior(GameObject* obj);
// A button with the default hover pair, built on obj (replacing any behaviour it has).
ButtonBehavior* MakeButton(GameObject* obj, ButtonAction action);
// A button without hover, built on obj (replacing any behaviour it has).
ButtonBehavior* MakePlainButton(GameObject* obj, ButtonAction action);

// True when a button of object `obj` may react now: no confirmation is open, or obj is one of
// the window's own objects.
bool PassesModalCheck(const GameObject* obj);

// One set for every button.
struct ButtonShared
{
    // Set by the remap prompt when it took this frame's press as a new binding, so the same click
    // does not also press the button under the cursor; cleared at the start of every frame's pause
    // bookkeeping.
    bool pressTakenByRemap = false;

    // Every value back to how the game starts.
    void Reset() { *this = ButtonShared{}; }
};
extern ButtonShared buttonShared;
