#include "behaviors/FrameBehavior.h"

#include "behaviors/CutPaste.h"
#include "behaviors/ObjectHelpers.h"
#include "graphics/Sprite.h"
#include "objects/GameObject.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"

using namespace CutPaste;

FrameBehavior::FrameBehavior(GameObject* owner) : Behavior(owner, FrameEntering, FrameIdle)
{
}

Component* FrameBehavior::Clone(GameObject* newOwner) const
{
    Behavior* copy = new FrameBehavior(newOwner);
    copy->copyFlags = copyFlags;
    copy->limit = limit;
    return copy;
}

void FrameBehavior::Update(float dt)
{
    switch (currentState)
    {
    case FrameEntering:
    {
        GameObject* highlight = AddArchetype("Highlight");
        highlightTransform = TransformOf(highlight);
        highlightSprite = highlight ? highlight->GetComponent<Sprite>(CtSprite) : nullptr;
        highlightAlpha = FillAlpha(highlight);
        if (highlightSprite)
            highlightSprite->SetAlpha(0.0f);
        // The new highlight starts hidden, also when the last level ended while one was shown.
        highlightShown = false;
        break;
    }
    case FrameShow:
    {
        const Transform* frame = TransformOf(owner);
        if (highlightTransform && frame)
        {
            highlightTransform->position = frame->position;
            highlightTransform->scale = frame->scale;
            highlightTransform->dirty = true;
        }
        if (!highlightShown)
        {
            if (highlightSprite)
                highlightSprite->SetAlpha(highlightAlpha);
            if (highlightTransform)
                highlightTransform->Update(0.0f);
            SetFillAlpha(owner, 1.0f);
            highlightShown = true;
        }
        break;
    }
    case FrameHide:
        SetFillAlpha(owner, 0.0f);
        if (highlightSprite)
            highlightSprite->SetAlpha(0.0f);
        highlightShown = false;
        nextState = FrameIdle;
        break;
    default:
        break;
    }
    CommitState();
    // Shown only while the cursor keeps asking for it, pass after pass.
    if (currentState == FrameShow)
        nextState = FrameHide;
}

Behavior* BuildFrameBehavior(GameObject* obj, const Json::Value&)
{
    return new FrameBehavior(obj);
}
