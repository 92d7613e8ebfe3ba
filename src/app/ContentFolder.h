#pragma once

#include <filesystem>
#include <string>

// Where the game finds its content. Started from bin/ in the source tree it reads "../Assets/"
// from its working directory, as it always has; an installed game is started from anywhere, so
// when that folder is not there the game reads the content folder its installation put beside
// it: <prefix>/share/games/tessel/Assets/ for an executable in <prefix>/games/ (the layout of
// cmake/Install.cmake and of the Debian package).

// The installed content folder of a game whose executable lies in `executableDir`.
std::filesystem::path InstalledAssetsDir(const std::filesystem::path& executableDir);

// "../Assets/" when that is a folder from the working directory, else the installed content
// folder (ending in '/') when that is one. Throws ReaderError naming every place it tried when
// neither is. An empty `executableDir` (its folder unknown) tries the working directory alone.
std::string FindAssetsDir(const std::filesystem::path& executableDir);

// Points the readers, pictures and sounds at `assetsDir`, a folder path ending in '/'. For the
// start of the game, before any content is read: caches keep the paths they were filled from.
void UseAssetsDir(const std::string& assetsDir);

// FindAssetsDir for this executable (from SDL's base path), then UseAssetsDir when it is not
// "../Assets/". Throws ReaderError like FindAssetsDir.
void LocateContent();
