/*
 * Plays sounds through SDL_mixer in two ways: samples decoded whole and shared per path, or a file
 * decoded piece by piece while it plays. A System must be opened by init before sounds can be
 * created; playSound then picks a channel, resets it and starts the sound there. A streamed play
 * loops a chunk of silence, which an effect on the mixer thread overwrites with data from a
 * StreamVoice. The end of a play is found by polling: refresh compares a channel with the mixer
 * and clears what has finished. Closing stops playback and frees the samples, while handles last
 * until they are released.
 */
#include "audio/Audio.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <sndfile.h>

namespace Audio
{
// The samples of one file, decoded once to the device's format and shared by every Sound opened
// from that path.
struct DecodedSound
{
    // Also the key of this entry in System::decoded, so the last Sound released can remove it from
    // there.
    std::string path;
    Mix_Chunk* chunk = nullptr;
    // Counts the open Sounds sharing the samples, not the channels playing them; at 0 the samples
    // are freed.
    int users = 0;
};

namespace
{
constexpr int kMaxChannelCount = 4096;
constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
constexpr int kBufferFrames = 1024; // about 23 ms of latency
constexpr int kSilenceFrames = 4096;
constexpr int kReadFrames = 1024;   // decoded per read of a stream
constexpr int kMostFileChannels = 8;

// The file of a stream, read through SDL so that paths behave as for decoded sounds.
sf_count_t FileLength(void* user)
{
    return SDL_RWsize(static_cast<SDL_RWops*>(user));
}

// Translates the C whence values into SDL's; anything other than SEEK_CUR and SEEK_END counts from
// the start of the file.
sf_count_t FileSeek(sf_count_t offset, int whence, void* user)
{
    const int from = whence == SEEK_CUR ? RW_SEEK_CUR : whence == SEEK_END ? RW_SEEK_END : RW_SEEK_SET;
    return SDL_RWseek(static_cast<SDL_RWops*>(user), offset, from);
}

// Reads in units of one byte, so the object count SDL returns is already the byte count libsndfile
// expects.
sf_count_t FileRead(void* out, sf_count_t count, void* user)
{
    return static_cast<sf_count_t>(SDL_RWread(static_cast<SDL_RWops*>(user), out, 1, static_cast<size_t>(count)));
}

// The decoder is opened with SFM_READ, so this only fills its slot in the callback table and
// reports nothing written.
sf_count_t FileWrite(const void*, sf_count_t, void*)
{
    return 0;
}

sf_count_t FileTell(void* user)
{
    return SDL_RWtell(static_cast<SDL_RWops*>(user));
}
}

// One play of a streamed sound: the open file, its decoder and a converter to the device's
// format. The mixer thread fills the channel from it through an effect; the main thread creates
// it before the play and deletes it once the channel is halted, when the mixer no longer calls it.
struct StreamVoice
{
    SDL_RWops* file = nullptr;
    SNDFILE* decoder = nullptr;
    SDL_AudioStream* convert = nullptr;
    int fileChannels = 0;
    bool looping = false;
    bool ended = false;         // the file is read to its end and not looping
    bool readSinceStart = false; // a loop that decodes nothing ends instead of spinning
    // Interleaved samples, sized by OpenStream to hold kReadFrames frames of all the file's
    // channels.
    std::vector<int16_t> frames;
    // Set on the mixer thread and read by Channel::refresh on the main thread, hence atomic.
    std::atomic<bool> finished{false}; // everything decoded has been handed to the mixer

    // The decoder reads through the file, so it is closed first. OpenStream also relies on this
    // for half-built voices, so each member may still be null.
    ~StreamVoice()
    {
        if (convert)
            SDL_FreeAudioStream(convert);
        if (decoder)
            sf_close(decoder);
        if (file)
            SDL_RWclose(file);
    }

