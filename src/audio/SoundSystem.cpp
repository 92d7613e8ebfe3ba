#include "audio/SoundSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <utility>

#include <json/value.h>

#include "objects/JsonFile.h"

namespace SoundSystem
{
Audio::System* system = nullptr;
Audio::Result result = Audio::Result::Ok;
Audio::ChannelGroup* effectGroup = nullptr;
Audio::ChannelGroup* musicGroup = nullptr;
std::map<int, SoundVariants> effectVariants;
std::map<int, SoundVariants> musicVariants;
std::map<std::string, SoundRecord> soundRecords;

namespace
{
// The voices that effect plays opened, by the channel each plays on. A channel plays one sound at
// a time, so this never holds more than the channel count.
std::vector<std::pair<Audio::Channel*, Audio::Sound*>> effectVoices;

// What the sliders last set while there are no groups to hold it.
float silentEffectVolume = 1.0f;
float silentMusicVolume = 1.0f;

// One line, however many the parser wrote.
std::string OneLine(std::string text)
{
    std::replace(text.begin(), text.end(), '\n', ' ');
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// Appends entries 0..size-1 of `list[arrayKey]` to `table`. Throws Json::Exception when the list
// is not shaped as a sound list.
void ReadVariants(const Json::Value& list, const char* sizeKey, const char* arrayKey,
                  std::map<int, SoundVariants>& table, const std::string& listPath)
{
    const int size = list[sizeKey].asInt();
    const Json::Value& entries = list[arrayKey];
    if (!entries.isNull() && !entries.isArray())
        throw Json::LogicError(std::string("\"") + arrayKey + "\" is not a list");
    const int present = static_cast<int>(entries.size());
    if (size > present)
        std::fprintf(stderr, "%s: \"%s\" is %d but \"%s\" has %d entries; reading %d.\n",
                     listPath.c_str(), sizeKey, size, arrayKey, present, present);
    for (int i = 0; i < std::min(size, present); ++i)
    {
        const Json::Value& entry = entries[i];
        const std::string where = "entry " + std::to_string(i) + " of \"" + arrayKey + "\"";
        if (!entry.isNull() && !entry.isObject())
            throw Json::LogicError(where + " is not an object");
        try
        {
            const int alias = entry["alias"].asInt();
            std::string fileName = entry["filename"].asString();
            const bool looping = entry["islooping"].asBool();
            const float volume = entry["volume"].asFloat();
            SoundVariants& variants = table[alias];
            variants.fileNames.push_back(std::move(fileName));
            variants.looping.push_back(looping);
            variants.volumes.push_back(volume);
        }
        catch (const Json::Exception& error)
        {
            throw Json::LogicError(where + ": " + error.what());
        }
    }
}

// Fills the two variant tables from the sound list. A list that is missing or not a sound list
// leaves both empty, with one line on stderr.
void ReadSoundList()
{
    const std::string path = soundPath("SoundList.json");
    try
    {
        const Json::Value list = ReadJsonFile(path);
        if (!list.isObject())
            throw Json::LogicError("not a JSON object");
        ReadVariants(list, "SoundEffectsSize", "SoundEffects", effectVariants, path);
        ReadVariants(list, "MusicTrackSize", "MusicTracks", musicVariants, path);
    }
    catch (const ReaderError& error)
    {
        effectVariants.clear();
        musicVariants.clear();
        std::fprintf(stderr, "The sound list was not read (%s); the game runs without sound.\n",
                     OneLine(error.what()).c_str());
    }
    catch (const Json::Exception& error)
    {
        effectVariants.clear();
        musicVariants.clear();
        std::fprintf(stderr, "The sound list %s is not a sound list (%s); the game runs without sound.\n",
                     path.c_str(), OneLine(error.what()).c_str());
    }
}

// Opens every variant of every alias from 0 upwards; a file already opened keeps its first record.
// Streamed files are read while they play; the others are decoded here.
void OpenSounds(const std::map<int, SoundVariants>& table, bool stream)
{
    for (const auto& [alias, variants] : table)
    {
        if (alias < 0)
            continue;
        for (size_t i = 0; i < variants.fileNames.size(); ++i)
        {
            const std::string& fileName = variants.fileNames[i];
            if (soundRecords.count(fileName))
                continue;
            SoundRecord record;
            record.fileName = fileName;
            record.path = soundPath(fileName);
            record.looping = variants.looping[i];
            record.volume = variants.volumes[i];
            if (!staysInSoundsFolder(fileName))
            {
                std::fprintf(stderr, "%s: the sound file name \"%s\" leaves the sounds folder; it stays silent.\n",
                             soundPath("SoundList.json").c_str(), OneLine(fileName).c_str());
                soundRecords.emplace(fileName, std::move(record));
                continue;
            }
            const Audio::LoopMode mode = record.looping ? Audio::LoopMode::Normal : Audio::LoopMode::Off;
            record.stream = stream;
            result = stream ? system->createStream(record.path.c_str(), mode, &record.sound)
                            : system->createSound(record.path.c_str(), mode, &record.sound);
            if (result != Audio::Result::Ok)
            {
                record.sound = nullptr;
                std::fprintf(stderr, "%s's stream was not created.\n", record.path.c_str());
            }
            soundRecords.emplace(fileName, std::move(record));
        }
    }
}

// The record of one variant of `alias`, chosen at random when there are several; none when the
// alias has no variants or its file could not be opened.
const SoundRecord* ChooseVariant(const std::map<int, SoundVariants>& table, int alias)
{
    const auto found = table.find(alias);
    if (found == table.end() || found->second.fileNames.empty())
        return nullptr;
    const std::vector<std::string>& names = found->second.fileNames;
    const size_t pick = names.size() == 1 ? 0 : static_cast<size_t>(std::rand()) % names.size();
    const auto record = soundRecords.find(names[pick]);
    if (record == soundRecords.end() || !record->second.sound)
        return nullptr;
    return &record->second;
}

// Frees the voices of effects whose channel no longer plays them.
void ReleaseFinishedEffects()
{
    auto finished = std::remove_if(effectVoices.begin(), effectVoices.end(), [](const auto& voice) {
        Audio::Sound* playing = nullptr;
        voice.first->getCurrentSound(&playing);
        if (playing == voice.second)
            return false;
        voice.second->release();
        return true;
    });
    effectVoices.erase(finished, effectVoices.end());
}

void ReleaseAllEffects()
{
    for (const auto& voice : effectVoices)
        voice.second->release();
    effectVoices.clear();
}

float GroupVolume(Audio::ChannelGroup* group, float silentVolume)
{
    float volume = silentVolume;
    if (group)
        group->getVolume(&volume);
    return volume;
}
}

std::string soundPath(const std::string& fileName)
{
    std::filesystem::path path = std::filesystem::path(kAssetsDir) / "Sounds" / fileName;
    return path.make_preferred().string();
}

bool staysInSoundsFolder(const std::string& fileName)
{
    // An empty name is the folder itself: no sound, but nothing outside either.
    if (fileName.empty())
        return true;
    if (fileName.find('\0') != std::string::npos)
        return false;
    if (fileName[0] == '/' || fileName[0] == '\\' || (fileName.size() >= 2 && fileName[1] == ':'))
        return false;
    size_t start = 0;
    while (start <= fileName.size())
    {
        const size_t end = std::min(fileName.find_first_of("/\\", start), fileName.size());
        if (fileName.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

void init()
{
    if (system)
        return;
    effectVariants.clear();
    musicVariants.clear();
    soundRecords.clear();

    Audio::System* created = nullptr;
    result = Audio::CreateSystem(&created);
    if (result != Audio::Result::Ok)
        return;
    result = created->init(kChannelCount, Audio::InitFlags::Normal);
    if (result != Audio::Result::Ok)
    {
        created->release();
        return;
    }
    system = created;

    ReadSoundList();
    // Effects are short and start at once; music is long and is read from its file as it plays.
    OpenSounds(effectVariants, false);
    OpenSounds(musicVariants, true);

    result = system->createChannelGroup("SoundEffectGroup", &effectGroup);
    result = system->createChannelGroup("MusicGroup", &musicGroup);
}

void update()
{
    if (!system)
        return;
    system->update();
    ReleaseFinishedEffects();
}

void playEffect(int alias)
{
    if (!system)
        return;
    const SoundRecord* record = ChooseVariant(effectVariants, alias);
    if (!record)
        return;
    // A new sound of the same file: it shares the decoded samples, so nothing is read from disk.
    Audio::Sound* voice = nullptr;
    const Audio::LoopMode mode = record->looping ? Audio::LoopMode::Normal : Audio::LoopMode::Off;
    result = system->createSound(record->path.c_str(), mode, &voice);
    if (result != Audio::Result::Ok)
        return;
    Audio::Channel* channel = nullptr;
    result = system->playSound(Audio::ChannelPick::Reuse, voice, &channel);
    if (result != Audio::Result::Ok)
    {
        voice->release();
        return;
    }
    channel->setVolume(record->volume);
    channel->setChannelGroup(effectGroup);

    // The channel may have been taken from an effect still sounding; that voice is done.
    for (auto& entry : effectVoices)
    {
        if (entry.first == channel)
        {
            entry.second->release();
            entry.second = voice;
            return;
        }
    }
    effectVoices.emplace_back(channel, voice);
}

void playMusic(int alias)
{
    if (!system)
        return;
    const SoundRecord* record = ChooseVariant(musicVariants, alias);
    if (!record)
        return;
    Audio::Channel* channel = nullptr;
    result = system->playSound(Audio::ChannelPick::Free, record->sound, &channel);
    if (result != Audio::Result::Ok)
        return;
    channel->setVolume(record->volume);
    channel->setChannelGroup(musicGroup);
}

void stopAll()
{
    if (!system)
        return;
    for (int i = 0; i < kChannelCount; ++i)
    {
        Audio::Channel* channel = nullptr;
        result = system->getChannel(i, &channel);
        if (result == Audio::Result::Ok && channel)
            channel->stop();
    }
    ReleaseAllEffects();
}

void shutdown()
{
    if (!system)
        return;
    ReleaseAllEffects();
    for (auto& [fileName, record] : soundRecords)
    {
        if (record.sound)
            record.sound->release();
        record.sound = nullptr;
    }
    effectGroup = nullptr;
    musicGroup = nullptr;
    result = system->close();
    if (result == Audio::Result::Ok)
        system->release();
    system = nullptr;
    soundRecords.clear();
    effectVariants.clear();
    musicVariants.clear();
}

float effectVolume()
{
    return GroupVolume(effectGroup, silentEffectVolume);
}

void setEffectVolume(float volume)
{
    if (effectGroup)
        effectGroup->setVolume(volume);
    else if (!std::isnan(volume))
        silentEffectVolume = std::clamp(volume, 0.0f, 1.0f);
}

float musicVolume()
{
    return GroupVolume(musicGroup, silentMusicVolume);
}

void setMusicVolume(float volume)
{
    if (musicGroup)
        musicGroup->setVolume(volume);
    else if (!std::isnan(volume))
        silentMusicVolume = std::clamp(volume, 0.0f, 1.0f);
}
}
