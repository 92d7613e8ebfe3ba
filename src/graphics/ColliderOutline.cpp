#include "graphics/ColliderOutline.h"

#include <memory>

#include "graphics/Color.h"
#include "graphics/Sprite.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"

namespace
{
// A hidden object that outlines are drawn with: an edge-only rectangle of one colour and width,
// with its corners cut like the menus' buttons when bevelled.
// Never listed, so neither updated nor drawn by the object pass; it lives for the whole run. Its
// fill borrows the renderer's meshes and owns no GL object, so it outlives renderer restarts.
std::unique_ptr<GameObject> MakeOutlineObject(const char* name, const glm::vec3& colour, float width, bool bevel)
{
    auto outline = std::make_unique<GameObject>(name);
    Sprite* sprite = new Sprite(outline.get(), CmEdgeOnly, bevel, colour, colour);
    sprite->SetAlpha(1.0f);
    sprite->SetEdgeWidth(width);
    return outline;
}

void DrawOutlineWith(GameObject& outline, const Transform& source, glm::vec2 position, glm::vec2 size)
{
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
}

void DrawColliderOutline(const Transform& source, glm::vec2 position, glm::vec2 size)
{
    static const std::unique_ptr<GameObject> outline =
        MakeOutlineObject("Collider_debug", glm::vec3(0.0f, 1.0f, 0.0f), 1.0f, false);
    DrawOutlineWith(*outline, source, position, size);
}

void DrawFocusFrame(const Transform& source, glm::vec2 position, glm::vec2 size)
{
    // Cut corners like the buttons it frames, in a warm light that stands out from their cool
    // edges, thick enough to read at half resolution.
    static const std::unique_ptr<GameObject> frame =
        MakeOutlineObject("Focus_frame", glm::vec3(1.0f, 0.86f, 0.42f), 4.0f, true);
    DrawOutlineWith(*frame, source, position, size);
}
