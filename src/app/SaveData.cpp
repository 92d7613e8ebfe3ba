#include "app/SaveData.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

#include <json/writer.h>

#include "input/Input.h"
#include "objects/JsonFile.h"

namespace fs = std::filesystem;

namespace SaveData
{
Json::Value root(Json::objectValue);
std::string saveFilePath;
}

using SaveData::root;

namespace
{
// A save file is the player's and may hold anything. These say whether the JSON library can read
// a value as an int (a number out of int range, text or a list cannot) or as a number; a value that
// cannot be read counts as missing, so one bad entry costs only itself.
bool ReadsAsInt(const Json::Value& v)
{
    if (v.isNull() || v.isBool())
        return true;
    return v.isNumeric() && v.asDouble() >= INT_MIN && v.asDouble() <= INT_MAX;
}

bool ReadsAsNumber(const Json::Value& v)
{
    return v.isNull() || v.isBool() || v.isNumeric();
}

// The value of XDG_DOCUMENTS_DIR in user-dirs.dirs, with $HOME expanded; empty if not set there.
std::string XdgDocumentsFromUserDirs(const std::string& home)
{
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    const fs::path config = configHome && *configHome ? fs::path(configHome) : fs::path(home) / ".config";
    std::ifstream in(config / "user-dirs.dirs");
    std::string line;
    while (std::getline(in, line))
    {
        const std::string key = "XDG_DOCUMENTS_DIR=";
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0)
            continue;
        std::string value = line.substr(start + key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        if (value.rfind("$HOME", 0) == 0)
            value = home + value.substr(5);
        // A relative path, or the home folder itself, is no documents folder.
        if (value.empty() || value[0] != '/' || fs::path(value) == fs::path(home))
            return {};
        return value;
    }
    return {};
}
}

std::string DocumentsFolder()
{
    const char* home = std::getenv("HOME");
    if (!home || !*home)
        return {};
    const std::string fromUserDirs = XdgDocumentsFromUserDirs(home);
    if (!fromUserDirs.empty())
        return fromUserDirs;
    return (fs::path(home) / "Documents").string();
}

std::string GameFolder()
{
    const std::string documents = DocumentsFolder();
    if (documents.empty())
        return {};
    return (fs::path(documents) / "Velmora" / "Tessel").string();
}

void LoadSaveData()
{
    const std::string folder = GameFolder();
    SaveData::saveFilePath.clear();
    root = Json::Value(Json::objectValue);
    if (folder.empty())
        return;
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    SaveData::saveFilePath = (fs::path(folder) / "save.data").string();

    if (!fs::exists(SaveData::saveFilePath))
        return;
    root = ReadJsonFile(SaveData::saveFilePath);
    if (!root.isObject())
        throw ReaderError(SaveData::saveFilePath + ": the save data is not a JSON object");

    // The stored codes are what remapping produced, restored as they are. A shorter array leaves
    // the missing actions on their defaults.
    const Json::Value& stored = root["Button Controls"];
    if (stored.isArray())
        for (int i = 0; i < ButtonMap::kCount && i < static_cast<int>(stored.size()); ++i)
            if (stored[i].isNumeric() && ReadsAsInt(stored[i]))
                ButtonMap::keys[i] = static_cast<KeyCode>(stored[i].asInt() & 0xFF);
}

namespace
{
// Entry i of "Levels", growing the array with nulls as needed.
Json::Value& LevelEntry(int index)
{
    Json::Value& levels = root["Levels"];
    if (!levels.isArray())
        levels = Json::Value(Json::arrayValue);
    while (static_cast<int>(levels.size()) <= index)
        levels.append(Json::Value());
    // An entry that is no record (a number, a list) gives way to one.
    if (!levels[index].isObject())
        levels[index] = Json::Value(Json::objectValue);
    return levels[index];
}

const Json::Value* StoredLevel(int index)
{
    if (index < 0 || !root.isMember("Levels") || !root["Levels"].isArray())
        return nullptr;
    const Json::Value& levels = root["Levels"];
    if (index >= static_cast<int>(levels.size()) || !levels[index].isObject())
        return nullptr;
    return &levels[index];
}
}

void SaveLevelRecord(int levelIndex, int levelScore, float time)
{
    if (levelIndex < 0)
        return;
    const int top = root.isMember("Top") && ReadsAsInt(root["Top"]) ? root["Top"].asInt() : 0;
    const Json::Value* stored = StoredLevel(levelIndex);
    const int storedScore = stored && ReadsAsInt((*stored)["Score"]) ? (*stored)["Score"].asInt() : 0;
    const double storedTime = stored && ReadsAsNumber((*stored)["Time"]) ? (*stored)["Time"].asDouble() : 0.0;

    if (top < levelIndex + 1)
        root["Top"] = Json::UInt(levelIndex + 1);
    Json::Value& entry = LevelEntry(levelIndex);
    if (storedScore == 0 || storedScore < levelScore)
        entry["Score"] = levelScore;
    if (storedTime == 0.0 || storedTime > time)
        entry["Time"] = static_cast<double>(time);
}

void ResetProgress()
{
    const Json::Value bindings = root["Button Controls"];
    root = Json::Value(Json::objectValue);
    if (!bindings.isNull())
        root["Button Controls"] = bindings;
}

namespace
{
// Writes `text` to `path` so that either the old or the new file is there at every moment: the
// new text goes to a temporary file in the same folder, reaches the disk, and is renamed over.
bool ReplaceFileAtomically(const std::string& path, const std::string& text)
{
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    size_t written = 0;
    while (written < text.size())
    {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n <= 0)
        {
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        written += static_cast<size_t>(n);
    }
    const bool synced = ::fsync(fd) == 0;
    if (::close(fd) != 0 || !synced || ::rename(temp.c_str(), path.c_str()) != 0)
    {
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable.
    const int dir = ::open(fs::path(path).parent_path().c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0)
    {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}
}

std::string SaveDataText()
{
    Json::StreamWriterBuilder builder;
    builder["commentStyle"] = "None";
    builder["indentation"] = "  ";
    builder["precision"] = 9;
    return Json::writeString(builder, root);
}

bool WriteSaveData()
{
    Json::Value bindings(Json::arrayValue);
    for (int i = 0; i < ButtonMap::kCount; ++i)
        bindings.append(static_cast<int>(ButtonMap::keys[i]));
    root["Button Controls"] = bindings;
    if (SaveData::saveFilePath.empty())
        return false;
    const bool ok = ReplaceFileAtomically(SaveData::saveFilePath, SaveDataText());
    if (!ok)
        std::fprintf(stderr, "Tessel could not write its save file %s\n",
                     SaveData::saveFilePath.c_str());
    return ok;
}

int GetTop()
{
    return root.isMember("Top") && ReadsAsInt(root["Top"]) ? root["Top"].asInt() : -1;
}

float GetLevelTime(int index)
{
    const Json::Value* stored = StoredLevel(index);
    return stored && ReadsAsNumber((*stored)["Time"]) ? (*stored)["Time"].asFloat() : 0.0f;
}

float GetLevelScore(int index)
{
    const Json::Value* stored = StoredLevel(index);
    return stored && ReadsAsNumber((*stored)["Score"]) ? (*stored)["Score"].asFloat() : 0.0f;
}
