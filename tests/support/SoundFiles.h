#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Helpers for the sound tests: small WAV files made on the spot, and loudness measured on what the
// mixer actually sends to the device.

// A 16-bit stereo 44.1 kHz WAV holding a sine of `hz` for `seconds`, at `left` and `right`
// amplitude (0..1) on each side. Tests tell sounds apart by the side they play on.
std::string ToneWav(float seconds, float left, float right, float hz = 440.0f);

// One stretch of a StepsWav: a 440 Hz sine at `left` and `right` amplitude for `seconds`.
struct ToneStep
{
    float seconds;
    float left;
    float right;
};

// A 16-bit WAV at `rate` frames a second and 1 or 2 `channels` (mono takes each step's left
// amplitude), holding the steps one after the other: a stream can be followed through its file.
std::string StepsWav(const std::vector<ToneStep>& steps, int rate = 44100, int channels = 2);

// Root-mean-square level of each side, 0..1 of full scale.
struct StereoLevel
{
    double left = 0.0;
    double right = 0.0;
};

// A level this low is silence: a channel at volume 0 mixes exact zeros.
constexpr double kSilent = 1e-4;

// Listens to the mixed output through the mixer's post-mix hook; works with the "dummy" driver.
// Needs the mixer open (Audio::System::init) for as long as it listens.
class MixListener
{
public:
    MixListener();
    ~MixListener();
    MixListener(const MixListener&) = delete;
    MixListener& operator=(const MixListener&) = delete;

    // Lets what was queued drain, then listens for `ms` and returns the level heard.
    StereoLevel Listen(int ms = 150);
    // Waits until the mixer has mixed `ms` more of output: where a sound is in its file follows
    // what was mixed, which lags the clock on a loaded machine.
    void Skip(int ms);
};

// The level of the interleaved 16-bit stereo samples of a file written by SDL's "disk" driver,
// from byte `from` to byte `to` (both rounded down to whole frames).
StereoLevel FileLevel(const std::filesystem::path& path, std::uintmax_t from, std::uintmax_t to);
