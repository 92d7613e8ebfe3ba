#pragma once

#include <deque>

#include <glm/vec2.hpp>

class GameObject;
class Sprite;
class Transform;

// What the cursor, the clipboard and the FRAME share while the player cuts, copies and pastes.
// One set for the game. Every pointer is non-owning: the objects belong to the object manager.
// The cursor writes most of it in its update and its contact callback; the clipboard reads the
// blocking verdict and keeps the pasted objects; the FRAME keeps the "Highlight" object.
// The entering states of the cursor and the clipboard clear what a level must not inherit; tests
// and tools that start over in one process call Reset.
struct CutPasteState
{
    // The cut- or copy-able object the cursor overlapped in the last collision pass.
    GameObject* hoveredObject = nullptr;
    // The object named "FRAME" that is laid over the hovered object.
    GameObject* frameObject = nullptr;
    // The paste preview; none while the clipboard is empty.
    GameObject* ghostObject = nullptr;
    // The held object, drawn beside "WHITE_CUBE"; none means the clipboard is empty.
    GameObject* clipboardCopy = nullptr;
    // The hover text that lists what the hovered object allows.
    GameObject* statusPopup = nullptr;
    // Seconds the cursor has hovered the current object.
    float hoverTime = 0.0f;
    // Cut or Copy was pressed this frame and no cut or copy has used the press yet.
    bool actionPressed = false;
    // The cursor overlapped no cut- or copy-able object in the last collision pass.
    bool cursorOverFree = true;
    // The value last applied to the ghost's visibility.
    bool cursorOverFreeShown = true;
    // The ghost overlapped a solid collider in the last collision pass, or the player is airborne.
    bool ghostBlocked = false;
    // The value last applied to the ghost's outline (red while set). A press is judged on the spot
    // instead (PasteRefusedAtGhost), since the outline shows the last collision pass.
    bool ghostBlockedShown = false;
    // The drag particles have taken the ghost's colour.
    bool dragTinted = true;
    // The ghost still carries the contact callbacks it was cloned with.
    bool ghostCallbacksStale = false;
    // Pasted objects still alive, oldest first, at most kMaxPasted.
    std::deque<GameObject*> pastedObjects;
    // The "Highlight" object's components, and the alpha its sprite was made with.
    Transform* highlightTransform = nullptr;
    Sprite* highlightSprite = nullptr;
    float highlightAlpha = 0.0f;
    bool highlightShown = false;

    // Every value back to how the game starts.
    void Reset() { *this = CutPasteState{}; }
};
extern CutPasteState cutPaste;

namespace CutPaste
{
// At most this many pasted objects are alive; a further paste removes the oldest.
inline constexpr std::size_t kMaxPasted = 5;
// Seconds of hovering before the hover text appears.
inline constexpr float kHoverDelay = 0.625f;
// The paste grid, in world units.
inline constexpr int kGridSize = 50;
}

// The grid point a paste lands on, each coordinate separately, from the remainder r of its whole
// part (truncated toward zero) by 50, which carries the sign of c: r of 25 or more moves c up to
// the next multiple, anything less moves it back by r. Positive values thus go to the nearer
// multiple (25 goes up) and negative ones always up to the multiple above (-30 gives 0, -80
// gives -50). The fraction of c is kept: 30.7 gives 50.7.
glm::vec2 SnapToGrid(glm::vec2 point);
float SnapToGrid(float c);
