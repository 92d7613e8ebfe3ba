#pragma once

#include <cstdint>

// Developer switches, bits of DebugFlags. The hot keys toggle them; the player, the clipboard,
// the colliders and the level read them. One-shot bits are served and cleared in the same frame.
namespace DebugFlag
{
enum Bit : uint32_t
{
    Invulnerable = 0x001,      // C+6: damage leaves the player's health alone
    InfiniteJump = 0x002,      // C+7: the player may jump again in the air
    UnlimitedPaste = 0x004,    // C+8: pasting does not use up the clipboard
    WinNow = 0x008,            // C+9, one-shot: the level is won, on to the win screen
    FlyMode = 0x010,           // C+0: the player flies through everything
    ShowColliders = 0x020,     // C+5: collider outlines are drawn
    KillPlayer = 0x080,        // C+4, one-shot: the player takes its whole health as damage
    ToggleFullscreen = 0x100,  // F11 and the fullscreen button, one-shot
    SkipLevel = 0x200,         // C+3: go to the last level and next to its goal
    SkipArmed = 0x400          // the skip has loaded the level; the next step is the teleport
};
}
inline uint32_t DebugFlags = 0;
