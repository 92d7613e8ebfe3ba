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
// Where a save file that could not be read was kept this run, beside the save; empty when none
// was. Its name carries the date and time it was put aside.
extern std::string damagedCopyPath;
}

// The user's documents folder: XDG_DOCUMENTS_DIR as user-dirs.dirs sets it, else ~/Documents.
// Empty when neither HOME nor the XDG setting gives one.
std::string DocumentsFolder();
// <documents>/Velmora/Tessel, or empty.
std::string GameFolder();

// Reads the save file into `root` and restores the stored bindings; start-up, after the default
// bindings are set. A missing file leaves the defaults in force. A file that cannot be read as a
// save (not valid JSON, not a JSON object) is renamed beside the save under a dated name
// (damagedCopyPath), one line goes to the error stream, and the game starts on the defaults; if it
// cannot be moved aside, nothing is written this run so the file stays as it is. Either way, and
// when the save's folder does not take new files, the main menu tells the player.
void LoadSaveData();
// The picture and sound settings (render scale, bloom and curved-screen strength, the two
// volumes) from `root`, each missing one on its default; LoadSaveData ends with it.
void ApplyStoredSettings();
// The settings in force into `root`; WriteSaveData begins with it.
void StoreSettings();
// Records a completed level: "Top" rises to index + 1, the best score is the highest, the best
// time the lowest; a stored 0 means no record.
void SaveLevelRecord(int levelIndex, int levelScore, float time);
// Forgets all progress but keeps the bindings (the new-game action).
void ResetProgress();
// Writes `root` with the current bindings; at exit. The file is replaced atomically: a crash
// while writing leaves the previous file whole. False when it could not be written.
bool WriteSaveData();

// Whether WriteSaveData could write the file now: its folder takes a new file (one is made and
// removed again). False when there is no save file path.
bool SaveFileWritable();
// Before the game ends, with the window still open: when the save cannot be written, says so on
// screen for a few seconds. The write itself, and its line on the error stream, come after, in
// the shutdown.
void WarnOnScreenIfSaveIsLost();

// The text WriteSaveData writes: two-space indentation, no comments, 9 significant digits.
std::string SaveDataText();

// "Top", or -1 when absent.
int GetTop();
// The best time of level `index`, 0 when there is none.
float GetLevelTime(int index);
// The best score of level `index`, 0 when there is none.
float GetLevelScore(int index);
