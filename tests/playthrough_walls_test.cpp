// No wall of the campaign that stands higher than a jump can be climbed by jumping against it.
// For every face of every ground piece of a level (the level builder merges ground into pieces
// of any proportion), the player is put on the floor at the foot of the face, runs into it and
// presses Jump on every other frame for a second and a half: its feet must never reach the top
// of the face when the face is higher than one jump rises. Faces a jump may clear are left out,
// and so are faces with a springboard or a moving platform at their foot (those lift the player
// by design). One test per entry of "LevelList.json", played in one game as the playthroughs
// are.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/FrameDriver.h"
#include "app/Game.h"
#include "app/GenericLevel.h"
#include "app/StateManager.h"
#include "behaviors/BouncingBehavior.h"
#include "behaviors/DynamicBehavior.h"
#include "behaviors/ObjectHelpers.h"
#include "behaviors/PlayerBehavior.h"
#include "input/Input.h"
#include "objects/GameObject.h"
#include "objects/LevelReader.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"
#include "physics/Collider.h"
#include "physics/Physics.h"
#include "support/Playthrough.h"

namespace
{
constexpr float kDt = 1.0f / 60.0f;
constexpr float kGravity = 800.0f;
// A second and a half against the face: one jump's rise and fall, with every frame of it a chance
// to jump again.
constexpr int kClimbFrames = 90;

class GameEnvironment : public ::testing::Environment
{
public:
    void TearDown() override { PlaythroughGame::Stop(); }
};
const auto* const environment = ::testing::AddGlobalTestEnvironment(new GameEnvironment);

struct Box
{
    glm::vec2 min;
    glm::vec2 max;
};

bool Overlaps(const Box& a, const Box& b)
{
    return a.max.x > b.min.x && b.max.x > a.min.x && a.max.y > b.min.y && b.max.y > a.min.y;
}

Box BoxOf(const Collider& c)
{
    return Box{c.boxMin, c.BoxMax()};
}

// How high the feet rise in one jump at 60 frames a second, as the physics step integrates it,
// plus the one frame of running into a face by which the contact handler lifts a player whose
// feet are that close below its top onto it.
float JumpReach(const PlayerBehavior& player)
{
    float v = player.jumpSpeed;
    float rise = 0.0f;
    while (true)
    {
        v -= kGravity * kDt;
        if (v <= 0.0f)
            break;
        rise += v * kDt;
    }
    return rise + player.runSpeed * kDt;
}

// Objects that lift the player by design: springboards and moving platforms.
bool Lifts(GameObject* obj)
{
    return obj->GetComponent<BouncingBehavior>(CtBehavior) || obj->GetComponent<DynamicBehavior>(CtBehavior);
}

struct Face
{
    Box piece;
    bool left = false;  // the piece's left face (the player runs right into it)
    float floor = 0.0f; // top of the ground the player stands on at its foot
    float x = 0.0f;     // the player's centre at the foot
};

// The faces of the level's ground pieces that a jump from the floor at their foot cannot clear.
std::vector<Face> HighFaces(glm::vec2 playerSize, float reach, int* lowFaces)
{
    std::vector<Box> ground, solid, lifts;
    for (GameObject* obj : ObjectManager::objects)
    {
        const Collider* c = obj ? ColliderOf(obj) : nullptr;
        if (!c || obj->name == "PLAYER")
            continue;
        if (Lifts(obj))
            lifts.push_back(BoxOf(*c));
        if (c->isGhost)
            continue;
        solid.push_back(BoxOf(*c));
        if (obj->archetype == "GROUND")
            ground.push_back(BoxOf(*c));
    }
    const glm::vec2 half = playerSize * 0.5f;
    std::vector<Face> faces;
    for (const Box& piece : ground)
    {
        for (const bool left : {true, false})
        {
            Face face;
            face.piece = piece;
            face.left = left;
            face.x = left ? piece.min.x - half.x - 0.5f : piece.max.x + half.x + 0.5f;
            // The highest ground top below the face's top with room above it for the player.
            bool found = false;
            for (const Box& q : ground)
            {
                if (!(q.max.y < piece.max.y && q.min.x < face.x + half.x && q.max.x > face.x - half.x))
                    continue;
                const Box standing{{face.x - half.x, q.max.y}, {face.x + half.x, q.max.y + playerSize.y}};
                const bool room = std::none_of(solid.begin(), solid.end(),
                                               [&](const Box& s) { return Overlaps(s, standing); });
                if (room && (!found || q.max.y > face.floor))
                {
                    face.floor = q.max.y;
                    found = true;
                }
            }
            if (!found)
                continue;
            if (piece.max.y - face.floor <= reach)
            {
                ++*lowFaces;
                continue;
            }
            // A springboard or platform within a few tiles of the foot lifts the player by design.
            const Box foot{{face.x - 150.0f, face.floor - 1.0f}, {face.x + 150.0f, piece.max.y}};
            if (std::any_of(lifts.begin(), lifts.end(), [&](const Box& l) { return Overlaps(l, foot); }))
                continue;
            faces.push_back(face);
        }
    }
    return faces;
}

class WallClimb : public ::testing::TestWithParam<std::string>
{
};

TEST_P(WallClimb, NoFaceHigherThanAJumpIsClimbedByJumpingAgainstIt)
{
    const std::string level = GetParam();
    const std::string problem = PlaythroughGame::Start();
    ASSERT_TRUE(problem.empty()) << problem;
    const int index = LevelIndex(level);
    ASSERT_GE(index, 0);

    FrameDriver driver;
    // Every frame here is simulated and not drawn: what is drawn moves nothing, and drawing costs
    // most of a frame on a software renderer.
    // Enters the level afresh and lets its opening play; again whenever a try ends it (the goal
    // beside a face, a pit).
    auto enter = [&] {
        // A goal touched by a try plays its victory out first; the switch at its end would
        // otherwise leave the level entered after it.
        for (int frame = 0; frame < 600 && ReadLevelProgress().goalReached; ++frame)
            SimulateOnly(kDt);
        EnterListedLevel(index);
        for (int frame = 0; frame < 600 && (StateManager::switchPending || levelPlacement.inputLocked); ++frame)
            SimulateOnly(kDt);
        return StateManager::current->type == GsGenericLevel && FindByName("PLAYER");
    };
    ASSERT_TRUE(enter());
    GameObject* player = FindByName("PLAYER");
    const auto* behaviour = player->GetComponent<PlayerBehavior>(CtBehavior);
    ASSERT_NE(behaviour, nullptr);
    const glm::vec2 playerSize = glm::abs(ColliderOf(player)->BoxSize());
    const float reach = JumpReach(*behaviour);

    int lowFaces = 0;
    const std::vector<Face> faces = HighFaces(playerSize, reach, &lowFaces);
    // Hazards near a face must not end the try.
    const uint32_t flags = DebugFlags;
    DebugFlags |= DebugFlag::Invulnerable;
    int tried = 0;
    int reentered = 0;
    for (const Face& face : faces)
    {
        if (StateManager::switchPending || ReadLevelProgress().goalReached || !FindByName("PLAYER"))
        {
            ++reentered;
            ASSERT_TRUE(enter()) << level << ": cannot enter it again";
        }
        player = FindByName("PLAYER");
        player->GetComponent<PlayerBehavior>(CtBehavior)->nextState = PlayerAlive;
        Transform* t = TransformOf(player);
        t->position = glm::vec2(face.x, face.floor + playerSize.y * 0.5f + 0.01f);
        t->dirty = true;
        SetVelocityOf(player, glm::vec2(0.0f, 0.0f));
        const SDL_Keycode toward = face.left ? 'd' : 'a';
        driver.input.KeyDown(toward);
        float highestFeet = face.floor;
        // Ends early when the try leaves the level: the switch would delete the player.
        for (int frame = 0; frame < kClimbFrames && !StateManager::switchPending; ++frame)
        {
            if (frame % 2 == 0)
                driver.input.KeyDown(SDLK_SPACE);
            else
                driver.input.KeyUp(SDLK_SPACE);
            SimulateOnly(kDt);
            highestFeet = std::max(highestFeet, ColliderOf(player)->boxMin.y);
        }
        driver.input.KeyUp(SDLK_SPACE);
        driver.input.KeyUp(toward);
        ++tried;
        EXPECT_LT(highestFeet, face.piece.max.y - 0.5f)
            << level << ": the " << (face.left ? "left" : "right") << " face of the ground piece from ("
            << face.piece.min.x << ", " << face.piece.min.y << ") to (" << face.piece.max.x << ", "
            << face.piece.max.y << "), " << face.piece.max.y - face.floor
            << " high above the floor at its foot, was climbed";
    }
    DebugFlags = flags;
    // The next level starts from a quiet one.
    if (ReadLevelProgress().goalReached)
    {
        ASSERT_TRUE(enter());
    }
    std::printf("%s: %d faces higher than a jump (%.1f) tried (the level entered again %d times), %d low "
                "enough to jump\n",
                level.c_str(), tried, reach, reentered, lowFaces);
}

INSTANTIATE_TEST_SUITE_P(Levels, WallClimb, ::testing::ValuesIn(ListedLevels()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });
}
