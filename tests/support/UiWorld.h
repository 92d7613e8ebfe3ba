#pragma once

#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <gtest/gtest.h>

#include "app/FrameDriver.h"
#include "app/StateManager.h"
#include "support/TestEnv.h"

class GameObject;

// One object of a fixture level: its archetype, name, world position and scale multipliers, and
// optionally its "Behavior" block (JSON text) and its text.
struct Placement
{
    Placement(std::string archetype, std::string name, glm::vec2 at, glm::vec2 scale = {1.0f, 1.0f},
              std::string behavior = "", std::string text = "")
        : archetype(std::move(archetype)), name(std::move(name)), at(at), scale(scale),
          behavior(std::move(behavior)), text(std::move(text))
    {
    }

    std::string archetype;
    std::string name;
    glm::vec2 at{0.0f, 0.0f};
    glm::vec2 scale{1.0f, 1.0f};
    std::string behavior;
    std::string text;
};

// The level file text for `objects`, grouped by archetype in order of first appearance.
std::string LevelText(const std::vector<Placement>& objects, const std::string& extra = "");

// A state that only says whether it may pause and, like every state, deletes the objects when it
// ends.
struct PlainState : iLevel
{
    explicit PlainState(bool canPause) { pausable = canPause; }
    void Shutdown() override;
};

// An empty world in a fresh game folder for the interface's tests, driven frame by frame. It
// writes the interface archetypes every test uses:
//   "CURSOR"   the cursor: a 5 x 5 ghost box with a sound emitter
//   "Panel"    a 100 x 50 HUD box with a ghost static collider and a white colour sprite; its
//              behaviour is a button that only clicks, so a level may give it another
//   "Slider"   a 400 x 20 HUD bar like "Panel", a slider bar of no handle unless a level names one
//   "Label"    a 20 x 20 HUD text
//   "KeyLabel" a key label: a sprite list of three colour frames and a text key cap (frame 3)
//   "Backdrop" a sprite list of four colour frames
//   "Box"      a 50 x 50 solid world block with Physics
// and records every interface sound asked for (music as -1 - alias).
class UiWorld : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the game in `state`: Load and Init, no switch pending.
    void Start(iLevel* state);
    void WriteLevel(const std::string& file, const std::vector<Placement>& objects, const std::string& extra = "");
    // The cursor of a test: an object of archetype and name "CURSOR" placed by hand.
    GameObject* AddCursor(glm::vec2 at);
    // Moves the cursor (found by name) to `at`.
    void PointAt(glm::vec2 at);
    // A press of the left mouse button in one frame, released in the next.
    void Click(float dt = 0.016f);
    // One key's press in one frame and release in the next.
    void Tap(SDL_Keycode key, float dt = 0.016f);
    // How many listed objects, not marked for destruction, are called `name`.
    static int CountNamed(const std::string& name);
    // Effects heard since the last call (music as -1 - alias).
    std::vector<int> TakeSounds();

    ScopedGameDir dir;
    FrameDriver driver;
};
