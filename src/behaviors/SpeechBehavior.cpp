/*
 * Runs spoken dialogue as a small state machine over a queue of lines. Lines arrive through the
 * speechLineQueue pointer; idle notices one and goes to the bars, or straight to typing when
 * speechShared says they are already in. Typing and showing both work on the front line, and
 * showing removes it once its hold is over. After the last line the bars state runs again and
 * sends the bars out. Bars and caret are shared by the speakers, while the queue and the character
 * timer belong to each one.
 */
#include "behaviors/SpeechBehavior.h"

#include "behaviors/ObjectHelpers.h"
#include "input/KeyNames.h"
#include "objects/GameObject.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"
#include "physics/Physics.h"

SpeechShared speechShared;

namespace
{
// The speech is drawn over the level, like the clipboard beside it.
constexpr float kSpeechLayer = -0.5f;
// Where the bars start when they come in (HUD units from the screen centre), and how they move:
// the vertical speed falls to 0.8 of itself every update and sideways motion stops at once.
constexpr glm::vec2 kBarTopStart{0.0f, 500.0f};
constexpr glm::vec2 kBarBottomStart{0.0f, -700.0f};
constexpr glm::vec2 kBarTopIn{0.0f, -400.0f};
constexpr glm::vec2 kBarBottomIn{0.0f, 700.0f};
constexpr glm::vec2 kBarTopOut{0.0f, 2300.0f};
constexpr glm::vec2 kBarBottomOut{0.0f, -700.0f};
constexpr glm::vec2 kBarDrag{1.0f, 0.2f};

// Gives a bar its starting speed and leaves the stopping to the drag: a vertical speed of -400
// becomes -320, then -256, and so on.
void PushBar(GameObject* bar, glm::vec2 velocity)
{
    if (Physics* p = PhysicsOf(bar))
    {
        p->SetVelocity(velocity.x, velocity.y);
        p->SetDrag(kBarDrag.x, kBarDrag.y);
    }
}

void PlaceBar(GameObject* bar, glm::vec2 position)
{
    if (Transform* t = TransformOf(bar))
    {
        t->position = position;
        t->isHUD = true;
        t->dirty = true;
    }
}
}

void (*speechLineQueue)(GameObject* speaker, const std::vector<std::string>& lines) = nullptr;

void QueueSpeechLines(GameObject* speaker, const std::vector<std::string>& newLines)
{
    SpeechBehavior* speech = speaker ? speaker->GetComponent<SpeechBehavior>(CtBehavior) : nullptr;
    if (!speech)
        return;
    // New lines go behind those waiting, so a half-typed front line stays in place and shownChars
    // still counts its characters.
    speech->lines.insert(speech->lines.end(), newLines.begin(), newLines.end());
}

// The state reset here is shared, so building one speaker, a clone included, closes the
// conversation for all of them.
SpeechBehavior::SpeechBehavior(GameObject* owner) : Behavior(owner, SpeechPlace, SpeechIdle)
{
    // The speech triggers reach speakers through this.
    speechLineQueue = QueueSpeechLines;
    speechShared.speechOpen = false;
    speechShared.barTop = nullptr;
    speechShared.barBottom = nullptr;
}

SpeechBehavior::~SpeechBehavior()
{
    speechShared.barTop = nullptr;
    speechShared.barBottom = nullptr;
}

Component* SpeechBehavior::Clone(GameObject* newOwner) const
{
    return new SpeechBehavior(newOwner);
}

