/*
 * Plays a small level frame by frame, with held keys and a player put down near the thing under
 * test, and checks what coins, restarts, the checkpoint, the goal and the death zone do to it. The
 * tests drive the game through GameplayFixture and then read the shared state it leaves, such as
 * levelProgress, collectableShared, levelPlacement and winShared, or the objects found by name.
 * Order matters: a level's file is written before the level is entered, and objects are looked up
 * after entry. Durations are counted in frames, about 60 to the second, so a two-second sequence
 * is checked as 121 frames, give or take 2.
 */
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/GenericLevel.h"
#include "app/SaveData.h"
#include "app/StateManager.h"
#include "behaviors/CheckPoint.h"
#include "behaviors/LoseConditionBehavior.h"
#include "behaviors/Collectable.h"
#include "behaviors/ObjectHelpers.h"
#include "behaviors/PlayerBehavior.h"
#include "behaviors/WinConditionBehavior.h"
#include "app/Game.h"
#include "graphics/Sprite.h"
#include "graphics/Text.h"
#include "objects/GameObject.h"
#include "objects/LevelReader.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"
#include "support/GameplayFixture.h"
#include "input/Input.h"
#include "ui/ConfirmationWindow.h"
#include "ui/MenuScreens.h"

namespace
{
// A missing object, sprite or text all read as an empty string, so a comparison with the expected
// text fails instead of crashing on a null pointer.
std::string ShownText(const GameObject* obj)
{
    const Sprite* sprite = obj ? obj->GetComponent<Sprite>(CtSprite) : nullptr;
    const Text* text = sprite ? sprite->GetText() : nullptr;
    return text ? text->text : "";
}

// Worked out during static initialisation, from the directory the test program was started in, so
// the program has to start in a folder that sits beside Assets.
const std::filesystem::path kShipped = std::filesystem::current_path().parent_path() / "Assets";

// Shipped content files the fixture's own folder lacks, copied into it.
void CopyShipped(const ScopedGameDir& dir, const std::vector<std::string>& files)
{
    for (const std::string& file : files)
    {
        std::ifstream in(kShipped / file);
        // A failed ASSERT returns from this helper alone; the calling test carries on and meets
        // the missing file later.
        ASSERT_TRUE(in) << file;
        std::stringstream text;
        text << in.rdbuf();
        dir.WriteAsset(file, text.str());
    }
}

// CountArchetype also counts coins that are built but transparent, so the restart tests need this
// second count: after a restart with every coin taken, CountArchetype gives 3 and this gives 0.
int VisibleCoins()
{
    int count = 0;
    for (GameObject* obj : ObjectManager::objects)
        if (obj->archetype == "Coin" && FillAlpha(obj) > 0.0f)
            ++count;
    return count;
}

// Starts each test ten frames into the level, so the player has had time to settle before anything
// is measured.
class LevelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        game.EnterLevel();
        game.Run(10);
    }

    // Runs right from the start until all three coins are taken and their score counted.
    void CollectTheCoins()
    {
        game.driver->input.KeyDown('d');
        int frames = 0;
        // Three coins of 10 make 30. The 240-frame cap ends the run if a coin is missed, without
        // failing by itself, so callers check the score afterwards.
        while (levelProgress.score < 30 && frames < 240)
        {
            game.Step();
            ++frames;
        }
        game.driver->input.KeyUp('d');
        game.Step();
    }

    // Takes two steps, one with the key down and one with it up; after the second, callers expect
    // the level to be rebuilt. Pointers to objects fetched before the call should be fetched
    // again.
    void PressRestart()
    {
        game.driver->input.KeyDown('r');
        game.Step();
        game.driver->input.KeyUp('r');
        game.Step();
    }

    GameplayFixture game;
};

