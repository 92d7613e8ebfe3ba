/*
 * Writes sine tones as WAV bytes in memory and measures loudness per side, live from the mixer or
 * from a file of raw samples. The mixer calls the post-mix hook on its audio thread, which adds
 * squares and frame counts to one global accumulator; the listener's methods read it from the
 * test's thread, so both sides take its lock. Listen restarts the sums but leaves the running
 * frame total alone, because Skip measures its wait by it.
 */
#include "support/SoundFiles.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <mutex>
#include <vector>

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

namespace
{
// Shifting makes the order least significant byte first on any host: 44100 (0xAC44) in 4 bytes
// comes out as 44 AC 00 00.
void PutLe(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// The header of a 16-bit PCM WAV holding `frames` frames.
std::string WavHeader(uint32_t rate, uint32_t channels, uint32_t frames)
{
    const uint32_t frameBytes = 2 * channels;
    const uint32_t dataBytes = frames * frameBytes;
    std::string out;
    out += "RIFF";
    // The RIFF size leaves out its own 8 leading bytes: 36 more header bytes plus the data. One
    // second of 44.1 kHz stereo has 176400 data bytes, so 176436 is written.
    PutLe(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    PutLe(out, 16, 4);
    PutLe(out, 1, 2); // PCM
    PutLe(out, channels, 2);
    PutLe(out, rate, 4);
    PutLe(out, rate * frameBytes, 4);
    PutLe(out, frameBytes, 2);
    PutLe(out, 16, 2);
    out += "data";
    PutLe(out, dataBytes, 4);
    return out;
}

// Holds sums of squares, not levels; the mean and root are taken when Listen reads them. Every
// field is guarded by the lock.
struct Accumulator
{
    std::mutex lock;
    double left = 0.0;
    double right = 0.0;
    long frames = 0;
    long mixed = 0; // every frame since the start, for Skip
};

Accumulator accumulator;

void OnPostMix(void*, Uint8* stream, int length)
{
    const auto* samples = reinterpret_cast<const int16_t*>(stream);
    // Takes the stream as interleaved 16-bit stereo, 4 bytes a frame, so a 4096-byte buffer is
    // 1024 frames. The mixer must be open in that format.
    const int frames = length / 4;
    double left = 0.0;
    double right = 0.0;
    for (int i = 0; i < frames; ++i)
    {
        const double l = samples[2 * i] / 32768.0;
        const double r = samples[2 * i + 1] / 32768.0;
        left += l * l;
        right += r * r;
    }
    // The sums are built in locals first, so the audio thread holds the lock just for four
    // additions.
    std::lock_guard<std::mutex> guard(accumulator.lock);
    accumulator.left += left;
    accumulator.right += right;
    accumulator.frames += frames;
    accumulator.mixed += frames;
}

long MixedFrames()
{
    std::lock_guard<std::mutex> guard(accumulator.lock);
    return accumulator.mixed;
}

// The steps one after the other, as a sine of `hz` whose phase runs on across them.
std::string SineWav(const std::vector<ToneStep>& steps, int rate, int channels, float hz)
{
    // The header needs the total before any sample is written. Each step is truncated here exactly
    // as in the loop below, or the declared size would not match the data.
    uint32_t frames = 0;
    for (const ToneStep& step : steps)
        frames += static_cast<uint32_t>(step.seconds * rate);
    std::string out = WavHeader(static_cast<uint32_t>(rate), static_cast<uint32_t>(channels), frames);
    uint32_t at = 0;
    for (const ToneStep& step : steps)
    {
        const uint32_t count = static_cast<uint32_t>(step.seconds * rate);
        for (uint32_t i = 0; i < count; ++i, ++at)
        {
            const double s = std::sin(2.0 * M_PI * hz * at / rate);
            // Full amplitude peaks at 32000, just inside the 16-bit limit of 32767. Going through
            // int16_t and then uint16_t keeps the bits of negative samples.
            PutLe(out, static_cast<uint16_t>(static_cast<int16_t>(s * step.left * 32000.0)), 2);
            if (channels == 2)
                PutLe(out, static_cast<uint16_t>(static_cast<int16_t>(s * step.right * 32000.0)), 2);
        }
    }
    return out;
}
}

std::string ToneWav(float seconds, float left, float right, float hz)
{
    return SineWav({{seconds, left, right}}, 44100, 2, hz);
}

std::string StepsWav(const std::vector<ToneStep>& steps, int rate, int channels)
{
    return SineWav(steps, rate, channels, 440.0f);
}

MixListener::MixListener()
{
    Mix_SetPostMix(OnPostMix, nullptr);
}

MixListener::~MixListener()
{
    Mix_SetPostMix(nullptr, nullptr);
}

void MixListener::Skip(int ms)
{
    // Assumes 44100 frames a second of output: 100 ms is 4410 frames. The cast to long comes
    // before the multiplication, which would overflow an int past about 48 seconds.
    const long until = MixedFrames() + static_cast<long>(ms) * 44100 / 1000;
    // A mixer that stopped altogether is not waited for past ten times the span.
    for (int waited = 0; MixedFrames() < until && waited < 10 * ms; waited += 5)
        SDL_Delay(5);
}

StereoLevel MixListener::Listen(int ms)
{
    // Buffers already mixed before the change under test may still be on their way.
    SDL_Delay(80);
    {
        // The inner block frees the lock before the sleep; held any longer, it would stall the
        // audio thread and nothing would be mixed.
        std::lock_guard<std::mutex> guard(accumulator.lock);
        accumulator.left = 0.0;
        accumulator.right = 0.0;
        accumulator.frames = 0;
    }
    SDL_Delay(ms);
    std::lock_guard<std::mutex> guard(accumulator.lock);
    StereoLevel level;
    // If nothing was mixed the level stays 0, which also avoids dividing by zero.
    if (accumulator.frames > 0)
    {
        level.left = std::sqrt(accumulator.left / accumulator.frames);
        level.right = std::sqrt(accumulator.right / accumulator.frames);
    }
    return level;
}

StereoLevel FileLevel(const std::filesystem::path& path, std::uintmax_t from, std::uintmax_t to)
{
    // Whole frames keep left and right apart: byte 10 becomes 8, the start of the third frame.
    from -= from % 4;
    to -= to % 4;
    StereoLevel level;
    // Tested before the unsigned subtraction below, which would wrap to a huge size if the range
    // were reversed.
    if (to <= from)
        return level;
    std::ifstream in(path, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(from));
    std::vector<int16_t> samples((to - from) / 2);
    in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(to - from));
    // A file that ends early, or cannot be opened, gives fewer bytes than asked; the frames really
    // read are the ones averaged.
    const size_t frames = static_cast<size_t>(in.gcount()) / 4;
    double left = 0.0;
    double right = 0.0;
    for (size_t i = 0; i < frames; ++i)
    {
        const double l = samples[2 * i] / 32768.0;
        const double r = samples[2 * i + 1] / 32768.0;
        left += l * l;
        right += r * r;
    }
    if (frames > 0)
    {
        level.left = std::sqrt(left / frames);
        level.right = std::sqrt(right / frames);
    }
    return level;
}
