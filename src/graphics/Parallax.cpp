/*
 * Recomputes the owner's place on each update from its start position and the camera's travel, so
 * rounding never accumulates.
 */
#include "graphics/Parallax.h"

#include "graphics/Camera.h"
#include "objects/GameObject.h"
#include "objects/LevelReader.h"
#include "objects/Transform.h"

Parallax::Parallax(GameObject* owner, float factor) : Behavior(owner), factor(factor) {}

Component* Parallax::Clone(GameObject* newOwner) const
{
    return new Parallax(newOwner, factor);
}

void Parallax::Update(float dt)
{
    if (auto* transform = owner->GetComponent<Transform>(CtTransform))
    {
        // With factor 0.25, a camera 100 units past the origin shifts the object by 75.
        transform->position.x =
            owner->startPosition.x + (1.0f - factor) * (camera.position.x - levelPlacement.parallaxOrigin.x);
        transform->position.y = owner->startPosition.y;
        transform->dirty = true;
    }
    CommitState();
}

Behavior* BuildParallax(GameObject* obj, const Json::Value&)
{
    return new Parallax(obj);
}
