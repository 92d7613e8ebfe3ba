#include "behaviors/CursorBehavior.h"

#include <algorithm>
#include <cmath>

#include "behaviors/ClipBoardBehavior.h"
#include "behaviors/CutPaste.h"
#include "behaviors/FrameBehavior.h"
#include "behaviors/ObjectHelpers.h"
#include "behaviors/PlayerBehavior.h"
#include "behaviors/RunTally.h"
#include "behaviors/StatusBehavior.h"
#include "graphics/Camera.h"
#include "graphics/Color.h"
#include "graphics/Sprite.h"
#include "graphics/Texture.h"
#include "input/Input.h"
#include "objects/GameObject.h"
#include "objects/LevelReader.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"
#include "physics/Collider.h"
#include "physics/Physics.h"

using namespace CutPaste;

namespace
{
// Side of the cursor's own box.
constexpr float kCursorBoxSize = 5.0f;
// The camera pan: no lean within this distance of the player, full lean from kPanReach on.
constexpr float kPanDeadZone = 40.0f;
constexpr float kPanReach = 1000.0f;
// Units of lean per 40 units of distance beyond the dead zone: 120 at kPanReach.
constexpr float kPanPerDeadZone = 5.0f;
// Where the hover text lives.
constexpr const char* kStatusArchetype = "Text";

GameObject* FindOrMakeParticle(const char* name)
{
    if (GameObject* found = FindByName(name))
        return found;
    GameObject* made = AddArchetype(name);
    if (made)
        made->SetName(name);
    return made;
}

// The permissions of obj's behaviour, or none.
const CopyBehavior* PermissionsOf(const GameObject* obj)
{
    return obj ? dynamic_cast<const CopyBehavior*>(obj->components[CtBehavior]) : nullptr;
}

Behavior* BehaviorOf(const GameObject* obj)
{
    return obj ? obj->GetComponent<Behavior>(CtBehavior) : nullptr;
}

Sprite* SpriteOf(const GameObject* obj)
{
    return obj ? obj->GetComponent<Sprite>(CtSprite) : nullptr;
}

void MoveTo(GameObject* obj, glm::vec2 position)
{
    if (Transform* t = TransformOf(obj))
    {
        t->position = position;
        t->dirty = true;
    }
}

// Puts a particle object at `at` and starts one emission there.
void Burst(GameObject* particle, glm::vec2 at)
{
    MoveTo(particle, at);
    StartEmission(particle);
}

void RequestFrameState(int state)
{
    if (Behavior* frame = BehaviorOf(cutPaste.frameObject))
        frame->nextState = state;
}

bool PressedAction(ButtonMap::Button action)
{
    return InputState::queryAction(action, KeyFlag::Pressed);
}
}

CursorBehavior::CursorBehavior(GameObject* owner) : Behavior(owner, CursorEntering, CursorActive)
{
    // A particle file that cannot be read ends the game; the component base takes this
    // half-built behaviour out of the owner's slot as the error unwinds.
    copyParticle = FindOrMakeParticle(kCopyParticleName);
    cutParticle = FindOrMakeParticle(kCutParticleName);
    pasteParticle = FindOrMakeParticle(kPasteParticleName);
    dragParticle = FindOrMakeParticle(kDragParticleName);
}

Component* CursorBehavior::Clone(GameObject* newOwner) const
{
    return new CursorBehavior(newOwner);
}

void CursorBehavior::Update(float dt)
{
    MoveTo(owner, inputShared.mouseWorld);
    cutPaste.actionPressed = false;
    switch (currentState)
    {
    case CursorEntering:
        Enter();
        break;
    case CursorActive:
        Active(dt);
        break;
    default:
        break;
    }
    // The collision pass after this update says again what the cursor and the ghost overlap.
    cutPaste.cursorOverFree = true;
    cutPaste.ghostBlocked = false;
    cutPaste.hoveredObject = nullptr;
    CommitState();
}

