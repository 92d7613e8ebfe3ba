#pragma once

#include <string>
#include <vector>

#include "app/StateManager.h"

// The playable level's globals. Written by GoToLevel, the level select and the progression
// (levelFile, lastLevelFile, currentLevelIndex), by collectables (score, coinAvailable), by the
// goal and the C+9 hot key (levelWon), by the restart key and the pause menu's restart
// (keepProgress, restartFromStart); read by the level itself, the transitions and the save data.
extern std::string levelFile;            // the level being played, "<name>Level.json"; emptied by Unload
extern std::string lastLevelFile;        // set with levelFile, never emptied (GsPrevious comes back)
extern int currentLevelIndex;            // index in levelList of the level being played
extern int score;                        // points collected in this level
extern float levelTime;                  // seconds spent in this level
extern bool keepProgress;                // the next Init keeps score, time and coins (restart key)
extern bool restartFromStart;            // restart with the player at levelStartPoint, progress reset
extern std::vector<bool> coinAvailable;  // one entry per "Coin" of the level, true until taken
extern bool levelWon;                    // the goal was reached; the record is saved at Shutdown

// Music of the first half of the level list, and of the rest.
inline constexpr int kEarlyLevelMusic = 4;
inline constexpr int kLateLevelMusic = 5;

// The background picture of level `index` of `count`: it changes every two levels, counting
// back from the end of the list (entry 0 for the last four levels).
int BackgroundEntry(int count, int index);
// The music alias of level `index` of `count`, or -1 for none.
int LevelMusic(int count, int index);

// One level file of the level list, played. Created only by GoToLevel; pausable.
class GenericLevel : public iLevel
{
public:
    GenericLevel();

    // Reads levelFile (or lastLevelFile after a GsPrevious return), puts the player at the
    // respawn point (the start point after a restart from the start), resets the progress unless
    // the restart key keeps it, and picks the background and the music from the level's place in
    // the list.
    void Init() override;
    // The restart key and the pause menu's restart; the score display; the level's time.
    void Update(float dt) override;
    // Forgets levelFile; lastLevelFile stays.
    void Unload() override;
    // Deletes the level's objects; forgets the coins unless the restart key keeps them; hands a
    // won level's score and time to the save data.
    void Shutdown() override;
};
