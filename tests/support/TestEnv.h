#pragma once

#include <filesystem>
#include <string>

// A fresh folder laid out like an installed game: <root>/Assets/... for content and <root>/bin as
// the working directory, so "../Assets/" reaches the fixture's files. The documents folder (HOME)
// points inside it too, so nothing touches the real save file. The content readers' tables are
// filled as start-up fills them. Everything is restored and removed when the fixture ends.
class ScopedGameDir
{
public:
    ScopedGameDir();
    ~ScopedGameDir();

    ScopedGameDir(const ScopedGameDir&) = delete;
    ScopedGameDir& operator=(const ScopedGameDir&) = delete;

    // Writes `text` to <root>/Assets/<relativePath>, creating folders as needed.
    void WriteAsset(const std::string& relativePath, const std::string& text) const;

    std::filesystem::path root;

private:
    std::filesystem::path previousDir;
    std::string previousHome;
    bool hadHome = false;
};

// Deletes every listed object and every cached prototype, forgets the open menu and key prompt,
// resets the frame globals, the run's tally and records and the player's options, and fills the
// content readers' tables again (putting back a transition maker a test swapped), so each test
// starts from an empty world.
void ResetWorld();

// Before playing levels through GoToLevel: an empty world (ResetWorld) and input, the level list
// read afresh from the folder's LevelList.json, and a state that does nothing as the current one.
void BeginLevelPlay();
// After levels played through GoToLevel: deletes the listed objects, the end transition and the
// states the switches left behind, forgets the level, unlocks input and resets the camera and the
// world (ResetWorld).
void EndLevelPlay();
