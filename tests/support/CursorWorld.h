#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <gtest/gtest.h>

#include "app/FrameDriver.h"
#include "support/TestEnv.h"
#include "support/UiWorld.h"

class GameObject;

// A fresh game folder for the cut, copy and paste tests, played frame by frame through the frame
// driver with a scripted mouse. The window is 3840 x 2034 pixels, so a pixel is half a world
// unit and any whole or half world point can be aimed at exactly.
//
// Archetypes (blocks are 100 x 100 static bodies with a colour sprite, a box collider and a
// BlockBehavior whose permissions the archetype and the standard level give alike):
//   CURSOR        the cursor, with a ghost collider, a sound emitter and its behaviour
//   WHITE_CUBE    the clipboard frame, a HUD box
//   FRAME         the hover frame (edge only, hidden) and Highlight, the second highlight
//   Text          the hover text: a text sprite and a collider
//   F_CopyParticle, F_CutParticle, F_PasteParticle, F_DragParticle
//   CutPasteBlock may be cut and pasted, limit 1
//   CutOnlyBlock  may be cut only
//   CopyOnlyBlock may be copied only
//   AllBlock      may be cut, copied and pasted, limit 2 (the standard level gives limit 2 too)
//   PasteOnlyBlock may only be pasted
//   Crate         a pictured block that may be cut and pasted
//   Wall          a solid block with nothing allowed
//   Coin          a ghost box with no behaviour
//   GROUND, PLAYER the player (60 x 100, run 200, jump 700) and the ground it stands on
//   Color         a speech bar with Physics; Speaker, a text with a SpeechBehavior
//   Sign          a ghost box with a pop-up of the "Card" archetype, 300 x 200
//   MovingPlatform (written by the tests that use it)
//
// The standard level, in world units:
//   CutPasteBlock (-400, 0)  CutOnlyBlock (-200, 0)  CopyOnlyBlock (0, 0)  AllBlock (200, 0)
//   PasteOnlyBlock (400, 0)  Crate (-400, 300)  Wall (-100, 300)  Coin (100, 300)
//   WHITE_CUBE at HUD (800, 400); the clipboard is listed before the cursor unless asked.
//   Free space: everything below y = -150 and above y = 450.
class CursorWorld : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes "CutLevel.json" with `objects` and reads it, as a level's Init does.
    void Load(const std::vector<Placement>& objects);
    // The standard level, optionally with the cursor before the clipboard and with the player
    // standing on the ground at (0, -400) (the ground's top is at -450).
    void LoadStandard(bool cursorFirst = false, bool withPlayer = false);
    static std::vector<Placement> StandardObjects(bool cursorFirst, bool withPlayer);

    // Moves the mouse so that the cursor lands on `world` in the next frame.
    void Aim(glm::vec2 world);
    // `frames` frames with the cursor kept on `world`.
    void Hover(glm::vec2 world, int frames = 3, float dt = kDt);
    // One press of a mouse button with the cursor on `world`: the press frame runs, the release
    // runs with the next frame.
    void Press(Uint8 button, glm::vec2 world, float dt = kDt);
    void Cut(glm::vec2 world) { Press(SDL_BUTTON_LEFT, world); }
    void Copy(glm::vec2 world) { Press(SDL_BUTTON_RIGHT, world); }
    void Run(int frames, float dt = kDt);

    static GameObject* Find(const std::string& name);
    // Listed objects of that archetype that are not marked for destruction, the clipboard's copy
    // not counted.
    static int CountLive(const std::string& archetype);
    // The listed object of that archetype, not marked for destruction, nearest to `at`, if it
    // lies within a unit of it.
    static GameObject* ObjectAt(const std::string& archetype, glm::vec2 at);
    // How often the effect was asked for since the last ClearSounds.
    int Heard(int alias) const;
    void ClearSounds() { sounds.clear(); }

    static constexpr float kDt = 1.0f / 60.0f;

    ScopedGameDir dir;
    std::unique_ptr<FrameDriver> driver;
    std::vector<int> sounds;
};

// A colour sprite entry, and a "Behavior" block of type 2 with the given permissions.
std::string ColorSpriteEntry(const std::string& face, float alpha = 1.0f, int mode = 1);
std::string BlockBehaviorText(bool cut, bool copy, bool paste, int limit = 1);
