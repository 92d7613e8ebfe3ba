/*
 * Checks replays from end to end: text is parsed into frames and written back, played through a
 * FrameDriver, and recorded from scripted input devices. The playback tests put a small component
 * into the world that notes something on each update, then compare those notes between plays. The
 * recorder tests feed an InputRecorder and compare the resulting Replay with what was fed in.
 * World, input state and StateManager::current are shared globals, so a test that uses them sets
 * them up first and puts them back at the end.
 */
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/FrameDriver.h"
#include "app/Replay.h"
#include "app/StateManager.h"
#include "input/Input.h"
#include "objects/GameObject.h"
#include "objects/ObjectManager.h"
#include "support/TestEnv.h"

namespace
{
// The numbers are spelled as the writer prints them, because the round trip compares the text
// character by character: 0.0170000009 is the float nearest 0.017. Writing 0.017 here would read
// the same but fail that comparison.
const char* const kSample = R"(tessel-replay 1
# a jump to the right
window 640 338
frame 0.0166999996
kd 100
mm 320 169
at 0.0166999996 12.5 -300.25
frame 0.0170000009
md 1
kd 32
frame 0.0160000008
ku 32
mu 1
ws 800 423
pad 3 16385 -32768 0 1200 -5 0 32767
frame 0.0166999996
padout 3
frame 0
quit
)";

TEST(ReplayFormat, WritingWhatWasReadGivesTheSameText)
{
    std::istringstream in(kSample);
    const Replay replay = ParseReplay(in, "sample");
    EXPECT_EQ(replay.windowW, 640);
    EXPECT_EQ(replay.windowH, 338);
    ASSERT_EQ(replay.frames.size(), 5u);
    EXPECT_FLOAT_EQ(replay.frames[1].dt, 0.017f);
    // Inputs belong to the frame line above them and keep their order. The third frame holds ku,
    // mu, ws and pad, so index 2 is the resize and index 3 the pad.
    ASSERT_EQ(replay.frames[2].inputs.size(), 4u);
    EXPECT_EQ(replay.frames[2].inputs[2].kind, ReplayInput::Resize);
    EXPECT_EQ(replay.frames[2].inputs[2].b, 423);
    // A pad entry is an id, a button mask and six axes, eight numbers in all. The mask 16385 is
    // 16384 + 1, bits 14 and 0. The first and last axes carry the two ends of the 16-bit range, so
    // a shifted or narrowed axis shows up.
    const ReplayInput& pad = replay.frames[2].inputs[3];
    EXPECT_EQ(pad.kind, ReplayInput::Pad);
    EXPECT_EQ(pad.a, 3);
    EXPECT_EQ(pad.b, 16385);
    EXPECT_EQ(pad.axes[SDL_CONTROLLER_AXIS_LEFTX], -32768);
    EXPECT_EQ(pad.axes[SDL_CONTROLLER_AXIS_TRIGGERRIGHT], 32767);
    // The place is optional per frame: the at line follows the first frame line and belongs to
    // that frame alone.
    ASSERT_TRUE(replay.frames[0].place);
    EXPECT_FLOAT_EQ(replay.frames[0].place->y, -300.25f);
    EXPECT_FALSE(replay.frames[1].place);
    EXPECT_EQ(replay.version, "") << "the sample does not say its version";

    // Written again, the file says which version wrote it.
    std::ostringstream out;
    WriteReplay(out, replay);
    std::string expected = kSample;
    // Two differences are expected from the sample: comments do not survive reading, and the
    // version line comes directly after the header.
    expected.erase(expected.find("# a jump"), std::string("# a jump to the right\n").size());
    expected.insert(expected.find('\n') + 1, "version " + ReplayVersion() + "\n");
    EXPECT_EQ(out.str(), expected);
    std::istringstream again(out.str());
    EXPECT_EQ(ParseReplay(again, "again").version, ReplayVersion());
}

