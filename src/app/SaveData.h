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

// A save file is the player's and may hold anything. These say whether the JSON library can read
// a value as an int (a number out of int range, text or a list cannot) or as a number; a value that
// cannot be read counts as missing, so one bad entry costs only itself.
bool ReadsAsInt(const Json::Value& v);
bool ReadsAsNumber(const Json::Value& v);
// Entry `index` of the per-level list `key` ("Levels", "Statistics"), made an object, the list
// growing with nulls as needed.
Json::Value& Entry(const char* key, int index);
// The same entry when it is stored as an object, else none.
const Json::Value* StoredEntry(const char* key, int index);
// Forgets the save held in memory: root becomes an empty object, as before the file is read.
// Where the file lives (saveFilePath, damagedCopyPath) stays until the next LoadSaveData.
void Reset();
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
// time the lowest; a stored 0 means no record. An assisted run still opens the next level but
// leaves the records alone.
void SaveLevelRecord(int levelIndex, int levelScore, float time, bool assisted = false);
// Forgets all progress but keeps the bindings, the statistics, the best full run and the
// options (the new-game action).
void ResetProgress();
// Writes `root` with the current bindings; at exit. The file is replaced atomically: a crash
// while writing leaves the previous file whole. False when it could not be written.
bool WriteSaveData();

// Writes `text` to `path` so that either the old or the new file is there at every moment: the
// new text goes to `path`.tmp in the same folder, reaches the disk, and is renamed over. A crash
// leaves at most a stray .tmp beside the old file. False when it could not be written.
bool ReplaceFileAtomically(const std::string& path, const std::string& text);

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
