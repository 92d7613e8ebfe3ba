#pragma once

#include <memory>
#include <string>

#include <json/forwards.h>

#include "objects/Behavior.h"

class GameObject;

enum PopUpState : int
{
    PopUpSetUp = 0,
    PopUpWatch = 2
};

// Shows a card (a tutorial sign's picture, say) when the player touches the owner, and takes it
// away when the owner touches something else without the player. Every card is named
// kPopUpName, so at most one is on screen: touching another sign's owner with something that is
// not the player removes whatever card is shown.
class UIPopUpBehavior : public Behavior
{
public:
    // Builds the card from the archetype file fileName + "Object.json", named kPopUpName and
    // standing centred above the owner (when both have a Transform), its lower edge 50 units over
    // the owner's centre. The card is kept here, never listed.
    UIPopUpBehavior(GameObject* owner, const std::string& fileName);
    ~UIPopUpBehavior() override;

    // A new pop-up on newOwner with a card from the same card file.
    Component* Clone(GameObject* newOwner) const override;
    // Set-up appends PopUpContact; then, after a pass with any contact, shows the card when the
    // player was among them and hides it when not. A pass without contacts changes nothing.
    void Update(float dt) override;

    // The card template; shown as a listed copy.
    std::unique_ptr<GameObject> popup;
    // The card's file as the sign names it, without "Object.json". A copy of the sign reads the
    // same file: the card's own "_Name" need not match it.
    std::string cardFile;
    // An object of archetype "PLAYER" touched the owner in the last collision pass.
    bool playerTouching = false;
    // Contacts of the owner in the last collision pass.
    int contactCount = 0;
};

// One set for every pop-up.
struct PopUpShared
{
    // The card on screen (a listed copy of some pop-up's card), or none.
    GameObject* shownPopup = nullptr;

    // Every value back to how the game starts.
    void Reset() { *this = PopUpShared{}; }
};
extern PopUpShared popUpShared;

// The name every card carries.
inline constexpr const char* kPopUpName = "UNIQUE_OBJECT_DO_NOT_STEAL";
// Cards are drawn behind most of the level's objects, over the background.
inline constexpr float kPopUpLayer = 2.98f;
// The sound of a card appearing.
inline constexpr int kPopUpSound = 5;

// The contact callback of a pop-up's owner: counts the contacts and notes the player's.
void PopUpContact(GameObject* self, GameObject* other);

// Behaviour type 31 of the behaviour table: "Filename", the card's archetype file.
Behavior* BuildUIPopUpBehavior(GameObject* obj, const Json::Value& block);
