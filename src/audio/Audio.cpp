#include "audio/Audio.h"

#include <algorithm>
#include <cmath>

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

namespace Audio
{
// The samples of one file, decoded once to the device's format and shared by every Sound opened
// from that path.
struct DecodedSound
{
    std::string path;
    Mix_Chunk* chunk = nullptr;
    int users = 0;
};

namespace
{
constexpr int kMaxChannelCount = 4096;
constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
constexpr int kBufferFrames = 1024; // about 23 ms of latency

bool ValidVolume(float volume)
{
    return !std::isnan(volume);
}

float Clamp01(float volume)
{
    return std::clamp(volume, 0.0f, 1.0f);
}
}

// --- Sound ---------------------------------------------------------------------------------------

Result Sound::release()
{
    System* owner = system;
    for (Channel* channel : owner->channels)
    {
        if (channel->sound == this)
        {
            if (owner->open)
                Mix_HaltChannel(channel->index);
            channel->sound = nullptr;
        }
    }
    if (data && --data->users == 0)
    {
        if (data->chunk)
            Mix_FreeChunk(data->chunk);
        owner->decoded.erase(data->path);
        delete data;
    }
    owner->sounds.erase(this);
    delete this;
    return Result::Ok;
}

// --- Channel -------------------------------------------------------------------------------------

void Channel::applyVolume()
{
    const float groupVolume = group ? group->volume : 1.0f;
    const int mixVolume = static_cast<int>(std::lround(volume * groupVolume * MIX_MAX_VOLUME));
    Mix_Volume(index, mixVolume);
}

void Channel::refresh()
{
    if (sound && !Mix_Playing(index))
        sound = nullptr;
}

Result Channel::setVolume(float newVolume)
{
    if (!system->open)
        return Result::ErrNotInitialized;
    if (!ValidVolume(newVolume))
        return Result::ErrInvalidParam;
    volume = Clamp01(newVolume);
    applyVolume();
    return Result::Ok;
}

Result Channel::setChannelGroup(ChannelGroup* newGroup)
{
    if (!system->open)
        return Result::ErrNotInitialized;
    if (newGroup && newGroup->system != system)
        return Result::ErrInvalidHandle;
    group = newGroup;
    applyVolume();
    return Result::Ok;
}

Result Channel::stop()
{
    if (!system->open)
        return Result::ErrNotInitialized;
    Mix_HaltChannel(index);
    sound = nullptr;
    return Result::Ok;
}

Result Channel::getCurrentSound(Sound** out)
{
    if (!out)
        return Result::ErrInvalidParam;
    *out = nullptr;
    if (!system->open)
        return Result::ErrNotInitialized;
    refresh();
    *out = sound;
    return Result::Ok;
}

// --- ChannelGroup --------------------------------------------------------------------------------

Result ChannelGroup::setVolume(float newVolume)
{
    if (!ValidVolume(newVolume))
        return Result::ErrInvalidParam;
    volume = Clamp01(newVolume);
    if (system->open)
    {
        for (Channel* channel : system->channels)
            if (channel->group == this)
                channel->applyVolume();
    }
    return Result::Ok;
}

Result ChannelGroup::getVolume(float* out)
{
    if (!out)
        return Result::ErrInvalidParam;
    *out = volume;
    return Result::Ok;
}

// --- System --------------------------------------------------------------------------------------

Result CreateSystem(System** out)
{
    if (!out)
        return Result::ErrInvalidParam;
    *out = new System();
    return Result::Ok;
}

System::~System() = default;

Result System::init(int maxChannels, InitFlags flags)
{
    if (open)
        return Result::ErrAlreadyInitialized;
    if (maxChannels < 1 || maxChannels > kMaxChannelCount)
        return Result::ErrInvalidParam;

    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return Result::ErrOutput;
    audioSubsystem = true;
    // Decoders load on demand otherwise; asking up front makes a missing one show at start-up.
    mixerLibrary = (Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) != 0;
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kBufferFrames) != 0)
    {
        if (mixerLibrary)
            Mix_Quit();
        mixerLibrary = false;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audioSubsystem = false;
        return Result::ErrOutput;
    }
    Mix_AllocateChannels(maxChannels);
    channels.reserve(maxChannels);
    for (int i = 0; i < maxChannels; ++i)
    {
        channels.push_back(new Channel(this, i));
        Mix_Volume(i, MIX_MAX_VOLUME);
    }
    open = true;
    return Result::Ok;
}

