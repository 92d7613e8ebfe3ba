#include "behaviors/LoseConditionBehavior.h"

#include <algorithm>

#include "app/GameFlow.h"
#include "behaviors/InputHold.h"
#include "behaviors/RunTally.h"
#include "behaviors/ObjectHelpers.h"
#include "graphics/Camera.h"
#include "input/Assist.h"
#include "objects/GameObject.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"
#include "physics/Collider.h"
#include "physics/Physics.h"

LoseShared loseShared;

namespace
{
constexpr int kLoseEffect = 8;
constexpr int kZoneDamage = 10;
// Drawn over everything: a smaller render layer is drawn later.
constexpr float kLoseLayer = -5.0f;
// The overlay turns fully white in half a second.
constexpr float kWhitening = 2.0f;
// With reduced flashing the screen darkens instead, slowly and not all the way.
const glm::vec3 kSoftOverlay(0.08f, 0.09f, 0.14f);
constexpr float kSoftDarkening = 0.6f;
constexpr float kSoftOverlayAlpha = 0.7f;
constexpr float kLoseTime = 1.0f;
}

LoseConditionBehavior::LoseConditionBehavior(GameObject* owner) : Behavior(owner) {}

LoseConditionBehavior::~LoseConditionBehavior()
{
    InputHold::Release(this);
}

Component* LoseConditionBehavior::Clone(GameObject* newOwner) const
{
    return new LoseConditionBehavior(newOwner);
}

void LoseConditionBehavior::Update(float dt)
{
    switch (currentState)
    {
    case Entering:
        loseShared.loseSoundPlayed = false;
        if (Collider* collider = ColliderOf(owner))
            collider->AddContactCallback(LoseContact);
        break;
    case Lost:
        Lose(dt);
        break;
    default:
        break;
    }
    CommitState();
}

void LoseConditionBehavior::Lose(float dt)
{
    if (!loseShared.loseSoundPlayed)
    {
        loseShared.loseSoundPlayed = true;
        PlayInterfaceEffect(kLoseEffect);
        ++runTally.counts.deaths;
    }
    // The input stays off until the switch to the lose screen: the frame loop would switch it on
    // again every frame, and a restart pressed now would skip the lose screen.
    InputHold::Take(this);
    if (owner->renderLayer != kLoseLayer)
    {
        owner->renderLayer = kLoseLayer;
        ObjectManager::sortNeeded = true;
    }

    if (!overlay)
    {
        overlay = new GameObject();
        Transform* t = new Transform(overlay, 0.0f, 0.0f, 0.0f, camera.viewSize.x, camera.viewSize.y);
        t->isHUD = true;
        AttachColorPanel(overlay, assist.reducedFlashing ? kSoftOverlay : glm::vec3(1.0f, 1.0f, 1.0f), 0.0f);
        overlay->renderLayer = owner->renderLayer + 0.1f;
        AddObject(overlay);
    }
    if (assist.reducedFlashing)
        SetFillAlpha(overlay, std::min(kSoftOverlayAlpha, FillAlpha(overlay) + kSoftDarkening * dt));
    else
        SetFillAlpha(overlay, FillAlpha(overlay) + kWhitening * dt);

    // The player stays in sight, over the white, and hangs where it died.
    GameObject* player = FindByName("PLAYER");
    if (player)
    {
        if (player->renderLayer != owner->renderLayer - 1.0f)
        {
            player->renderLayer = owner->renderLayer - 1.0f;
            ObjectManager::sortNeeded = true;
        }
        if (Physics* physics = PhysicsOf(player))
        {
            physics->isGrav = false;
            physics->SetVelocity(0.0f, 0.0f);
        }
    }
    SetEmissionOffset(owner, PositionOf(player) - PositionOf(owner));
    StartEmission(owner);

    elapsed += dt;
    if (elapsed > kLoseTime && !switchRequested)
    {
        switchRequested = true;
        loseShared.levelLost = true;
        RequestState(GsLose);
    }
}

void LoseContact(GameObject* self, GameObject* other)
{
    if (!other || other->archetype != "PLAYER")
        return;
    if (CreatureBehavior* player = other->GetComponent<CreatureBehavior>(CtBehavior))
        player->TakeDamage(kZoneDamage);
}

Behavior* BuildLoseConditionBehavior(GameObject* obj, const Json::Value&)
{
    return new LoseConditionBehavior(obj);
}
