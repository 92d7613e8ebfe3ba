#include "graphics/Camera.h"

#include <cmath>

#include "objects/GameObject.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"

namespace
{
const float kArrived = 1.1920929e-7f;

// One easing step; snaps onto the target once the gap (before the step) is negligible, or once
// the step has become too small to change a float at all: near a large target that happens while
// the gap is still far above kArrived, and the move would never end, keeping the camera in the
// eased claim for good (the player could never take it back).
float Step(float v, float target, float lerp, float dt)
{
    const float gap = target - v;
    if (std::fabs(gap) < kArrived)
        return target;
    const float increment = gap * 0.01f * (100.0f - lerp) * dt;
    const float next = v + increment;
    if (increment != 0.0f && next == v)
        return target;
    return next;
}

bool Differs(glm::vec2 a, glm::vec2 b)
{
    return a.x != b.x || a.y != b.y;
}

void AnimateZoom(float dt)
{
    if (!Differs(camera.zoom, camera.targetZoom))
        return;
    camera.zoom.x = Step(camera.zoom.x, camera.targetZoom.x, camera.zoomLerp, dt);
    camera.zoom.y = Step(camera.zoom.y, camera.targetZoom.y, camera.zoomLerp, dt);
    camera.viewSize = glm::vec2(std::trunc(camera.zoom.x * camera.zoomBase.x),
                                std::trunc(camera.zoom.y * camera.zoomBase.y));
    camera.matricesDirty = true;
    if (!Differs(camera.zoom, camera.targetZoom))
        camera.mode = Idle;
}

void AnimatePosition(float dt)
{
    if (!Differs(camera.position, camera.targetPosition))
        return;
    camera.position.x = Step(camera.position.x, camera.targetPosition.x, camera.positionLerp, dt);
    camera.position.y = Step(camera.position.y, camera.targetPosition.y, camera.positionLerp, dt);
    camera.appliedPosition = camera.position;
    camera.matricesDirty = true;
    if (!Differs(camera.position, camera.targetPosition))
        camera.mode = Idle;
}

void AnimateRotation(float dt)
{
    if (camera.rotation == camera.targetRotation)
        return;
    camera.rotation = Step(camera.rotation, camera.targetRotation, camera.rotationLerp, dt);
    camera.appliedRotation = camera.rotation;
    camera.matricesDirty = true;
    if (camera.rotation == camera.targetRotation)
        camera.mode = Idle;
}

void FollowThePlayer()
{
    // Without a placed player the camera stays where it is.
    GameObject* player = FindByName("PLAYER");
    Transform* t = player ? player->GetComponent<Transform>(CtTransform) : nullptr;
    if (!t)
        return;
    camera.position = camera.targetPosition = t->position;
    camera.positionPending = true;
    camera.mode = FollowPlayer;
    camera.appliedPosition = t->position;
    camera.matricesDirty = true;
}

void CarryOutPending()
{
    if (camera.positionPending)
    {
        camera.appliedPosition = camera.position;
        camera.matricesDirty = true;
        camera.positionPending = false;
    }
    if (camera.zoomPending)
    {
        // An instant zoom multiplies the view size in force; it does not start from zoom 1.
        camera.viewSize = glm::vec2(std::trunc(camera.zoom.x * camera.viewSize.x),
                                    std::trunc(camera.zoom.y * camera.viewSize.y));
        camera.matricesDirty = true;
        camera.zoomPending = false;
    }
    if (camera.rotationPending)
    {
        camera.appliedRotation = camera.rotation;
        camera.matricesDirty = true;
        camera.rotationPending = false;
    }
    camera.mode = Idle;
}
}

float CullDistance(const CullLine& line, glm::vec2 p)
{
    return line.normal.x * p.x + line.normal.y * p.y + line.offset;
}

void SetCameraPosition(int claim, float x, float y)
{
    if (claim > camera.mode)
        return;
    camera.position = camera.targetPosition = glm::vec2(x, y);
    camera.positionPending = true;
    camera.mode = claim;
}

void MoveCameraTo(float x, float y, float lerp)
{
    camera.targetPosition = glm::vec2(x, y);
    camera.positionLerp = lerp;
    camera.mode = Animating;
}

void SetCameraRotation(float angle)
{
    if (camera.mode < Fixed)
        return;
    camera.rotation = camera.targetRotation = -angle;
    camera.mode = Instant;
    camera.rotationPending = true;
}

void RotateCameraTo(float angle, float lerp)
{
    camera.targetRotation = -angle;
    camera.rotationLerp = lerp;
    camera.mode = Animating;
}

void SetCameraZoom(float zx, float zy)
{
    if (camera.mode < Fixed)
        return;
    camera.zoom = camera.targetZoom = glm::vec2(zx, zy);
    camera.mode = Instant;
    camera.zoomPending = true;
}

void ZoomCameraTo(float zx, float zy, float lerp)
{
    if (!Differs(camera.zoom, camera.targetZoom))
        camera.zoomBase = camera.viewSize;
    camera.targetZoom = glm::vec2(zx, zy);
    camera.zoomLerp = lerp;
    camera.mode = Animating;
}

void UpdateCamera(float dt)
{
    switch (camera.mode)
    {
    case Animating:
        AnimateZoom(dt);
        AnimatePosition(dt);
        AnimateRotation(dt);
        break;
    case FollowPlayer:
        FollowThePlayer();
        break;
    case Fixed:
    case Instant:
    case CursorPan:
        CarryOutPending();
        break;
    default:
        break;
    }
}

void UpdateCullRect(float width, float height, float cx, float cy)
{
    const float left = cx - width / 2.0f;
    const float right = cx + width / 2.0f;
    const float bottom = cy - height / 2.0f;
    const float top = cy + height / 2.0f;
    // Each normal is its edge vector turned outwards; only the sign of n.p + d is used.
    camera.cullRect[0] = {glm::vec2(-height, 0.0f), height * left};   // left edge
    camera.cullRect[1] = {glm::vec2(height, 0.0f), -height * right};  // right edge
    camera.cullRect[2] = {glm::vec2(0.0f, -width), width * bottom};   // bottom edge
    camera.cullRect[3] = {glm::vec2(0.0f, width), -width * top};      // top edge
}

void UpdateProjection()
{
    if (!camera.matricesDirty)
        return;
    camera.viewProjection = BuildViewProjection();
    camera.matricesDirty = false;
    ++camera.generation;
}
