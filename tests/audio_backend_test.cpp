/*
 * Tests the Audio system on SDL's dummy driver by writing small tone files, playing them and
 * measuring the level of the mix on each side. Several tests put different sounds on the left and
 * the right, so that one measurement tells which of them is playing. The AudioBackend fixture
 * opens a system of 100 channels for each test and closes it afterwards; the tests at the end,
 * which need init to fail or be repeated, create their own. A check about a place in a file
 * depends on how much sound was taken before it, so the order of listens and skips matters.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include "audio/Audio.h"
#include "support/SoundFiles.h"
#include "support/TestEnv.h"

using Audio::ChannelPick;
using Audio::LoopMode;
using Audio::Result;

namespace
{
// Level of a tone at amplitude 0.5 heard at full volume: 0.5 * 32000/32768 / sqrt(2).
constexpr double kHalfTone = 0.345;
// A floor for "this side sounds", far below the 0.345 of a full tone, for checks where the exact
// level does not matter.
constexpr double kHeard = 0.05;

// Owns the game folder and the audio system of one test. The helpers that open, play and count
// report a failed call through EXPECT and still return, so a test that needs the result has to
// assert on it.
class AudioBackend : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // SDL reads the driver name when audio is opened, so it has to be set before init.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(Audio::CreateSystem(&system), Result::Ok);
        ASSERT_EQ(system->init(100, Audio::InitFlags::Normal), Result::Ok);
    }

    void TearDown() override
    {
        // Still null when CreateSystem failed, and set to null by a test that has released the
        // system itself. close comes before release.
        if (system)
        {
            EXPECT_EQ(system->close(), Result::Ok);
            EXPECT_EQ(system->release(), Result::Ok);
        }
    }

    // Writes a tone to Assets/Sounds/<name> and opens it.
    Audio::Sound* Open(const std::string& name, LoopMode mode, float seconds, float left, float right)
    {
        dir.WriteAsset("Sounds/" + name, ToneWav(seconds, left, right));
        Audio::Sound* sound = nullptr;
        EXPECT_EQ(system->createSound(Path(name).c_str(), mode, &sound), Result::Ok);
        return sound;
    }

    // Writes the steps to Assets/Sounds/<name> and opens the file as a stream.
    Audio::Sound* OpenStream(const std::string& name, LoopMode mode, const std::vector<ToneStep>& steps,
                             int rate = 44100, int channels = 2)
    {
        dir.WriteAsset("Sounds/" + name, StepsWav(steps, rate, channels));
        Audio::Sound* sound = nullptr;
        EXPECT_EQ(system->createStream(Path(name).c_str(), mode, &sound), Result::Ok);
        return sound;
    }

    // Relative to the working directory, which has to be a folder directly under dir.root for this
    // to reach the files WriteAsset puts there.
    static std::string Path(const std::string& name) { return "../Assets/Sounds/" + name; }

    Audio::Channel* Play(Audio::Sound* sound, Audio::ChannelGroup* group = nullptr)
    {
        Audio::Channel* channel = nullptr;
        EXPECT_EQ(system->playSound(ChannelPick::Free, sound, &channel), Result::Ok);
        if (channel && group)
        {
            EXPECT_EQ(channel->setChannelGroup(group), Result::Ok);
        }
        return channel;
    }

    Audio::Sound* CurrentSound(Audio::Channel* channel)
    {
        Audio::Sound* sound = nullptr;
        EXPECT_EQ(channel->getCurrentSound(&sound), Result::Ok);
        return sound;
    }

    // Goes through the indices and compares handles; the 100 is the count passed to init. Without
    // a match the result is -1.
    int IndexOf(Audio::Channel* channel)
    {
        for (int i = 0; i < 100; ++i)
        {
            Audio::Channel* candidate = nullptr;
            system->getChannel(i, &candidate);
            if (candidate == channel)
                return i;
        }
        return -1;
    }

    int SoundCount()
    {
        // A count no system reports, so a call that writes nothing is not mistaken for zero
        // sounds.
        int count = -1;
        EXPECT_EQ(system->getSoundCount(&count), Result::Ok);
        return count;
    }

    ScopedGameDir dir;
    Audio::System* system = nullptr;
};

TEST_F(AudioBackend, MixerDecodesOgg)
{
    // Without flags Mix_Init loads nothing and returns the decoders already initialised, so this
    // asks what init has set up.
    EXPECT_TRUE(Mix_Init(0) & MIX_INIT_OGG) << "SDL2_mixer was built without OGG support";
}

TEST_F(AudioBackend, GroupVolumeScalesPresentAndLaterChannelsOfThatGroupOnly)
{
    Audio::ChannelGroup* music = nullptr;
    Audio::ChannelGroup* effects = nullptr;
    ASSERT_EQ(system->createChannelGroup("MusicGroup", &music), Result::Ok);
    ASSERT_EQ(system->createChannelGroup("SoundEffectGroup", &effects), Result::Ok);
    // Music on the left, effects on the right: one listen tells the groups apart.
    Audio::Sound* left = Open("left.wav", LoopMode::Normal, 0.5f, 0.5f, 0.0f);
    Audio::Sound* right = Open("right.wav", LoopMode::Normal, 0.5f, 0.0f, 0.5f);
    MixListener listener;

    Audio::Channel* first = Play(left, music);
    Play(right, effects);
    StereoLevel level = listener.Listen();
    EXPECT_NEAR(level.left, kHalfTone, 0.02);
    EXPECT_NEAR(level.right, kHalfTone, 0.02);

    // Volume 0 mutes the looping sound without stopping it, which is why `first` can be heard
    // again further down.
    ASSERT_EQ(music->setVolume(0.0f), Result::Ok);
    level = listener.Listen();
    EXPECT_LT(level.left, kSilent) << "music already playing still sounds";
    EXPECT_GT(level.right, kHeard) << "effects fell silent with the music";

    // The group already stands at 0 when this play joins it; the volume has to reach channels
    // added afterwards as well.
    Audio::Channel* later = Play(left, music);
    level = listener.Listen();
    EXPECT_LT(level.left, kSilent) << "music started later sounds";
    EXPECT_GT(level.right, kHeard);
    float volume = -1.0f;
    EXPECT_EQ(music->getVolume(&volume), Result::Ok);
    EXPECT_EQ(volume, 0.0f);

    // The group's volume multiplies the channel's own; raising it brings present channels back.
    later->stop();
    ASSERT_EQ(music->setVolume(0.5f), Result::Ok);
    ASSERT_EQ(first->setVolume(0.5f), Result::Ok);
    level = listener.Listen();
    // Channel 0.5 times group 0.5 leaves a quarter: 0.345 * 0.25 is about 0.086. `later` was
    // stopped first because a second tone on the left would add to it.
    EXPECT_NEAR(level.left, kHalfTone * 0.25, 0.01);
    EXPECT_NEAR(level.right, kHalfTone, 0.02);

    // Out of range volumes clamp; NaN is refused.
    EXPECT_EQ(music->setVolume(3.0f), Result::Ok);
    music->getVolume(&volume);
    EXPECT_EQ(volume, 1.0f);
    EXPECT_EQ(music->setVolume(std::nanf("")), Result::ErrInvalidParam);
}

TEST_F(AudioBackend, StopByIndexSilencesThatChannelOnly)
{
    Audio::Sound* left = Open("left.wav", LoopMode::Normal, 0.5f, 0.5f, 0.0f);
    Audio::Sound* right = Open("right.wav", LoopMode::Normal, 0.5f, 0.0f, 0.5f);
    MixListener listener;
    Audio::Channel* leftChannel = Play(left);
    Audio::Channel* rightChannel = Play(right);
    // Goes from handle to index and back to a handle, to show that both name the same channel.
    const int index = IndexOf(leftChannel);
    ASSERT_GE(index, 0);

    Audio::Channel* looked = nullptr;
    ASSERT_EQ(system->getChannel(index, &looked), Result::Ok);
    ASSERT_EQ(looked->stop(), Result::Ok);
    const StereoLevel level = listener.Listen();
    EXPECT_LT(level.left, kSilent);
    EXPECT_GT(level.right, kHeard);
    EXPECT_EQ(CurrentSound(leftChannel), nullptr);
    EXPECT_EQ(CurrentSound(rightChannel), right);

    EXPECT_EQ(looked->stop(), Result::Ok) << "stopping an idle channel";
    for (int bad : {-1, 100})
    {
        // Starts as a real handle, so the null check below proves that the failed call wrote it.
        Audio::Channel* none = leftChannel;
        EXPECT_EQ(system->getChannel(bad, &none), Result::ErrInvalidParam) << bad;
        EXPECT_EQ(none, nullptr);
    }
}

TEST_F(AudioBackend, OneShotSoundsFinishByThemselvesAndLoopingOnesKeepPlaying)
{
    Audio::Sound* once = Open("once.wav", LoopMode::Off, 0.05f, 0.5f, 0.5f);
    Audio::Sound* loop = Open("loop.wav", LoopMode::Normal, 0.05f, 0.5f, 0.5f);
    Audio::Channel* onceChannel = Play(once);
    Audio::Channel* loopChannel = Play(loop);
    ASSERT_NE(onceChannel, loopChannel);
    // Six times the length of either file: the one-shot is over and the loop has started again
    // several times.
    SDL_Delay(300);
    EXPECT_EQ(system->update(), Result::Ok);
    EXPECT_EQ(CurrentSound(onceChannel), nullptr);
    EXPECT_EQ(CurrentSound(loopChannel), loop);
}

TEST_F(AudioBackend, TheHundredChannelsAreSharedOut)
{
    // Two seconds keep the first plays busy until all hundred have started; a one-shot that ended
    // early would free its channel for a later play.
    Audio::Sound* once = Open("once.wav", LoopMode::Off, 2.0f, 0.2f, 0.2f);
    std::vector<Audio::Channel*> used;
    for (int i = 0; i < 100; ++i)
        used.push_back(Play(once));
    // std::unique only finds equal neighbours, hence the sort.
    std::sort(used.begin(), used.end());
    EXPECT_EQ(std::unique(used.begin(), used.end()), used.end()) << "two plays on one channel";

    // With every channel busy, the one-shot that has played longest makes room.
    Audio::Channel* first = nullptr;
    system->getChannel(0, &first);
    Audio::Channel* extra = Play(once);
    // The first play went to channel 0, so it is the oldest when the 101st asks for room.
    EXPECT_EQ(extra, first);

    // Reuse plays on the given channel, or on a free one when the handle is empty.
    Audio::Channel* reused = extra;
    ASSERT_EQ(system->playSound(ChannelPick::Reuse, once, &reused), Result::Ok);
    EXPECT_EQ(reused, extra);

    // Looping sounds are never cut off to make room.
    Audio::Sound* loop = Open("loop.wav", LoopMode::Normal, 0.1f, 0.2f, 0.2f);
    // Each loop pushes out one of the one-shots, until the hundred channels hold nothing but
    // loops.
    for (int i = 0; i < 100; ++i)
        Play(loop);
    Audio::Channel* none = nullptr;
    EXPECT_EQ(system->playSound(ChannelPick::Free, loop, &none), Result::ErrNoFreeChannel);
    EXPECT_EQ(none, nullptr);
    // Stopping one channel leaves a single free one, so the play with an empty handle can only
    // land on index 42.
    system->getChannel(42, &none);
    none->stop();
    Audio::Channel* empty = nullptr;
    ASSERT_EQ(system->playSound(ChannelPick::Reuse, loop, &empty), Result::Ok);
    EXPECT_EQ(empty, none);
}

TEST_F(AudioBackend, SoundsOfOnePathShareTheirSamplesAndReleaseStopsOnlyTheirOwnChannel)
{
    Audio::Sound* first = Open("shared.wav", LoopMode::Normal, 0.2f, 0.5f, 0.5f);
    // Once decoded, the file is not read again while a sound of it stays open.
    std::filesystem::remove(dir.root / "Assets/Sounds/shared.wav");
    // Opens although the file is gone, which shows the samples come from the first sound. The two
    // differ in loop mode, so sharing samples does not mean sharing settings.
    Audio::Sound* second = nullptr;
    ASSERT_EQ(system->createSound(Path("shared.wav").c_str(), LoopMode::Off, &second), Result::Ok);
    EXPECT_EQ(SoundCount(), 2);

    Audio::Channel* firstChannel = Play(first);
    Audio::Channel* secondChannel = Play(second);
    ASSERT_EQ(first->release(), Result::Ok);
    EXPECT_EQ(CurrentSound(firstChannel), nullptr);
    EXPECT_EQ(CurrentSound(secondChannel), second);
    EXPECT_EQ(SoundCount(), 1);

    ASSERT_EQ(second->release(), Result::Ok);
    EXPECT_EQ(SoundCount(), 0);
    Audio::Sound* gone = nullptr;
    // With the last sound released the samples are gone too, and the removed file is noticed.
    EXPECT_EQ(system->createSound(Path("shared.wav").c_str(), LoopMode::Off, &gone),
              Result::ErrFileNotFound);
}

TEST_F(AudioBackend, FilesThatCannotBeOpenedAreRefusedWithTheirReason)
{
    // A file that exists but cannot be decoded, to tell ErrFileBad from ErrFileNotFound.
    dir.WriteAsset("Sounds/noise.wav", "this is not a sound file");
    const struct
    {
        const char* path;
        Result expected;
    } cases[] = {
        {"../Assets/Sounds/missing.wav", Result::ErrFileNotFound},
        {"../Assets/Sounds/noise.wav", Result::ErrFileBad},
        {nullptr, Result::ErrInvalidParam},
    };
    for (const auto& c : cases)
    {
        // Any non-null address will do: it is not dereferenced and only shows that a failed open
        // sets the pointer to null.
        Audio::Sound* sound = reinterpret_cast<Audio::Sound*>(this);
        EXPECT_EQ(system->createSound(c.path, LoopMode::Off, &sound), c.expected)
            << (c.path ? c.path : "null");
        EXPECT_EQ(sound, nullptr);
        sound = reinterpret_cast<Audio::Sound*>(this);
        EXPECT_EQ(system->createStream(c.path, LoopMode::Normal, &sound), c.expected)
            << "stream of " << (c.path ? c.path : "null");
        EXPECT_EQ(sound, nullptr);
    }
    EXPECT_EQ(SoundCount(), 0);
}

// At exit the game shuts SDL down with the window before it closes the sound system.
TEST_F(AudioBackend, ClosesAfterSdlIsShutDownAndRefusesCallsOnceClosed)
{
    Audio::Sound* loop = Open("loop.wav", LoopMode::Normal, 0.1f, 0.5f, 0.5f);
    Play(loop);
    Audio::Sound* stream = OpenStream("stream.wav", LoopMode::Normal, {{0.1f, 0.5f, 0.5f}});
    Play(stream);
    // Comes while one decoded sound and one stream are still playing, so close has to cope without
    // SDL's audio.
    SDL_Quit();
    EXPECT_EQ(system->close(), Result::Ok);
    Audio::Channel* channel = nullptr;
    EXPECT_EQ(system->playSound(ChannelPick::Free, loop, &channel), Result::ErrNotInitialized);
    EXPECT_EQ(system->getChannel(0, &channel), Result::ErrNotInitialized);
    EXPECT_EQ(system->close(), Result::ErrNotInitialized);
    // Sounds outlive close: they are released one by one afterwards, and the system last.
    EXPECT_EQ(loop->release(), Result::Ok);
    EXPECT_EQ(stream->release(), Result::Ok);
    EXPECT_EQ(system->release(), Result::Ok);
    // Tells TearDown that nothing is left to close.
    system = nullptr;
}

// A stream is one second on the left, then one second on the right, so what is heard tells where
// in the file the channel is.
TEST_F(AudioBackend, AStreamHoldsItsPlaceWhilePausedFollowsItsGroupAndLoops)
{
    Audio::ChannelGroup* music = nullptr;
    ASSERT_EQ(system->createChannelGroup("MusicGroup", &music), Result::Ok);
    Audio::Sound* stream = OpenStream("steps.wav", LoopMode::Normal, {{1.0f, 0.5f, 0.0f}, {1.0f, 0.0f, 0.5f}});
    ASSERT_NE(stream, nullptr);
    MixListener listener;
    Audio::Channel* channel = Play(stream, music);
    ASSERT_NE(channel, nullptr);
    StereoLevel level = listener.Listen(); // about 0.1 to 0.25 s into the file
    EXPECT_NEAR(level.left, kHalfTone, 0.02);
    EXPECT_LT(level.right, kSilent);

    ASSERT_EQ(channel->setPaused(true), Result::Ok);
    bool paused = false;
    EXPECT_EQ(channel->getPaused(&paused), Result::Ok);
    EXPECT_TRUE(paused);
    // A second is enough to carry a running stream from about 0.25 s past the change of sides at 1
    // s.
    listener.Skip(1000);
    level = listener.Listen();
    EXPECT_LT(level.left, kSilent) << "a paused stream sounds";
    EXPECT_LT(level.right, kSilent);
    EXPECT_EQ(CurrentSound(channel), stream) << "a paused stream is still the channel's sound";

    // Had the stream run on while paused, it would be on the right by now.
    ASSERT_EQ(channel->setPaused(false), Result::Ok);
    EXPECT_EQ(channel->getPaused(&paused), Result::Ok);
    EXPECT_FALSE(paused);
    level = listener.Listen();
    EXPECT_NEAR(level.left, kHalfTone, 0.02) << "the stream did not go on from where it was paused";
    EXPECT_LT(level.right, kSilent);

    ASSERT_EQ(music->setVolume(0.5f), Result::Ok);
    level = listener.Listen();
    EXPECT_NEAR(level.left, kHalfTone * 0.5, 0.02) << "the group's volume does not reach the stream";
    EXPECT_LT(level.right, kSilent);

    // If each listen takes 0.25 s like the first, the stream stands near 0.75 s here: the skip
    // leads to 1.25 s, the listen to 1.5 s, and the next skip of 0.7 s to 2.2 s, which is 0.2 s
    // into the second round.
    listener.Skip(500); // into the second half
    level = listener.Listen();
    EXPECT_LT(level.left, kSilent);
    EXPECT_NEAR(level.right, kHalfTone * 0.5, 0.02);

    listener.Skip(700); // past the end, into the first half again
    level = listener.Listen();
    EXPECT_NEAR(level.left, kHalfTone * 0.5, 0.02) << "the stream did not start again at its end";
    EXPECT_LT(level.right, kSilent);

    ASSERT_EQ(channel->stop(), Result::Ok);
    EXPECT_EQ(CurrentSound(channel), nullptr);
    level = listener.Listen();
    EXPECT_LT(level.left, kSilent) << "a stopped stream sounds";
}

TEST_F(AudioBackend, StreamsOfAnyRateAndLayoutPlayTheirLengthOnceOrLoop)
{
    const struct
    {
        const char* name;
        int rate;
        int channels;
        LoopMode mode;
        float seconds;
    } cases[] = {
        {"stereo at the device's rate, once", 44100, 2, LoopMode::Off, 1.6f},
        {"mono at half the rate, once", 22050, 1, LoopMode::Off, 1.6f},
        {"stereo at a rate of its own, once", 32000, 2, LoopMode::Off, 1.6f},
        {"a short file, looping", 44100, 2, LoopMode::Normal, 0.05f},
        {"a short mono file at half the rate, looping", 22050, 1, LoopMode::Normal, 0.05f},
    };
    MixListener listener;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Overwrites the file of the round before, whose stream was released at the end of that
        // round.
        Audio::Sound* stream = OpenStream("stream.wav", c.mode, {{c.seconds, 0.5f, 0.5f}}, c.rate, c.channels);
        ASSERT_NE(stream, nullptr);
        Audio::Channel* channel = Play(stream);
        ASSERT_NE(channel, nullptr);
        StereoLevel level = listener.Listen(100);
        EXPECT_NEAR(level.left, kHalfTone, 0.03);
        EXPECT_NEAR(level.right, kHalfTone, 0.03) << "one channel of the file reaches both sides";
        // Played at twice its rate, the file would be over here.
        listener.Skip(600);
        level = listener.Listen(100);
        EXPECT_NEAR(level.left, kHalfTone, 0.03) << "the file ended early";

        // The two skips alone make 1.8 s, past the 1.6 s of the one-shot files and 36 times round
        // the 0.05 s ones.
        listener.Skip(1200);
        EXPECT_EQ(system->update(), Result::Ok);
        const bool loops = c.mode == LoopMode::Normal;
        EXPECT_EQ(CurrentSound(channel), loops ? stream : nullptr);
        level = listener.Listen(100);
        if (loops)
            EXPECT_NEAR(level.left, kHalfTone, 0.03) << "the looping stream stopped";
        else
            EXPECT_LT(level.left, kSilent) << "the stream sounds past its end";
        // Releasing a stream that still loops has to stop its channel; for a one-shot it is idle
        // already.
        ASSERT_EQ(stream->release(), Result::Ok);
        EXPECT_EQ(CurrentSound(channel), nullptr);
    }
    EXPECT_EQ(SoundCount(), 0);
}

// A stream holds a decoder's worth of samples, not the file's, reads the file at each play, and
// each play keeps its own place in it.
TEST_F(AudioBackend, StreamsReadTheirFileAsTheyPlayAndEachPlayIsItsOwn)
{
    const float seconds = 5.0f;
    Audio::Sound* stream = OpenStream("long.wav", LoopMode::Normal, {{seconds, 0.5f, 0.0f}});
    ASSERT_NE(stream, nullptr);
    size_t bytes = 0;
    ASSERT_EQ(system->getSampleBytes(&bytes), Result::Ok);
    EXPECT_EQ(bytes, 0u) << "opening a stream decodes it";
    MixListener listener;
    Audio::Channel* first = Play(stream);
    ASSERT_EQ(system->getSampleBytes(&bytes), Result::Ok);
    // Four bytes a frame, two sides of 16 bits: 5 * 44100 * 4 = 882000 bytes. A fiftieth is 17640
    // bytes, or 0.1 s.
    const size_t whole = static_cast<size_t>(seconds * 44100) * 4;
    EXPECT_GT(bytes, 0u);
    EXPECT_LT(bytes, whole / 50) << "a playing stream holds more than 0.1 s of its samples";

    // The file changes sides; the channel already playing keeps its own open file, a new play
    // reads the new one.
    dir.WriteAsset("Sounds/long.wav.new", StepsWav({{seconds, 0.0f, 0.5f}}));
    // A rename puts a new file under the name and leaves the old one intact for whoever has it
    // open; writing over it would change what the first play reads.
    std::filesystem::rename(dir.root / "Assets/Sounds/long.wav.new", dir.root / "Assets/Sounds/long.wav");
    StereoLevel level = listener.Listen();
    EXPECT_NEAR(level.left, kHalfTone, 0.02);
    EXPECT_LT(level.right, kSilent);
    Audio::Channel* second = Play(stream);
    ASSERT_NE(second, first);
    level = listener.Listen();
    EXPECT_NEAR(level.left, kHalfTone, 0.02);
    EXPECT_NEAR(level.right, kHalfTone, 0.02) << "a new play did not read the file again";

    ASSERT_EQ(first->stop(), Result::Ok);
    level = listener.Listen();
    EXPECT_LT(level.left, kSilent);
    EXPECT_NEAR(level.right, kHalfTone, 0.02) << "stopping one play stopped the other";
    EXPECT_EQ(CurrentSound(second), stream);

    // A file gone by the time of a play is refused then, and the channel stays free.
    std::filesystem::remove(dir.root / "Assets/Sounds/long.wav");
    Audio::Channel* none = nullptr;
    EXPECT_EQ(system->playSound(ChannelPick::Free, stream, &none), Result::ErrFileNotFound);
    EXPECT_EQ(none, nullptr);
    // The removed file stays readable for the play that has it open.
    EXPECT_EQ(CurrentSound(second), stream);
    ASSERT_EQ(stream->release(), Result::Ok);
    EXPECT_EQ(CurrentSound(second), nullptr);
    ASSERT_EQ(system->getSampleBytes(&bytes), Result::Ok);
    EXPECT_EQ(bytes, 0u);
}

// Plain TESTs, since the fixture's SetUp demands an init that succeeds.
TEST(AudioBackendWithoutDevice, InitFailsAndTheSystemCanOnlyBeReleased)
{
    // A name no SDL driver has, so opening the device fails.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Audio::System* system = nullptr;
    ASSERT_EQ(Audio::CreateSystem(&system), Result::Ok);
    EXPECT_EQ(system->init(100, Audio::InitFlags::Normal), Result::ErrOutput);
    Audio::Sound* sound = nullptr;
    EXPECT_EQ(system->createSound("../Assets/Sounds/any.wav", LoopMode::Off, &sound),
              Result::ErrNotInitialized);
    Audio::ChannelGroup* group = nullptr;
    EXPECT_EQ(system->createChannelGroup("MusicGroup", &group), Result::ErrNotInitialized);
    EXPECT_EQ(system->update(), Result::ErrNotInitialized);
    EXPECT_EQ(system->close(), Result::ErrNotInitialized);
    EXPECT_EQ(system->release(), Result::Ok);
    // The environment belongs to the process, so later tests would otherwise inherit the bad
    // driver name.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

TEST(AudioBackendWithoutDevice, ChannelCountMustBeSensible)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Audio::System* system = nullptr;
    ASSERT_EQ(Audio::CreateSystem(&system), Result::Ok);
    // A refused count leaves the system uninitialised, so the next init can still succeed.
    EXPECT_EQ(system->init(0, Audio::InitFlags::Normal), Result::ErrInvalidParam);
    ASSERT_EQ(system->init(100, Audio::InitFlags::Normal), Result::Ok);
    // The refusal leaves the running system as it was: close still returns Ok.
    EXPECT_EQ(system->init(100, Audio::InitFlags::Normal), Result::ErrAlreadyInitialized);
    EXPECT_EQ(system->close(), Result::Ok);
    EXPECT_EQ(system->release(), Result::Ok);
}
}
