#include "behaviors/Collectable.h"

#include <cmath>

#include "app/GameFlow.h"
#include "behaviors/ObjectHelpers.h"
#include "objects/GameObject.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"
#include "physics/Collider.h"

int collectableCount = 0;
GameObject* scorePopup = nullptr;
bool scorePopupMade = false;
bool scorePopupShown = false;

namespace
{
constexpr int kCollectEffect = 12;
constexpr float kBobRate = 5.0f;
// The pop-up shows this far above the player's centre.
constexpr float kPopupAbovePlayer = 75.0f;
constexpr float kPopupSize = 20.0f;

void MakePopup()
{
    // The text archetype gives the pop-up its font; it always says "+10", whatever the score.
    scorePopup = CreateFromArchetype("Text");
    if (scorePopup)
    {
        SetShownText(scorePopup, "+10");
        SetFillAlpha(scorePopup, 0.0f);
        if (Transform* t = TransformOf(scorePopup))
        {
            t->scale = glm::vec2(kPopupSize, kPopupSize);
            t->dirty = true;
        }
    }
    scorePopupMade = true;
}

void ShowPopupAt(glm::vec2 position)
{
    if (!scorePopup)
        return;
    if (Transform* t = TransformOf(scorePopup))
    {
        t->position = position;
        t->dirty = true;
    }
    SetFillAlpha(scorePopup, 1.0f);
    scorePopupShown = true;
}
}

Collectable::Collectable(GameObject* owner, int score, float lifetime)
    : Behavior(owner), score(score), lifetime(lifetime)
{
    if (owner && owner->archetype == "Coin")
    {
        coinIndex = CountArchetype("Coin");
        // A coin beyond the list has not been seen before: the first attempt at the level.
        if (coinIndex < static_cast<int>(coinAvailable.size()) && !coinAvailable[coinIndex])
            available = false;
    }
    if (!scorePopup)
        scorePopupMade = false;
}

Collectable::~Collectable()
{
    if (!counted)
        return;
    if (--collectableCount == 0 && scorePopup)
    {
        delete scorePopup;
        scorePopup = nullptr;
        scorePopupShown = false;
    }
}

Component* Collectable::Clone(GameObject* newOwner) const
{
    return new Collectable(newOwner, score, lifetime);
}

void Collectable::Update(float dt)
{
    if (dt == 0.0f)
        return;
    Transform* t = TransformOf(owner);
    switch (currentState)
    {
    case Entering:
        // Only collectables in play count: the archetype's prototype, which lives for the whole
        // run and never updates, must not keep the pop-up alive (and shown) into a retry.
        if (!counted)
        {
            counted = true;
            ++collectableCount;
        }
        if (!available)
        {
            // Taken in an earlier attempt: it stays invisible and goes.
            nextState = Collected;
            SetFillAlpha(owner, 0.0f);
        }
        if (Collider* collider = ColliderOf(owner))
        {
            collider->AddContactCallback(CollectContact);
            collider->fitToTransform = false;
        }
        baseY = t ? t->position.y : 0.0f;
        bobPhase = 0.0f;
        lifetime = EmissionLength(owner, lifetime);
        if (!scorePopupMade)
            MakePopup();
        break;
    case Active:
        bobPhase += kBobRate * dt;
        if (t)
        {
            t->position.y += std::sin(bobPhase);
            t->dirty = true;
        }
        if (!available)
        {
            nextState = Collected;
            SetFillAlpha(owner, 0.0f);
        }
        break;
    case Collected:
        if (available)
        {
            ::score += score;
            available = false;
        }
        lifetime -= dt;
        if (lifetime < 0.0f)
        {
            SetFillAlpha(scorePopup, 0.0f);
            scorePopupShown = false;
            owner->destroy = true;
        }
        break;
    default:
        break;
    }
    CommitState();
}

void Collectable::Draw()
{
    if (!scorePopupShown || !scorePopup)
        return;
    // The camera may have moved since the pop-up was placed.
    if (Transform* t = TransformOf(scorePopup))
    {
        t->dirty = true;
        t->Update(0.0f);
    }
    if (Component* sprite = scorePopup->components[CtSprite])
        sprite->Draw();
}

void CollectContact(GameObject* self, GameObject* other)
{
    if (!self || !other || other->name != "PLAYER")
        return;
    Collectable* pickup = self->GetComponent<Collectable>(CtBehavior);
    // Once collected it stays collected: the player still touching it until its state commits
    // must not play the sound and show the pop-up a second time.
    if (!pickup || !pickup->available || pickup->nextState == Collectable::Collected ||
        pickup->currentState == Collectable::Collected)
        return;
    PlayInterfaceEffect(kCollectEffect);
    StartEmission(self);
    pickup->nextState = Collectable::Collected;
    SetFillAlpha(self, 0.0f);
    if (self->archetype == "Coin")
    {
        if (pickup->coinIndex >= 0 && pickup->coinIndex < static_cast<int>(coinAvailable.size()))
            coinAvailable[pickup->coinIndex] = false;
        const glm::vec2 player = PositionOf(other);
        ShowPopupAt(glm::vec2(player.x, player.y + kPopupAbovePlayer));
    }
}
