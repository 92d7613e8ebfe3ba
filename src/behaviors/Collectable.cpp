#include "behaviors/Collectable.h"

#include <cmath>

#include <json/value.h>

#include "app/GameFlow.h"
#include "behaviors/ObjectHelpers.h"
#include "objects/GameObject.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"
#include "physics/Collider.h"

CollectableShared collectableShared;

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
    collectableShared.scorePopup = CreateFromArchetype("Text");
    if (collectableShared.scorePopup)
    {
        SetShownText(collectableShared.scorePopup, "+10");
        SetFillAlpha(collectableShared.scorePopup, 0.0f);
        if (Transform* t = TransformOf(collectableShared.scorePopup))
        {
            t->scale = glm::vec2(kPopupSize, kPopupSize);
            t->dirty = true;
        }
    }
    collectableShared.scorePopupMade = true;
}

void ShowPopupAt(glm::vec2 position)
{
    if (!collectableShared.scorePopup)
        return;
    if (Transform* t = TransformOf(collectableShared.scorePopup))
    {
        t->position = position;
        t->dirty = true;
    }
    SetFillAlpha(collectableShared.scorePopup, 1.0f);
    collectableShared.scorePopupShown = true;
}
}

Collectable::Collectable(GameObject* owner, int score, float lifetime)
    : Behavior(owner), score(score), lifetime(lifetime)
{
    if (owner && owner->archetype == "Coin")
    {
        coinIndex = CountArchetype("Coin");
        // A coin beyond the list has not been seen before: the first attempt at the level.
        if (coinIndex < static_cast<int>(levelProgress.coinAvailable.size()) && !levelProgress.coinAvailable[coinIndex])
            available = false;
    }
    if (!collectableShared.scorePopup)
        collectableShared.scorePopupMade = false;
}

Collectable::~Collectable()
{
    if (!counted)
        return;
    if (--collectableShared.collectableCount == 0 && collectableShared.scorePopup)
    {
        delete collectableShared.scorePopup;
        collectableShared.scorePopup = nullptr;
        collectableShared.scorePopupShown = false;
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
            ++collectableShared.collectableCount;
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
        if (!collectableShared.scorePopupMade)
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
            levelProgress.score += score;
            available = false;
        }
        lifetime -= dt;
        if (lifetime < 0.0f)
        {
            SetFillAlpha(collectableShared.scorePopup, 0.0f);
            collectableShared.scorePopupShown = false;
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
    if (!collectableShared.scorePopupShown || !collectableShared.scorePopup)
        return;
    // The camera may have moved since the pop-up was placed.
    if (Transform* t = TransformOf(collectableShared.scorePopup))
    {
        t->dirty = true;
        t->Update(0.0f);
    }
    if (Component* sprite = collectableShared.scorePopup->components[CtSprite])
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
        if (pickup->coinIndex >= 0 && pickup->coinIndex < static_cast<int>(levelProgress.coinAvailable.size()))
            levelProgress.coinAvailable[pickup->coinIndex] = false;
        const glm::vec2 player = PositionOf(other);
        ShowPopupAt(glm::vec2(player.x, player.y + kPopupAbovePlayer));
    }
}

Behavior* BuildCollectable(GameObject* obj, const Json::Value& block)
{
    return new Collectable(obj, block["Score"].asInt());
}
