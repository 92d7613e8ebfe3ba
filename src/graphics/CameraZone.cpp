#include "graphics/CameraZone.h"

#include <cfloat>

#include <json/value.h>

#include "graphics/Camera.h"
#include "objects/GameObject.h"
#include "objects/ReaderSupport.h"
#include "physics/Collider.h"

SavedCamera savedCamera;

namespace
{
constexpr int kSetUp = 0;
constexpr int kWaiting = 1;
constexpr int kTouched = 2;
constexpr int kRelease = 3;

// Easing value of the turn back on release.
constexpr float kReleaseRotationLerp = 2.0f;

bool Differs(glm::vec2 a, glm::vec2 b)
{
    return a.x != b.x || a.y != b.y;
}
}

CameraBehavior::CameraBehavior(GameObject* owner, glm::vec2 position, glm::vec2 scale,
                               float rotation, Change positionChange, Change scaleChange,
                               Change rotationChange, bool release)
    : Behavior(owner, kSetUp, kSetUp), position(position), scale(scale), rotation(rotation),
      scaleMode(scaleChange.mode), positionMode(positionChange.mode), rotationMode(rotationChange.mode),
      scaleLerp(scaleChange.lerp), positionLerp(positionChange.lerp), rotationLerp(rotationChange.lerp),
      release(release)
{
}

Component* CameraBehavior::Clone(GameObject* newOwner) const
{
    return new CameraBehavior(newOwner, position, scale, rotation, Change{}, Change{}, Change{}, false);
}

void CameraZoneContact(GameObject* self, GameObject* other)
{
    if (other->name != "PLAYER")
        return;
    if (auto* zone = self->GetComponent<CameraBehavior>(CtBehavior))
        zone->OnPlayerContact();
}

void CameraBehavior::OnPlayerContact()
{
    if (currentState == kWaiting)
    {
        // Each part saves what it is about to change, then asks for the change. An eased part
        // takes the Animating claim, which refuses the instant requests after it.
        if (positionMode == CzInstant)
        {
            savedCamera.position = camera.appliedPosition;
            SetCameraPosition(Instant, position.x, position.y);
        }
        else if (positionMode == CzEased)
        {
            // Going from one eased zone to the next keeps what the first one saved.
            if (Differs(camera.targetPosition, savedCamera.position))
                savedCamera.position = camera.appliedPosition;
            MoveCameraTo(position.x, position.y, positionLerp);
        }

        if (scaleMode == CzInstant)
        {
            savedCamera.zoom = camera.zoom;
            SetCameraZoom(scale.x, scale.y);
        }
        else if (scaleMode == CzEased)
        {
            if (Differs(camera.targetZoom, savedCamera.zoom))
                savedCamera.zoom = camera.zoom;
            ZoomCameraTo(scale.x, scale.y, scaleLerp);
        }

        if (rotationMode == CzInstant)
        {
            savedCamera.rotation = camera.appliedRotation;
            SetCameraRotation(rotation);
        }
        else if (rotationMode == CzEased)
        {
            if (camera.targetRotation != savedCamera.rotation)
                savedCamera.rotation = camera.appliedRotation;
            RotateCameraTo(rotation, rotationLerp);
        }
    }
    nextState = kTouched;
}

void CameraBehavior::HoldInstantParts()
{
    // Against weaker claims (the player's follow claim); an eased move is not interrupted.
    int m = camera.mode;
    if (positionMode == CzInstant && m >= Instant)
    {
        camera.position = camera.targetPosition = position;
        camera.positionPending = true;
        camera.mode = Instant;
        m = Instant;
    }
    if (rotationMode == CzInstant && m >= Fixed)
    {
        camera.rotation = camera.targetRotation = -rotation;
        camera.mode = Instant;
        camera.rotationPending = true;
    }
}

void CameraBehavior::Update(float dt)
{
    switch (currentState)
    {
    case kSetUp:
        // Without a collider the zone is never touched and simply waits.
        if (auto* collider = owner->GetComponent<Collider>(CtCollider))
            collider->AddContactCallback(CameraZoneContact);
        nextState = kWaiting;
        break;

    case kWaiting:
        // Touched in the last pass: hold the camera from this update on. Waiting for the state
        // commit would hand the camera back to the player's follow claim for one frame.
        if (nextState == kTouched)
            HoldInstantParts();
        break;

    case kTouched:
        HoldInstantParts();
        break;

    case kRelease:
        if (release)
        {
            if (positionMode == CzInstant)
                SetCameraPosition(Fixed, savedCamera.position.x, savedCamera.position.y);
            else if (positionMode == CzEased)
                MoveCameraTo(savedCamera.position.x, savedCamera.position.y, positionLerp);

            if (scaleMode == CzInstant)
                SetCameraZoom(savedCamera.zoom.x, savedCamera.zoom.y);
            else if (scaleMode == CzEased)
                ZoomCameraTo(savedCamera.zoom.x, savedCamera.zoom.y, scaleLerp);

            if (rotationMode == CzInstant)
                SetCameraRotation(-savedCamera.rotation);
            else if (rotationMode == CzEased)
                RotateCameraTo(-savedCamera.rotation, kReleaseRotationLerp);
            nextState = kWaiting;
        }
        break;

    default:
        break;
    }

    CommitState();
    // Touched lasts while contacts go on: each contact sets it again.
    if (currentState == kTouched)
        nextState = release ? kRelease : kWaiting;
}

CameraBlock ReadCameraBlock(const Json::Value& block)
{
    CameraBlock c;
    const Json::Value& position = block["Position"];
    c.position = ReadVec2(position["pos"]);
    c.positionLerp = position["lerp"].asFloat();
    c.positionMode = position["mode"].asInt();
    const Json::Value& scale = block["Scale"];
    c.scale = ReadVec2(scale["scale"]);
    c.scaleLerp = scale["lerp"].asFloat();
    c.scaleMode = scale["mode"].asInt();
    const Json::Value& rotation = block["Rotation"];
    c.rotation = rotation["rot"].asFloat();
    c.rotationLerp = rotation["lerp"].asFloat();
    c.rotationMode = rotation["mode"].asInt();
    c.release = block["Release"].asBool();
    return c;
}

Behavior* BuildCameraBehavior(GameObject* obj, const Json::Value& block)
{
    const CameraBlock c = ReadCameraBlock(block);
    return new CameraBehavior(obj, c.position, c.scale, c.rotation, {c.positionMode, c.positionLerp},
                              {c.scaleMode, c.scaleLerp}, {c.rotationMode, c.rotationLerp},
                              c.release);
}
