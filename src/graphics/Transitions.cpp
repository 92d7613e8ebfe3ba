/*
 * Plays a level's opening and closing panel as a behaviour that moves or fades its own object a
 * little each update. CreateTransition builds the object, and atEnd decides its starting pose and
 * the phase Update begins in. An opening panel first holds still while UpdateTitle types the level
 * name, then leaves the view and unlocks input. A closing panel starts out of sight and comes in,
 * and TransitionStillPlaying reports on it until fadingIn drops.
 */
#include "graphics/Transitions.h"

#include <string>

#include "app/GameFlow.h"
#include "graphics/Camera.h"
#include "graphics/Color.h"
#include "graphics/Sprite.h"
#include "objects/GameObject.h"
#include "objects/LevelReader.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"

namespace
{
// Drawn over every ordinary object; the title goes over the panel.
constexpr float kPanelLayer = -20.0f;
constexpr float kTitleLayer = -100.1f;

// The title is typed out over this many seconds, and the panel waits this long for it.
constexpr float kTypingTime = 1.5f;
// Half a second longer than the typing, so the whole name can be read before the panel moves.
constexpr float kTitleTime = 2.0f;
// No title once the level has run this long (a restart keeps its time).
constexpr float kTitleWindow = 2.5f;
// Step used while the game is paused: a panel keeps playing over the pause.
constexpr float kPausedStep = 0.0167f;

const char* const kTitleFont = "RegularText.png";
constexpr unsigned int kTitleColumns = 13;
constexpr unsigned int kTitleChars = 94;
constexpr float kTitleGlyph = 50.0f;

Fill* SpriteFill(GameObject* obj)
{
    auto* sprite = obj ? obj->GetComponent<Sprite>(CtSprite) : nullptr;
    return sprite ? sprite->fill.get() : nullptr;
}

std::string LevelTitle()
{
    // "IceLevel.json" gives "Ice"; without that ending, find returns npos and the whole string is
    // the title.
    return levelProgress.levelFile.substr(0, levelProgress.levelFile.find("Level.json"));
}
}

TransitionLook transitionLook;

// Opening and closing are told apart by atEnd alone: it sets fadingIn and locksInput to opposite
// values. The lock itself is not taken here, only remembered for the destructor.
TransitionsObject::TransitionsObject(GameObject* owner, int kind, bool atEnd, float duration)
    : Behavior(owner, 1, 2), fadingIn(atEnd), kind(kind == TtSlide ? TtSlide : TtFade),
      duration(duration), locksInput(!atEnd)
{
}

TransitionsObject::~TransitionsObject()
{
    // A begin transition torn down before it finished (the state was left under it) must not
    // leave the next state without input.
    if (locksInput && !done)
        levelPlacement.inputLocked = false;
}

Component* TransitionsObject::Clone(GameObject* newOwner) const
{
    auto* copy = new TransitionsObject(newOwner, TtFade, true, 1.0f);
    copy->counter = 1;
    return copy;
}

bool TransitionsObject::UpdateTitle(float s)
{
    const std::string name = LevelTitle();
    if (!title)
    {
        title = new GameObject(name);
        title->renderLayer = kTitleLayer;
        // Shifts the text left by half its length, 25 being half a 50-unit glyph: a 4-letter name
        // starts at -100.
        auto* transform = new Transform(title, 0.0f, static_cast<float>(name.size()) * -25.0f,
                                        0.0f, kTitleGlyph, kTitleGlyph);
        transform->isHUD = true;
        auto* sprite = new Sprite(title, "", FontDesc{kTitleFont, kTitleColumns, kTitleChars});
        // Shows one letter while counter is still 0; the increment after it makes counter match
        // the letters shown.
        sprite->SetText(name.substr(0, static_cast<size_t>(counter) + 1));
        ++counter;
        AddObject(title);
    }

    elapsed += s;
    // Letters are spaced evenly over the typing time, at most one per update. With 6 letters each
    // takes 0.25 s, so the second appears once elapsed passes 0.25. Past the last letter counter
    // may keep growing, as substr stops at the end of the name.
    if (elapsed > kTypingTime / static_cast<float>(name.size()) * static_cast<float>(counter))
    {
        ++counter;
        if (auto* sprite = title->GetComponent<Sprite>(CtSprite))
            sprite->SetText(name.substr(0, static_cast<size_t>(counter)));
    }
    if (elapsed < kTitleTime)
        return false;
    if (Fill* fill = SpriteFill(title))
        fill->alpha -= 2.0f * s / duration;
    return true;
}