    // Decodes the next frames into the converter; at the end of the file starts again or ends.
    void Decode()
    {
        // Counts whole frames, not single samples: 1024 frames of a stereo file are 2048 samples,
        // put into the converter below as 1024 * 2 * 2 = 4096 bytes.
        const sf_count_t read = sf_readf_short(decoder, frames.data(), kReadFrames);
        if (read > 0)
        {
            readSinceStart = true;
            if (SDL_AudioStreamPut(convert, frames.data(), static_cast<int>(read) * fileChannels * 2) != 0)
                ended = true;
            return;
        }
        // The rewind does not flush the converter, so the resampler runs straight on from the
        // file's end into its start. Clearing readSinceStart means a second empty read in a row
        // ends the stream.
        if (looping && readSinceStart && sf_seek(decoder, 0, SEEK_SET) == 0)
        {
            readSinceStart = false;
            return;
        }
        // The converter holds back some input for resampling; flushing releases that tail so the
        // last moments of the file are heard.
        SDL_AudioStreamFlush(convert);
        ended = true;
    }

    // Writes `length` bytes of the stream into `out`, silence past its end.
    void Fill(Uint8* out, int length)
    {
        int done = 0;
        while (done < length)
        {
            // May deliver less than asked, so the loop goes on until the buffer is full. Only a
            // result of 0 leads to more decoding, which keeps little data waiting in the
            // converter.
            const int got = SDL_AudioStreamGet(convert, out + done, length - done);
            if (got < 0)
                break;
            done += got;
            if (done < length && got == 0)
            {
                if (ended)
                    break;
                Decode();
            }
        }
        if (done < length)
            SDL_memset(out + done, 0, static_cast<size_t>(length - done));
        // Checked after the copy, so the flag goes up only once the converter is drained; the last
        // samples are already in `out` by then.
        if (ended && SDL_AudioStreamAvailable(convert) == 0)
            finished = true;
    }
};

namespace
{
void FeedStream(int, void* stream, int length, void* user)
{
    static_cast<StreamVoice*>(user)->Fill(static_cast<Uint8*>(stream), length);
}

// Opens `path` for streaming, converted to the open device's format.
Result OpenStream(const std::string& path, bool looping, StreamVoice** out)
{
    *out = nullptr;
    // Until release() below, the unique_ptr owns the voice, so each early return closes whatever
    // was opened so far.
    auto voice = std::make_unique<StreamVoice>();
    voice->file = SDL_RWFromFile(path.c_str(), "rb");
    if (!voice->file)
        return Result::ErrFileNotFound;
    SF_VIRTUAL_IO io{FileLength, FileSeek, FileRead, FileWrite, FileTell};
    SF_INFO info{};
    voice->decoder = sf_open_virtual(&io, SFM_READ, &info, voice->file);
    // The upper bound on channels also keeps the frame buffer small and the narrowing to Uint8
    // below lossless.
    if (!voice->decoder || info.channels < 1 || info.channels > kMostFileChannels || info.samplerate < 1)
        return Result::ErrFileBad;
    // Asks for what the device really runs at, which can differ from the constants init requested;
    // the converter must produce exactly that.
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (!Mix_QuerySpec(&frequency, &format, &channels))
        return Result::ErrOutput;
    voice->convert = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(info.channels), info.samplerate, format,
                                        static_cast<Uint8>(channels), frequency);
    if (!voice->convert)
        return Result::ErrFileBad;
    voice->fileChannels = info.channels;
    voice->looping = looping;
    voice->frames.resize(static_cast<size_t>(kReadFrames) * info.channels);
    *out = voice.release();
    return Result::Ok;
}

// The arguments of createSound and createStream; clears *out.
Result CheckCreate(const char* path, Sound** out, bool open)
{
    if (!out)
        return Result::ErrInvalidParam;
    *out = nullptr;
    if (!path)
        return Result::ErrInvalidParam;
    return open ? Result::Ok : Result::ErrNotInitialized;
}

// A chunk of silence for channels that play a stream: it keeps the channel going, with its volume
// and pause, while the stream's effect writes the sound over it.
Mix_Chunk* MakeSilence()
{
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (!Mix_QuerySpec(&frequency, &format, &channels))
        return nullptr;
    // For 16-bit stereo this is 4096 * 2 * 2 = 16384 bytes.
    const Uint32 bytes = static_cast<Uint32>(kSilenceFrames * channels * (SDL_AUDIO_BITSIZE(format) / 8));
    // Allocated with SDL's own functions because Mix_FreeChunk later frees both blocks.
    auto* chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
    auto* samples = static_cast<Uint8*>(SDL_calloc(1, bytes));
    if (!chunk || !samples)
    {
        // Either pointer may be null here; SDL_free accepts that.
        SDL_free(chunk);
        SDL_free(samples);
        return nullptr;
    }
    chunk->allocated = 1; // Mix_FreeChunk frees the samples too
    chunk->abuf = samples;
    chunk->alen = bytes;
    chunk->volume = MIX_MAX_VOLUME;
    return chunk;
}

// NaN has to be refused before Clamp01, which would pass it on to the rounding in applyVolume.
// Infinities are accepted and clamped to 0 or 1.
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
            // The mixer may still be reading the samples, so playback stops before they are freed
            // below. After close nothing plays any more and only the pointer is cleared.
            if (owner->open)
                channel->halt();
            channel->sound = nullptr;
        }
    }
    if (data && --data->users == 0)
    {
        // Null once the system was closed, because close frees the samples but leaves this entry
        // to its Sounds.
        if (data->chunk)
            Mix_FreeChunk(data->chunk);
        // Has to come before the delete, since the key is read from the entry itself.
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
    // Both factors lie in 0..1, so the result stays in the mixer's range of 0 to 128: a channel at
    // 0.5 in a group at 0.5 gets 32.
    const float groupVolume = group ? group->volume : 1.0f;
    const int mixVolume = static_cast<int>(std::lround(volume * groupVolume * MIX_MAX_VOLUME));
    Mix_Volume(index, mixVolume);
}

