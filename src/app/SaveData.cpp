#include "app/SaveData.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

#include <json/writer.h>

#include "app/RunRecords.h"
#include "audio/SoundSystem.h"
#include "graphics/Renderer.h"
#include "app/DisplaySettings.h"
#include "input/Input.h"
#include "input/Pad.h"
#include "objects/JsonFile.h"
#include "ui/PlayerNotice.h"
#include "ui/RunResults.h"

namespace fs = std::filesystem;

namespace SaveData
{
Json::Value root(Json::objectValue);
std::string saveFilePath;
std::string damagedCopyPath;

void Reset()
{
    root = Json::Value(Json::objectValue);
}
}

using SaveData::root;
using SaveData::ReadsAsInt;
using SaveData::ReadsAsNumber;

namespace SaveData
{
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

Json::Value& Entry(const char* key, int index)
{
    Json::Value& list = root[key];
    if (!list.isArray())
        list = Json::Value(Json::arrayValue);
    while (static_cast<int>(list.size()) <= index)
        list.append(Json::Value());
    // An entry that is no record (a number, a list) gives way to one.
    if (!list[index].isObject())
        list[index] = Json::Value(Json::objectValue);
    return list[index];
}

const Json::Value* StoredEntry(const char* key, int index)
{
    if (index < 0 || !root.isMember(key) || !root[key].isArray())
        return nullptr;
    const Json::Value& list = root[key];
    if (index >= static_cast<int>(list.size()) || !list[index].isObject())
        return nullptr;
    return &list[index];
}
}