void SpeechBehavior::Update(float dt)
{
    switch (currentState)
    {
    case SpeechPlace:
        if (Transform* t = TransformOf(owner))
        {
            // The text goes one clipboard width right of the clipboard's position: at x 100 with a
            // scale.x of 80 it lands at x 180. Without a clipboard it keeps its own position.
            if (const GameObject* clipboard = FindByName("WHITE_CUBE"))
            {
                const Transform* c = TransformOf(clipboard);
                const glm::vec2 at = PositionOf(clipboard);
                t->position = {at.x + (c ? c->scale.x : 0.0f), at.y};
            }
            t->isHUD = true;
            t->dirty = true;
        }
        owner->renderLayer = kSpeechLayer;
        ObjectManager::sortNeeded = true;
        break;
    case SpeechIdle:
        if (!lines.empty())
            nextState = speechShared.speechOpen ? SpeechTyping : SpeechBars;
        break;
    case SpeechBars:
        MoveBars();
        break;
    case SpeechTyping:
        Type(dt);
        break;
    case SpeechShowing:
        Show(dt);
        break;
    default:
        break;
    }
    CommitState();
}

// One state serves both directions: speechOpen tells whether the bars must come in or leave. It is
// flipped here, so the next visit goes the other way.
void SpeechBehavior::MoveBars()
{
    // Both bars are made together, so testing the top one is enough; later conversations reuse
    // them.
    if (!speechShared.barTop)
    {
        speechShared.barTop = AddArchetype("Color");
        speechShared.barBottom = AddArchetype("Color");
    }
    if (!speechShared.speechOpen)
    {
        PlaceBar(speechShared.barTop, kBarTopStart);
        PlaceBar(speechShared.barBottom, kBarBottomStart);
        PushBar(speechShared.barTop, kBarTopIn);
        PushBar(speechShared.barBottom, kBarBottomIn);
        speechShared.speechOpen = true;
        nextState = SpeechTyping;
    }
    else
    {
        // The bars are not placed again, so they leave from wherever they are.
        PushBar(speechShared.barTop, kBarTopOut);
        PushBar(speechShared.barBottom, kBarBottomOut);
        speechShared.speechOpen = false;
        nextState = SpeechIdle;
    }
}

void SpeechBehavior::EndConversation()
{
    // The queue was emptied from outside while a line was being said: nothing is left to say.
    shownChars = 0;
    SetShownText(owner, "");
    nextState = speechShared.speechOpen ? SpeechBars : SpeechIdle;
}

void SpeechBehavior::Type(float dt)
{
    if (lines.empty())
    {
        EndConversation();
        return;
    }
    // A line that names keys types them as they are bound, not its braces letter by letter.
    const std::string line = FillKeyNames(lines.front());
    // At 60 updates a second the timer goes from 0.03 to about 0.013, then below zero, so a
    // character appears every second update.
    if (charTimer <= 0.0f)
    {
        shownChars += 1;
        SetShownText(owner, line.substr(0, static_cast<std::size_t>(shownChars)));
        PlayInterfaceEffect(kTypingSound);
        charTimer = kCharInterval;
    }
    charTimer -= dt;
    // Tested in the same update as the last character, so the hold starts at once. An empty line
    // passes too, since substr accepts a count beyond the end.
    if (shownChars >= static_cast<int>(line.size()))
    {
        nextState = SpeechShowing;
        charTimer = kLineHold;
        speechShared.caretShown = false;
    }
}

void SpeechBehavior::Show(float dt)
{
    if (lines.empty())
    {
        EndConversation();
        return;
    }
    const std::string line = FillKeyNames(lines.front());
    charTimer -= dt;
    speechShared.caretTimer += dt;
    if (speechShared.caretTimer > kCaretBlink)
    {
        // The caret is added only to the text shown; the queued line stays as it is.
        SetShownText(owner, speechShared.caretShown ? line : line + "_");
        speechShared.caretShown = !speechShared.caretShown;
        speechShared.caretTimer = 0.0f;
    }
    if (charTimer < 0.0f)
    {
        speechShared.caretTimer = 0.0f;
        lines.pop_front();
        shownChars = 0;
        SetShownText(owner, "");
        // With more lines waiting, idle leads back to typing while the bars stay in. charTimer is
        // below zero here, so the next line's first character comes without delay.
        nextState = lines.empty() ? SpeechBars : SpeechIdle;
    }
}

Behavior* BuildSpeechBehavior(GameObject* obj, const Json::Value&)
{
    return new SpeechBehavior(obj);
}
