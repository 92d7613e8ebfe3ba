#pragma once

#include <json/forwards.h>

#include "objects/Behavior.h"

// A level object (a platform, a wall) that blinks out and back in on a fixed period: passable
// while invisible, flickering for half a second before each change, and deadly to a player
// standing inside it when it comes back. States: 0 set-up, 1 waiting out the offset, 2 visible,
// 3 invisible. Reads its object's Collider and sprite fill; either missing skips that step.
class FadeBehavior : public Behavior
{
public:
    // offset: seconds before the first countdown (0 starts visible and counting at once);
    // onTime and offTime: seconds visible and invisible.
    FadeBehavior(GameObject* owner, float offset, float onTime, float offTime, uint8_t copyFlags,
                 uint8_t limit);

    // Built again from the offset left, the two times and the permissions.
    Component* Clone(GameObject* newOwner) const override;
    void Update(float dt) override;

    // Counts down while visible, up while invisible.
    float timer = 0.0f;
    float offset = 0.0f;
    float onTime = 0.0f;
    float offTime = 0.0f;
    // Phase of the warning flicker.
    float phase = 0.1f;

private:
    void Flicker(float dt);
    void CrushPlayerInside();
};

// One set for every fading object.
struct FadeShared
{
    // The vanish sound has played since a fade object last came back; one flag for all of them.
    bool fadeSoundPlayed = false;

    // Every value back to how the game starts.
    void Reset() { *this = FadeShared{}; }
};
extern FadeShared fadeShared;

// The vanish sound, through the "CURSOR" object's emitter.
inline constexpr int kFadeSound = 7;

// Contact callback of a fade object: while solid, the player stands on it as on any platform.
void FadeContact(GameObject* self, GameObject* other);

// Behaviour type 3 of the behaviour table: the permissions, "Offset", and "Time", which it stays
// visible and invisible for alike.
Behavior* BuildFadeBehavior(GameObject* obj, const Json::Value& block);
