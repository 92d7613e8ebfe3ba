#include "behaviors/PlayerBehavior.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include <json/value.h>

#include "behaviors/InputHold.h"
#include "behaviors/LoseConditionBehavior.h"
#include "behaviors/ObjectHelpers.h"
#include "graphics/Camera.h"
#include "input/Input.h"
#include "objects/GameObject.h"
#include "objects/ObjectManager.h"
#include "objects/ReaderSupport.h"
#include "objects/Transform.h"
#include "physics/Collider.h"
#include "physics/Physics.h"

PlayerShared playerShared;

namespace
{
constexpr float kHurtTime = 0.5f;
constexpr float kStandingDrag = 0.1f;
constexpr float kFootstepPeriod = 0.5f;
// Dust is thrown at the player's feet, this far below its centre.
constexpr float kFeet = 50.0f;
constexpr int kFootstepEffect = 14;
constexpr int kJumpEffect = 1;
constexpr int kRunningEntry = 0;
constexpr int kDeadEntry = 1;
constexpr int kStandingEntry = 2;
// The lose sequence's state on the "Death" object.
constexpr int kLost = 3;
// How far above a surface's top a body must reach to sit on it and take that footing.
constexpr float kFootingBand = 0.5f;

bool HasDebugFlag(uint32_t bit)
{
    return (DebugFlags & bit) != 0;
}

// Archetypes that never ride a carrier: the ground and the spikes stay where the level put them.
bool NeverCarried(const GameObject& obj)
{
    return obj.archetype == "GROUND" || obj.archetype == "Spikes" ||
           obj.archetype == "StaticCutOnly";
}

void ThrowDust(GameObject* player, glm::vec2 position)
{
    playerShared.landingPoint = glm::vec2(position.x, position.y - kFeet);
    SetEmissionOffset(player, playerShared.landingPoint - position);
    StartEmission(player);
}
}

PlayerBehavior::PlayerBehavior(GameObject* owner, float runSpeed, float jumpSpeed, int health)
    : CreatureBehavior(owner, PlayerEntering, PlayerAlive), runSpeed(runSpeed), jumpSpeed(jumpSpeed)
{
    this->health = health;
}

Component* PlayerBehavior::Clone(GameObject* newOwner) const
{
    return new PlayerBehavior(newOwner, runSpeed, jumpSpeed, health);
}

void PlayerBehavior::Update(float dt)
{
    // The camera sits on the player unless a stronger claim holds it.
    if (camera.mode > FollowPlayer)
        camera.mode = FollowPlayer;

    switch (currentState)
    {
    case PlayerEntering:
        Enter();
        break;
    case PlayerAlive:
    {
        Move(dt);
        // The lose sequence runs with input disabled; the player dies with it.
        GameObject* death = FindByName("Death");
        Behavior* lose = death ? death->GetComponent<Behavior>(CtBehavior) : nullptr;
        if (lose && !inputShared.inputEnabled &&
            (lose->currentState == kLost || lose->nextState == kLost))
            nextState = PlayerDead;
        ApplyFlyMode();
        break;
    }
    case PlayerDead:
        // The death animation plays once and keeps its last cell.
        ShowSprite(owner, kDeadEntry);
        PlayOnce(owner, kDeadEntry);
        break;
    case PlayerHurt:
        Hurt(dt);
        break;
    default:
        break;
    }

    playerShared.airborne = !grounded;
    if (!HasDebugFlag(DebugFlag::InfiniteJump))
        grounded = false;
    CommitState();
}

void PlayerBehavior::Enter()
{
    // A new player keeps nothing of the last level's: no blink half done, and the footsteps'
    // pace starts over, so two plays of one run sound alike.
    playerShared.Reset();
    if (Physics* physics = PhysicsOf(owner))
        physics->SetDrag(kStandingDrag, 0.0f);
    Collider* collider = ColliderOf(owner);
    if (!collider)
        return;
    // The box is narrower than the picture and keeps that size, whichever way the player faces.
    if (const Transform* t = TransformOf(owner))
        collider->SetBoxSize(glm::vec2(t->scale.x / 1.5f, t->scale.y));
    collider->fitToTransform = false;
    collider->AddContactCallback(SurfaceContact);
}