TEST_F(LevelTest, CoinsCountOnceAndShowThePopupAtThePlayer)
{
    game.driver->input.KeyDown('d');
    // The bound on x ends the loop if the first coin gives no pop-up; the ASSERT below then
    // reports it.
    while (!collectableShared.scorePopupShown && game.PlayerPosition().x < 300.0f)
        game.Step();
    ASSERT_TRUE(collectableShared.scorePopupShown);
    ASSERT_NE(collectableShared.scorePopup, nullptr);
    EXPECT_EQ(ShownText(collectableShared.scorePopup), "+10");
    EXPECT_FLOAT_EQ(FillAlpha(collectableShared.scorePopup), 1.0f);
    const glm::vec2 popup = PositionOf(collectableShared.scorePopup);
    // The player is still running, hence the wider tolerance on x than on y; the pop-up sits 75
    // units above the player.
    EXPECT_NEAR(popup.x, game.PlayerPosition().x, 5.0f);
    EXPECT_NEAR(popup.y, game.PlayerPosition().y + 75.0f, 1.0f);
    EXPECT_EQ(game.Heard(12), 1);
    game.Run(5);
    EXPECT_EQ(levelProgress.score, 10);
    // Five more frames with the player still at the coin must not count it or sound it again.
    EXPECT_EQ(game.Heard(12), 1);

    game.driver->input.KeyUp('d');
    CollectTheCoins();
    EXPECT_EQ(levelProgress.score, 30);
    EXPECT_EQ(game.Heard(12), 3);
    EXPECT_EQ(levelProgress.coinAvailable, std::vector<bool>(3, false));
    // The label is read a couple of frames after the score changes, to give it time to catch up.
    game.Run(2);
    EXPECT_EQ(ShownText(FindByName("SCORE")), "Score: 30");
    // The coins linger while their emission plays out, then go.
    game.Run(70);
    EXPECT_EQ(CountArchetype("Coin"), 0);
    EXPECT_FALSE(collectableShared.scorePopupShown);
}

TEST_F(LevelTest, TheRestartKeyKeepsScoreTimeAndCoinsAndARestartFromTheStartResetsThem)
{
    CollectTheCoins();
    const float time = levelProgress.levelTime;
    PressRestart();
    EXPECT_EQ(levelProgress.score, 30);
    EXPECT_GE(levelProgress.levelTime, time);
    EXPECT_EQ(CountArchetype("Coin"), 3);
    // The coins taken stay taken: built invisible, they add nothing.
    EXPECT_EQ(VisibleCoins(), 0);
    // The invisible coins are removed in the same 70 frames as collected ones, and the score must
    // not move while that happens.
    game.Run(70);
    EXPECT_EQ(levelProgress.score, 30);
    EXPECT_EQ(CountArchetype("Coin"), 0);

    // The flag is set directly, with no key involved; two steps are again enough for the rebuilt
    // level to be in place.
    levelProgress.restartFromStart = true;
    game.Step();
    game.Step();
    EXPECT_EQ(levelProgress.score, 0);
    // Less than three frames' worth of time, which shows the clock began again with the rebuild.
    EXPECT_LT(levelProgress.levelTime, 0.05f);
    EXPECT_EQ(levelProgress.coinAvailable, std::vector<bool>(3, true));
    EXPECT_EQ(VisibleCoins(), 3);
    EXPECT_FLOAT_EQ(game.PlayerPosition().x, 0.0f);
}

TEST_F(LevelTest, ARetryRightAfterACoinStartsWithoutItsPopup)
{
    // Run into the first coin and restart while its "+10" still shows.
    game.driver->input.KeyDown('d');
    while (!collectableShared.scorePopupShown && game.PlayerPosition().x < 300.0f)
        game.Step();
    game.driver->input.KeyUp('d');
    ASSERT_TRUE(collectableShared.scorePopupShown);
    game.Step();
    PressRestart();
    // Proves the level was really rebuilt, since the first coin would otherwise still be missing
    // or fading and the loop below would test the old level.
    ASSERT_EQ(CountArchetype("Coin"), 3);
    // From the retry's first frame on nothing shows the pop-up; the next coin brings it back.
    for (int frame = 0; frame < 30; ++frame)
    {
        EXPECT_FALSE(collectableShared.scorePopupShown) << "frame " << frame;
        // The pop-up may not exist yet or may exist fully transparent; both count as not shown.
        EXPECT_TRUE(collectableShared.scorePopup == nullptr || FillAlpha(collectableShared.scorePopup) == 0.0f) << "frame " << frame;
        game.Step();
    }
    CollectTheCoins();
    EXPECT_EQ(levelProgress.score, 30);
    ASSERT_NE(collectableShared.scorePopup, nullptr);
    EXPECT_TRUE(collectableShared.scorePopupShown);
    EXPECT_FLOAT_EQ(FillAlpha(collectableShared.scorePopup), 1.0f);
}