TEST(ReplayFormat, BadFilesAreRefusedWithTheirLine)
{
    struct Case
    {
        const char* text;
        const char* where;
    };
    const Case cases[] = {
        {"", "bad:0: empty replay"},
        {"tessel-replay 2\n", "bad:1: not a Tessel replay"},
        {"tessel-replay 1\nkd 100\n", "bad:2: input before the first frame"},
        {"tessel-replay 1\nframe 0.016\nkd\n", "bad:3: kd needs 1 number(s)"},
        {"tessel-replay 1\nframe -1\n", "bad:2: frame needs a dt"},
        {"tessel-replay 1\nframe 0.016\njump\n", "bad:3: unknown entry \"jump\""},
        {"tessel-replay 1\nwindow 0 10\n", "bad:2: window needs"},
        {"tessel-replay 1\nat 1 2 3\n", "bad:2: a place before the first frame"},
        {"tessel-replay 1\nframe 0.016\nat 0.016 2\n", "bad:3: at needs a time and a place"},
        {"tessel-replay 1\nversion\n", "bad:2: version needs a name"},
        {"tessel-replay 1\nframe 0.016\npad 1 2 3 4 5 6 7\n", "bad:3: pad needs 8 number(s)"},
    };
    for (const Case& c : cases)
    {
        std::istringstream in(c.text);
        try
        {
            ParseReplay(in, "bad");
            ADD_FAILURE() << "accepted: " << c.text;
        }
        catch (const ReplayError& e)
        {
            // Searching backwards from position 0 can match only at the start, so the message must
            // begin with the source name and line; the rest of it is free.
            EXPECT_EQ(std::string(e.what()).rfind(c.where, 0), 0u) << e.what();
        }
    }
}

// Draws on the C generator every frame and remembers what it got: what a particle emitter or a
// sound variant choice does in the game.
struct RandomWalker : Component
{
    explicit RandomWalker(GameObject* owner) : Component(owner, CtBehavior) {}
    Component* Clone(GameObject* newOwner) const override { return new RandomWalker(newOwner); }
    // Mixing the step in, as microseconds (about 17000 for 0.017), makes the trail differ if
    // either the random sequence or the frame times differ between two runs.
    void Update(float dt) override { trail.push_back(std::rand() ^ static_cast<int>(dt * 1e6f)); }
    std::vector<int> trail;
};

std::vector<int> PlayOnce(const Replay& replay)
{
    ResetWorld();
    GameObject* obj = new GameObject("WALKER");
    RandomWalker* walker = new RandomWalker(obj);
    AddObject(obj);
    std::rand(); // whatever ran before must not matter
    FrameDriver driver;
    PlayReplay(replay, driver);
    // Copied before the world is reset, so nothing is read from the walker once its world has been
    // cleared.
    std::vector<int> trail = walker->trail;
    ResetWorld();
    return trail;
}

// The second run begins wherever the first left the C generator, plus one extra draw. The trails
// can match only if playback itself puts the generator into the same state each time.
TEST(ReplayPlayback, TheSameReplayGivesTheSameRunEveryTime)
{
    iLevel state;
    iLevel* saved = StateManager::current;
    StateManager::current = &state;

    std::istringstream in(kSample);
    Replay replay = ParseReplay(in, "sample");
    replay.frames.back().inputs.clear(); // keep the loop running
    const std::vector<int> first = PlayOnce(replay);
    const std::vector<int> second = PlayOnce(replay);
    EXPECT_EQ(first.size(), replay.frames.size()); // one update a frame
    EXPECT_EQ(first, second);

    StateManager::current = saved;
}

// Notes in every frame whether the right key and the left mouse button count as held.
struct HoldWatcher : Component
{
    explicit HoldWatcher(GameObject* owner) : Component(owner, CtBehavior) {}
    Component* Clone(GameObject* newOwner) const override { return new HoldWatcher(newOwner); }
    // The two are joined by "or", so a false entry proves that both the key and the button are up.
    void Update(float dt) override
    {
        held.push_back(InputState::queryAction(ButtonMap::Right, KeyFlag::Held) ||
                       InputState::query(0, KeyFlag::Held));
    }
    std::vector<bool> held;
};

