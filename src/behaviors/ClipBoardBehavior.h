#pragma once

#include <json/forwards.h>

#include "objects/Behavior.h"

class GameObject;

enum ClipBoardState : int
{
    ClipBoardEntering = 1,
    ClipBoardActive = 2
};

// The behaviour of the on-screen clipboard frame, the HUD object named "WHITE_CUBE". It holds the
// clipboard's copy beside itself and keeps the list of pasted objects; the cursor asks it to
// paste a fresh instance of the copy's archetype on a press of Cut or Copy that took nothing and
// found the preview's place free, so what a press does never depends on which of the two comes
// first in the level's objects.
class ClipBoardBehavior : public Behavior
{
public:
    explicit ClipBoardBehavior(GameObject* owner);
    // Forgets the pasted objects; they stay in the level.
    ~ClipBoardBehavior() override;

    Component* Clone(GameObject* newOwner) const override;
    // Entering empties the clipboard. Active keeps the pasted list to the objects still alive
    // and places the held copy.
    void Update(float dt) override;

    // Makes `source` the clipboard's content: a HUD copy of its Transform and Sprite with a plain
    // behaviour that may be cut and pasted, `source`'s paste limit and archetype, drawn over the
    // level beside "WHITE_CUBE". Whatever was held before goes.
    static void Store(GameObject* source);
    // A fresh instance of the held copy's archetype at the grid point under the cursor, half
    // transparent, in the copy's rotation and scale, cuttable but neither copyable nor pasteable.
    // The oldest of five pasted objects goes; each paste uses up one of the copy's limit (unless
    // the unlimited-paste switch is on), and the last one empties the clipboard.
    void Paste(float dt);
    // Puts the held copy beside "WHITE_CUBE".
    static void PlaceCopy();
    // Drops from the pasted list every object that is marked for destruction or no longer listed.
    static void PrunePasted();
};

// Pastes the clipboard's copy still allows (a limit of 0 allows 256), or -1 when it holds nothing.
// The unlimited-paste switch is not counted in. Safe at any time, also while a new level's
// clipboard has not entered yet: it holds nothing until then.
int ClipboardPastesLeft();

// Where the held copy sits, relative to "WHITE_CUBE" (both are HUD objects).
inline constexpr float kClipboardCopyOffsetX = -71.0f;
// The held copy is drawn over the level.
inline constexpr float kClipboardCopyLayer = -0.5f;
// Pasted objects are drawn half transparent.
inline constexpr float kPastedAlpha = 0.5f;

// Behaviour type -2 of the behaviour table: the clipboard; reads no key.
Behavior* BuildClipBoardBehavior(GameObject* obj, const Json::Value& block);
