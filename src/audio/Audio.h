#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct Mix_Chunk;

// The game's sound back end, on SDL2_mixer: one output device with a fixed pool of channels,
// sounds decoded from files or streamed from them, played once or looping, a volume per channel,
// and named channel groups whose volume scales every channel put into them. Every call returns a Result; Ok is the
// only success. Main thread only (the mixer runs its own thread behind these calls).
//
// Handles are raw pointers owned by the System: a Sound lives until its release(), channels and
// groups until the System's release().
namespace Audio
{
enum class Result
{
    Ok = 0,
    ErrAlreadyInitialized, // init on a system that is already open
    ErrNotInitialized,     // a call that needs the open device, before init or after close
    ErrOutput,             // the audio device could not be opened or refused to play
    ErrFileNotFound,       // the sound file does not exist
    ErrFileBad,            // the file exists but could not be decoded
    ErrInvalidParam,       // an argument out of range (channel index, count, NaN volume, null)
    ErrInvalidHandle,      // a sound, channel or group that is not this system's
    ErrNoFreeChannel,      // every channel plays a looping sound
};

enum class InitFlags
{
    Normal
};

enum class LoopMode
{
    Off,   // plays once
    Normal // repeats until stopped
};

// Which channel playSound uses. Free takes an idle channel. Reuse plays on the channel the handle
// already names, or on a free one when the handle is empty.
enum class ChannelPick
{
    Free,
    Reuse
};

class System;
class ChannelGroup;
struct DecodedSound;
struct StreamVoice;

// A sound opened from a file. A decoded sound holds its samples: opening the same path again while
// it is open shares them, so it reads nothing from disk. A streamed sound holds only its path: each
// play opens the file and decodes it bit by bit as the mixer needs it, so a long track costs a
// decoder's state instead of all its samples.
class Sound
{
public:
    // Stops every channel playing this sound and frees it; the handle is gone afterwards.
    Result release();

private:
    friend class System;
    friend class Channel;
    Sound(System* system, DecodedSound* data, LoopMode mode) : system(system), data(data), mode(mode) {}
    Sound(System* system, std::string streamPath, LoopMode mode)
        : system(system), data(nullptr), mode(mode), streamPath(std::move(streamPath))
    {
    }
    ~Sound() = default;
    bool streamed() const { return !data; }

    System* system;
    DecodedSound* data; // none for a streamed sound
    LoopMode mode;
    std::string streamPath;
};

// One of the system's fixed channels. The handle stays valid until the system is released; what
// it plays changes with each playSound that lands on it.
class Channel
{
public:
    // The channel's own volume, 0..1 (clamped). The group's volume applies on top.
    Result setVolume(float volume);
    // Moves the channel into `group` (null: into no group); the group's volume applies at once.
    Result setChannelGroup(ChannelGroup* group);
    // Silences the channel. Stopping an idle channel is not an error.
    Result stop();
    // Holds the channel where it is, or lets it go on from there. A paused channel still counts
    // as playing its sound; a new play on the channel starts unpaused.
    Result setPaused(bool paused);
    Result getPaused(bool* paused);
    // The sound the channel plays, or null once it has finished or was stopped.
    Result getCurrentSound(Sound** sound);

private:
    friend class System;
    friend class ChannelGroup;
    friend class Sound;
    Channel(System* system, int index) : system(system), index(index) {}
    // Hands the mixer this channel's volume times its group's.
    void applyVolume();
    // Forgets the sound when the mixer has finished it.
    void refresh();
    // Halts the mixer channel and drops the sound and the stream it played.
    void halt();

    System* system;
    int index;
    StreamVoice* voice = nullptr; // the decoder feeding the channel, while it plays a stream
    float volume = 1.0f;
    ChannelGroup* group = nullptr;
    Sound* sound = nullptr;
    uint64_t startedAt = 0; // play serial, to find the oldest channel
};

// A named set of channels sharing one volume, 0..1, that scales each of them, those already in it
// and those put in later.
class ChannelGroup
{
public:
    Result setVolume(float volume);
    Result getVolume(float* volume);

private:
    friend class System;
    friend class Channel;
    ChannelGroup(System* system, std::string name) : system(system), name(std::move(name)) {}

    System* system;
    std::string name;
    float volume = 1.0f;
};

class System
{
public:
    // Opens the audio device with `maxChannels` channels. Fails with ErrOutput when there is no
    // usable device; the system can then only be released.
    Result init(int maxChannels, InitFlags flags);
    // Opens the sound file at `path`. Decoding happens here, once per path while any sound of it
    // is open; playing never touches the disk.
    Result createSound(const char* path, LoopMode mode, Sound** sound);
    // Opens the sound file at `path` as a stream: the file is checked here (it must exist and be
    // decodable) and read again by each play, while it plays.
    Result createStream(const char* path, LoopMode mode, Sound** sound);
    Result createChannelGroup(const char* name, ChannelGroup** group);
    // Starts `sound` at full channel volume in no group and stores the channel in *channel. When
    // no channel is idle, the one-shot sound that has played longest gives up its channel.
    Result playSound(ChannelPick pick, Sound* sound, Channel** channel);
    // The channel with `index`, 0 to maxChannels - 1, idle or not.
    Result getChannel(int index, Channel** channel);
    // Once per frame: notes which channels have finished.
    Result update();
    // Stops everything, frees the decoded samples and closes the device.
    Result close();
    // Frees every handle of the system and the system itself.
    Result release();
    // How many sounds are open (created and not yet released).
    Result getSoundCount(int* count);
    // The bytes of samples held: every decoded sound's, and what each playing stream has decoded
    // ahead of the mixer.
    Result getSampleBytes(size_t* bytes);

private:
    friend Result CreateSystem(System** system);
    friend class Sound;
    friend class Channel;
    friend class ChannelGroup;
    System() = default;
    ~System();

    // An idle channel, else the oldest one-shot one (stopped first); -1 when every channel loops.
    int pickFreeChannel();
    bool owns(const Sound* sound) const { return sounds.count(const_cast<Sound*>(sound)) != 0; }

    bool open = false;
    bool audioSubsystem = false;
    bool mixerLibrary = false;
    uint64_t playSerial = 0;
    std::vector<Channel*> channels;
    std::vector<ChannelGroup*> groups;
    std::unordered_set<Sound*> sounds;
    std::unordered_map<std::string, DecodedSound*> decoded;
    Mix_Chunk* silence = nullptr; // what a channel playing a stream plays underneath it
};

// Creates a system object; init opens the device.
Result CreateSystem(System** system);
}