void CursorBehavior::Enter()
{
    cutPaste.frameObject = FindByName("FRAME");
    cutPaste.hoveredObject = nullptr;
    cutPaste.ghostObject = nullptr;
    cutPaste.statusPopup = nullptr;
    Collider* collider = ColliderOf(owner);
    if (cutPaste.frameObject)
    {
        if (collider)
            collider->AddContactCallback(CursorContact);
        nextState = CursorActive;
    }
    else
    {
        nextState = CursorInactive;
    }
    if (collider)
    {
        collider->SetBoxSize({kCursorBoxSize, kCursorBoxSize});
        collider->fitToTransform = false;
    }
}

void CursorBehavior::Active(float dt)
{
    LookAhead(inputShared.mouseWorld, dt != 0.0f && !levelPlacement.inputLocked && inputShared.inputEnabled);

    const bool cutPressed = PressedAction(ButtonMap::Cut);
    const bool copyPressed = PressedAction(ButtonMap::Copy);
    cutPaste.actionPressed = cutPressed || copyPressed;

    // Nothing can be pasted while the player is in the air.
    if (playerShared.airborne)
        cutPaste.ghostBlocked = true;

    if (!cutPaste.frameObject)
    {
        // Another cursor's entering state found no FRAME: this one makes its own.
        cutPaste.frameObject = AddArchetype("FRAMEObject.json");
        if (Transform* t = TransformOf(cutPaste.frameObject))
            t->Update(0.0f);
    }

    if (cutPaste.ghostCallbacksStale)
    {
        if (Collider* collider = ColliderOf(cutPaste.ghostObject))
        {
            collider->contactCallbacks.clear();
            collider->AddContactCallback(GhostContact);
            cutPaste.ghostCallbacksStale = false;
        }
    }

    DragLine();
    if (cutPaste.actionPressed && cutPaste.hoveredObject && FindByName("WHITE_CUBE"))
        CutOrCopy(cutPressed);
    HoverText(dt, cutPressed || copyPressed);
    MoveGhost(dt);
    ShowBlocked();
}

void CursorBehavior::DragLine()
{
    if (!cutPaste.ghostObject || cutPaste.hoveredObject)
    {
        cutPaste.dragTinted = false;
        return;
    }
    if (!cutPaste.dragTinted)
    {
        SetEmissionColor(dragParticle, SurfaceColor(cutPaste.ghostObject));
        cutPaste.dragTinted = true;
    }
    const glm::vec2 cursor = PositionOf(owner);
    Burst(dragParticle, PositionOf(cutPaste.ghostObject) * (2.0f / 3.0f) + cursor * (1.0f / 3.0f));
}

void CursorBehavior::CutOrCopy(bool cutPressed)
{
    GameObject* hovered = cutPaste.hoveredObject;
    const CopyBehavior* permissions = PermissionsOf(hovered);
    const uint8_t flags = permissions ? permissions->copyFlags : 0;
    bool stored = false;
    if (cutPressed)
    {
        if (flags & CanCut)
        {
            // An object that may be cut but not pasted is simply removed.
            if (flags & CanPaste)
            {
                ClipBoardBehavior::Store(hovered);
                stored = true;
            }
            hovered->destroy = true;
            ++runTally.counts.cuts;
            // A pasted object that is cut leaves the list now: it may be deleted later in this
            // very pass, before the clipboard could see its flag.
            cutPaste.pastedObjects.erase(std::remove(cutPaste.pastedObjects.begin(), cutPaste.pastedObjects.end(), hovered),
                                cutPaste.pastedObjects.end());
        }
    }
    else if (flags & CanCopy)
    {
        // The clipboard's copy may always be pasted, whatever the original allows.
        ClipBoardBehavior::Store(hovered);
        stored = true;
        ++runTally.counts.copies;
    }

    // Effects play whether or not the object allowed the action.
    RequestFrameState(FrameHide);
    PlayInterfaceEffect(kCutCopySound);
    Burst(cutPressed ? cutParticle : copyParticle, PositionOf(hovered));
    cutPaste.actionPressed = false;

    // The preview shows what the clipboard holds: only an object that went into the clipboard
    // replaces it. A refused action, or a cut of an object that may not be pasted, leaves the
    // preview of the held object as it was.
    GameObject* clipboard = FindByName("WHITE_CUBE");
    if (stored && clipboard && clipboard->GetComponent<ClipBoardBehavior>(CtBehavior) && cutPaste.clipboardCopy)
    {
        RebuildGhost(hovered);
        cutPaste.ghostBlocked = false;
        cutPaste.ghostCallbacksStale = true;
    }
    cutPaste.hoveredObject = nullptr;
}

