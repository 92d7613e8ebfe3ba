#include "graphics/ColliderOutline.h"

#include <memory>

#include "graphics/Color.h"
#include "graphics/Sprite.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"

namespace
{
// The hidden object every outline is drawn with: a green edge-only rectangle. Never listed, so
// neither updated nor drawn by the object pass; it lives for the whole run. Its fill borrows the
// renderer's meshes and owns no GL object, so it outlives renderer restarts.
GameObject& OutlineObject()
{
    static std::unique_ptr<GameObject> outline;
    if (!outline)
    {
        outline = std::make_unique<GameObject>("Collider_debug");
        const glm::vec3 green(0.0f, 1.0f, 0.0f);
        Sprite* sprite = new Sprite(outline.get(), CmEdgeOnly, false, green, green);
        sprite->SetAlpha(1.0f);
        sprite->SetEdgeWidth(1.0f);
    }
    return *outline;
}
}

void DrawColliderOutline(const Transform& source, glm::vec2 position, glm::vec2 size)
{
    GameObject& outline = OutlineObject();
    Sprite* sprite = outline.GetComponent<Sprite>(CtSprite);
    if (!sprite)
        return;
    // A copy of the owner's Transform keeps its rotation and its world or HUD projection.
    std::unique_ptr<Component> copy(source.Clone(&outline));
    Transform* t = static_cast<Transform*>(copy.get());
    t->position = position;
    t->scale = size;
    t->dirty = true;
    t->Update(0.0f);
    sprite->Draw();
    outline.components[CtTransform] = nullptr;
}
