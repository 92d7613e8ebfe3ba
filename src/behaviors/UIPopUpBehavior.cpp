#include "behaviors/UIPopUpBehavior.h"

#include <json/value.h>

#include "behaviors/ObjectHelpers.h"
#include "objects/GameObject.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"
#include "physics/Collider.h"

PopUpShared popUpShared;

namespace
{
// The card's lower edge stands this far above its owner's centre.
constexpr float kCardGap = 50.0f;
}

UIPopUpBehavior::UIPopUpBehavior(GameObject* owner, const std::string& fileName)
    : Behavior(owner, PopUpSetUp, PopUpWatch), cardFile(fileName)
{
    // The name with "Object.json" is taken as the whole file name of the card. A card file that
    // cannot be read ends the game; the component base takes this half-built behaviour out of the
    // owner's slot as the error unwinds.
    popup.reset(CreateFromArchetype(fileName + "Object.json"));
    if (!popup)
        return;
    popup->SetName(kPopUpName);
    const Transform* at = TransformOf(owner);
    if (Transform* card = TransformOf(popup.get()); card && at)
    {
        card->position = {at->position.x, at->position.y + card->scale.y * 0.5f + kCardGap};
        card->dirty = true;
    }
}

UIPopUpBehavior::~UIPopUpBehavior() = default;

Component* UIPopUpBehavior::Clone(GameObject* newOwner) const
{
    return new UIPopUpBehavior(newOwner, cardFile);
}

void UIPopUpBehavior::Update(float dt)
{
    if (currentState == PopUpSetUp)
    {
        if (Collider* collider = ColliderOf(owner))
            collider->AddContactCallback(PopUpContact);
    }
    else if (currentState == PopUpWatch && contactCount > 0 && popup)
    {
        const bool cardListed = FindByName(popup->name) != nullptr;
        if (playerTouching)
        {
            if (!cardListed)
            {
                popUpShared.shownPopup = popup->Clone();
                popUpShared.shownPopup->renderLayer = kPopUpLayer;
                ObjectManager::sortNeeded = true;
                AddObject(popUpShared.shownPopup);
                PlayInterfaceEffect(kPopUpSound);
            }
        }
        else if (cardListed)
        {
            // Removed at once; a card that is not listed (any more) is left alone.
            if (popUpShared.shownPopup)
                DestroyObject(popUpShared.shownPopup);
            popUpShared.shownPopup = nullptr;
        }
    }
    CommitState();
    playerTouching = false;
    contactCount = 0;
}

void PopUpContact(GameObject* self, GameObject* other)
{
    UIPopUpBehavior* popUp = self ? self->GetComponent<UIPopUpBehavior>(CtBehavior) : nullptr;
    if (!popUp)
        return;
    if (other && other->archetype == "PLAYER")
        popUp->playerTouching = true;
    popUp->contactCount += 1;
}

Behavior* BuildUIPopUpBehavior(GameObject* obj, const Json::Value& block)
{
    return new UIPopUpBehavior(obj, block["Filename"].asString());
}