void Channel::refresh()
{
    // A stream's channel loops silence and never ends by itself as far as the mixer knows, so the
    // voice's own flag has to stop it.
    if (voice && voice->finished)
        halt();
    // Covers decoded one-shots. The mixer reports a paused channel as playing, so pausing does not
    // lose the sound.
    if (sound && !Mix_Playing(index))
        sound = nullptr;
}

void Channel::halt()
{
    Mix_HaltChannel(index);
    if (voice)
    {
        // Halting a playing channel drops its effects; one that never started keeps them.
        Mix_UnregisterEffect(index, FeedStream);
        // Only after the halt and the unregistering, since the mixer thread uses the voice through
        // the effect until then.
        delete voice;
        voice = nullptr;
    }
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
    halt();
    return Result::Ok;
}

Result Channel::setPaused(bool paused)
{
    if (!system->open)
        return Result::ErrNotInitialized;
    if (paused)
        Mix_Pause(index);
    else
        Mix_Resume(index);
    return Result::Ok;
}

Result Channel::getPaused(bool* paused)
{
    if (!paused)
        return Result::ErrInvalidParam;
    *paused = false;
    if (!system->open)
        return Result::ErrNotInitialized;
    // Drops a sound that has just ended, so a channel with nothing on it reports false.
    refresh();
    *paused = sound && Mix_Paused(index);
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
    // The volume is stored even without an open device. A group keeps no list of members, so all
    // channels are searched for those pointing to it.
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

// The containers hold raw pointers, so this destroys none of the objects they name; release
// deletes those first.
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
    // On failure the steps above are undone in reverse, leaving `open` false.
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
    // Needs the open device to learn its format. If it fails, init still succeeds, but playSound
    // refuses streamed sounds.
    silence = MakeSilence();
    channels.reserve(maxChannels);
    for (int i = 0; i < maxChannels; ++i)
    {
        // Keeps channels[i]->index equal to i, which playSound and getChannel rely on.
        channels.push_back(new Channel(this, i));
        Mix_Volume(i, MIX_MAX_VOLUME);
    }
    open = true;
    return Result::Ok;
}

