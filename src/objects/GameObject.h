#pragma once

#include <array>
#include <string>

#include <glm/vec2.hpp>

#include "objects/Component.h"

// A named bag of at most nine components, one per slot. The object owns what its slots hold,
// except components that another slot's component holds (see Component::Holds).
class GameObject
{
public:
    GameObject() = default;
    explicit GameObject(const std::string& name);
    ~GameObject();

    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    // The component in `slot` as a T, or none if the slot is empty or holds another class.
    template <class T>
    T* GetComponent(ComponentType slot) const
    {
        return dynamic_cast<T*>(components[slot]);
    }

    // A non-empty name replaces the current one; an empty one leaves it.
    void SetName(const std::string& newName);
    void SetArchetype(const std::string& newArchetype) { archetype = newArchetype; }

    // A new, unlisted object with this one's name, archetype, layer and a clone of every component
    // in slot order. Its start position is (0, 0): the level reader places it.
    GameObject* Clone() const;

    // Updates every component in slot order, outside the object manager's pass.
    void Update(float dt);

    std::string name;
    std::string archetype;
    bool destroy = false;
    float renderLayer = 3.0f;
    std::array<Component*, CtCount> components{};
    glm::vec2 startPosition{0.0f, 0.0f};
};