void PlayerBehavior::ApplyFlyMode()
{
    const bool wanted = HasDebugFlag(DebugFlag::FlyMode);
    if (wanted == flying)
        return;
    flying = wanted;
    Collider* collider = ColliderOf(owner);
    Physics* physics = PhysicsOf(owner);
    if (collider)
        collider->isGhost = wanted;
    if (physics)
    {
        physics->isGrav = !wanted;
        physics->drag.y = wanted ? 0.8f : 0.0f;
    }
}

void PlayerBehavior::Hurt(float dt)
{
    playerShared.hurtTimer -= dt;
    if (health <= 0)
    {
        if (GameObject* death = FindByName("Death"))
            if (Behavior* lose = death->GetComponent<Behavior>(CtBehavior))
            {
                lose->nextState = kLost;
                // From the death on no key is taken, until the lose screen. Only a lose
                // sequence holds the input: it lets go when the switch deletes it.
                if (auto* sequence = dynamic_cast<LoseConditionBehavior*>(lose))
                    InputHold::Take(sequence);
            }
        nextState = PlayerDead;
        return;
    }
    if (playerShared.hurtTimer <= 0.0f)
    {
        nextState = PlayerAlive;
        SetFillAlpha(owner, 1.0f);
        return;
    }
    switch (playerShared.blinkPhase)
    {
    case 0:
        SetFillAlpha(owner, 0.75f);
        playerShared.blinkPhase = 1;
        break;
    case 1:
        SetFillAlpha(owner, 0.25f);
        playerShared.blinkPhase = 2;
        break;
    default:
        SetFillAlpha(owner, 0.25f);
        playerShared.blinkPhase = 0;
        break;
    }
}

void PlayerBehavior::TakeDamage(int amount)
{
    // Dead is final: a hazard the dead player still lies in must not bring it back to the hurt
    // state (and its blinking).
    if (currentState == PlayerHurt || currentState == PlayerDead)
        return;
    if (!HasDebugFlag(DebugFlag::Invulnerable))
        health -= amount;
    nextState = PlayerHurt;
    playerShared.hurtTimer = kHurtTime;
}

void PlayerBehavior::Move(float dt)
{
    Transform* t = TransformOf(owner);
    Physics* physics = PhysicsOf(owner);
    const bool left = InputState::queryAction(ButtonMap::Left, KeyFlag::Held);
    const bool right = InputState::queryAction(ButtonMap::Right, KeyFlag::Held);

    if (left != right)
    {
        if (playerShared.footstepTimer > kFootstepPeriod)
        {
            playerShared.footstepTimer = 0.0f;
            PlayInterfaceEffect(kFootstepEffect);
        }
        if (grounded)
            playerShared.footstepTimer += dt;
        if (SpriteCount(owner) > kRunningEntry)
            ShowSprite(owner, kRunningEntry);
        if (physics)
            physics->SetVelocity(left ? -runSpeed : runSpeed, physics->velocity.y);
        if (t)
        {
            // Facing is the sign of the x scale.
            const float sx = std::fabs(t->scale.x);
            t->scale = glm::vec2(left ? -sx : sx, std::fabs(t->scale.y));
            t->dirty = true;
        }
    }
    else if (SpriteCount(owner) > kStandingEntry)
    {
        // Standing: the drag brings the player to rest.
        ShowSprite(owner, kStandingEntry);
    }

    const glm::vec2 position = t ? t->position : glm::vec2(0.0f, 0.0f);
    // The dust stays where it was thrown while the player moves on.
    SetEmissionOffset(owner, playerShared.landingPoint - position);

    if (grounded && InputState::queryAction(ButtonMap::Jump, KeyFlag::Pressed))
    {
        PlayEffect(owner, kJumpEffect);
        ThrowDust(owner, position);
        if (physics)
            physics->SetVelocity(physics->velocity.x, jumpSpeed);
    }

    if (HasDebugFlag(DebugFlag::FlyMode) && physics)
    {
        glm::vec2 v = physics->velocity;
        if (inputShared.inputEnabled)
        {
            if (InputState::query('s', KeyFlag::Held))
                v.y = -jumpSpeed;
            else if (InputState::query('w', KeyFlag::Held))
                v.y = jumpSpeed;
            if (left != right)
                v.x *= 2.0f;
        }
        physics->SetVelocity(v.x, v.y);
    }
}

