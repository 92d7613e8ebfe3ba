// Times an effect play, the call every button, jump and pickup makes, against its budget of
// 0.1 ms on the main thread. The sound file is removed once the system has started, so a play that
// read the disk would fail loudly here rather than slowly in the game.
//
// Runs on SDL's "dummy" audio driver unless SDL_AUDIODRIVER names another.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "audio/SoundSystem.h"

namespace fs = std::filesystem;

namespace
{
void PutLe(std::ofstream& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.put(static_cast<char>((value >> (8 * i)) & 0xff));
}

// A 0.2 s stereo click, about the length of the game's interface sounds.
void WriteClick(const fs::path& path)
{
    const uint32_t rate = 44100;
    const uint32_t frames = rate / 5;
    std::ofstream out(path, std::ios::binary);
    out << "RIFF";
    PutLe(out, 36 + frames * 4, 4);
    out << "WAVEfmt ";
    PutLe(out, 16, 4);
    PutLe(out, 1, 2);
    PutLe(out, 2, 2);
    PutLe(out, rate, 4);
    PutLe(out, rate * 4, 4);
    PutLe(out, 4, 2);
    PutLe(out, 16, 2);
    out << "data";
    PutLe(out, frames * 4, 4);
    for (uint32_t i = 0; i < frames; ++i)
    {
        const auto s = static_cast<int16_t>(std::sin(i * 0.06) * 8000.0 * (1.0 - double(i) / frames));
        PutLe(out, static_cast<uint16_t>(s), 2);
        PutLe(out, static_cast<uint16_t>(s), 2);
    }
}

int OpenSounds()
{
    int count = -1;
    SoundSystem::system->getSoundCount(&count);
    return count;
}
}

int main()
{
    setenv("SDL_AUDIODRIVER", std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "dummy", 1);
    const fs::path root = fs::temp_directory_path() / ("tessel-sound-bench-" + std::to_string(::getpid()));
    fs::create_directories(root / "Assets" / "Sounds");
    fs::create_directories(root / "bin");
    const fs::path previous = fs::current_path();
    fs::current_path(root / "bin");
    WriteClick(root / "Assets" / "Sounds" / "Click.wav");
    std::ofstream(root / "Assets" / "Sounds" / "SoundList.json")
        << R"({"SoundEffectsSize": 1, "SoundEffects": [{"alias": 0, "filename": "Click.wav", "islooping": false, "volume": 0.5}],
              "MusicTrackSize": 0, "MusicTracks": []})";

    int status = 0;
    SoundSystem::init();
    if (!SoundSystem::system)
    {
        std::fprintf(stderr, "sound_bench: the audio device could not be opened\n");
        status = 1;
    }
    else
    {
        fs::remove(root / "Assets" / "Sounds" / "Click.wav");
        const int startSounds = OpenSounds();

        // Warm-up, then a run as a busy game makes them: several plays a frame, an update per frame.
        for (int i = 0; i < 200; ++i)
            SoundSystem::playEffect(0);
        SoundSystem::update();
        const int plays = 20000;
        double playSeconds = 0.0;
        double worst = 0.0;
        for (int i = 0; i < plays; ++i)
        {
            const auto start = std::chrono::steady_clock::now();
            SoundSystem::playEffect(0);
            const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            playSeconds += took;
            worst = std::max(worst, took);
            if (i % 4 == 3)
                SoundSystem::update();
        }
        const double perPlayMs = playSeconds / plays * 1000.0;
        SoundSystem::stopAll();
        SoundSystem::update();
        const bool played = OpenSounds() == startSounds;

        std::printf("effect play: %.4f ms mean, %.4f ms worst over %d plays (budget 0.1 ms mean)\n",
                    perPlayMs, worst * 1000.0, plays);
        std::printf("open sounds after the run: %d (at start %d)\n", OpenSounds(), startSounds);
        if (perPlayMs >= 0.1 || !played)
            status = 1;
    }
    SoundSystem::shutdown();
    fs::current_path(previous);
    std::error_code ignored;
    fs::remove_all(root, ignored);
    return status;
}
