/*
 * Shows the frame and a separate highlight object laid over it, and hides both when the request to
 * show is not renewed. Entering creates the highlight and keeps its components in the shared
 * cutPaste, which the later states use. Each committed Show queues Hide as its successor, so
 * nextState must be set to Show again between updates for the frame to stay.
 */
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
        cutPaste.highlightTransform = TransformOf(highlight);
        cutPaste.highlightSprite = highlight ? highlight->GetComponent<Sprite>(CtSprite) : nullptr;
        // Read before the alpha is zeroed below; the other way round, 0 would be remembered and
        // the highlight could not be brought back.
        cutPaste.highlightAlpha = FillAlpha(highlight);
        if (cutPaste.highlightSprite)
            cutPaste.highlightSprite->SetAlpha(0.0f);
        // The new highlight starts hidden, also when the last level ended while one was shown.
        cutPaste.highlightShown = false;
        break;
    }
    case FrameShow:
    {
        const Transform* frame = TransformOf(owner);
        if (cutPaste.highlightTransform && frame)
        {
            cutPaste.highlightTransform->position = frame->position;
            cutPaste.highlightTransform->scale = frame->scale;
            cutPaste.highlightTransform->dirty = true;
        }
        // The alphas are restored once per showing, while the copy above runs on each update so
        // the highlight follows the frame.
        if (!cutPaste.highlightShown)
        {
            if (cutPaste.highlightSprite)
                cutPaste.highlightSprite->SetAlpha(cutPaste.highlightAlpha);
            if (cutPaste.highlightTransform)
                cutPaste.highlightTransform->Update(0.0f);
            SetFillAlpha(owner, 1.0f);
            cutPaste.highlightShown = true;
        }
        break;
    }
    case FrameHide:
        SetFillAlpha(owner, 0.0f);
        if (cutPaste.highlightSprite)
            cutPaste.highlightSprite->SetAlpha(0.0f);
        cutPaste.highlightShown = false;
        // A request for Show made after this update still overrides this.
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