void TransitionsObject::Update(float dt)
{
    const float s = dt != 0.0f ? dt : kPausedStep;
    // UpdateTitle has side effects and must stay last in this condition, so that closing panels
    // and levels past the window never reach it.
    if (!levelProgress.levelFile.empty() && !fadingIn && levelProgress.levelTime < kTitleWindow && !UpdateTitle(s))
    {
        CommitState();
        return;
    }

    auto* transform = owner->GetComponent<Transform>(CtTransform);
    Fill* fill = SpriteFill(owner);
    const float width = camera.viewSize.x;
    if (kind == TtFade && fill)
    {
        const float step = (transitionLook.soft ? 0.5f : 1.0f) * s / duration;
        if (fadingIn)
        {
            // Tested before the step, so the phase ends one update after alpha reaches 1: from
            // 0.95 with a step of 0.1 it goes to 1.05 and still counts as playing until the next
            // update.
            if (fill->alpha >= 1.0f)
                fadingIn = false;
            fill->alpha += step;
        }
        else
        {
            if (fill->alpha <= 0.0f)
                done = true;
            fill->alpha -= step;
        }
    }
    else if (kind == TtSlide && transform)
    {
        if (fadingIn)
        {
            // The panel is two views wide and moves one view width per duration. From -1.5 widths
            // it needs about 1.5 durations to come to the middle, where it overlaps the view by
            // half a width on each side.
            if (transform->position.x > -0.5f)
                fadingIn = false;
        }
        else if (transform->position.x > 1.5f * width)
        {
            done = true;
        }
        transform->position.x += width * s / duration;
        transform->dirty = true;
    }
    else
    {
        // Nothing to play it on.
        fadingIn = false;
        done = true;
    }

    if (done)
    {
        levelPlacement.inputLocked = false;
        owner->destroy = true;
        if (title)
            title->destroy = true;
    }
    CommitState();
}

GameObject* CreateTransition(int kind, bool atEnd, float duration, float r, float g, float b)
{
    auto* obj = new GameObject("Transition");
    obj->SetArchetype("Transition");
    obj->renderLayer = kPanelLayer;

    const glm::vec2 view = camera.viewSize;
    const bool slide = kind == TtSlide;
    auto* transform = new Transform(obj, 0.0f, slide && atEnd ? -1.5f * view.x : 0.0f, 0.0f,
                                    2.0f * view.x, view.y);
    transform->isHUD = true;
    transform->dirty = true;

    auto* sprite = new Sprite(obj, CmFaceOnly, false, glm::vec3(r, g, b), glm::vec3(0.0f));
    // Only a closing fade starts transparent; a closing slide is opaque but placed off to the
    // left.
    if (sprite->fill)
        sprite->fill->alpha = !slide && atEnd ? 0.0f : 1.0f;

    new TransitionsObject(obj, kind, atEnd, duration);
    ObjectManager::sortNeeded = true;
    return obj;
}

bool TransitionStillPlaying(const GameObject* transition)
{
    // A null transition, or an object without this behaviour, counts as finished, so nothing waits
    // on it.
    const auto* behavior =
        transition ? transition->GetComponent<TransitionsObject>(CtBehavior) : nullptr;
    return behavior && behavior->StillPlaying();
}

Behavior* BuildTransitionsObject(GameObject* obj, const Json::Value&)
{
    auto* transition = new TransitionsObject(obj, TtFade, true, 1.0f);
    transition->counter = 1;
    return transition;
}