// A play stopped early, as at a win, with keys still down must leave nothing held for the next
// play: whether it gets the same driver or a new one, as the next level of a playthrough does.
TEST(ReplayPlayback, APlayStoppedWithKeysDownLeavesNothingHeldForTheNext)
{
    iLevel state;
    iLevel* saved = StateManager::current;
    StateManager::current = &state;
    // The watcher asks for an action, not a key, so the bindings must exist before a recorded key
    // can count as Right.
    SetDefaultBindings();

    std::istringstream holdingText("tessel-replay 1\nframe 0.016\nkd 100\nmm 10 10\nmd 1\n"
                                   "frame 0.016\nframe 0.016\nframe 0.016\nku 100\nmu 1\n");
    const Replay holding = ParseReplay(holdingText, "holding");
    std::istringstream idleText("tessel-replay 1\nframe 0.016\nframe 0.016\nframe 0.016\n");
    const Replay idle = ParseReplay(idleText, "idle");

    for (const bool sameDriver : {true, false})
    {
        SCOPED_TRACE(sameDriver ? "the same driver" : "a new driver");
        ResetWorld();
        ResetInput();
        GameObject* obj = new GameObject("WATCHER");
        HoldWatcher* watcher = new HoldWatcher(obj);
        AddObject(obj);

        // An optional lets emplace() destroy the old driver and build a new one in its place while
        // the world and the watcher stay as they are.
        std::optional<FrameDriver> driver(std::in_place);
        // Stopped after two frames: the key-up and button-up of the last frame never come.
        PlayReplay(holding, *driver, [](int frame) { return frame < 1; });
        // Two entries show that the callback is asked after a frame has run: 0 lets the play go
        // on, and 1 ends it with the second frame already updated.
        ASSERT_EQ(watcher->held, (std::vector<bool>{true, true}));

        watcher->held.clear();
        if (!sameDriver)
            driver.emplace();
        PlayReplay(idle, *driver);
        EXPECT_EQ(watcher->held, (std::vector<bool>{false, false, false}));
    }
    ResetWorld();
    ResetInput();
    StateManager::current = saved;
}

TEST(InputRecorderTest, RecordsBetweenTheTwoF9PressesAndSwallowsThem)
{
    ScopedGameDir dir;
    ScriptedInputDevices devices;
    devices.SetWindowSize(800, 423);
    InputRecorder recorder(&devices, (dir.root / "recordings").string());
    SDL_Event e;
    // Empties the queue first, so that the events gathered below come only from the keys pressed
    // after this point.
    while (recorder.PollEvent(&e))
    {
    }

    devices.KeyDown(SDLK_F9);
    devices.KeyDown('d');
    // The step is given before the poll that finds the F9, yet it must become the first recorded
    // frame's dt. The recorder therefore has to know the current step even while it is not
    // recording.
    recorder.BeginFrame(0.016f);
    std::vector<Uint32> seen;
    while (recorder.PollEvent(&e))
        seen.push_back(e.type);
    EXPECT_EQ(seen, (std::vector<Uint32>{SDL_KEYDOWN})); // only the 'd'
    EXPECT_TRUE(recorder.Recording());

    devices.MoveMouse(10, 20);
    recorder.BeginFrame(0.02f);
    while (recorder.PollEvent(&e))
    {
    }
    int x = 0;
    int y = 0;
    recorder.MouseState(&x, &y);
    // Released ahead of the F9 in the same poll, so it still belongs to the recording: the frame
    // that ends a recording is saved too, as the third.
    devices.KeyUp('d');
    devices.KeyDown(SDLK_F9);
    recorder.BeginFrame(0.017f);
    while (recorder.PollEvent(&e))
    {
    }
    EXPECT_FALSE(recorder.Recording());

    // The recorder picks the file name itself, so the folder is listed; one start and stop must
    // leave exactly one file.
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir.root / "recordings"))
        files.push_back(entry.path());
    ASSERT_EQ(files.size(), 1u);
    const Replay saved = LoadReplay(files[0].string());
    EXPECT_EQ(saved.windowW, 800);
    ASSERT_EQ(saved.frames.size(), 3u);
    // The 'd' came in the same poll as the F9 that started the recording: the first frame.
    EXPECT_FLOAT_EQ(saved.frames[0].dt, 0.016f);
    ASSERT_EQ(saved.frames[0].inputs.size(), 1u);
    EXPECT_EQ(saved.frames[0].inputs[0].kind, ReplayInput::KeyDown);
    ASSERT_EQ(saved.frames[1].inputs.size(), 1u);
    EXPECT_EQ(saved.frames[1].inputs[0].kind, ReplayInput::MouseMove);
    ASSERT_EQ(saved.frames[2].inputs.size(), 1u);
    EXPECT_EQ(saved.frames[2].inputs[0].kind, ReplayInput::KeyUp);
}
}

