#include "physics/Collider.h"

#include <cmath>

#include <json/value.h>

#include "objects/CameraState.h"
#include "objects/GameObject.h"
#include "objects/JsonFile.h"
#include "objects/Transform.h"
#include "physics/ColliderDebug.h"
#include "physics/Resolution.h"

namespace
{
Transform* TransformOf(const GameObject* obj)
{
    return obj ? obj->GetComponent<Transform>(CtTransform) : nullptr;
}

// Character cells of the text the object's sprite shows; false when it shows none: such an
// object keeps the plain box of its Transform rather than collapsing to a point.
bool SpriteTextCells(const GameObject& obj, glm::vec2& cells)
{
    const Component* sprite = obj.components[CtSprite];
    return sprite && sprite->ShownTextCells(cells);
}

bool KindsOverlap(const Collider& a, const Collider& b)
{
    const auto kindA = static_cast<ColliderKind>(a.ShapeType);
    const auto kindB = static_cast<ColliderKind>(b.ShapeType);
    if (kindA == ColliderKind::None || kindB == ColliderKind::None || !a.shape || !b.shape)
        return false;
    if (kindA == ColliderKind::Box && kindB == ColliderKind::Box)
        return a.shape->BoxOverlap(*b.shape);
    // The reserved kinds have no test of their own.
    return !(kindA == ColliderKind::Reserved1 && kindB == ColliderKind::Reserved1);
}

// By index, re-reading the length: a callback may append another to the list it runs from.
void RunCallbacks(const Collider& collider, GameObject* self, GameObject* other)
{
    for (std::size_t i = 0; i < collider.contactCallbacks.size(); ++i)
        collider.contactCallbacks[i](self, other);
}
}

ColliderShape::ColliderShape(Collider* collider) : collider(collider)
{
    collider->AddContactCallback(BoxContactHandler);
}

bool ColliderShape::BoxOverlap(const ColliderShape& other) const
{
    return ::BoxOverlap(collider->boxMin, boxSize, other.collider->boxMin, other.boxSize);
}

bool BoxOverlap(glm::vec2 aMin, glm::vec2 aSize, glm::vec2 bMin, glm::vec2 bSize)
{
    const glm::vec2 aMax = aMin + glm::abs(aSize);
    const glm::vec2 bMax = bMin + glm::abs(bSize);
    if (!(bMax.x > aMin.x && aMax.x > bMin.x && bMax.y > aMin.y && aMax.y > bMin.y))
        return false;

    // Corner rule: opposite corners this close mean the boxes only graze at a corner.
    const auto closerThanLimit = [](glm::vec2 p, glm::vec2 q) {
        const glm::vec2 d = p - q;
        return std::sqrt(d.x * d.x + d.y * d.y) < 0.01f;
    };
    if (closerThanLimit({bMin.x, bMax.y}, {aMax.x, aMin.y}) || // B's top-left, A's bottom-right
        closerThanLimit({bMax.x, bMax.y}, {aMin.x, aMin.y}) || // B's top-right, A's bottom-left
        closerThanLimit({bMin.x, bMin.y}, {aMax.x, aMax.y}) || // B's bottom-left, A's top-right
        closerThanLimit({bMax.x, bMin.y}, {aMin.x, aMax.y}))   // B's bottom-right, A's top-left
        return false;
    return true;
}

ContactSide ClassifySide(glm::vec2 aMin, glm::vec2 aSize, glm::vec2 bMin, glm::vec2 bSize)
{
    const glm::vec2 aMax = aMin + glm::abs(aSize);
    const glm::vec2 bMax = bMin + glm::abs(bSize);
    const bool above = bMax.y > aMax.y;
    const bool below = aMin.y > bMin.y;
    const bool right = bMax.x > aMax.x;
    const bool left = aMin.x > bMin.x;

    if (above && below)
    {
        if (left && right)
            return ContactSide::Enclosed;
        if (right)
            return ContactSide::Right;
        if (left)
            return ContactSide::Left;
        return ContactSide::Top;
    }
    if (above || below)
    {
        const ContactSide vertical = above ? ContactSide::Top : ContactSide::Bottom;
        if (left == right) // both or neither: the vertical side
            return vertical;
        const float horizontalDepth = right ? std::abs(aMax.x - bMin.x) : std::abs(aMin.x - bMax.x);
        const float verticalDepth = above ? std::abs(aMax.y - bMin.y) : std::abs(aMin.y - bMax.y);
        // A tie goes to the horizontal side.
        if (horizontalDepth <= verticalDepth)
            return right ? ContactSide::Right : ContactSide::Left;
        return vertical;
    }
    if (left)
        return ContactSide::Left;
    if (right)
        return ContactSide::Right;
    return ContactSide::None;
}

