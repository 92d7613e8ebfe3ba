#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "app/GameFlow.h"

class GameObject;

inline constexpr const char* kLevelSelectFile = "LevelSelectLevel.json";

// The level select: one level of the level list at a time, with its name, number, best time, par
// time and score, and behind the interface the level itself, live, with the camera gliding along its
// checkpoints. The arrows step through the levels reached; changing the level restarts the
// state, which rebuilds everything. Reads "LevelSelectLevel.json" and the shown level's file on
// every Init.
class LevelSelect : public iLevel
{
public:
    LevelSelect();
    // Builds the screen for selectedIndex; plays the menu music on the first Init of an entry.
    void Init() override;
    void Load() override;
    // Glides the camera along the preview's checkpoints, 10 units per update.
    void Update(float dt) override;
    // Deletes every object and forgets the respawn point the preview set.
    void Shutdown() override;
};

// The level select's state across its visits.
struct LevelSelectShared
{
    int selectedIndex = 0;                  // the level shown; kept across visits
    bool noProgress = true;                 // the save data has no "Top": the arrows are locked
    bool musicPending = false;              // set by Load, cleared when the music starts
    std::vector<glm::vec2> cameraPath;      // the preview's checkpoints, goal and player, by x
    int pathIndex = 0;                      // the point the camera last passed
    glm::vec2 savedLabelScale{0.0f, 0.0f};  // an arrow label's scale while its arrow is hovered

    // Every value back to how the game starts.
    void Reset() { *this = LevelSelectShared{}; }
};
extern LevelSelectShared levelSelectShared;

// The level the level select shows: selectedIndex, or the first when the list has shrunk below it
// since it was chosen (another level list in a new run).
int ShownLevelIndex();

// The arrows' action: show level `index` (nothing while no level has been reached).
void selectLevelAction(GameObject* button, int index);
// The enter button's action: play level `index`.
void enterLevelAction(GameObject* button, int index);
// The arrows' hover pair: the arrow and its label grow together, and shrink back.
void arrowHover(GameObject* arrow, glm::vec2 scale);
void arrowUnhover(GameObject* arrow, glm::vec2 scale);
