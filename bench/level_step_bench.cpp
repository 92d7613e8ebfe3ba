// Times the simulation step (the whole frame update but its draw pass: input, sound, the state,
// every object, the collision pass and the camera) on every level LevelList.json names, in
// milliseconds per frame and as a share of the 16.7 ms frame. Each run enters the level afresh,
// as the game does, and plays its recorded solution from Assets/Solutions/ when there is one, else
// a scripted run to the right with regular jumps; a run ends early when the level is left (won
// or lost). The figure of a run is its mean step per frame; the table shows the median, minimum
// and maximum over the runs, and the worst single frame seen. The floor is the same step with
// no object listed.
//
// Every frame is a whole frame of the game, drawn on a tiny window: drawing is not what is
// measured here, but it runs between the steps as in the game (its traffic through the caches
// is part of what a step costs). Without a listed level it steps a stand-in level.
//
//   level_step_bench [--quick] [--rows] [--bin DIR]
#include <algorithm>
#include <optional>

#include "app/Game.h"
#include "app/StateManager.h"
#include "graphics/Renderer.h"
#include "objects/JsonFile.h"

#include "BenchHarness.h"

using namespace bench;

namespace
{
const char* const kSection = "Simulation step per frame (everything but drawing), each listed level";

struct RunResult
{
    double meanMs = 0.0;
    double worstMs = 0.0;
    int frames = 0;
};

// Plays `input` from a fresh entry into the level (its first frame enters it, as a recorded
// solution expects) for at most `maxFrames` frames, timing the update step of each later frame
// spent in the level.
RunResult PlayRun(const std::string& level, const Replay& input, int maxFrames, size_t* objects)
{
    RunResult result;
    ResetInput();
    FrameDriver driver;
    SmallWindowInput small(driver);
    RequestLevel(level, driver);
    // What PlayReplay does before the first frame.
    ResetRandomForReplay();
    driver.input.SetWindowSize(input.windowW, input.windowH);
    iLevel* state = nullptr;
    double total = 0.0;
    const int frames = std::min<int>(maxFrames, static_cast<int>(input.frames.size()));
    for (int i = 0; i < frames; ++i)
    {
        for (const ReplayInput& in : input.frames[static_cast<size_t>(i)].inputs)
            ApplyReplayInput(driver.input, in);
        const FrameSteps s = TimedFrame(input.frames[static_cast<size_t>(i)].dt, false);
        if (i == 0)
        {
            // The switch into the level: a load, not a step.
            state = StateManager::current;
            *objects = ListedObjects();
            continue;
        }
        // The frame that leaves the level also loads the next state: not a step of this level.
        if (StateManager::current != state || !frameLoop.running)
            break;
        total += s.update;
        result.worstMs = std::max(result.worstMs, s.update);
        ++result.frames;
    }
    result.meanMs = result.frames ? total / result.frames : 0.0;
    frameLoop.running = true;
    return result;
}
}

int main(int argc, char* argv[])
{
    const Options options = ParseOptions(argc, argv);
    Session session(options);
    Output out(options);
    if (!Session::HasContent())
    {
        std::fprintf(stderr, "level_step_bench: no %s here; run it from the game's bin folder\n", kAssetsDir);
        return 1;
    }
    std::string problem;
    std::vector<std::string> levels = ListedLevelFiles(&problem);
    std::optional<StandInGame> standIn;
    std::string standInNote;
    if (levels.empty())
    {
        if (!problem.empty())
            std::fprintf(stderr, "level_step_bench: %s\n", problem.c_str());
        standIn.emplace();
        standIn->Enter();
        levels = {"BenchLevel.json"};
        standInNote = StandInGame::kLabel;
    }
    RasteriseOnCallingThread();
    if (!StartGameWindowed(kSmallWindowW, kSmallWindowH))
    {
        out.Missing(kSection, "not measured", std::string("no window: ") + RendererStartError());
        return 1;
    }

    const int runs = options.quick ? 1 : 5;
    const int maxFrames = options.quick ? 20 : 150;
    std::vector<Row> rows;
    int status = 0;
    for (const std::string& level : levels)
    {
        std::string how;
        const Replay input = LevelInput(level, maxFrames, &how);
        std::vector<double> means;
        double worst = 0.0;
        int frames = 0;
        size_t objects = 0;
        try
        {
            for (int run = 0; run < runs; ++run)
            {
                const RunResult r = PlayRun(level, input, maxFrames, &objects);
                if (r.frames == 0)
                    continue;
                means.push_back(r.meanMs);
                worst = std::max(worst, r.worstMs);
                frames = std::max(frames, r.frames);
            }
        }
        catch (const std::exception& error)
        {
            std::fprintf(stderr, "level_step_bench: %s: %s\n", level.c_str(), error.what());
            status = 1;
        }
        Row r;
        r.section = kSection;
        r.name = LevelName(level) + " (" + std::to_string(objects) + " objects)";
        r.unit = "ms";
        r.perFrame = true;
        r.value = Summarise(means);
        char note[160];
        std::snprintf(note, sizeof note, "%s; %d frames a run, worst frame %s ms", how.c_str(), frames,
                      Number(worst).c_str());
        r.note = standInNote.empty() ? note : standInNote + "; " + note;
        if (means.empty())
            r.note = "no frame in the level: it was left at once (" + how + ")";
        rows.push_back(r);
    }

    // The floor: the same step in a state that does nothing, with the level's objects gone.
    std::vector<double> floorMeans;
    size_t floorObjects = 0;
    {
        ResetInput();
        FrameDriver driver;
        SmallWindowInput small(driver);
        EnterEmptyState(driver);
        floorObjects = ListedObjects();
        const int floorFrames = options.quick ? 10 : 120;
        for (int run = 0; run < runs; ++run)
        {
            double total = 0.0;
            for (int i = 0; i < floorFrames; ++i)
                total += TimedFrame(1.0f / 60.0f, false).update;
            floorMeans.push_back(total / floorFrames);
        }
    }
    Row floor;
    floor.section = kSection;
    floor.name = "frame update of an empty state (" + std::to_string(floorObjects) + " objects)";
    floor.unit = "ms";
    floor.perFrame = true;
    floor.isFloor = true;
    floor.value = Summarise(floorMeans);
    out.Add(floor);
    for (Row& r : rows)
    {
        r.floor = floor.value.median;
        out.Add(r);
    }
    ShutdownGame();
    return status;
}
