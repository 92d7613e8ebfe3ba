#pragma once

#include <filesystem>
#include <string>

// A fresh folder laid out like an installed game: <root>/Assets/... for content and <root>/bin as
// the working directory, so "../Assets/" reaches the fixture's files. The documents folder (HOME)
// points inside it too, so nothing touches the real save file. Everything is restored and removed
// when the fixture ends.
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
// and resets the frame globals, the run's tally and records and the player's options, so each
// test starts from an empty world.
void ResetWorld();