TEST_F(LevelTest, TheCheckpointMovesTheRespawnPointShowsItsReachedLookOnceAndARetryStartsThere)
{
    GameObject* checkpoint = FindByName("CHECKPOINT");
    EXPECT_EQ(ShownSprite(checkpoint), CheckPoint::Untouched);
    game.PlacePlayer(glm::vec2(520.0f, 100.0f));
    game.Run(2);
    // The player was put down at x 520, so 550 shows that the respawn point does not simply copy
    // the player's position.
    EXPECT_EQ(levelPlacement.respawnPoint, glm::vec2(550.0f, 100.0f));
    EXPECT_EQ(ShownSprite(checkpoint), CheckPoint::Reaching);
    // The reaching animation plays once, then the reached look stays.
    game.Run(30);
    EXPECT_EQ(ShownSprite(checkpoint), CheckPoint::Reached);
    EXPECT_EQ(game.Heard(10), 1);

    PressRestart();
    EXPECT_EQ(game.PlayerPosition(), glm::vec2(550.0f, 100.0f));
    // Rebuilt from the file, the checkpoint starts untouched, and is reached again at once.
    game.Run(30);
    // The sounds are not cleared in between, so 2 is one for the first reach and one for the reach
    // after the retry.
    EXPECT_EQ(game.Heard(10), 2);
}

// WinWith leaves its readings in halfway and faded for the test to check, and goal points into the
// level entered last, so it is looked up again after each entry.
class WinTest : public ::testing::Test
{
protected:
    // Walks into the goal; returns the frames from the touch to the next state.
    int WinWith(const std::string& level, bool victoryParticles = false)
    {
        // The level text has to be in place before EnterLevel, which is what makes the new goal
        // setting take effect.
        game.WriteFixtureLevel(level);
        game.EnterLevel();
        game.Run(10);
        if (victoryParticles)
            AddArchetype("Victory_Particles");
        goal = FindByName("GOAL")->GetComponent<WinConditionBehavior>(CtBehavior);
        game.PlacePlayer(glm::vec2(-840.0f, 100.0f));
        game.driver->input.KeyDown('a');
        while (goal->nextState != WinConditionBehavior::Won)
            game.Step();
        // Comparing with the starting state, not with a named screen, lets one loop serve goals
        // that lead to different screens. The cap of 600 leaves room for the long sequence of
        // about 421 frames.
        const GameStates start = StateManager::current->type;
        int frames = 0;
        while (StateManager::current->type == start && frames < 600)
        {
            game.Step();
            ++frames;
            // Frame 30 is half a second into a fade that takes about one second, so alpha should
            // be near 0.5; frame 70 lies past its end, so alpha should be 0.
            if (frames == 30)
                halfway = {game.PlayerPosition(), FillAlpha(game.Player()),
                           game.PlayerBehaviour()->currentState};
            if (frames == 70)
                faded = FillAlpha(game.Player());
        }
        return frames;
    }

    struct Look
    {
        glm::vec2 position{0.0f, 0.0f};
        float alpha = 0.0f;
        int state = -1;
    };

    GameplayFixture game;
    WinConditionBehavior* goal = nullptr;
    Look halfway;
    // Neither -1 here nor -1 in Look::state is a value the tests expect, so a reading that was
    // never taken fails the check.
    float faded = -1.0f;
};

