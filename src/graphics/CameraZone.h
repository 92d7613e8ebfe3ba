#pragma once

#include <cfloat>

#include <glm/vec2.hpp>
#include <json/forwards.h>

#include "objects/Behavior.h"

// How a camera zone changes one of position, zoom and rotation.
enum CameraZoneMode : int
{
    CzInstant = 0,
    CzEased = 1,
    // Any other value leaves that part of the camera alone.
    CzUntouched = 2
};

// The camera as the last zone entered found it: what a releasing zone puts back. Shared by every
// zone and never reset by the game; the largest float on a field means nothing was saved there.
struct SavedCamera
{
    glm::vec2 position{FLT_MAX, FLT_MAX};
    glm::vec2 zoom{FLT_MAX, FLT_MAX};
    // In the camera's stored sign (the negated angle).
    float rotation = FLT_MAX;

    void Reset() { *this = SavedCamera(); }
};
extern SavedCamera savedCamera;

// A camera zone's block: where the camera goes, how it scales and turns, and how fast.
struct CameraBlock
{
    glm::vec2 position{0.0f, 0.0f};
    float positionLerp = 0.0f;
    int positionMode = 0;
    glm::vec2 scale{0.0f, 0.0f};
    float scaleLerp = 0.0f;
    int scaleMode = 0;
    float rotation = 0.0f;
    float rotationLerp = 0.0f;
    int rotationMode = 0;
    bool release = false;
};
CameraBlock ReadCameraBlock(const Json::Value& block);

// Turns an object with a collider into a camera zone: when the player touches it the camera
// moves, zooms or turns as the zone says, instantly or eased; while the player stays the zone
// holds the camera, and a releasing zone puts back what it saved once the player has left. It
// steers only through the camera's claims, so its requests compete with the player's follow
// claim, the cursor's panning and the menus. States: 0 set-up, 1 waiting, 2 touched, 3 release.
class CameraBehavior : public Behavior
{
public:
    // How one of position, zoom and rotation changes: a CameraZoneMode and its easing value.
    struct Change
    {
        int mode = CzUntouched;
        float lerp = 0.0f;
    };

    CameraBehavior(GameObject* owner, glm::vec2 position, glm::vec2 scale, float rotation,
                   Change positionChange, Change scaleChange, Change rotationChange, bool release);

    // The same position, zoom and rotation with every part untouched: a pasted zone never moves
    // the camera.
    Component* Clone(GameObject* newOwner) const override;
    void Update(float dt) override;

    // Applies the zone on the player's first touch, and keeps it touched while contacts go on.
    void OnPlayerContact();

    glm::vec2 position{0.0f, 0.0f};
    glm::vec2 scale{1.0f, 1.0f};
    float rotation = 0.0f;
    int scaleMode = CzUntouched;
    int positionMode = CzUntouched;
    int rotationMode = CzUntouched;
    float scaleLerp = 0.0f;
    float positionLerp = 0.0f;
    float rotationLerp = 0.0f;
    bool release = false;

private:
    // Re-applies the instant position and rotation while the player is inside.
    void HoldInstantParts();
};

// Contact callback of a camera zone; anything but the player is ignored.
void CameraZoneContact(GameObject* self, GameObject* other);

// Behaviour type 5 of the behaviour table: the camera block.
Behavior* BuildCameraBehavior(GameObject* obj, const Json::Value& block);
