#include "behaviors/ClipBoardBehavior.h"

#include <algorithm>

#include "behaviors/CutPaste.h"
#include "behaviors/ObjectHelpers.h"
#include "behaviors/RunTally.h"
#include "graphics/Sprite.h"
#include "graphics/Text.h"
#include "input/Input.h"
#include "objects/GameObject.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"
#include "physics/Collider.h"

using namespace CutPaste;

namespace
{
Sprite* SpriteOf(const GameObject* obj)
{
    return obj ? obj->GetComponent<Sprite>(CtSprite) : nullptr;
}

CopyBehavior* PermissionsOf(const GameObject* obj)
{
    return obj ? dynamic_cast<CopyBehavior*>(obj->components[CtBehavior]) : nullptr;
}

bool Listed(const GameObject* obj)
{
    return std::find(ObjectManager::objects.begin(), ObjectManager::objects.end(), obj) !=
           ObjectManager::objects.end();
}
}

ClipBoardBehavior::ClipBoardBehavior(GameObject* owner) : Behavior(owner, ClipBoardEntering, ClipBoardActive)
{
}

ClipBoardBehavior::~ClipBoardBehavior()
{
    cutPaste.pastedObjects.clear();
}

Component* ClipBoardBehavior::Clone(GameObject* newOwner) const
{
    return new ClipBoardBehavior(newOwner);
}

void ClipBoardBehavior::Update(float dt)
{
    if (currentState == ClipBoardEntering)
    {
        cutPaste.clipboardCopy = nullptr;
    }
    else if (currentState == ClipBoardActive)
    {
        PrunePasted();
        if (cutPaste.clipboardCopy)
            PlaceCopy();
    }
    CommitState();
}

void ClipBoardBehavior::PrunePasted()
{
    // Pasted objects on their way out leave the list; so does any that is no longer listed at
    // all, which is tested before its flag is read.
    cutPaste.pastedObjects.erase(std::remove_if(cutPaste.pastedObjects.begin(), cutPaste.pastedObjects.end(),
                                       [](const GameObject* obj) { return !Listed(obj) || obj->destroy; }),
                        cutPaste.pastedObjects.end());
}

void ClipBoardBehavior::PlaceCopy()
{
    Transform* t = TransformOf(cutPaste.clipboardCopy);
    GameObject* frame = FindByName("WHITE_CUBE");
    if (!t || !frame)
        return;
    t->position = PositionOf(frame) + glm::vec2(kClipboardCopyOffsetX, 0.0f);
    t->dirty = true;
}

void ClipBoardBehavior::Store(GameObject* source)
{
    if (!source)
        return;
    if (cutPaste.clipboardCopy)
        cutPaste.clipboardCopy->destroy = true;

    GameObject* copy = new GameObject();
    if (const Transform* t = TransformOf(source))
    {
        Transform* held = static_cast<Transform*>(t->Clone(copy));
        held->isHUD = true;
        held->dirty = true;
    }
    if (const Sprite* s = SpriteOf(source))
        s->Clone(copy);
    AddObject(copy);

    Behavior* held = new Behavior(copy, 1, 2);
    held->copyFlags = CanCut | CanPaste;
    const CopyBehavior* permissions = PermissionsOf(source);
    held->limit = permissions ? permissions->limit : 1;
    copy->SetArchetype(source->archetype);

    cutPaste.clipboardCopy = copy;
    PlaceCopy();
    copy->renderLayer = kClipboardCopyLayer;
    ObjectManager::sortNeeded = true;
}

int ClipboardPastesLeft()
{
    // Until this level's clipboard has entered (and emptied itself) the pointer may still name the
    // last level's copy, deleted with that level, or whatever now lives at its address.
    const GameObject* frame = FindByName("WHITE_CUBE");
    const auto* clipboard = frame ? frame->GetComponent<ClipBoardBehavior>(CtBehavior) : nullptr;
    if (!clipboard || clipboard->currentState != ClipBoardActive || !cutPaste.clipboardCopy || cutPaste.clipboardCopy->destroy)
        return -1;
    const CopyBehavior* held = PermissionsOf(cutPaste.clipboardCopy);
    if (!held)
        return -1;
    return held->limit == 0 ? 256 : held->limit;
}

void ClipBoardBehavior::Paste(float dt)
{
    CopyBehavior* held = PermissionsOf(cutPaste.clipboardCopy);
    if (!held || !(held->copyFlags & CanPaste))
        return;
    const glm::vec2 at = PositionOf(FindByName("CURSOR"));

    // A fresh instance of the archetype, not a copy of the cut object's state.
    GameObject* obj = AddArchetype(cutPaste.clipboardCopy->archetype);
    if (!obj)
        return;
    const Sprite* heldSprite = SpriteOf(cutPaste.clipboardCopy);
    if (const Text* text = heldSprite ? heldSprite->GetText() : nullptr)
        SetShownText(obj, text->text);

    // The cursor pastes from its own update, which may come before the clipboard's in the
    // frame: the list may still hold objects the update pass has deleted since.
    PrunePasted();
    if (cutPaste.pastedObjects.size() >= kMaxPasted)
    {
        cutPaste.pastedObjects.front()->destroy = true;
        cutPaste.pastedObjects.pop_front();
    }
    cutPaste.pastedObjects.push_back(obj);

    SetFillAlpha(obj, kPastedAlpha);
    Transform* t = TransformOf(obj);
    if (t)
    {
        const Transform* heldTransform = TransformOf(cutPaste.clipboardCopy);
        t->position = SnapToGrid(at);
        if (heldTransform)
        {
            t->rotation = heldTransform->rotation;
            t->scale = heldTransform->scale;
        }
        t->dirty = true;
    }
    // Box and matrix valid at once, before anything else looks at the new object.
    if (Collider* collider = ColliderOf(obj))
        collider->Update(0.0f);
    if (t)
        t->Update(dt);

    // A pasted object can be cut again (and is then simply removed) but not copied.
    if (CopyBehavior* permissions = PermissionsOf(obj))
    {
        permissions->copyFlags |= CanCut;
        permissions->copyFlags &= static_cast<uint8_t>(~(CanCopy | CanPaste));
    }
    ++runTally.counts.pastes;

    if (DebugFlags & DebugFlag::UnlimitedPaste)
        return;
    // A limit of 0 wraps to 255: it allows 256 pastes.
    held->limit = static_cast<uint8_t>(held->limit - 1);
    if (held->limit == 0)
    {
        cutPaste.clipboardCopy->destroy = true;
        cutPaste.clipboardCopy = nullptr;
    }
}

Behavior* BuildClipBoardBehavior(GameObject* obj, const Json::Value&)
{
    return new ClipBoardBehavior(obj);
}
