/*
 * Runs the life of a clickable object: the collision pass reports the cursor through Contact, and
 * Update turns those reports into hover and leave states. Keyboard or pad focus feeds the same
 * states from Update, so both ways of pointing look alike. A click ends in Press, which runs the
 * bound action. The modal check stands before hover and action, so an open confirmation window
 * silences buttons outside it. The Make functions replace an object's behaviour and bind its hover
 * pair to the scale it has at that moment.
 */
#include "ui/ButtonBehavior.h"

#include <algorithm>

#include <glm/common.hpp>

#include "app/GameFlow.h"
#include "graphics/ColliderOutline.h"
#include "input/Input.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "physics/Collider.h"
#include "ui/ConfirmationWindow.h"
#include "ui/MenuFocus.h"

ButtonShared buttonShared;

ButtonBehavior::ButtonBehavior(GameObject* owner, ButtonAction action, ButtonAction hover, ButtonAction unhover)
    : Behavior(owner, 0, 1), action(std::move(action)), hover(std::move(hover)), unhover(std::move(unhover))
{
    copyFlags = 0;
    limit = 1;
}

// endsConfirmation and nudge are not constructor arguments and have to be copied by hand, as does
// any field added later.
Component* ButtonBehavior::Clone(GameObject* newOwner) const
{
    auto* copy = new ButtonBehavior(newOwner, action, hover, unhover);
    copy->endsConfirmation = endsConfirmation;
    copy->nudge = nudge;
    return copy;
}

void ButtonBehavior::Update(float dt)
{
    if (currentState == 0)
    {
        // A behaviour that replaced an older button on the same object finds the callback there
        // already; one entry keeps one click one action.
        if (auto* collider = owner->GetComponent<Collider>(CtCollider))
        {
            auto& list = collider->contactCallbacks;
            if (std::find(list.begin(), list.end(), &ButtonBehavior::Contact) == list.end())
                collider->AddContactCallback(&ButtonBehavior::Contact);
        }
    }
    else if (currentState == 3)
    {
        nextState = 1;
        if (unhover)
            unhover(owner);
    }
    // Tested after the leaving case so that focus wins: a focused button in state 3 is restored
    // and then grown again in the same update, and goes back to state 2.
    if (ShowsFocus(owner) && PassesModalCheck(owner))
    {
        nextState = 2;
        if (hover)
            hover(owner);
    }
    CommitState();
    // Leaving is queued as soon as the button is hovered. A contact or the focus puts 2 back
    // before the next commit; when neither does, the button moves on to 3 and unhover runs one
    // update later.
    if (currentState == 2)
        nextState = 3;
}

void ButtonBehavior::Contact(GameObject* self, GameObject* other)
{
    if (!other || other->archetype != "CURSOR")
        return;
    auto* button = self->GetComponent<ButtonBehavior>(CtBehavior);
    if (!button)
        return;
    // Set before the modal check, so the state keeps following the cursor while a window is open;
    // only hover and the press are held back.
    button->nextState = 2;
    const bool modalOk = PassesModalCheck(self);
    if (button->hover && modalOk)
        button->hover(self);
    if (inputShared.inputEnabled && InputState::query(0, KeyFlag::Pressed) && modalOk && !buttonShared.pressTakenByRemap)
        Press(self);
}

void ButtonBehavior::Press(GameObject* self)
{
    auto* button = self ? self->GetComponent<ButtonBehavior>(CtBehavior) : nullptr;
    if (!button || !PassesModalCheck(self))
        return;
    // The action may replace this very behaviour (a level select rebuild does not, but a
    // confirmation's buttons are rebuilt): keep what is needed before calling it.
    const bool ends = button->endsConfirmation;
    // A copy, because replacing the behaviour would destroy the function object while it is still
    // running.
    ButtonAction act = button->action;
    if (act)
        act(self);
    // Actions such as requestRestartAction leave the flag alone, so it is cleared here or the game
    // would stay held after a yes.
    if (ends)
        frameLoop.confirmationOpen = false;
}

void ButtonBehavior::Draw()
{
    if (!ShowsFocus(owner))
        return;
    if (const auto* t = owner->GetComponent<Transform>(CtTransform))
    {
        // Clear of the button's own edge, at the size it has now (hovered buttons grow).
        const glm::vec2 margin(24.0f, 24.0f);
        // A mirrored object has a negative scale, which the margin would shrink: (-200, 60) must
        // give a frame of (224, 84), not (-176, 84).
        DrawFocusFrame(*t, t->position, glm::abs(t->scale) + margin);
    }
}

void setScale(GameObject* obj, glm::vec2 scale)
{
    if (auto* t = obj ? obj->GetComponent<Transform>(CtTransform) : nullptr)
    {
        t->scale = scale;
        t->dirty = true;
    }
}

void growScale(GameObject* obj, glm::vec2 scale)
{
    setScale(obj, scale * 1.125f);
}

// Grows from the built scale, not the current one, so calling it every frame does not add up: 200
// by 80 stays at 225 by 90.
ButtonAction GrowHover(glm::vec2 builtScale)
{
    return [builtScale](GameObject* obj) { growScale(obj, builtScale); };
}

ButtonAction RestoreUnhover(glm::vec2 builtScale)
{
    return [builtScale](GameObject* obj) { setScale(obj, builtScale); };
}

glm::vec2 BuiltScale(const GameObject* obj)
{
    const auto* t = obj ? obj->GetComponent<Transform>(CtTransform) : nullptr;
    return t ? t->scale : glm::vec2(0.0f, 0.0f);
}

// obj must not be null. An empty slot is fine, but pointers to the old behaviour are invalid
// afterwards.
void DropBehavior(GameObject* obj)
{
    delete obj->components[CtBehavior];
    obj->components[CtBehavior] = nullptr;
}

ButtonBehavior* MakeButton(GameObject* obj, ButtonAction action)
{
    if (!obj)
        return nullptr;
    DropBehavior(obj);
    // Whatever size the object has now becomes its resting size, so build buttons while the object
    // is not grown by a hover.
    const glm::vec2 scale = BuiltScale(obj);
    return new ButtonBehavior(obj, std::move(action), GrowHover(scale), RestoreUnhover(scale));
}

ButtonBehavior* MakePlainButton(GameObject* obj, ButtonAction action)
{
    if (!obj)
        return nullptr;
    DropBehavior(obj);
    return new ButtonBehavior(obj, std::move(action));
}

// obj is only followed while a confirmation is open, and must not be null then.
bool PassesModalCheck(const GameObject* obj)
{
    return !frameLoop.confirmationOpen || IsConfirmationObjectName(obj->name);
}
