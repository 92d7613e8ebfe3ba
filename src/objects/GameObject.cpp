#include "objects/GameObject.h"

#include <exception>
#include <memory>

Component::Component(GameObject* owner, ComponentType type)
    : owner(owner), type(type), unwindingAtBirth(std::uncaught_exceptions())
{
    if (owner)
    {
        displaced = owner->components[type];
        owner->components[type] = this;
    }
}

Component::~Component()
{
    // The object empties a slot before deleting what it held, so this only finds itself there
    // when deleted by other code, or when a derived constructor threw.
    if (!owner || type < 0 || type >= CtCount || owner->components[type] != this)
        return;
    const bool constructionFailed = std::uncaught_exceptions() > unwindingAtBirth;
    owner->components[type] = constructionFailed ? displaced : nullptr;
}

void Attach(Component* component, GameObject* obj)
{
    if (!component || !obj)
        return;
    component->owner = obj;
    obj->components[component->type] = component;
}

GameObject::GameObject(const std::string& name) : name(name) {}

namespace
{
// Which slots hold a component that another slot's component owns (a sprite list's current
// sprite and animation). Such slots are left to their holder when deleting or cloning.
std::array<bool, CtCount> HeldSlots(const std::array<Component*, CtCount>& components)
{
    std::array<bool, CtCount> held{};
    for (int i = 0; i < CtCount; ++i)
        for (int j = 0; j < CtCount && components[i]; ++j)
            if (j != i && components[j] && components[j]->Holds(components[i]))
                held[i] = true;
    return held;
}
}

GameObject::~GameObject()
{
    // Decided before anything is deleted: a holder frees what it holds, the slot loop must not.
    const std::array<bool, CtCount> heldElsewhere = HeldSlots(components);
    for (int i = 0; i < CtCount; ++i)
    {
        Component* c = components[i];
        components[i] = nullptr;
        if (c && !heldElsewhere[i])
            delete c;
    }
}

void GameObject::SetName(const std::string& newName)
{
    if (!newName.empty())
        name = newName;
}

GameObject* GameObject::Clone() const
{
    // Owned here until every component is cloned: a clone that throws (a card file that cannot
    // be read) must not leave the half-made copy behind.
    auto copy = std::make_unique<GameObject>(name);
    copy->archetype = archetype;
    copy->renderLayer = renderLayer;
    // A held component is cloned by its holder, which attaches its own copy to the slot.
    const std::array<bool, CtCount> held = HeldSlots(components);
    for (int i = 0; i < CtCount; ++i)
        if (components[i] && !held[i])
            components[i]->Clone(copy.get());
    return copy.release();
}

void GameObject::Update(float dt)
{
    for (int i = 0; i < CtCount; ++i)
        if (Component* c = components[i])
            c->Update(dt);
}