void CursorBehavior::HoverText(float dt, bool pressed)
{
    if (pressed || !cutPaste.hoveredObject)
    {
        cutPaste.hoverTime = 0.0f;
        if (cutPaste.statusPopup && FillAlpha(cutPaste.statusPopup) > 0.0f)
            SetFillAlpha(cutPaste.statusPopup, 0.0f);
        return;
    }
    cutPaste.hoverTime += dt;
    if (cutPaste.hoverTime < kHoverDelay)
        return;
    if (!cutPaste.statusPopup)
    {
        cutPaste.statusPopup = AddArchetype(kStatusArchetype);
        if (cutPaste.statusPopup)
        {
            // The hover text's behaviour is the status text, whatever its archetype had.
            delete cutPaste.statusPopup->components[CtBehavior];
            cutPaste.statusPopup->components[CtBehavior] = nullptr;
            new StatusBehavior(cutPaste.statusPopup, cutPaste.hoveredObject);
        }
        return;
    }
    SetFillAlpha(cutPaste.statusPopup, 1.0f);
    StatusBehavior* status = cutPaste.statusPopup->GetComponent<StatusBehavior>(CtBehavior);
    // Compared by what the text lists, not by address alone: a pasted object may be built where
    // the cut one was freed, and must not inherit its text.
    if (status && !status->Lists(cutPaste.hoveredObject))
        status->SetSubject(cutPaste.hoveredObject);
}

void CursorBehavior::MoveGhost(float dt)
{
    if (!cutPaste.ghostObject)
        return;
    // Hidden while the cursor is over something it could cut or copy.
    if (cutPaste.cursorOverFree != cutPaste.cursorOverFreeShown)
    {
        SetFillAlpha(cutPaste.ghostObject, cutPaste.cursorOverFree ? 1.0f : 0.0f);
        cutPaste.cursorOverFreeShown = cutPaste.cursorOverFree;
    }
    if (cutPaste.cursorOverFree)
        MoveTo(cutPaste.ghostObject, SnapToGrid(PositionOf(owner)));
    if (cutPaste.actionPressed)
    {
        // A press no cut or copy used: the paste effects, the paste itself where the preview
        // now stands (unless something there refuses it), and an empty clipboard drops the
        // preview. The paste is decided here, after the cut or copy and with the preview moved,
        // so the same press never both takes an object and pastes, the verdict is about this
        // very place rather than where the preview stood at the last collision pass, and the
        // order of the level's objects changes nothing.
        PlayInterfaceEffect(kPasteSound);
        Burst(pasteParticle, PositionOf(cutPaste.ghostObject));
        const GameObject* clipboard = FindByName("WHITE_CUBE");
        ClipBoardBehavior* holder =
            clipboard ? clipboard->GetComponent<ClipBoardBehavior>(CtBehavior) : nullptr;
        if (holder && cutPaste.clipboardCopy && cutPaste.cursorOverFree && !PasteRefusedAtGhost())
            holder->Paste(dt);
        if (!cutPaste.clipboardCopy)
        {
            cutPaste.ghostObject->destroy = true;
            cutPaste.ghostObject = nullptr;
        }
    }
}

void CursorBehavior::ShowBlocked()
{
    if (!cutPaste.ghostObject || cutPaste.ghostBlocked == cutPaste.ghostBlockedShown)
        return;
    const Sprite* sprite = SpriteOf(cutPaste.ghostObject);
    if (Texture* texture = sprite ? sprite->GetTexture() : nullptr)
    {
        texture->outlined = true;
        texture->outlineWidth = kGhostOutlineWidth;
        texture->outlineColor = cutPaste.ghostBlocked ? glm::vec3(0.75f, 0.0f, 0.0f) : glm::vec3(0.0f, 1.0f, 219.0f / 255.0f);
    }
    cutPaste.ghostBlockedShown = cutPaste.ghostBlocked;
}

