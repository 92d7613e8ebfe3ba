#pragma once

#include "app/GameFlow.h"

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