TEST_F(WinTest, TheGoalFreezesAndFadesThePlayerAndGoesWhereItsLevelSays)
{
    struct Case
    {
        std::string level;
        GameStates screen;
        std::string file;
    };
    // An empty string keeps the win screen and its file, a state's name goes to that state, and
    // another name becomes a level file: "Next" gives NextLevel.json on the win screen.
    const Case cases[] = {
        {"", GsWin, "WinScreenLevel.json"},
        {"GsCredits", GsCredits, "WinScreenLevel.json"},
        {"Next", GsWin, "NextLevel.json"},
    };
    for (const Case& c : cases)
    {
        // Set again for each case, so that a file name chosen by one case cannot carry over into
        // the next.
        winShared.winScreenFile = "WinScreenLevel.json";
        const int frames = WinWith(c.level);
        EXPECT_NEAR(frames, 121, 2) << c.level;
        EXPECT_EQ(StateManager::current->type, c.screen) << c.level;
        EXPECT_EQ(winShared.winScreenFile, c.file) << c.level;
        EXPECT_EQ(halfway.state, PlayerFrozen) << c.level;
        EXPECT_NEAR(halfway.alpha, 0.5f, 0.02f) << c.level;
        EXPECT_FLOAT_EQ(faded, 0.0f) << c.level;
    }
}

TEST_F(WinTest, TheFrozenPlayerStaysWhereItTouchedTheGoal)
{
    game.EnterLevel();
    game.Run(10);
    game.PlacePlayer(glm::vec2(-840.0f, 100.0f));
    game.driver->input.KeyDown('a');
    goal = FindByName("GOAL")->GetComponent<WinConditionBehavior>(CtBehavior);
    while (goal->nextState != WinConditionBehavior::Won)
        game.Step();
    // Two frames let the freeze take hold before the reference position is taken.
    game.Run(2);
    const glm::vec2 at = game.PlayerPosition();
    game.Run(60);
    // The 'a' key is still held here, so standing still shows that the freeze overrides the input.
    EXPECT_NEAR(game.PlayerPosition().x, at.x, 0.5f);
    EXPECT_NEAR(game.PlayerPosition().y, at.y, 0.5f);
    EXPECT_TRUE(levelProgress.levelWon);
    EXPECT_EQ(game.Heard(13), 1);
}

TEST_F(WinTest, VictoryParticlesLengthenTheSequenceToSevenSeconds)
{
    // Seven seconds at 60 frames each is 420, plus the same one extra frame as in the short
    // sequence's 121.
    EXPECT_NEAR(WinWith("", true), 421, 2);
    // A later level without them has the short sequence again.
    EXPECT_NEAR(WinWith(""), 121, 2);
}

TEST_F(WinTest, TheWonLevelsRecordGoesToTheSaveDataOnShutdown)
{
    game.EnterLevel();
    levelProgress.score = 20;
    game.Run(10);
    game.PlacePlayer(glm::vec2(-840.0f, 100.0f));
    game.driver->input.KeyDown('a');
    int frames = 0;
    while (StateManager::current->type == GsGenericLevel && frames < 300)
    {
        game.Step();
        ++frames;
    }
    ASSERT_EQ(StateManager::current->type, GsWin);
    EXPECT_EQ(GetLevelScore(0), 20.0f);
    // The record is the time to the goal; the win sequence after the touch is not part of it.
    EXPECT_GT(GetLevelTime(0), 0.1f);
    // levelTime runs on through the sequence of about two seconds, so a record taken at the touch
    // lies at least 1.9 seconds behind it; the remaining 0.1 is slack.
    EXPECT_LT(GetLevelTime(0), levelProgress.levelTime - 1.9f);
    EXPECT_EQ(GetTop(), 1);
}

