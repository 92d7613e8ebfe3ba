#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "app/FrameDriver.h"
#include "support/TestEnv.h"

class GameObject;
class PlayerBehavior;

// One sound the gameplay asked for: through which object, and which effect (music is recorded
// with `music` set).
struct HeardSound
{
    std::string through;
    int alias = 0;
    bool music = false;
};

// The gameplay fixture: a game folder holding a small level and the archetypes it places, the
// world and every gameplay global reset, and a frame driver to play it with scripted input.
//
// "FixtureLevel.json", in world units (y up, ground top at y = 50):
//   GROUND      x -1000..1000, top 50; the ledge is its right end
//   Block       100 x 100 at (-300, 400), floating
//   Platform    400 x 20 at (0, 1000), a static body with mass (a moving platform when given a
//               velocity), with a "Box" resting on it at (-100, 1035)
//   Spikes      100 x 50 at (-500, 75)
//   Spring      100 x 50 at (700, 75), ghost, strength 1.2, MaxStrength 5
//   Coin        three, score 10, at (200, 100), (300, 100), (400, 100)
//   CheckPoint  at (550, 100)
//   WinTrigger  at (-900, 100), "level" as given to WriteFixtureLevel
//   DeathZone   1000 x 100 at (1500, -500), under the ledge; "Death" far away at (-5000, -5000)
//   CURSOR, SCORE (a HUD text) and Background (four colour entries)
//   PLAYER      at (0, 100): 60 x 100 (a 40 wide box), run 200, jump 700, health 10
// "TestLevel.json": ground, the player and "GREEN_CUBE" (80 x 80) at (0, 90).
class GameplayFixture
{
public:
    GameplayFixture();
    ~GameplayFixture();

    GameplayFixture(const GameplayFixture&) = delete;
    GameplayFixture& operator=(const GameplayFixture&) = delete;

    // Rewrites "FixtureLevel.json" with the win trigger's "level".
    void WriteFixtureLevel(const std::string& winLevel = "");
    // Lists `levels` entries in levelList (the fixture level under every name) and enters entry
    // `index` as the game does, through GoToLevel; runs the frame that switches to it.
    void EnterLevel(int index = 0, int levels = 1);
    // Runs `frames` frames of 1/60 s.
    void Run(int frames);
    void Step() { Run(1); }

    GameObject* Player() const;
    PlayerBehavior* PlayerBehaviour() const;
    glm::vec2 PlayerPosition() const;
    glm::vec2 PlayerVelocity() const;
    void PlacePlayer(glm::vec2 position, glm::vec2 velocity = glm::vec2(0.0f, 0.0f));

    // Sounds heard since the last ClearSounds, in order; and how often one effect was heard.
    std::vector<HeardSound> sounds;
    int Heard(int alias) const;
    void ClearSounds() { sounds.clear(); }

    static constexpr float kDt = 1.0f / 60.0f;

    ScopedGameDir dir;
    std::unique_ptr<FrameDriver> driver;
};
