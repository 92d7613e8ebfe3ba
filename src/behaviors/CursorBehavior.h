#pragma once

#include <glm/vec2.hpp>
#include <json/forwards.h>

#include "objects/Behavior.h"

class GameObject;

// The cursor's states. Inactive is the cursor of a screen without a "FRAME": it only follows the
// mouse, and nothing can be hovered, cut, copied or pasted.
enum CursorState : int
{
    CursorEntering = 1,
    CursorActive = 2,
    CursorInactive = 3
};

// The behaviour of the object named "CURSOR": follows the mouse, hovers cut- and copy-able
// objects (CursorContact), cuts and copies them into the clipboard, moves the paste preview (the
// ghost) over free space on the grid and has the clipboard paste there on a press, draws the drag
// line, shows the hover text after a moment and leans the camera toward the mouse. Interface
// sounds play through this object. Its own collider is a 5 x 5 ghost, so it never blocks the
// preview nor pushes anything.
class CursorBehavior : public Behavior
{
public:
    // Finds the four particle objects by name, making any that is missing from its archetype of
    // the same name.
    explicit CursorBehavior(GameObject* owner);

    // A new cursor on newOwner, which finds (or makes) the particle objects again.
    Component* Clone(GameObject* newOwner) const override;
    // Moves the cursor to the mouse, then runs the state; ends by forgetting the last pass's
    // hover and blocking verdicts, which the collision pass after it sets again.
    void Update(float dt) override;

    // The camera pan: while active, the view leans from the player toward the mouse point m, at
    // most 120 units (at 1000 units or more), not at all within 40 units. While paused or with
    // input locked or disabled, the view holds where the pan last put it. Nothing without a
    // "PLAYER".
    void LookAhead(glm::vec2 m, bool active);

    // The last camera point the pan asked for; (0, 0) when none yet.
    glm::vec2 lookAhead{0.0f, 0.0f};
    // Particles of a copy, a cut, a paste and of the line from the ghost to the cursor.
    GameObject* copyParticle = nullptr;
    GameObject* cutParticle = nullptr;
    GameObject* pasteParticle = nullptr;
    GameObject* dragParticle = nullptr;

private:
    void Enter();
    void Active(float dt);
    void DragLine();
    void CutOrCopy(bool cutPressed);
    void HoverText(float dt, bool pressed);
    void MoveGhost(float dt);
    void ShowBlocked();
};

// Names of the particle objects the cursor plays.
inline constexpr const char* kCopyParticleName = "F_CopyParticle";
inline constexpr const char* kCutParticleName = "F_CutParticle";
inline constexpr const char* kPasteParticleName = "F_PasteParticle";
inline constexpr const char* kDragParticleName = "F_DragParticle";

// Sounds the cursor plays: a cut or copy (also when the object refused it), and a press over
// free space (a paste, or dropping an empty preview).
inline constexpr int kCutCopySound = 2;
inline constexpr int kPasteSound = 4;

// The ghost's outline while pasting is refused, and while it is allowed (pictures only).
inline constexpr float kGhostOutlineWidth = 20.0f;

// The cursor's contact callback: over an object that may be cut or copied it records the object
// as hovered, lays the FRAME over it and keeps the FRAME shown. Anything else is ignored, and so
// is everything while there is no FRAME.
void CursorContact(GameObject* self, GameObject* other);
// The ghost's contact callback, once the cursor has swapped out the callbacks it was cloned with:
// any collider that is not a ghost blocks the paste. Ghost colliders (coins, triggers) do not.
void GhostContact(GameObject* self, GameObject* other);
// Whether a paste where the ghost stands now is refused: the player is in the air, or the ghost's
// box overlaps a solid collider of an object that is not on its way out. Judged on the spot from
// the boxes as they are, so it holds for a press on the very frame the preview moved.
bool PasteRefusedAtGhost();
// Replaces the ghost with a fresh preview of `source`: clones of its Transform (2 units smaller
// each way, so a preview touching its neighbours edge to edge does not overlap them), Collider
// (a ghost), Sprite (hidden; a colour shape gets a green outline) and Physics (no gravity). It has
// no behaviour, is listed and brought up to date at once, and carries the source's callbacks
// until the cursor's next update.
void RebuildGhost(GameObject* source);

// Behaviour type -3 of the behaviour table: the cursor; reads no key.
Behavior* BuildCursorBehavior(GameObject* obj, const Json::Value& block);
