#include "behaviors/WinConditionBehavior.h"

#include <algorithm>

#include <json/value.h>

#include "app/GameFlow.h"
#include "behaviors/InputHold.h"
#include "behaviors/ObjectHelpers.h"
#include "behaviors/PlayerBehavior.h"
#include "objects/GameObject.h"
#include "objects/ObjectManager.h"
#include "physics/Collider.h"
#include "physics/Physics.h"


WinShared winShared;

namespace
{
constexpr int kWinEffect = 13;
constexpr float kPlainWin = 2.0f;
constexpr float kParticleWin = 7.0f;
// The particles start at the player's feet and rise this much every update.
constexpr float kFeet = 50.0f;
constexpr float kRise = 5.0f;
}

WinConditionBehavior::WinConditionBehavior(GameObject* owner, const std::string& nextLevel)
    : Behavior(owner), nextLevel(nextLevel)
{
    levelProgress.levelWon = false;
    winShared.winSoundPlayed = false;
}

WinConditionBehavior::~WinConditionBehavior()
{
    InputHold::Release(this);
}

Component* WinConditionBehavior::Clone(GameObject* newOwner) const
{
    return new WinConditionBehavior(newOwner, nextLevel);
}

void WinConditionBehavior::Update(float dt)
{
    switch (currentState)
    {
    case Entering:
        if (Collider* collider = ColliderOf(owner))
            collider->AddContactCallback(WinContact);
        winShared.winTime = 0.0f;
        break;
    case Won:
        Celebrate(dt);
        break;
    default:
        break;
    }
    CommitState();
}

void WinConditionBehavior::Celebrate(float dt)
{
    // Decided afresh for every level: a level without victory particles has the short sequence
    // even after one that had them.
    if (CountArchetype("Victory_Particles") > 0)
    {
        winShared.winDuration = kParticleWin;
        StartEmission(FindByName("VP_1"));
        if (winShared.winTime > 1.0f)
            StartEmission(FindByName("VP_2"));
        if (winShared.winTime > 2.0f)
            StartEmission(FindByName("VP_3"));
    }
    else
    {
        winShared.winDuration = kPlainWin;
    }
    if (!winShared.winSoundPlayed)
    {
        winShared.winSoundPlayed = true;
        PlayInterfaceEffect(kWinEffect);
    }
    // No key may end the win early: from the touch to the switch the input is ours.
    InputHold::Take(this);
    levelProgress.levelWon = true;
    StartEmission(owner);

    GameObject* player = FindByName("PLAYER");
    const glm::vec2 self = PositionOf(owner);
    const glm::vec2 at = PositionOf(player);
    if (winShared.winTime == 0.0f)
    {
        particleOffset = glm::vec2(at.x - self.x, at.y - kFeet - self.y);
        if (Physics* physics = PhysicsOf(player))
        {
            physics->isGrav = false;
            physics->SetVelocity(0.0f, 0.0f);
        }
    }
    // The player fades out in one second.
    if (player)
        SetFillAlpha(player, std::max(0.0f, FillAlpha(player) - dt));
    winShared.winTime += dt;
    particleOffset.y += kRise;
    SetEmissionOffset(owner, particleOffset);

    if (winShared.winTime > winShared.winDuration && !switchRequested)
    {
        switchRequested = true;
        if (nextLevel.empty())
        {
            RequestState(GsWin);
        }
        else if (nextLevel.rfind("Gs", 0) == 0)
        {
            RequestState(GsCredits);
        }
        else
        {
            winShared.winScreenFile = nextLevel + "Level.json";
            RequestState(GsWin);
        }
    }
}

void WinContact(GameObject* self, GameObject* other)
{
    if (!self || !other || other->archetype != "PLAYER")
        return;
    if (Behavior* player = other->GetComponent<Behavior>(CtBehavior))
        player->nextState = PlayerFrozen;
    if (Behavior* goal = self->GetComponent<Behavior>(CtBehavior))
    {
        goal->nextState = WinConditionBehavior::Won;
        // Held from the touch itself, so a key pressed in the very next frame is not taken.
        InputHold::Take(goal);
    }
}

Behavior* BuildWinConditionBehavior(GameObject* obj, const Json::Value& block)
{
    return new WinConditionBehavior(obj, block["level"].asString());
}
