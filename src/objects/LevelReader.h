#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

class GameObject;

// The playable levels, from LevelList.json; read once at start-up. The level select, the win
// screen and the state switch read them.
struct LevelCatalog
{
    std::vector<std::string> levelList;  // the playable levels in order
    // The par time in seconds of each level of levelList, the goal the level select shows; 0 where
    // the list gives none.
    std::vector<float> levelParTimes;

    void Reset() { *this = LevelCatalog(); }
};
extern LevelCatalog levelCatalog;

// Where the level put things. ReadLevel writes them; the playable level, the checkpoints, the
// parallax layers, the state switch and the frame loop read them.
struct LevelPlacement
{
    glm::vec2 respawnPoint{0.0f, 0.0f};     // where the player starts; (0, 0) means unset
    glm::vec2 levelStartPoint{0.0f, 0.0f};  // the player's place in the level file
    glm::vec2 parallaxOrigin{0.0f, 0.0f};   // reference point of the parallax layers
    // The level's end transition, not listed until the state switch plays it; none without one.
    // Reset() forgets it without deleting it.
    GameObject* endTransition = nullptr;
    // Set while a level's begin transition plays; the frame loop then leaves input disabled.
    bool inputLocked = false;

    void Reset() { *this = LevelPlacement(); }
};
extern LevelPlacement levelPlacement;

// The transition panels that open and close a level ("Transition Data"): the graphics' black
// panels, set by start-up (RegisterReaders in app/Readers.h). Tests may swap them for fakes; none
// makes levels open and close without a transition.
// Makes the panel of kind "Type" - 1, at the level's end or at its begin, not yet listed.
extern GameObject* (*makeTransition)(int kind, bool atEnd, float duration);
// True while an end transition has not yet covered the screen; the state switch waits for it.
extern bool (*transitionPlaying)(const GameObject* transition);

// What placing a level asks of the subsystems above the objects; start-up sets them
// (RegisterReaders in app/Readers.h), and an empty hook is skipped.
struct LevelHooks
{
    // Gives a placed object the "Text" and "Tint" the level has for it.
    void (*textAndTint)(GameObject* obj, const std::string& text, glm::vec3 tint) = nullptr;
    // Runs once the level has set a placed object's position and scale.
    void (*placed)(GameObject* obj) = nullptr;
    // The level's "Background Color".
    void (*background)(glm::vec3 color) = nullptr;
};
extern LevelHooks levelHooks;

// "../Assets/Levels/" + fileName.
std::string LevelPath(const std::string& fileName);

// Reads a level file: creates, names, places and lists its objects, starts its begin transition,
// keeps its end transition and sets the background colour. Returns the objects it listed, begin
// transition included (the object manager owns them). Throws ReaderError naming the file when it
// is missing, is not JSON, holds a value of the wrong type or places an archetype that has no
// Transform; archetype files report their own errors.
std::vector<GameObject*> ReadLevel(const std::string& fileName);
// Reads the file of an overlay (a menu, a prompt, a confirmation window) over the running level:
// its objects as ReadLevel places them, and nothing else. The level underneath keeps its begin
// and end transitions, its input lock and its background colour; the file's are ignored. Throws
// as ReadLevel does.
std::vector<GameObject*> ReadOverlay(const std::string& fileName);

// Fills levelCatalog.levelList (and levelParTimes from the optional "pars") from
// "../Assets/Levels/LevelList.json"; once at start-up. Throws ReaderError
// when the file is missing or malformed.
void ReadLevelList();
