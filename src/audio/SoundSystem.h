#pragma once

#include <map>
#include <string>
#include <vector>

#include "audio/Audio.h"

// Effects and music by integer alias from the sound list "../Assets/Sounds/SoundList.json", in
// two groups whose volumes the sliders set. Game code never names a file. Effects are decoded at
// start-up; music is streamed from its file while it plays.
//
// When the audio device cannot be opened the system stays silent and every call is a no-op. A
// missing or broken sound list, or a sound file that cannot be opened, costs only that sound (one
// line on stderr each): sound never keeps the game from starting.

// The variants of one alias, in sound-list order: entry i is file fileNames[i], looping
// looping[i], at volume volumes[i].
struct SoundVariants
{
    std::vector<std::string> fileNames;
    std::vector<bool> looping;
    std::vector<float> volumes;
};

// One sound file opened at start-up. A file listed more than once keeps the loop flag and volume
// of its first listing (effects are listed before music).
struct SoundRecord
{
    std::string fileName;
    std::string path;              // the full path, built once
    Audio::Sound* sound = nullptr; // none when the file could not be opened
    bool looping = false;
    bool stream = false;           // read from its file while it plays (music), else decoded once
    float volume = 0.0f;
};

namespace SoundSystem
{
// Written by init and shutdown only; the rest of the game reads them.
extern Audio::System* system;            // none while silent
extern Audio::Result result;             // of the last back-end call
extern Audio::ChannelGroup* effectGroup; // "SoundEffectGroup"; none while silent
extern Audio::ChannelGroup* musicGroup;  // "MusicGroup"; none while silent
extern std::map<int, SoundVariants> effectVariants;
extern std::map<int, SoundVariants> musicVariants;
extern std::map<std::string, SoundRecord> soundRecords; // by file name, effects and music

constexpr int kChannelCount = 100;

// Opens the device with 100 channels, reads the sound list, opens every listed sound and creates
// the groups "SoundEffectGroup" and "MusicGroup". Start-up, after the window exists.
void init();
// Once per frame, after the input step: lets the back end note finished channels and frees the
// sounds of effects that have finished.
void update();
// Stops every playing channel, music and looping effects included.
void stopAll();
// Frees every sound, closes the device and releases it; at exit. Afterwards the system is silent.
void shutdown();

// Plays one variant of an effect alias on a new voice, so an effect can overlap itself. An alias
// with no variants, or whose file could not be opened, plays nothing.
void playEffect(int alias);
// Plays one variant of a music alias.
void playMusic(int alias);

// The group volumes, 0..1, for the volume sliders. They are not saved. While silent they keep
// what was set, so a slider still moves.
float effectVolume();
void setEffectVolume(float volume);
float musicVolume();
void setMusicVolume(float volume);

// The full path of a file of the sounds folder: "../Assets/Sounds/" + fileName, with this system's
// folder separator.
std::string soundPath(const std::string& fileName);
// Whether a sound list's file name stays inside the sounds folder: not absolute (no leading
// separator or drive), no ".." step, whichever of the two separators it is written with.
// Names that leave the folder are reported and stay silent, like missing files.
bool staysInSoundsFolder(const std::string& fileName);
}