Result System::createSound(const char* path, LoopMode mode, Sound** out)
{
    const Result checked = CheckCreate(path, out, open);
    if (checked != Result::Ok)
        return checked;

    // Samples are shared, while the loop mode belongs to each Sound: opening one path first as Off
    // and then as Normal decodes once, gives two handles and leaves users at 2. The path is
    // compared as text, so two spellings of one file are decoded separately.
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
        // The 1 makes the mixer close the file, on failure as well.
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

Result System::createStream(const char* path, LoopMode mode, Sound** out)
{
    const Result checked = CheckCreate(path, out, open);
    if (checked != Result::Ok)
        return checked;
    // Opened only to prove that the file can be decoded, then thrown away; each play opens its own
    // voice.
    StreamVoice* probe = nullptr;
    const Result opened = OpenStream(path, false, &probe);
    delete probe;
    if (opened != Result::Ok)
        return opened;
    Sound* sound = new Sound(this, std::string(path), mode);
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
    // Names are not compared, so asking twice for the same name gives two independent groups.
    ChannelGroup* group = new ChannelGroup(this, name);
    groups.push_back(group);
    *out = group;
    return Result::Ok;
}

// Refreshing first lets a sound that has just ended count as idle. With all channels busy and
// serials 7, 3 and 5, where 3 loops, the channel with 5 is halted and returned.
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
    oldestOneShot->halt();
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
    // Ownership is tested first by pointer lookup alone, so a released handle is refused without
    // being dereferenced. After close the second half refuses too, as the samples and the silence
    // are gone.
    if (!owns(sound) || (sound->streamed() ? !silence : !sound->data->chunk))
    {
        *out = nullptr;
        return Result::ErrInvalidHandle;
    }

    int index = -1;
    // With Reuse, *out is input as well as output, so it must be read before it is cleared below.
    if (pick == ChannelPick::Reuse && *out)
    {
        Channel* reused = *out;
        if (reused->system != this)
        {
            *out = nullptr;
            return Result::ErrInvalidHandle;
        }
        index = reused->index;
        // From here on the old sound is gone, even if starting the new one fails.
        reused->halt();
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
    const bool looping = sound->mode == LoopMode::Normal;
    if (sound->streamed())
    {
        // The silence loops for as long as the channel plays; the stream says when it has ended.
        StreamVoice* voice = nullptr;
        const Result opened = OpenStream(sound->streamPath, looping, &voice);
        if (opened != Result::Ok)
            return opened;
        // Handed to the channel before anything can fail, so that halt frees it in the error
        // branch.
        channel->voice = voice;
        // The effect is registered before the play starts, so the first buffer mixed already
        // carries the stream.
        if (!Mix_RegisterEffect(index, FeedStream, nullptr, voice) || Mix_PlayChannel(index, silence, -1) < 0)
        {
            channel->halt();
            return Result::ErrOutput;
        }
    }
    else if (Mix_PlayChannel(index, sound->data->chunk, looping ? -1 : 0) < 0)
        return Result::ErrOutput;
    // Set only after a successful start; a failed play leaves the channel idle.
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
    // Playing and querying refresh on their own; this pass also closes the files and decoders of
    // streams that have ended.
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
    // All channels are halted by now, so no effect can still be using a voice.
    for (Channel* channel : channels)
    {
        delete channel->voice;
        channel->voice = nullptr;
        channel->sound = nullptr;
    }
    if (silence)
        Mix_FreeChunk(silence);
    silence = nullptr;
    // The entries themselves stay, because open Sounds still point to them; the null chunk tells
    // Sound::release and playSound that the samples are gone.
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
    // If SDL was already shut down as a whole, there is no audio subsystem left to quit.
    if (audioSubsystem && SDL_WasInit(SDL_INIT_AUDIO))
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioSubsystem = false;
    open = false;
    return Result::Ok;
}

Result System::release()
{
    // Stops the mixer and frees the voices and samples before the objects that refer to them are
    // deleted.
    if (open)
        close();
    // Deletes directly instead of calling Sound::release, which would erase from `sounds` during
    // this loop.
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

// Walks the decoded files rather than the Sounds, so shared samples count once. A playing stream
// adds its fixed frame buffer, 1024 * 2 * 2 = 4096 bytes for a stereo file.
Result System::getSampleBytes(size_t* bytes)
{
    if (!bytes)
        return Result::ErrInvalidParam;
    size_t total = 0;
    for (const auto& [path, data] : decoded)
        if (data->chunk)
            total += data->chunk->alen;
    for (const Channel* channel : channels)
        if (channel->voice)
            total += channel->voice->frames.size() * sizeof(int16_t);
    *bytes = total;
    return Result::Ok;
}
}
