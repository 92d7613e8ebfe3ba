/*
 * Checks the sound system from its JSON sound list down to the samples that reach the audio
 * device. Small builders turn entries into SoundList.json and tones into WAV files under a scoped
 * game directory; SoundSystem::init then reads them. Results are mostly read beneath the system,
 * from SDL_mixer's own channels, and in the last two tests from a raw file written by SDL's disk
 * driver. SoundSystem's static members and the SDL environment variables are shared by the whole
 * process, so tests shut the system down and set the driver back to "dummy". Files and driver
 * variable must be in place before init runs.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include "app/GameHooks.h"
#include "app/StateManager.h"
#include "audio/SoundEmitter.h"
#include "audio/SoundSystem.h"
#include "objects/GameObject.h"
#include "support/SoundFiles.h"
#include "support/TestEnv.h"

namespace fs = std::filesystem;

namespace
{
// One line of a sound list.
struct Entry
{
    // Entries with the same alias in one list become variants of one sound; a negative alias is
    // expected not to be opened.
    int alias;
    // Relative to Assets/Sounds. The name is also the key in SoundSystem::soundRecords, so two
    // entries naming one file share a record.
    std::string file;
    bool looping;
    // From 0 to 1 in these tests; SDL_mixer counts to 128, so 0.25 shows up there as 32.
    float volume;
};

// Makes a JSON string by putting a backslash before each backslash and quote, so ..\outside.wav is
// written as "..\\outside.wav". Control characters go through as they are and would make invalid
// JSON, so names must not hold any.
std::string Quoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text)
        out += c == '\\' || c == '"' ? std::string("\\") + c : std::string(1, c);
    return out + "\"";
}

// Builds the array in the order given, which the variant test relies on when it compares whole
// vectors. Volumes pass through std::to_string with six decimals, so 0.25 becomes 0.250000 and
// reads back exactly.
std::string EntriesJson(const std::vector<Entry>& entries)
{
    std::string out = "[";
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const Entry& e = entries[i];
        // The comma goes before each entry but the first, so an empty list gives "[]" with nothing
        // trailing.
        out += (i ? ", " : "") + std::string("{\"alias\": ") + std::to_string(e.alias) +
               ", \"filename\": " + Quoted(e.file) + ", \"islooping\": " + (e.looping ? "true" : "false") +
               ", \"volume\": " + std::to_string(e.volume) + "}";
    }
    return out + "]";
}

// The two sizes are taken from the vectors and so agree with the arrays. A test that needs a wrong
// size or a malformed list has to write its JSON by hand.
std::string SoundList(const std::vector<Entry>& effects, const std::vector<Entry>& music)
{
    return "{\"SoundEffectsSize\": " + std::to_string(effects.size()) +
           ", \"SoundEffects\": " + EntriesJson(effects) +
           ", \"MusicTrackSize\": " + std::to_string(music.size()) +
           ", \"MusicTracks\": " + EntriesJson(music) + "}";
}

// The bytes a tone of `seconds` takes once decoded to the device's 16-bit stereo.
int DecodedBytes(float seconds)
{
    // Frames are cut to a whole number before the factor of 4 (two channels of two bytes), so the
    // result ends on a frame: 0.25 s is 11025 frames, or 44100 bytes.
    return static_cast<int>(seconds * 44100) * 4;
}

// Asks SDL_mixer directly instead of trusting the system's own bookkeeping. Mix_Playing also
// reports a paused channel as playing, so this set means "occupied", not "audible".
std::set<int> PlayingChannels()
{
    std::set<int> playing;
    for (int i = 0; i < SoundSystem::kChannelCount; ++i)
        if (Mix_Playing(i))
            playing.insert(i);
    return playing;
}

// The one channel that `play` starts, or -1 when it starts none (or several).
template <class Play>
int ChannelStartedBy(Play play)
{
    // Compares the occupied channels before and after: {0, 1} turning into {0, 1, 2} gives 2. A
    // sound that takes over a channel already busy adds nothing to the set and so gives -1;
    // callers need a free channel.
    const std::set<int> before = PlayingChannels();
    play();
    std::vector<int> started;
    for (int channel : PlayingChannels())
        if (!before.count(channel))
            started.push_back(channel);
    return started.size() == 1 ? started[0] : -1;
}

// Needs a running system, since the pointer is used unchecked. The count starts at -1 so that a
// call that fills in nothing cannot pass for zero open sounds.
int OpenSoundCount()
{
    int count = -1;
    SoundSystem::system->getSoundCount(&count);
    return count;
}

// Counts line ends, so an empty text gives 0 and a last line without its newline is not counted.
int LineCount(const std::string& text)
{
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// What the device really receives, through SDL's "disk" driver, cut into phases at marks.
class DiskOutput
{
public:
    // Must be built before SoundSystem::init, because SDL reads these variables when it opens the
    // audio device. The root directory must exist by then and outlive this object.
    explicit DiskOutput(const fs::path& root) : file(root / "mixed.raw")
    {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    }
    // Puts the dummy driver back, so that a later test does not write its sound to a file.
    ~DiskOutput()
    {
        unsetenv("SDL_DISKAUDIOFILE");
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }

    // Stores the file's present size as a byte offset; 0 stands in while the device has not
    // created the file.
    void Mark() { marks.push_back(fs::exists(file) ? fs::file_size(file) : 0); }
    // Lets `ms` of sound reach the file and marks the end of that phase.
    void Phase(int ms)
    {
        SDL_Delay(ms);
        Mark();
    }
    // The level between mark `i` and the next, from `skipMs` in, as a change reaches the file.
    StereoLevel Level(size_t i, int skipMs) const
    {
        // Whole milliseconds become whole frames first and bytes last, which keeps the offset on a
        // stereo frame: 150 ms is 6615 frames, or 26460 bytes. Skipping an odd number of samples
        // would swap left and right.
        const std::uintmax_t skip = static_cast<std::uintmax_t>(skipMs) * 44100 / 1000 * 4;
        // Reads up to the following mark, so `i` must be below marks.size() - 1; at() throws
        // otherwise.
        return FileLevel(file, marks.at(i) + skip, marks.at(i + 1));
    }

private:
    fs::path file;
    // Byte offsets in rising order. N marks enclose N - 1 phases, so a test takes one mark before
    // its first phase.
    std::vector<std::uintmax_t> marks;
};

class SoundSystemTest : public ::testing::Test
{
protected:
    // The dummy driver lets the mixer run in real time without a sound card, so short sounds end
    // by themselves after a delay. It has to be chosen before the test calls init.
    void SetUp() override
    {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        InstallGameHooks();
    }
    // Runs even when an ASSERT ends the test early. Some tests have already shut the system down
    // by then, so shutdown must accept a second call.
    void TearDown() override { SoundSystem::shutdown(); }

    void Tone(const std::string& name, float seconds, float left = 0.5f, float right = 0.5f)
    {
        dir.WriteAsset("Sounds/" + name, ToneWav(seconds, left, right));
    }

    void List(const std::vector<Entry>& effects, const std::vector<Entry>& music)
    {
        dir.WriteAsset("Sounds/SoundList.json", SoundList(effects, music));
    }

    // Starts the system and returns what it wrote on stderr.
    std::string InitCapturingErrors()
    {
        // googletest allows one stderr capture at a time, so a test must not call this while it is
        // capturing by itself.
        testing::internal::CaptureStderr();
        SoundSystem::init();
        return testing::internal::GetCapturedStderr();
    }

    // Destroyed after TearDown, so the asset files are still there while the system shuts down.
    ScopedGameDir dir;
};

// Gives three variants of one alias different lengths, so that the length of the chunk on a
// channel tells which variant was picked. Volume and loop flag are then checked against that
// variant rather than against the alias.
TEST_F(SoundSystemTest, EachVariantOfAnAliasPlaysWithItsOwnLoopFlagAndVolume)
{
    Tone("a.wav", 0.03f);
    Tone("b.wav", 0.05f);
    Tone("c.wav", 0.07f);
    List({{3, "a.wav", false, 0.25f}, {3, "b.wav", true, 0.5f}, {3, "c.wav", false, 0.75f}}, {});
    EXPECT_EQ(InitCapturingErrors(), "");
    ASSERT_NE(SoundSystem::system, nullptr);
    const SoundVariants& variants = SoundSystem::effectVariants.at(3);
    EXPECT_EQ(variants.fileNames, (std::vector<std::string>{"a.wav", "b.wav", "c.wav"}));
    EXPECT_EQ(variants.looping, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(variants.volumes, (std::vector<float>{0.25f, 0.5f, 0.75f}));

    // Variants are told apart by their length once decoded.
    const std::map<int, std::pair<int, bool>> byLength = {
        {DecodedBytes(0.03f), {32, false}},
        {DecodedBytes(0.05f), {64, true}},
        {DecodedBytes(0.07f), {96, false}},
    };
    std::map<int, int> channelLength;
    for (int i = 0; i < 30; ++i)
    {
        const int channel = ChannelStartedBy([] { SoundSystem::playEffect(3); });
        ASSERT_GE(channel, 0) << "play " << i;
        const int length = static_cast<int>(Mix_GetChunk(channel)->alen);
        ASSERT_TRUE(byLength.count(length)) << "an unknown sound plays";
        // Passing -1 reads the volume without changing it. The listed 0.25, 0.5 and 0.75 times 128
        // give 32, 64 and 96.
        EXPECT_EQ(Mix_Volume(channel, -1), byLength.at(length).first) << "volume of the variant";
        // A channel used again overwrites its earlier length, so the loop check below judges the
        // sound the channel played last.
        channelLength[channel] = length;
    }
    std::set<int> heard;
    for (const auto& [channel, length] : channelLength)
        heard.insert(length);
    EXPECT_EQ(heard.size(), 3u) << "not every variant was chosen";

    // Longer than the longest variant (70 ms), so the one-shot variants have run out and a channel
    // still playing must hold the looping b.wav.
    SDL_Delay(150);
    SoundSystem::update();
    for (const auto& [channel, length] : channelLength)
        EXPECT_EQ(Mix_Playing(channel) != 0, byLength.at(length).second) << "loop flag of the variant";
}

// Leaves a gap in the aliases (2 to 4) and goes past both ends (-1 and 99), so neither a gap nor
// an out-of-range alias may start a sound. The shared file shows that a record is made by the
// first entry naming it; later entries do not change its loop flag or volume.
TEST_F(SoundSystemTest, OnlyListedAliasesFromZeroUpPlayAndASharedFileKeepsItsFirstListing)
{
    for (const char* name : {"zero.wav", "one.wav", "five.wav", "negative.wav"})
        Tone(name, 0.05f);
    // zero.wav is an effect that plays once at 0.5, then music that loops at 0.2.
    List({{0, "zero.wav", false, 0.5f}, {1, "one.wav", false, 0.5f}, {5, "five.wav", false, 0.5f},
          {-1, "negative.wav", false, 0.5f}},
         {{1, "zero.wav", true, 0.2f}});
    SoundSystem::init();
    ASSERT_NE(SoundSystem::system, nullptr);
    for (const char* name : {"zero.wav", "one.wav", "five.wav"})
    {
        ASSERT_TRUE(SoundSystem::soundRecords.count(name)) << name;
        EXPECT_NE(SoundSystem::soundRecords.at(name).sound, nullptr) << name;
    }
    EXPECT_FALSE(SoundSystem::soundRecords.count("negative.wav")) << "a negative alias was opened";

    const struct
    {
        int alias;
        bool heard;
    } effects[] = {{0, true}, {1, true}, {2, false}, {3, false}, {4, false}, {5, true}, {-1, false}, {99, false}};
    for (const auto& c : effects)
    {
        // Clears the sound of the round before, which could still be playing and make a silent
        // alias look heard.
        SoundSystem::stopAll();
        SoundSystem::playEffect(c.alias);
        EXPECT_EQ(!PlayingChannels().empty(), c.heard) << "effect " << c.alias;
    }

    SoundSystem::stopAll();
    SoundSystem::playMusic(2);
    EXPECT_TRUE(PlayingChannels().empty()) << "music 2 is not listed";
    const int music = ChannelStartedBy([] { SoundSystem::playMusic(1); });
    ASSERT_GE(music, 0);
    // 0.5 * 128 is 64; the music entry's 0.2 would have given about 25.
    EXPECT_EQ(Mix_Volume(music, -1), 64) << "the first listing's volume, 0.5";
    SDL_Delay(150);
    EXPECT_FALSE(Mix_Playing(music)) << "the first listing plays once";
}

// Feeds init lists that fail at different depths: no file, bad syntax, wrong top-level type, wrong
// list type, wrong entry type and wrong field type. Each must leave both variant maps empty but
// the two channel groups created. The "not JSON" text contains a line break, so a message that
// echoed it would exceed the one line allowed.
TEST_F(SoundSystemTest, AMissingOrBrokenSoundListStartsSilentWithOneLine)
{
    Tone("a.wav", 0.05f);
    const struct
    {
        const char* name;
        const char* text; // null: no file at all
    } cases[] = {
        {"missing", nullptr},
        {"not JSON", "{\"SoundEffectsSize\": 1, \"SoundEffects\": [\n{\"alias\": 0,"},
        {"not an object", "[1, 2, 3]"},
        {"list is an object", "{\"SoundEffectsSize\": 1, \"SoundEffects\": {\"alias\": 0}}"},
        {"entry is a number", "{\"SoundEffectsSize\": 1, \"SoundEffects\": [7]}"},
        {"alias is text",
         "{\"SoundEffectsSize\": 1, \"SoundEffects\": [{\"alias\": \"zero\", \"filename\": \"a.wav\"}]}"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Removes the list of the previous round; without this the null case would read an old
        // file. Removing a file that is not there is no error.
        fs::remove(dir.root / "Assets/Sounds/SoundList.json");
        if (c.text)
            dir.WriteAsset("Sounds/SoundList.json", c.text);
        const std::string errors = InitCapturingErrors();
        EXPECT_EQ(LineCount(errors), 1) << errors;
        EXPECT_NE(errors.find("SoundList.json"), std::string::npos) << errors;
        EXPECT_TRUE(SoundSystem::effectVariants.empty());
        EXPECT_TRUE(SoundSystem::musicVariants.empty());
        EXPECT_NE(SoundSystem::effectGroup, nullptr);
        EXPECT_NE(SoundSystem::musicGroup, nullptr);
        SoundSystem::playEffect(0);
        SoundSystem::playMusic(0);
        EXPECT_TRUE(PlayingChannels().empty());
        // Each round needs a fresh init, so the system must be closed before the loop goes on.
        SoundSystem::shutdown();
    }
}

// Covers parent steps with either slash, an absolute path and a drive prefix. A refused name still
// gets a record, with a null sound, and playing its alias does nothing.
TEST_F(SoundSystemTest, NamesThatLeaveTheSoundsFolderAreReportedAndStaySilent)
{
    // Real sounds outside the folder, so a name that reached one would play it.
    dir.WriteAsset("outside.wav", ToneWav(0.2f, 0.5f, 0.5f));
    std::ofstream(dir.root / "outside.wav", std::ios::binary) << ToneWav(0.2f, 0.5f, 0.5f);
    Tone("sub/inside.wav", 0.2f);
    const std::string absolute = (dir.root / "outside.wav").string();
    const std::vector<std::string> leaving = {
        "../outside.wav", "../../outside.wav", "sub/../../outside.wav", "sub\\..\\..\\outside.wav",
        "..\\outside.wav", absolute, "C:outside.wav",
    };
    std::vector<Entry> effects = {{0, "sub/inside.wav", false, 1.0f}, {1, "sub/./inside.wav", false, 1.0f}};
    // Aliases 0 and 1 belong to the names that stay inside, so leaving[i] gets alias i + 2; the
    // play loop below uses the same offset.
    for (size_t i = 0; i < leaving.size(); ++i)
        effects.push_back({static_cast<int>(i) + 2, leaving[i], false, 1.0f});
    List(effects, {{0, "../outside.wav", true, 1.0f}});

    const std::string errors = InitCapturingErrors();
    // Eight entries leave the folder but seven lines are expected: "../outside.wav" is listed as
    // an effect and as music, and is reported once.
    EXPECT_EQ(LineCount(errors), static_cast<int>(leaving.size())) << errors;
    for (size_t i = 0; i < leaving.size(); ++i)
    {
        SCOPED_TRACE("\"" + leaving[i] + "\"");
        EXPECT_NE(errors.find("\"" + leaving[i] + "\" leaves the sounds folder"), std::string::npos) << errors;
        ASSERT_TRUE(SoundSystem::soundRecords.count(leaving[i]));
        EXPECT_EQ(SoundSystem::soundRecords.at(leaving[i]).sound, nullptr);
        SoundSystem::playEffect(static_cast<int>(i) + 2);
        EXPECT_TRUE(PlayingChannels().empty());
    }
    SoundSystem::playMusic(0);
    EXPECT_TRUE(PlayingChannels().empty());
    // A name that only walks within the folder still plays.
    EXPECT_NE(ChannelStartedBy([] { SoundSystem::playEffect(0); }), -1);
    EXPECT_NE(ChannelStartedBy([] { SoundSystem::playEffect(1); }), -1);
}

// gone.wav is listed as an effect and as music, yet comparing the whole error text allows a single
// message. Its record stays in the map with a null sound, which both play calls must tolerate.
TEST_F(SoundSystemTest, AMissingSoundFileIsSkippedWithItsPath)
{
    Tone("here.wav", 0.2f);
    List({{0, "here.wav", false, 1.0f}, {1, "gone.wav", false, 1.0f}}, {{1, "gone.wav", true, 1.0f}});
    const std::string errors = InitCapturingErrors();
    EXPECT_EQ(errors, SoundSystem::soundPath("gone.wav") + "'s stream was not created.\n");
    EXPECT_EQ(SoundSystem::soundPath("gone.wav"), (fs::path("..") / "Assets" / "Sounds" / "gone.wav").string());
    ASSERT_TRUE(SoundSystem::soundRecords.count("gone.wav"));
    EXPECT_EQ(SoundSystem::soundRecords.at("gone.wav").sound, nullptr);

    SoundSystem::playEffect(1);
    SoundSystem::playMusic(1);
    EXPECT_TRUE(PlayingChannels().empty());
    SoundSystem::playEffect(0);
    EXPECT_EQ(PlayingChannels().size(), 1u);
}

// Declares four effects but supplies one, and gives a negative music size with no music array.
// Both together may produce just one line, and the real entry must still load.
TEST_F(SoundSystemTest, ASizeBeyondTheListReadsOnlyTheEntriesThere)
{
    Tone("a.wav", 0.05f);
    dir.WriteAsset("Sounds/SoundList.json",
                   "{\"SoundEffectsSize\": 4, \"SoundEffects\": " + EntriesJson({{2, "a.wav", false, 1.0f}}) +
                       ", \"MusicTrackSize\": -3}");
    const std::string errors = InitCapturingErrors();
    EXPECT_EQ(LineCount(errors), 1) << errors;
    ASSERT_EQ(SoundSystem::effectVariants.size(), 1u);
    EXPECT_EQ(SoundSystem::effectVariants.at(2).fileNames.size(), 1u);
    // The supplied entry has alias 2, so an alias 0 here could only come from reading past the end
    // of the array.
    EXPECT_FALSE(SoundSystem::effectVariants.count(0)) << "phantom entries were read as alias 0";
    EXPECT_TRUE(SoundSystem::musicVariants.empty());
}

// A state that does nothing on entry or exit, so the switch itself is what is tested.
struct QuietState : iLevel
{
};

// Going back or restarting keeps the music and effects going; entering a new state silences them.
TEST_F(SoundSystemTest, SwitchingToANewStateStopsEveryChannelButBackAndRestartDoNot)
{
    Tone("loop.wav", 0.1f);
    Tone("tune.wav", 0.1f);
    List({{0, "loop.wav", true, 1.0f}}, {{1, "tune.wav", true, 1.0f}});
    SoundSystem::init();
    // Occupies three channels: two for the same looping effect and one for the music. All of them
    // loop, so none can end by itself between the checks.
    auto playAll = [] {
        SoundSystem::playEffect(0);
        SoundSystem::playEffect(0);
        SoundSystem::playMusic(1);
    };
    playAll();
    ASSERT_EQ(PlayingChannels().size(), 3u);
    const int startSounds = OpenSoundCount();

    // Both slots are filled so that going back and restarting have a state to work with;
    // ReleaseAll at the end clears them.
    StateManager::previous = new QuietState();
    StateManager::current = new QuietState();
    for (GameStates request : {GsPrevious, GsRestart})
    {
        // ChangeState records the request and PerformStateSwitch carries it out, so the channels
        // are checked after each step.
        ChangeState(nullptr, request);
        EXPECT_EQ(PlayingChannels().size(), 3u) << "request " << request;
        PerformStateSwitch();
        EXPECT_EQ(PlayingChannels().size(), 3u) << "switch " << request;
    }

    const struct
    {
        const char* name;
        void (*request)();
    } newStates[] = {
        {"RequestState", [] { RequestState(GsSplash); }},
        {"ChangeState", [] { ChangeState(nullptr, GsMainMenu); }},
        {"GoToLevel", [] { GoToLevel("CaveLevel.json"); }},
    };
    for (const auto& c : newStates)
    {
        // Without this the first round would add three channels to the three still playing, and
        // the count of 3 below would fail.
        SoundSystem::stopAll();
        playAll();
        ASSERT_EQ(PlayingChannels().size(), 3u);
        c.request();
        // Checked without PerformStateSwitch: the silence comes with the request itself, and the
        // requested states need not be entered here.
        EXPECT_TRUE(PlayingChannels().empty()) << c.name;
        // Stopping ends the voices, but the count is taken after update. The drop of two matches
        // the two playEffect calls in playAll; the music play accounts for none of it.
        SoundSystem::update();
        EXPECT_EQ(OpenSoundCount(), startSounds - 2) << c.name << ": the stopped effects' voices are kept";
    }
    StateManager::ReleaseAll();
}

// Looks for voices that pile up, first with a sound that ends by itself and then with one that has
// to be stopped. The number of open sounds must stay bounded during the plays and come back to its
// starting value after them.
TEST_F(SoundSystemTest, ManyEffectPlaysLeaveTheOpenSoundsWhereTheyStarted)
{
    Tone("once.wav", 0.05f);
    Tone("loop.wav", 0.05f);
    List({{0, "once.wav", false, 1.0f}, {1, "loop.wav", true, 1.0f}}, {});
    SoundSystem::init();
    ASSERT_NE(SoundSystem::system, nullptr);
    // Effects are decoded at start-up: their files are not needed afterwards.
    fs::remove(dir.root / "Assets/Sounds/once.wav");
    // With both files gone, a play that opened its file again would fail to sound.
    fs::remove(dir.root / "Assets/Sounds/loop.wav");
    const int start = OpenSoundCount();
    // One open sound for each of the two effect files, before any voice exists.
    ASSERT_EQ(start, 2);

    for (int alias : {0, 1})
    {
        SCOPED_TRACE(alias);
        int most = 0;
        for (int i = 0; i < 10000; ++i)
        {
            SoundSystem::playEffect(alias);
            // Update runs after each hundredth play, so up to 99 plays go by without one and the
            // limit has to hold in between too.
            if (i % 100 == 99)
                SoundSystem::update();
            most = std::max(most, OpenSoundCount());
        }
        // Each channel can account for at most one extra sound on top of the two loaded ones.
        EXPECT_LE(most, start + SoundSystem::kChannelCount);
        EXPECT_FALSE(PlayingChannels().empty());
        if (alias == 1)
            SoundSystem::stopAll();
        SDL_Delay(150);
        SoundSystem::update();
        EXPECT_TRUE(PlayingChannels().empty());
        EXPECT_EQ(OpenSoundCount(), start);
    }
}

TEST_F(SoundSystemTest, SoundEmittersPlayThroughTheSystemAndCloneEmpty)
{
    Tone("click.wav", 0.2f);
    Tone("tune.wav", 0.2f);
    List({{0, "click.wav", false, 1.0f}}, {{1, "tune.wav", true, 1.0f}});
    SoundSystem::init();
    GameObject cursor("CURSOR");
    // The result is not kept: the constructor attaches the emitter to the object, which is where
    // Clone finds it.
    new SoundEmitter(&cursor);
    GameObject* copy = cursor.Clone();
    auto* emitter = copy->GetComponent<SoundEmitter>(CtSoundEmitter);
    ASSERT_NE(emitter, nullptr);
    EXPECT_NE(emitter, cursor.GetComponent<SoundEmitter>(CtSoundEmitter));
    EXPECT_EQ(emitter->owner, copy);

    emitter->play(0);
    emitter->playMusic(1);
    EXPECT_EQ(PlayingChannels().size(), 2u);
    // The clone is a separate heap object that the test has to delete; the original lives on the
    // stack.
    delete copy;
}

// Sets the group volumes while both sounds are playing, so the change must reach channels already
// started.
TEST_F(SoundSystemTest, GroupVolumesScaleTheirChannelsForTheSliders)
{
    Tone("click.wav", 0.2f);
    Tone("tune.wav", 0.2f);
    List({{0, "click.wav", true, 0.5f}}, {{1, "tune.wav", true, 1.0f}});
    SoundSystem::init();
    const int effect = ChannelStartedBy([] { SoundSystem::playEffect(0); });
    const int music = ChannelStartedBy([] { SoundSystem::playMusic(1); });
    ASSERT_GE(effect, 0);
    ASSERT_GE(music, 0);
    EXPECT_FLOAT_EQ(SoundSystem::effectVolume(), 1.0f);
    SoundSystem::setEffectVolume(0.5f);
    SoundSystem::setMusicVolume(0.25f);
    EXPECT_FLOAT_EQ(SoundSystem::effectVolume(), 0.5f);
    EXPECT_FLOAT_EQ(SoundSystem::musicVolume(), 0.25f);
    // Three factors meet in the channel volume: listed 0.5 * group 0.5 * 128 = 32 for the effect,
    // and 1.0 * 0.25 * 128 = 32 for the music.
    EXPECT_EQ(Mix_Volume(effect, -1), 32);
    EXPECT_EQ(Mix_Volume(music, -1), 32);
}

// At exit the window goes first and takes SDL down with it; the sound system closes after.
TEST_F(SoundSystemTest, ShutsDownAfterSdlHasGone)
{
    Tone("click.wav", 0.2f);
    List({{0, "click.wav", true, 1.0f}}, {{1, "click.wav", true, 1.0f}});
    SoundSystem::init();
    SoundSystem::playEffect(0);
    SoundSystem::playMusic(1);
    // Closes SDL under a system that still has two looping sounds. The shutdown that follows must
    // still empty the records, clear the system pointer and end with an Ok result.
    SDL_Quit();
    SoundSystem::shutdown();
    EXPECT_EQ(SoundSystem::system, nullptr);
    EXPECT_EQ(SoundSystem::result, Audio::Result::Ok);
    EXPECT_TRUE(SoundSystem::soundRecords.empty());
}

// Stands outside the fixture, whose SetUp would choose the dummy driver. With an unknown driver
// init leaves the system pointer null, and the calls below must cope with that.
TEST(SoundSystemWithoutDevice, TheGameRunsSilentAndTheSlidersStillMove)
{
    ScopedGameDir dir;
    dir.WriteAsset("Sounds/a.wav", ToneWav(0.05f, 0.5f, 0.5f));
    dir.WriteAsset("Sounds/SoundList.json", SoundList({{0, "a.wav", false, 1.0f}}, {{1, "a.wav", true, 1.0f}}));
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    testing::internal::CaptureStderr();
    SoundSystem::init();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(SoundSystem::system, nullptr);
    EXPECT_NE(SoundSystem::result, Audio::Result::Ok);
    SoundSystem::update();
    SoundSystem::playEffect(0);
    SoundSystem::playMusic(1);
    SoundSystem::stopAll();
    // The value has to be remembered without any mixer behind it, so that the slider reads back
    // what was set.
    SoundSystem::setMusicVolume(0.3f);
    EXPECT_FLOAT_EQ(SoundSystem::musicVolume(), 0.3f);
    SoundSystem::shutdown();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// What the device really receives, through SDL's "disk" driver: music on the left, effects on
// the right.
TEST(SoundSystemOutput, MusicAtVolumeZeroIsSilentWhileEffectsStillSound)
{
    ScopedGameDir dir;
    dir.WriteAsset("Sounds/tune.wav", ToneWav(0.25f, 0.5f, 0.0f));
    dir.WriteAsset("Sounds/hum.wav", ToneWav(0.25f, 0.0f, 0.5f));
    dir.WriteAsset("Sounds/SoundList.json",
                   SoundList({{0, "hum.wav", true, 1.0f}}, {{1, "tune.wav", true, 1.0f}}));
    // Declared after the directory it writes into, so it is destroyed before it, and before init,
    // which opens the device.
    DiskOutput output(dir.root);
    SoundSystem::init();
    ASSERT_NE(SoundSystem::system, nullptr);

    // Each phase lasts 400 ms; the first 150 ms of each are skipped as the change reaches the file.
    output.Mark();
    SoundSystem::playMusic(1);
    SoundSystem::playEffect(0);
    output.Phase(400); // both
    SoundSystem::setMusicVolume(0.0f);
    output.Phase(400); // music at 0
    // Starts the music again while its group is at 0, to show that a new channel takes on the
    // group's volume and not just those playing when it was set.
    SoundSystem::playMusic(1);
    output.Phase(400); // music started later, at 0
    SoundSystem::stopAll();
    output.Phase(400); // nothing
    // Closes the device before the levels are read, so the file is no longer growing.
    SoundSystem::shutdown();

    auto level = [&](int i) { return output.Level(i, 150); };
    const StereoLevel both = level(0);
    const StereoLevel musicOff = level(1);
    const StereoLevel laterMusic = level(2);
    const StereoLevel stopped = level(3);
    EXPECT_GT(both.left, 0.2) << "music should sound";
    EXPECT_GT(both.right, 0.2) << "effects should sound";
    EXPECT_LT(musicOff.left, kSilent) << "music still sounds at volume 0";
    EXPECT_GT(musicOff.right, 0.2) << "effects fell silent with the music";
    EXPECT_LT(laterMusic.left, kSilent) << "music started later sounds at volume 0";
    EXPECT_GT(laterMusic.right, 0.2);
    EXPECT_LT(stopped.left, kSilent);
    EXPECT_LT(stopped.right, kSilent) << "a looping effect outlived stopAll";
}

// Music is streamed: at start-up only effects are decoded, and the mixed output shows the music
// channel pausing, going on from where it paused and following the music slider, with effects
// (on the right) untouched.
TEST(SoundSystemOutput, StreamedMusicPausesGoesOnAndFollowsItsSlider)
{
    ScopedGameDir dir;
    // A second of silence, then the tone: a pause that did not hold the place would let the tone
    // in early. Eight seconds in all, a decoded track's worth to notice.
    dir.WriteAsset("Sounds/tune.wav", StepsWav({{1.0f, 0.0f, 0.0f}, {7.0f, 0.5f, 0.0f}}));
    dir.WriteAsset("Sounds/hum.wav", ToneWav(0.25f, 0.0f, 0.5f));
    dir.WriteAsset("Sounds/SoundList.json",
                   SoundList({{0, "hum.wav", true, 1.0f}}, {{1, "tune.wav", true, 1.0f}}));
    DiskOutput output(dir.root);
    SoundSystem::init();
    ASSERT_NE(SoundSystem::system, nullptr);
    EXPECT_TRUE(SoundSystem::soundRecords.at("tune.wav").stream);
    EXPECT_FALSE(SoundSystem::soundRecords.at("hum.wav").stream);
    size_t bytes = 0;
    SoundSystem::system->getSampleBytes(&bytes);
    // 0.25 s makes 44100 bytes. The eight-second tune, if decoded as well, would add 1411200.
    EXPECT_EQ(bytes, static_cast<size_t>(DecodedBytes(0.25f))) << "only the effect is decoded";

    output.Mark();
    SoundSystem::playMusic(1);
    SoundSystem::playEffect(0);
    Audio::Channel* music = nullptr;
    for (int i = 0; i < SoundSystem::kChannelCount && !music; ++i)
    {
        // Both pointers start at null in each round, so an idle channel cannot match through a
        // sound left over from the round before.
        Audio::Channel* channel = nullptr;
        Audio::Sound* sound = nullptr;
        SoundSystem::system->getChannel(i, &channel);
        channel->getCurrentSound(&sound);
        if (sound == SoundSystem::soundRecords.at("tune.wav").sound)
            music = channel;
    }
    ASSERT_NE(music, nullptr);
    SoundSystem::system->getSampleBytes(&bytes);
    // 44100 + 17640 = 61740 bytes, enough for the effect and a small streaming buffer but far from
    // the whole tune.
    EXPECT_LT(bytes, static_cast<size_t>(DecodedBytes(0.25f) + DecodedBytes(0.1f)))
        << "the music holds more than a tenth of a second of its samples";
    SDL_Delay(150);
    // About 150 ms of the silent second have played. After the pause, phase 1 takes the tune to
    // about 450 ms, still silent; had it run on during the 800 ms pause, it would be near 1250 ms
    // and the tone would be heard.
    music->setPaused(true);
    output.Phase(800); // 0: paused in the silent start
    music->setPaused(false);
    output.Phase(300); // 1: more of the silent start
    // Moves the tune from about 450 ms to 1450 ms, well into the tone. This wait lies between two
    // marks and so takes up index 2, which is why the next phase is number 3.
    SDL_Delay(1000);
    output.Mark();
    output.Phase(500); // 3: the tone
    SoundSystem::setMusicVolume(0.5f);
    output.Phase(500); // 4: the tone at half
    SoundSystem::shutdown();

    auto level = [&](int i) { return output.Level(i, 100); };
    const StereoLevel paused = level(0);
    const StereoLevel resumed = level(1);
    const StereoLevel tone = level(3);
    const StereoLevel half = level(4);
    EXPECT_LT(paused.left, kSilent);
    EXPECT_GT(paused.right, 0.2) << "effects paused with the music";
    EXPECT_LT(resumed.left, kSilent) << "the music ran on while it was paused";
    EXPECT_GT(resumed.right, 0.2);
    EXPECT_NEAR(tone.left, 0.345, 0.03) << "the music did not go on after its pause";
    // Half of 0.345 is 0.1725, so with the tolerance anything from 0.1425 to 0.2025 passes; an
    // unchanged level would be clearly outside.
    EXPECT_NEAR(half.left, 0.345 * 0.5, 0.03) << "the music slider does not reach the stream";
    EXPECT_NEAR(half.right, 0.345, 0.03) << "the music slider moved the effects";
}
}