ContactSide ClassifySide(const Collider& a, const Collider& b)
{
    return ClassifySide(a.boxMin, a.BoxSize(), b.boxMin, b.BoxSize());
}

Collider::Collider(GameObject* owner, ColliderKind kind, bool isStatic, bool isGhost)
    : Component(owner, CtCollider), ShapeType(static_cast<int>(kind)), isGhost(isGhost),
      isStatic(isStatic)
{
    if (kind == ColliderKind::Reserved1 || kind == ColliderKind::Reserved2 ||
        kind == ColliderKind::Box)
    {
        shape = std::make_unique<ColliderShape>(this);
        if (const Transform* t = TransformOf(owner))
            shape->boxSize = t->scale;
    }
}

Component* Collider::Clone(GameObject* newOwner) const
{
    Collider* copy = new Collider(newOwner, static_cast<ColliderKind>(ShapeType), isStatic, isGhost);
    if (shape && copy->shape)
        copy->shape->boxSize = shape->boxSize;
    copy->boxMin = boxMin;
    copy->centreOffset = centreOffset;
    copy->contactCallbacks = contactCallbacks;
    return copy;
}

void Collider::Update(float dt)
{
    prevContacts = contacts;
    contacts = 0;
    const Transform* t = TransformOf(owner);
    if (!t)
        return;
    if (boxFitted)
    {
        prevBoxMin = boxMin;
        prevBoxSize = glm::abs(BoxSize());
        hasPrevBox = true;
    }

    // Objects with Physics are dirty here every frame (Physics moved them after the Transform's
    // own update); the others keep the size they had when they were built.
    if (t->dirty)
        FitToTransform();

    // HUD objects collide in world space, where they are seen.
    glm::vec2 centre = t->position + centreOffset;
    if (t->isHUD)
        centre += camera.appliedPosition;
    boxMin = centre - glm::abs(BoxSize()) * 0.5f;
    boxFitted = true;
}

void Collider::FitToTransform()
{
    const Transform* t = TransformOf(owner);
    if (!t || !fitToTransform || !shape)
        return;
    glm::vec2 cells;
    if (SpriteTextCells(*owner, cells))
    {
        // The first glyph is centred on the position, the text runs right and each further
        // line one cell lower: the box covers every glyph.
        shape->boxSize = cells * t->scale;
        centreOffset = (cells - 1.0f) * t->scale * glm::vec2(0.5f, -0.5f);
    }
    else
    {
        shape->boxSize = t->scale;
        centreOffset = {0.0f, 0.0f};
    }
}

void Collider::Draw()
{
    if (!shape || !CollidersShown() || !drawColliderOutline)
        return;
    if (const Transform* t = TransformOf(owner))
        drawColliderOutline(*t, t->position + centreOffset, BoxSize());
}

void Collider::AddContactCallback(ContactCallback callback)
{
    if (callback)
        contactCallbacks.push_back(callback);
}

void Collider::CheckCollision(GameObject* other)
{
    if (Collider* theirs = other ? other->GetComponent<Collider>(CtCollider) : nullptr)
        CheckCollision(*theirs);
}

void Collider::CheckCollision(Collider& theirs)
{
    if (!KindsOverlap(*this, theirs))
        return;
    GameObject* self = owner;
    GameObject* other = theirs.owner;
    const ContactScope scope(self, other);
    RunCallbacks(*this, self, other);
    RunCallbacks(theirs, other, self);
}

glm::vec2 Collider::BoxSize() const
{
    return shape ? shape->boxSize : glm::vec2(0.0f, 0.0f);
}

void Collider::SetBoxSize(glm::vec2 size)
{
    if (shape)
        shape->boxSize = size;
}

glm::vec2 Collider::BoxMax() const
{
    return boxMin + glm::abs(BoxSize());
}

glm::vec2 Collider::BoxCentre() const
{
    return boxMin + glm::abs(BoxSize()) * 0.5f;
}

glm::vec2 Collider::PositionForBox() const
{
    glm::vec2 position = BoxCentre() - centreOffset;
    if (const Transform* t = TransformOf(owner); t && t->isHUD)
        position -= camera.appliedPosition;
    return position;
}

void ReadColliderBlock(GameObject* obj, const Json::Value& root, const std::string& path)
{
    const Json::Value& collider = root["Collider"];
    const bool isGhost = collider["isGhost"].asBool();
    const bool isStatic = collider["isStatic"].asBool();
    if (collider["shape"].asString() != "Box")
        return;
    if (!obj->components[CtTransform])
        throw ReaderError(path + ": a \"Box\" collider needs a \"Transform\" to size it");
    new Collider(obj, ColliderKind::Box, isStatic, isGhost);
}

void FitPlacedCollider(GameObject* obj)
{
    if (Collider* collider = obj->GetComponent<Collider>(CtCollider))
        collider->FitToTransform();
}
