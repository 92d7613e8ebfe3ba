#pragma once

#include <glm/vec2.hpp>
#include <json/forwards.h>

#include "objects/Behavior.h"

class Collider;
class GameObject;

// The player's states. Frozen is requested by the goal: the player then neither moves nor
// reacts to keys. Dead is final; the level is left through the lose screen.
enum PlayerState : int
{
    PlayerFrozen = 0,
    PlayerEntering = 1,
    PlayerAlive = 2,
    PlayerDead = 3,
    PlayerHurt = 4
};

// The behaviour of the object named and typed "PLAYER": runs left and right at runSpeed, jumps
// at jumpSpeed from a surface it stood on in the last collision pass, blinks for half a second
// when hurt and dies into the lose sequence of the "Death" object. It can be neither cut nor
// copied. Its object carries a Transform, a Physics with gravity, a box Collider, a SpriteList
// (0 running, 1 dead, 2 standing), a dust ParticleEmitter and a SoundEmitter.
class PlayerBehavior : public CreatureBehavior
{
public:
    PlayerBehavior(GameObject* owner, float runSpeed, float jumpSpeed, int health);

    // Same speeds and health; not grounded; set-up runs again on the new owner.
    Component* Clone(GameObject* newOwner) const override;
    // Claims the camera, then runs the current state; ends with the airborne bookkeeping and the
    // state commit. Reacts to the contacts of the previous frame's collision pass.
    void Update(float dt) override;
    // Nothing while hurt (the blink is the grace period) or dead; otherwise the health drops,
    // unless the player is invulnerable, and the player is hurt for 0.5 s.
    void TakeDamage(int amount) override;

    // The alive state's control: running, standing, the dust offset, the jump and free flight.
    void Move(float dt);

    // Stood on a surface in the last collision pass; set by SurfaceContact.
    bool grounded = false;
    float runSpeed = 0.0f;
    float jumpSpeed = 0.0f;

private:
    void Enter();
    void ApplyFlyMode();
    void Hurt(float dt);

    // The free-flight setting last applied to the collider and physics.
    bool flying = false;
};

// Shared by every player (there is one per level).
struct PlayerShared
{
    bool airborne = false;               // did not stand on anything in the last pass; the cursor reads it
    glm::vec2 landingPoint{0.0f, 0.0f};  // where the last landing or jump threw its dust
    float hurtTimer = 0.0f;              // seconds of blinking left
    float footstepTimer = 0.5f;          // seconds since the last footstep
    int blinkPhase = 1;                  // step of the hurt blink, 0 to 2

    // Every value back to how the game starts.
    void Reset() { *this = PlayerShared{}; }
};
extern PlayerShared playerShared;

// The contact callback of everything the player can stand on and be carried by (blocks, moving
// and timed platforms, fading objects; the player carries it too, where it never acts). With
// the player as `other` it tells the player it stands on `self` when the player rests on the
// surface's top; and a moving `self` carries whatever lies on its top along its horizontal
// velocity. It runs after the pair's contact handler has pushed the two apart.
void SurfaceContact(GameObject* self, GameObject* other);

// Whether a body rests on a surface from above, judged on their boxes after the pair has been
// pushed apart: the body lies on the surface's top side. A body against a side does not stand,
// however high up the side it touches and whatever the surface's proportions (a wide, low piece
// of ground is no easier to climb than a square block); a ghost surface holds nothing up.
bool StandsOnSurface(const Collider& surface, const Collider& body);

// Whether the part of the surface's top under the body is all taken by other solid bodies sitting
// on it: where ground is built of stacked pieces, or blocks are stacked, the top of a lower one
// inside a face is no footing, even when a jump past it lifts the body's box onto it for a moment.
// Looks at every listed object.
bool FootingCovered(const Collider& surface, const Collider& body);

// Behaviour type 6 of the behaviour table: "Velocity" (run and jump speed) and "Health".
Behavior* BuildPlayerBehavior(GameObject* obj, const Json::Value& block);
