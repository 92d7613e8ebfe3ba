#pragma once

#include <string>

#include <json/value.h>

// The one persistent file: the key bindings and, per level, the best score and time, plus the
// highest level the level select lets the player choose. Held in memory as one JSON value for
// the whole run: read at start-up, changed when a level is completed, written back at exit.
namespace SaveData
{
// The whole file; keys the game does not know stay in it and are written back unchanged.
extern Json::Value root;
// <documents>/Velmora/Tessel/save.data, or empty when no documents folder could be found.
extern std::string saveFilePath;
}

// The user's documents folder: XDG_DOCUMENTS_DIR as user-dirs.dirs sets it, else ~/Documents.
// Empty when neither HOME nor the XDG setting gives one.
std::string DocumentsFolder();
// <documents>/Velmora/Tessel, or empty.
std::string GameFolder();

// Reads the save file into `root` and restores the stored bindings; start-up, after the default
// bindings are set. A missing file leaves the defaults in force. A file that is not valid JSON
// throws ReaderError naming its path.
void LoadSaveData();
// Records a completed level: "Top" rises to index + 1, the best score is the highest, the best
// time the lowest; a stored 0 means no record.
void SaveLevelRecord(int levelIndex, int levelScore, float time);
// Forgets all progress but keeps the bindings (the new-game action).
void ResetProgress();
// Writes `root` with the current bindings; at exit. The file is replaced atomically: a crash
// while writing leaves the previous file whole. False when it could not be written.
bool WriteSaveData();

// The text WriteSaveData writes: two-space indentation, no comments, 9 significant digits.
std::string SaveDataText();

// "Top", or -1 when absent.
int GetTop();
// The best time of level `index`, 0 when there is none.
float GetLevelTime(int index);
// The best score of level `index`, 0 when there is none.
float GetLevelScore(int index);