// Once the goal is touched or the player has died, no key may cut the sequence short: the restart
// key pressed at any point of it (even in the frame right after the touch, or after a confirmation
// window was opened and answered over it) is not taken, and the win or lose screen comes.
TEST_F(WinTest, TheRestartKeyDuringTheWinOrLoseSequenceIsNotTaken)
{
    struct Case
    {
        const char* what;
        bool win;
        int pressAt;  // frames after the sequence began
        bool confirmationFirst;
        GameStates screen;
    };
    const Case cases[] = {
        {"win, next frame", true, 1, false, GsWin},
        {"win, halfway", true, 60, false, GsWin},
        {"win, last frames", true, 115, false, GsWin},
        {"win, after a confirmation window", true, 30, true, GsWin},
        {"lose, next frame", false, 1, false, GsLose},
        {"lose, halfway", false, 30, false, GsLose},
    };
    for (const Case& c : cases)
    {
        game.EnterLevel();
        game.Run(10);
        if (c.win)
        {
            game.PlacePlayer(glm::vec2(-840.0f, 100.0f));
            game.driver->input.KeyDown('a');
            goal = FindByName("GOAL")->GetComponent<WinConditionBehavior>(CtBehavior);
            while (goal->nextState != WinConditionBehavior::Won)
                game.Step();
            game.driver->input.KeyUp('a');
        }
        else
        {
            game.PlacePlayer(glm::vec2(1030.0f, 100.0f)); // walks off the ledge into the zone
            Behavior* lose = FindByName("Death")->GetComponent<Behavior>(CtBehavior);
            int fall = 0;
            // Waits on nextState, which announces the loss before the state itself changes, so
            // frame 0 below is the start of the sequence. The fall is limited to 300 frames.
            while (lose->nextState != LoseConditionBehavior::Lost && fall++ < 300)
                game.Step();
            ASSERT_EQ(lose->nextState, LoseConditionBehavior::Lost) << c.what;
        }
        int frames = 0;
        while (StateManager::current->type == GsGenericLevel && frames < 400)
        {
            // Runs one counted frame before the key press: with pressAt 30 the window opens and is
            // answered at 29, and 'r' goes down at 30. The three frames run in here are not added
            // to the counter.
            if (frames == c.pressAt - 1 && c.confirmationFirst)
            {
                // The window is closed: the quit confirmation opens over the sequence and must
                // still take its answer; it is answered "no".
                CopyShipped(game.dir, {"Levels/UI_QuitLevel.json", "Objects/ConfirmDimObject.json",
                                       "Objects/ConfirmBackingObject.json", "Objects/ConfirmPanelObject.json",
                                       "Objects/ConfirmTextObject.json", "Objects/ConfirmButtonObject.json"});
                game.driver->input.Quit();
                game.Run(3);
                ASSERT_TRUE(frameLoop.confirmationOpen) << c.what;
                // Input must be enabled although the sequence is under way, or the window could
                // not take its answer.
                EXPECT_TRUE(inputShared.inputEnabled) << c.what;
                closeConfirmation(nullptr);
            }
            // The key goes down before the step of frame pressAt and up before the next, so it is
            // held for exactly one step. If the level is still current after 400 frames, the loop
            // ends and the screen check fails.
            if (frames == c.pressAt)
                game.driver->input.KeyDown('r');
            if (frames == c.pressAt + 1)
                game.driver->input.KeyUp('r');
            game.Step();
            ++frames;
        }
        EXPECT_EQ(StateManager::current->type, c.screen) << c.what;
    }
}

TEST(GenericLevelTest, BackgroundEveryTwoLevelsFromTheEndAndMusicByHalfOfTheList)
{
    // Expected sprite for each index in a list of ten: pairs share 3, 2 and 1, and the last four
    // all show 0.
    const int backgrounds[10] = {3, 3, 2, 2, 1, 1, 0, 0, 0, 0};
    for (int index = 0; index < 10; ++index)
    {
        // A new fixture for each index keeps the sounds and state of one level out of the next
        // check.
        GameplayFixture game;
        game.EnterLevel(index, 10);
        EXPECT_EQ(ShownSprite(FindByName("Background")), backgrounds[index]) << index;
        ASSERT_FALSE(game.sounds.empty());
        const HeardSound& music = game.sounds.back();
        EXPECT_TRUE(music.music);
        EXPECT_EQ(music.through, "CURSOR");
        // With ten levels the music changes at the middle: index 4 still plays alias 4, index 5
        // plays alias 5.
        EXPECT_EQ(music.alias, index < 5 ? 4 : 5) << index;
        EXPECT_EQ(game.PlayerPosition(), glm::vec2(0.0f, 100.0f));
    }
}
}