Result System::createSound(const char* path, LoopMode mode, Sound** out)
{
    if (!out)
        return Result::ErrInvalidParam;
    *out = nullptr;
    if (!path)
        return Result::ErrInvalidParam;
    if (!open)
        return Result::ErrNotInitialized;

    DecodedSound* data = nullptr;
    const auto found = decoded.find(path);
    if (found != decoded.end())
    {
        data = found->second;
    }
    else
    {
        SDL_RWops* file = SDL_RWFromFile(path, "rb");
        if (!file)
            return Result::ErrFileNotFound;
        Mix_Chunk* chunk = Mix_LoadWAV_RW(file, 1);
        if (!chunk)
            return Result::ErrFileBad;
        data = new DecodedSound{path, chunk, 0};
        decoded.emplace(data->path, data);
    }
    ++data->users;
    Sound* sound = new Sound(this, data, mode);
    sounds.insert(sound);
    *out = sound;
    return Result::Ok;
}

Result System::createChannelGroup(const char* name, ChannelGroup** out)
{
    if (!out)
        return Result::ErrInvalidParam;
    *out = nullptr;
    if (!name)
        return Result::ErrInvalidParam;
    if (!open)
        return Result::ErrNotInitialized;
    ChannelGroup* group = new ChannelGroup(this, name);
    groups.push_back(group);
    *out = group;
    return Result::Ok;
}

int System::pickFreeChannel()
{
    Channel* oldestOneShot = nullptr;
    for (Channel* channel : channels)
    {
        channel->refresh();
        if (!channel->sound)
            return channel->index;
        if (channel->sound->mode == LoopMode::Off &&
            (!oldestOneShot || channel->startedAt < oldestOneShot->startedAt))
            oldestOneShot = channel;
    }
    if (!oldestOneShot)
        return -1;
    Mix_HaltChannel(oldestOneShot->index);
    oldestOneShot->sound = nullptr;
    return oldestOneShot->index;
}

Result System::playSound(ChannelPick pick, Sound* sound, Channel** out)
{
    if (!out || !sound)
        return Result::ErrInvalidParam;
    if (!open)
    {
        *out = nullptr;
        return Result::ErrNotInitialized;
    }
    if (!owns(sound) || !sound->data->chunk)
    {
        *out = nullptr;
        return Result::ErrInvalidHandle;
    }

    int index = -1;
    if (pick == ChannelPick::Reuse && *out)
    {
        Channel* reused = *out;
        if (reused->system != this)
        {
            *out = nullptr;
            return Result::ErrInvalidHandle;
        }
        index = reused->index;
        Mix_HaltChannel(index);
        reused->sound = nullptr;
    }
    else
    {
        index = pickFreeChannel();
    }
    *out = nullptr;
    if (index < 0)
        return Result::ErrNoFreeChannel;

    // A new play starts at full channel volume in no group, whatever the channel did before.
    Channel* channel = channels[index];
    channel->volume = 1.0f;
    channel->group = nullptr;
    channel->applyVolume();
    const int loops = sound->mode == LoopMode::Normal ? -1 : 0;
    if (Mix_PlayChannel(index, sound->data->chunk, loops) < 0)
        return Result::ErrOutput;
    channel->sound = sound;
    channel->startedAt = ++playSerial;
    *out = channel;
    return Result::Ok;
}

Result System::getChannel(int index, Channel** out)
{
    if (!out)
        return Result::ErrInvalidParam;
    *out = nullptr;
    if (!open)
        return Result::ErrNotInitialized;
    if (index < 0 || index >= static_cast<int>(channels.size()))
        return Result::ErrInvalidParam;
    *out = channels[index];
    return Result::Ok;
}

Result System::update()
{
    if (!open)
        return Result::ErrNotInitialized;
    for (Channel* channel : channels)
        channel->refresh();
    return Result::Ok;
}

Result System::close()
{
    if (!open)
        return Result::ErrNotInitialized;
    // The game may already have shut SDL down as a whole; the mixer copes with a device that is
    // gone, and its channel tables still need freeing.
    Mix_HaltChannel(-1);
    for (Channel* channel : channels)
        channel->sound = nullptr;
    for (auto& [path, data] : decoded)
    {
        if (data->chunk)
            Mix_FreeChunk(data->chunk);
        data->chunk = nullptr;
    }
    Mix_CloseAudio();
    if (mixerLibrary)
        Mix_Quit();
    mixerLibrary = false;
    if (audioSubsystem && SDL_WasInit(SDL_INIT_AUDIO))
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioSubsystem = false;
    open = false;
    return Result::Ok;
}

Result System::release()
{
    if (open)
        close();
    for (Sound* sound : sounds)
        delete sound;
    sounds.clear();
    for (auto& [path, data] : decoded)
        delete data;
    decoded.clear();
    for (Channel* channel : channels)
        delete channel;
    channels.clear();
    for (ChannelGroup* group : groups)
        delete group;
    groups.clear();
    delete this;
    return Result::Ok;
}

Result System::getSoundCount(int* count)
{
    if (!count)
        return Result::ErrInvalidParam;
    *count = static_cast<int>(sounds.size());
    return Result::Ok;
}
}
