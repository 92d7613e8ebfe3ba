#pragma once

#include <string>
#include <vector>

#include "app/StateManager.h"

// The playable level's globals. Written by GoToLevel, the level select and the progression
// (levelFile, lastLevelFile, currentLevelIndex), by collectables (score, coinAvailable), by the
// win condition and the C+9 hot key (levelWon); read by the level itself, the transitions and the
// save data.
extern std::string levelFile;          // the level being played, "<name>Level.json"; emptied by Unload
extern std::string lastLevelFile;      // set with levelFile, never emptied (GsPrevious comes back)
extern int currentLevelIndex;          // index in levelList of the level being played
extern int score;                      // points collected in this level
extern float levelTime;                // seconds spent in this level
extern bool keepProgress;              // the restart key keeps score, time and coins
extern bool restartFromStart;          // restart with the player at levelStartPoint
extern std::vector<bool> coinAvailable;  // one entry per "Coin" of the level, true until taken
extern bool levelWon;                  // the goal was reached; the record is saved at Shutdown

// One level file of the level list, played. Created only by GoToLevel.
class GenericLevel : public iLevel
{
public:
    GenericLevel();

    // Reads levelFile (or lastLevelFile after a GsPrevious return) and lists its objects.
    void Init() override;
    // Forgets levelFile; lastLevelFile stays.
    void Unload() override;
    // Deletes the level's objects.
    void Shutdown() override;
};