bool StandsOnSurface(const Collider& surface, const Collider& body)
{
    // A ghost is never pushed apart from what overlaps it, so nothing rests on it.
    if (surface.isGhost)
        return false;
    return ClassifySide(surface, body) == ContactSide::Top;
}

bool FootingCovered(const Collider& surface, const Collider& body)
{
    const float top = surface.BoxMax().y;
    const float from = std::fmax(surface.boxMin.x, body.boxMin.x);
    const float to = std::fmin(surface.BoxMax().x, body.BoxMax().x);
    if (!(to > from))
        return true;
    // The parts of the footing that solid bodies sit on, as x intervals.
    std::vector<std::pair<float, float>> covered;
    for (const GameObject* obj : ObjectManager::objects)
    {
        const Collider* c = obj ? ColliderOf(obj) : nullptr;
        if (!c || c == &surface || c == &body || c->isGhost || !c->shape)
            continue;
        const glm::vec2 min = c->boxMin;
        const glm::vec2 max = c->BoxMax();
        if (min.y < top + kFootingBand && max.y > top && max.x > from && min.x < to)
            covered.emplace_back(std::fmax(min.x, from), std::fmin(max.x, to));
    }
    std::sort(covered.begin(), covered.end());
    float reached = from;
    for (const auto& [a, b] : covered)
    {
        if (a > reached)
            return false;
        reached = std::fmax(reached, b);
    }
    return reached >= to;
}

void SurfaceContact(GameObject* self, GameObject* other)
{
    if (!self || !other)
        return;
    Transform* selfT = TransformOf(self);
    Transform* otherT = TransformOf(other);
    if (!selfT || !otherT)
        return;

    if (other->archetype == "PLAYER")
    {
        PlayerBehavior* player = other->GetComponent<PlayerBehavior>(CtBehavior);
        // The pair has been pushed apart by the time this runs (the contact handler comes first
        // in every list), so the boxes say on which side of the surface the player ended up. A
        // word's box spans all its letters, so the player stands anywhere along it.
        const Collider* surfaceBox = ColliderOf(self);
        const Collider* playerBox = ColliderOf(other);
        if (player && surfaceBox && playerBox && StandsOnSurface(*surfaceBox, *playerBox) &&
            !FootingCovered(*surfaceBox, *playerBox))
        {
            player->grounded = true;
            SetEmissionColor(other, SurfaceColor(self));
            if (playerShared.airborne)
                ThrowDust(other, otherT->position);
            playerShared.airborne = false;
        }
    }

    if (self->archetype == "PLAYER" || NeverCarried(*other) || otherT->isHUD)
        return;
    Collider* selfC = ColliderOf(self);
    Collider* otherC = ColliderOf(other);
    Physics* selfP = PhysicsOf(self);
    Physics* otherP = PhysicsOf(other);
    if (!selfC || !otherC || !selfP || !otherP)
        return;
    // A static collider moves only when it has mass (a moving platform).
    if (selfC->isStatic && selfP->mass == 0.0f)
        return;
    if (ClassifySide(*selfC, *otherC) != ContactSide::Top)
        return;
    // A rider is never slower than its carrier in the carrier's direction, and may run faster.
    const float s = selfP->velocity.x;
    const float v = otherP->velocity.x;
    if ((s > 0.0f && v < s) || (s < 0.0f && v > s))
        otherP->SetVelocity(s, otherP->velocity.y);
}

Behavior* BuildPlayerBehavior(GameObject* obj, const Json::Value& block)
{
    const glm::vec2 velocity = ReadVec2(block["Velocity"]);
    return new PlayerBehavior(obj, velocity.x, velocity.y, block["Health"].asInt());
}
