/*
 * Looks up level objects by name and changes their components: the text and position of a sprite,
 * its tint, or its button behaviour. A name without an object changes nothing.
 */
#include "ui/ScreenText.h"

#include "behaviors/ObjectHelpers.h"
#include "graphics/Sprite.h"
#include "objects/GameObject.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"

void PlaceCentredText(const char* name, const std::string& text, float dx, float y)
{
    GameObject* obj = FindByName(name);
    if (!obj)
        return;
    if (auto* sprite = obj->GetComponent<Sprite>(CtSprite))
        sprite->SetText(text);
    if (auto* t = obj->GetComponent<Transform>(CtTransform))
    {
        const float length = static_cast<float>(text.size());
        // Four characters of scale.x 10 are placed at (1 - 4 / 2) * 10 = -10 from dx.
        t->position = glm::vec2((1.0f - length / 2.0f) * t->scale.x + dx, y);
        t->dirty = true;
    }
}

void TintNamedText(const char* name, glm::vec3 tint)
{
    if (GameObject* obj = FindByName(name))
        if (ShowsText(obj))
            SetTextTint(obj, tint);
}

GameObject* GiveButtonAction(GameObject* obj, ButtonAction action)
{
    if (!obj)
        return nullptr;
    // The slot is emptied after the delete so that MakeButton finds no dangling pointer there.
    delete obj->components[CtBehavior];
    obj->components[CtBehavior] = nullptr;
    MakeButton(obj, std::move(action));
    return obj;
}

GameObject* GiveButtonAction(const char* name, ButtonAction action)
{
    return GiveButtonAction(FindByName(name), std::move(action));
}
