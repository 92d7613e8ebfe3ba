// Times an effect play, the call every button, jump and pickup makes, against its budget of
// 0.1 ms on the main thread. The sound file is removed once the system has started, so a play that
// read the disk would fail loudly here rather than slowly in the game. The floor is the back end's
// own play of the same sound (no alias lookup, variant, volume or group). Each run is a batch of
// plays with an update every fourth, as a busy game makes them; the figure of a run is the mean
// play. Fails only when the plays leave sounds open, never on the figures.
//
// Runs on SDL's "dummy" audio driver unless SDL_AUDIODRIVER names another.
//
//   sound_bench [--quick] [--rows]

#include <cmath>
#include <cstdint>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

#include "audio/SoundSystem.h"

#include "BenchHarness.h"

using namespace bench;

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

// The mean milliseconds of one call of `play` over `plays` calls, with an update every fourth.
template <typename Play>
double MeanPlayMs(int plays, Play play, double* worst)
{
    double total = 0.0;
    for (int i = 0; i < plays; ++i)
    {
        const Clock::time_point start = Clock::now();
        play();
        const double took = MsBetween(start, Clock::now());
        total += took;
        *worst = std::max(*worst, took);
        if (i % 4 == 3)
            SoundSystem::update();
    }
    return total / plays;
}
}

int main(int argc, char* argv[])
{
    const Options options = ParseOptions(argc, argv);
    Output out(options);
    const char* const section = "Sound";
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
        out.Missing(section, "effect play", "not measured: the audio device could not be opened");
        status = 1;
    }
    else
    {
        fs::remove(root / "Assets" / "Sounds" / "Click.wav");
        const int startSounds = OpenSounds();
        Audio::Sound* click = SoundSystem::soundRecords["Click.wav"].sound;

        // Warm-up, then the runs.
        for (int i = 0; i < 200; ++i)
            SoundSystem::playEffect(0);
        SoundSystem::update();
        const int runs = options.quick ? 1 : 7;
        const int plays = options.quick ? 200 : 4000;
        std::vector<double> game;
        std::vector<double> floor;
        double worst = 0.0;
        double floorWorst = 0.0;
        for (int run = 0; run < runs; ++run)
        {
            floor.push_back(MeanPlayMs(plays, [&] {
                Audio::Channel* channel = nullptr;
                SoundSystem::system->playSound(Audio::ChannelPick::Free, click, &channel);
            }, &floorWorst));
            game.push_back(MeanPlayMs(plays, [] { SoundSystem::playEffect(0); }, &worst));
        }
        SoundSystem::stopAll();
        SoundSystem::update();
        const bool played = OpenSounds() == startSounds;

        Row fl;
        fl.section = section;
        fl.name = "back end's own play of the same sound";
        fl.unit = "ms";
        fl.isFloor = true;
        fl.value = Summarise(floor);
        out.Add(fl);
        Row r;
        r.section = section;
        r.name = "effect play";
        r.unit = "ms";
        r.value = Summarise(game);
        r.floor = fl.value.median;
        char note[160];
        std::snprintf(note, sizeof note, "%d plays a run, worst single play %s ms; budget 0.1 ms mean%s", plays,
                      Number(worst).c_str(), r.value.median < 0.1 ? "" : ": OVER BUDGET");
        r.note = note;
        out.Add(r);
        if (!played)
        {
            std::fprintf(stderr, "sound_bench: %d sounds open after the run, %d at its start\n", OpenSounds(),
                         startSounds);
            status = 1;
        }
    }
    SoundSystem::shutdown();
    fs::current_path(previous);
    std::error_code ignored;
    fs::remove_all(root, ignored);
    return status;
}