namespace
{
PadReading PadOf(SDL_JoystickID id, Uint32 buttons, Sint16 leftX)
{
    PadReading pad;
    pad.id = id;
    pad.buttons = buttons;
    pad.axes[SDL_CONTROLLER_AXIS_LEFTX] = leftX;
    return pad;
}
}

// The pads a recording sees, frame by frame, come back the same from its replay: each change is
// written once, a pad pulled out as such, and nothing for a frame where no pad changed.
TEST(InputRecorderTest, PadsPlayBackAsTheyWereRead)
{
    // Each inner list is the full set of pads present in that frame, and a pad left out has been
    // unplugged. Order counts too, since readings are compared as whole vectors.
    const std::vector<std::vector<PadReading>> frames = {
        {PadOf(4, 0, 0)},                                      // plugged in as the recording starts
        {PadOf(4, 0, 0)},                                      // nothing changed
        {PadOf(4, 1u << SDL_CONTROLLER_BUTTON_A, -20000)},     // A and the stick
        {PadOf(4, 1u << SDL_CONTROLLER_BUTTON_A, -20000), PadOf(9, 0, 0)},  // a second pad
        {PadOf(9, 1u << SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0)},  // the first pulled out
        {},
    };
    ScriptedInputDevices devices;
    devices.ScriptPads();
    InputRecorder recorder(&devices, "");
    recorder.IgnoreF9();
    recorder.Start(false);
    std::vector<PadReading> read;
    for (size_t i = 0; i < frames.size(); ++i)
    {
        // Start has already opened the first frame. Calling BeginFrame for it as well would record
        // seven frames instead of six.
        if (i > 0)
            recorder.BeginFrame(0.016f);
        // Every pad is taken out and put back each frame, so the recorder must compare what it
        // reads with the last reading: in frame 1 pad 4 returns unchanged and nothing may be
        // written.
        for (const PadReading& pad : devices.Pads())
            devices.RemovePad(pad.id);
        for (const PadReading& pad : frames[i])
            devices.SetPad(pad);
        recorder.ReadPads(read);
        EXPECT_EQ(read, frames[i]) << "the recorder passes the pads through, frame " << i;
    }
    const Replay replay = recorder.Take();
    ASSERT_EQ(replay.frames.size(), frames.size());
    // In frame 3 only the new pad 9 is written, as pad 4 did not change. Frame 4 takes two
    // entries, pad 4 leaving and pad 9's button, and frame 5 one, pad 9 leaving.
    const std::vector<size_t> written = {1, 0, 1, 1, 2, 1};
    // One device set serves all frames because entries hold only changes: frame 1 applies nothing
    // and must still read pad 4 from frame 0.
    ScriptedInputDevices played;
    played.ScriptPads();
    for (size_t i = 0; i < frames.size(); ++i)
    {
        EXPECT_EQ(replay.frames[i].inputs.size(), written[i]) << "frame " << i;
        for (const ReplayInput& input : replay.frames[i].inputs)
            ApplyReplayInput(played, input);
        played.ReadPads(read);
        EXPECT_EQ(read, frames[i]) << "played back, frame " << i;
    }
}
