#pragma once

#include <vector>

#include "input/Input.h"

class GameObject;

// Control remapping: a remap button shows the prompt read from "remapLevel.json" and binds the
// next key or mouse button pressed to its action. Key labels show each action's binding.

inline constexpr const char* kRemapPromptFile = "remapLevel.json";

// The remap prompt, while it waits for a key.
struct RemapShared
{
    // The action waiting for a key, -1 for none.
    int remapIndex = -1;
    // The prompt's objects; not owning.
    std::vector<GameObject*> remapObjects;

    // Every value back to how the game starts.
    void Reset() { *this = RemapShared{}; }
};
extern RemapShared remapShared;

// The action of a remap button (behaviour type 28). The click that opened the prompt is not the
// new key: its press belongs to a frame already past the capture step.
void openRemapPrompt(GameObject* button, ButtonMap::Button action);
// Removes the prompt and stops waiting; inputEnabled takes the value saved by the last
// confirmation window.
void closeRemapPrompt();
// Takes this frame's press, if any, as the new key of the waiting action; a refused key leaves
// the bindings alone. Either way the prompt closes. The pause menu and the options screen call it.
void CaptureRemapKey();
// Shows the current bindings on "Left_Map", "Right_Map", "Jump_Map", "Cut_Map", "Copy_Map",
// "Paste_Map1" and "Paste_Map2".
void refreshKeyLabels();
// The label of the button that puts the pad's cursor on the grid, which refreshKeyLabels fills.
inline constexpr const char* kPadSnapLabel = "PadSnap_Label";