void CursorBehavior::LookAhead(glm::vec2 m, bool active)
{
    GameObject* player = FindByName("PLAYER");
    if (!player)
        return;
    const glm::vec2 p = PositionOf(player);
    if (!active)
    {
        // Paused or locked: the view holds where the pan last put it.
        if (lookAhead == glm::vec2(0.0f, 0.0f))
            lookAhead = p;
        SetCameraPosition(CursorPan, lookAhead.x, lookAhead.y);
        return;
    }
    const glm::vec2 toMouse = m - p;
    const float length = std::sqrt(toMouse.x * toMouse.x + toMouse.y * toMouse.y);
    const float d = std::min(length, kPanReach);
    if (d <= kPanDeadZone)
        return;
    const glm::vec2 target = p + toMouse / length * ((d - kPanDeadZone) / kPanDeadZone * kPanPerDeadZone);
    SetCameraPosition(CursorPan, target.x, target.y);
    lookAhead = target;
}

void CursorContact(GameObject* self, GameObject* other)
{
    const CopyBehavior* permissions = PermissionsOf(other);
    if (!cutPaste.frameObject || !permissions || !(permissions->copyFlags & (CanCut | CanCopy)))
        return;
    // An object marked for destruction (just cut, or a timed platform running out) is gone by
    // the cursor's next update: it is not hovered.
    if (other->destroy)
        return;
    cutPaste.hoveredObject = other;
    const Transform* source = TransformOf(other);
    if (Transform* frame = TransformOf(cutPaste.frameObject); frame && source)
    {
        frame->position = source->position;
        frame->scale = source->scale;
        frame->dirty = true;
    }
    cutPaste.cursorOverFree = false;
    RequestFrameState(FrameShow);
}

bool PasteRefusedAtGhost()
{
    // Nothing can be pasted while the player is in the air.
    if (playerShared.airborne)
        return true;
    const Transform* t = TransformOf(cutPaste.ghostObject);
    const Collider* ghost = ColliderOf(cutPaste.ghostObject);
    if (!t || !ghost)
        return false;
    // The preview's box where it stands now, which may be further than the last collision pass
    // saw it; fitted as its collider fits it.
    const glm::vec2 size = glm::abs(ghost->BoxSize());
    glm::vec2 centre = t->position + ghost->CentreOffset();
    if (t->isHUD)
        centre += camera.appliedPosition;
    const glm::vec2 min = centre - size * 0.5f;
    for (const GameObject* obj : ObjectManager::objects)
    {
        // Objects on their way out (just cut, run out) are gone before anyone sees the paste.
        if (!obj || obj == cutPaste.ghostObject || obj->destroy)
            continue;
        const Collider* theirs = ColliderOf(obj);
        if (!theirs || theirs->isGhost || theirs->ShapeType != static_cast<int>(ColliderKind::Box))
            continue;
        if (BoxOverlap(min, size, theirs->boxMin, theirs->BoxSize()))
            return true;
    }
    return false;
}

void GhostContact(GameObject* self, GameObject* other)
{
    const Collider* theirs = ColliderOf(other);
    if (theirs && !theirs->isGhost)
        cutPaste.ghostBlocked = true;
}

void RebuildGhost(GameObject* source)
{
    if (cutPaste.ghostObject)
        cutPaste.ghostObject->destroy = true;
    GameObject* ghost = new GameObject();
    if (const Transform* t = TransformOf(source))
    {
        Transform* copy = static_cast<Transform*>(t->Clone(ghost));
        copy->scale -= glm::vec2(2.0f, 2.0f);
        copy->dirty = true;
    }
    if (const Collider* c = ColliderOf(source))
        static_cast<Collider*>(c->Clone(ghost))->isGhost = true;
    if (const Sprite* s = SpriteOf(source))
    {
        Sprite* copy = static_cast<Sprite*>(s->Clone(ghost));
        copy->SetAlpha(0.0f);
        if (Color* color = copy->GetColor())
        {
            color->mode = CmFaceAndEdge;
            color->edgeColor = glm::vec3(0.0f, 1.0f, 0.0f);
        }
    }
    if (const Physics* p = PhysicsOf(source))
        static_cast<Physics*>(p->Clone(ghost))->isGrav = false;
    AddObject(ghost);
    ghost->Update(0.0f);
    cutPaste.ghostObject = ghost;
}

Behavior* BuildCursorBehavior(GameObject* obj, const Json::Value&)
{
    return new CursorBehavior(obj);
}