namespace
{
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

namespace
{
// One line, however many the parser wrote.
std::string OneLine(std::string text)
{
    std::replace(text.begin(), text.end(), '\n', ' ');
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// "<save>.damaged-2026-12-19-001122" beside the save, with "-2", "-3", ... when that is taken.
std::string DamagedCopyName(const std::string& savePath)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &local);
    const std::string base = savePath + ".damaged-" + stamp;
    std::string name = base;
    std::error_code ignored;
    for (int n = 2; fs::exists(name, ignored); ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

// Tells the main menu when the save's folder takes no new file: nothing of this run will be kept.
void PostIfUnwritable()
{
    if (!SaveFileWritable())
        PlayerNotice::Post("Tessel cannot write its save file\n" + SaveData::saveFilePath +
                           "\nRecords and key changes of this session will not be kept.");
}

// Moves a save that could not be read out of the way, so the player's file is never overwritten
// by a fresh one; the game then starts on the defaults.
void KeepDamagedSaveAside(const std::string& why)
{
    const std::string path = SaveData::saveFilePath;
    const std::string aside = DamagedCopyName(path);
    std::error_code error;
    fs::rename(path, aside, error);
    if (!error)
    {
        SaveData::damagedCopyPath = aside;
        std::fprintf(stderr, "Tessel could not read its save file (%s); it was kept as %s and the game starts afresh.\n",
                     OneLine(why).c_str(), aside.c_str());
        PlayerNotice::Post("Your save file could not be read, so the game starts afresh. The old file was kept as\n" +
                           aside);
        return;
    }
    // Nothing may replace a file that could not be kept: this run saves nothing.
    SaveData::saveFilePath.clear();
    std::fprintf(stderr, "Tessel could not read its save file (%s) nor keep it aside (%s); nothing is saved this run.\n",
                 OneLine(why).c_str(), error.message().c_str());
    PlayerNotice::Post("Your save file could not be read, nor kept aside:\n" + path +
                       "\nThis session will not be saved, so the file stays as it is.");
}
}

namespace
{
// The pad's settings: its button for each action and the cursor's snap to the grid. A file from
// before pads has neither, and keeps the defaults.
constexpr const char* kPadControlsKey = "Pad Controls";
constexpr const char* kPadSnapKey = "Pad Cursor Snap";

void ReadPadSettings()
{
    // A code that is no button a remap could bind (a hand-edited file, a later version's
    // button) leaves that action on its default.
    const Json::Value& stored = root[kPadControlsKey];
    if (stored.isArray())
        for (int i = 0; i < ButtonMap::kCount && i < static_cast<int>(stored.size()); ++i)
            if (stored[i].isNumeric() && ReadsAsInt(stored[i]))
            {
                const int code = stored[i].asInt();
                if (code >= PadButton::None && code < PadButton::kCount && code != PadButton::Start &&
                    code != PadButton::Guide)
                    ButtonMap::pads[i] = static_cast<PadCode>(code);
            }
    if (root[kPadSnapKey].isBool())
        inputShared.snapPadCursor = root[kPadSnapKey].asBool();
}

void WritePadSettings()
{
    Json::Value pads(Json::arrayValue);
    for (int i = 0; i < ButtonMap::kCount; ++i)
        pads.append(static_cast<int>(ButtonMap::pads[i]));
    root[kPadControlsKey] = pads;
    root[kPadSnapKey] = inputShared.snapPadCursor;
}
}

namespace
{
// The ghost of the best run, shown or not. A file from before the ghost has no key: it is shown.
constexpr const char* kGhostKey = "Ghost";

void ReadGhostSwitch()
{
    if (root[kGhostKey].isBool())
        playerOptions.ghostShown = root[kGhostKey].asBool();
}

void WriteGhostSwitch()
{
    root[kGhostKey] = playerOptions.ghostShown;
}
}

void LoadSaveData()
{
    const std::string folder = GameFolder();
    SaveData::saveFilePath.clear();
    SaveData::damagedCopyPath.clear();
    // The notices are all about the save; a new load says afresh what there is to say.
    PlayerNotice::Clear();
    root = Json::Value(Json::objectValue);
    ReadPlayerOptions();
    ApplyStoredSettings();
    ReadDisplaySettings(root);
    if (folder.empty())
        return;
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    SaveData::saveFilePath = (fs::path(folder) / "save.data").string();

    if (!fs::exists(SaveData::saveFilePath, ignored))
    {
        PostIfUnwritable();
        return;
    }
    try
    {
        Json::Value loaded = ReadJsonFile(SaveData::saveFilePath);
        if (!loaded.isObject())
            throw ReaderError(SaveData::saveFilePath + ": the save data is not a JSON object");
        root = std::move(loaded);
    }
    catch (const ReaderError& error)
    {
        KeepDamagedSaveAside(error.what());
        return;
    }
    catch (...)
    {
        // Out of memory while reading: nothing was loaded, so nothing may be written over the file.
        SaveData::saveFilePath.clear();
        throw;
    }
    PostIfUnwritable();
    ReadPlayerOptions();
    ReadDisplaySettings(root);

    // The stored codes are what remapping produced, restored as they are. A shorter array leaves
    // the missing actions on their defaults.
    const Json::Value& stored = root["Button Controls"];
    if (stored.isArray())
        for (int i = 0; i < ButtonMap::kCount && i < static_cast<int>(stored.size()); ++i)
            if (stored[i].isNumeric() && ReadsAsInt(stored[i]))
                ButtonMap::keys[i] = static_cast<KeyCode>(stored[i].asInt() & 0xFF);
    ApplyStoredSettings();
    ReadPadSettings();
    ReadGhostSwitch();
}

namespace
{
// The picture and sound settings, each under a key of its own. A missing or unreadable value
// leaves that setting on the game's default: every effect at full, the render scale on auto and
// both volumes at full.
const char* const kRenderScaleKey = "Render Scale";
const char* const kBloomKey = "Bloom Strength";
const char* const kCurveKey = "Screen Curve";
const char* const kMusicKey = "Music Volume";
const char* const kEffectsKey = "Effects Volume";

// The render scale as stored: "auto" or the percentage along each axis.
struct StoredScale
{
    RenderScale setting;
    const char* text;
};
const StoredScale kStoredScales[] = {{RenderScale::Auto, "auto"},
                                     {RenderScale::Full, "100"},
                                     {RenderScale::ThreeQuarters, "75"},
                                     {RenderScale::Half, "50"}};

// A stored share 0..1, held to that range; `fallback` when absent or not a number.
float StoredShare(const char* key, float fallback)
{
    const Json::Value& v = root[key];
    if (!v.isNumeric() || std::isnan(v.asDouble()))
        return fallback;
    return std::clamp(v.asFloat(), 0.0f, 1.0f);
}
}

void ApplyStoredSettings()
{
    RenderScale scale = RenderScale::Auto;
    if (root[kRenderScaleKey].isString())
        for (const StoredScale& entry : kStoredScales)
            if (root[kRenderScaleKey].asString() == entry.text)
                scale = entry.setting;
    Renderer::SetRenderScale(scale);
    Renderer::bloomStrength = StoredShare(kBloomKey, 1.0f);
    Renderer::screenCurve = StoredShare(kCurveKey, 1.0f);
    SoundSystem::setMusicVolume(StoredShare(kMusicKey, 1.0f));
    SoundSystem::setEffectVolume(StoredShare(kEffectsKey, 1.0f));
}

void StoreSettings()
{
    for (const StoredScale& entry : kStoredScales)
        if (entry.setting == Renderer::GetRenderScale())
            root[kRenderScaleKey] = entry.text;
    root[kBloomKey] = static_cast<double>(Renderer::bloomStrength);
    root[kCurveKey] = static_cast<double>(Renderer::screenCurve);
    root[kMusicKey] = static_cast<double>(SoundSystem::musicVolume());
    root[kEffectsKey] = static_cast<double>(SoundSystem::effectVolume());
}

namespace
{
Json::Value& LevelEntry(int index)
{
    return SaveData::Entry("Levels", index);
}

const Json::Value* StoredLevel(int index)
{
    return SaveData::StoredEntry("Levels", index);
}
}

void SaveLevelRecord(int levelIndex, int levelScore, float time, bool assisted)
{
    if (levelIndex < 0)
        return;
    const int top = root.isMember("Top") && ReadsAsInt(root["Top"]) ? root["Top"].asInt() : 0;
    const Json::Value* stored = StoredLevel(levelIndex);
    const int storedScore = stored && ReadsAsInt((*stored)["Score"]) ? (*stored)["Score"].asInt() : 0;
    const double storedTime = stored && ReadsAsNumber((*stored)["Time"]) ? (*stored)["Time"].asDouble() : 0.0;

    if (top < levelIndex + 1)
        root["Top"] = Json::UInt(levelIndex + 1);
    if (assisted)
        return;
    Json::Value& entry = LevelEntry(levelIndex);
    if (storedScore == 0 || storedScore < levelScore)
        entry["Score"] = levelScore;
    if (storedTime == 0.0 || storedTime > time)
        entry["Time"] = static_cast<double>(time);
}

void ResetProgress()
{
    // What each level cost, the best full run and the player's settings are no progress: a new
    // game is often the start of a run against that best.
    Json::Value kept(Json::objectValue);
    for (const char* key : {"Button Controls", "Statistics", "Campaign", "Timer", "Assist", kPadControlsKey, kPadSnapKey, kGhostKey})
        if (root.isMember(key) && !root[key].isNull())
            kept[key] = root[key];
    root = kept;
}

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

bool SaveFileWritable()
{
    if (SaveData::saveFilePath.empty())
        return false;
    // The same first step as the atomic write: a new file beside the save.
    const std::string probe = SaveData::saveFilePath + ".tmp";
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

void WarnOnScreenIfSaveIsLost()
{
    if (SaveData::saveFilePath.empty() || SaveFileWritable())
        return;
    PlayerNotice::ShowBeforeExit("Tessel could not write its save file\n" + SaveData::saveFilePath +
                                     "\nRecords and key changes of this session are lost.\n\n(any key)",
                                 6.0f);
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
    StorePlayerOptions();
    StoreSettings();
    RememberWindowPlace();
    WriteDisplaySettings(root);
    WritePadSettings();
    WriteGhostSwitch();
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
