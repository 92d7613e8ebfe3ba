/*
 * Decides which content folder the game reads and points the global asset paths at it.
 * LocateContent turns SDL's base path into a folder for FindAssetsDir, which prefers the working
 * directory's folder over the installed one. UseAssetsDir runs only when the answer differs from
 * the working-directory path.
 */
#include "app/ContentFolder.h"

#include <system_error>

#include <SDL2/SDL.h>

#include "graphics/Texture.h"
#include "objects/JsonFile.h"

namespace fs = std::filesystem;

namespace
{
// From the executable's folder to the content's, as cmake/Install.cmake lays them out.
constexpr const char* kInstalledFromExecutable = "../share/games/tessel/Assets/";
constexpr const char* kWorkingDirAssets = "../Assets/";

bool IsFolder(const fs::path& path)
{
    std::error_code ignored;
    return fs::is_directory(path, ignored);
}

std::string WorkingDirectory()
{
    std::error_code error;
    const fs::path here = fs::current_path(error);
    return error ? std::string("unknown") : here.string();
}
}

fs::path InstalledAssetsDir(const fs::path& executableDir)
{
    // For an executable in /usr/games/ the join gives /usr/games/../share/games/tessel/Assets/,
    // which normalises to /usr/share/games/tessel/Assets/ by text alone, without touching the
    // disk.
    return (executableDir / kInstalledFromExecutable).lexically_normal();
}

std::string FindAssetsDir(const fs::path& executableDir)
{
    if (IsFolder(kWorkingDirAssets))
        return kWorkingDirAssets;
    std::string tried = std::string("no content folder: tried ") + kWorkingDirAssets +
                        " from the working directory " + WorkingDirectory();
    if (executableDir.empty())
        throw ReaderError(tried + ", and the game's own folder is unknown");
    std::string installed = InstalledAssetsDir(executableDir).string();
    // UseAssetsDir appends names such as "Pictures/" directly, so the separator has to be there.
    if (installed.back() != '/')
        installed += '/';
    if (IsFolder(installed))
        return installed;
    throw ReaderError(tried + ", and " + installed + " beside the game");
}

void UseAssetsDir(const std::string& assetsDir)
{
    // The paths outlive every reader: the readers keep plain pointers to them.
    static std::string assets, pictures, errorPicture;
    assets = assetsDir;
    pictures = assetsDir + "Pictures/";
    errorPicture = pictures + "error.png";
    // Taken after all three strings are assigned, since an assignment may move a string's buffer.
    kAssetsDir = assets.c_str();
    kPicturesDir = pictures.c_str();
    kErrorPicturePath = errorPicture.c_str();
}

void LocateContent()
{
    fs::path executableDir;
    if (char* base = SDL_GetBasePath())
    {
        // The path copies the characters, so SDL's buffer can be freed next.
        executableDir = base;
        SDL_free(base);
    }
    const std::string found = FindAssetsDir(executableDir);
    if (found != kWorkingDirAssets)
        UseAssetsDir(found);
}
