// Times drawing per frame on the heaviest listed level (the one with the most objects), as it is
// played once its opening panel has gone: the object draw pass and the post-processing (bloom
// with the reduced blur the game uses), beside the floor
// (clearing the targets and presenting only) and beside the same post-processing with the
// full-size blurs it stands for: the folded one and the naive one of 25 one-by-one passes. Twice: on a 1920 x 1017 window, and on the window the game itself
// opens (fullscreen at the desktop size). Every drawing step waits for its GL work (glFinish), so
// the rasteriser's time is counted where it is spent. Each run is one frame; the figures are the
// median, minimum and maximum over the runs.
//
// On the 1920 x 1017 window also the draw pass and the post-processing at render scale 75 % and
// 50 % against 100 %, measured in turns; and from the same turns the whole frame at 100 % and at
// 50 % against the clearing and presenting of the frames at 100 %.
//
// Also times every frame of entering the level straight from the screen the game starts on, with
// nothing decoded ahead (its pictures decode from the switch's first frame, behind the end
// transition), its reading and the first frames of its opening transition, and reports the
// slowest: the worst case of a switch. A level chosen from a menu, whose pictures the menu decodes
// ahead as the game does, is startup_bench's to time.
//
// Also reports the process's peak resident memory after the 1920 x 1017 frames: the game's
// memory with its render targets at the reference size.
//
// Needs a display (Xvfb will do). Without a listed level it draws a stand-in level.
//
//   frame_draw_bench [--quick] [--rows] [--bin DIR]
#include <algorithm>
#include <cstdio>

#include <SDL2/SDL.h>

#include <GL/glew.h>
#include <optional>

#include "app/Game.h"
#include "graphics/PostProcess.h"
#include "graphics/Renderer.h"
#include "objects/JsonFile.h"
#include "objects/LevelReader.h"
#include "objects/ObjectManager.h"

#include "BenchHarness.h"

using namespace bench;

namespace
{
// The render scales measured against the full size, in the table's order.
const RenderScale kScales[] = {RenderScale::Full, RenderScale::ThreeQuarters, RenderScale::Half};
const int kScaleCount = 3;

struct Measured
{
    std::vector<double> floor, draw, post, folded, naive, frame;
    // Per render scale of kScales: the draw pass, and the post-processing with the curved-screen
    // pass and the swap (what PresentScreen and the window then cost at that scale).
    std::vector<double> scaledDraw[kScaleCount], scaledPost[kScaleCount];
    // Every frame from asking for the level until its opening transition has run a second.
    std::vector<double> entering;
    // Per render scale: the whole frame; and the clear and present of the frames at 100 %.
    std::vector<double> scaledWhole[kScaleCount], scaledFloor;
};

const int kEnteringFrames = 90;

// Asks for the level with none of its pictures decoded ahead and times each frame that follows,
// the loading included. A quick run times the loading frame and a few after it.
void MeasureEntering(const std::string& level, bool quick, FrameDriver& driver, Measured& m)
{
    PostProcess::blurChoice.blurMethod = PostProcess::BlurMethod::Reduced;
    RequestLevel(level, driver);
    const int frames = quick ? 5 : kEnteringFrames;
    for (int i = 0; i < frames; ++i)
        m.entering.push_back(TimedFrame(1.0f / 60.0f, true).Total());
}

void Measure(bool quick, Measured& m)
{
    const int frames = quick ? 1 : 7;
    const int naiveFrames = quick ? 1 : 3;
    const float dt = 1.0f / 60.0f;
    PostProcess::blurChoice.blurMethod = PostProcess::BlurMethod::Reduced;
    for (int i = 0; i < frames; ++i)
    {
        const FrameSteps s = TimedFrame(dt, true);
        m.floor.push_back(s.clear + s.present);
        m.draw.push_back(s.draw);
        m.post.push_back(s.post);
        m.frame.push_back(s.Total());
    }
    PostProcess::blurChoice.blurMethod = PostProcess::BlurMethod::Folded;
    for (int i = 0; i < frames; ++i)
        m.folded.push_back(TimedFrame(dt, true).post);
    PostProcess::blurChoice.blurMethod = PostProcess::BlurMethod::Reference;
    for (int i = 0; i < naiveFrames; ++i)
        m.naive.push_back(TimedFrame(dt, true).post);
    PostProcess::blurChoice.blurMethod = PostProcess::BlurMethod::Reduced;
}

// The render scales in turns, so that a busy machine slows each alike. A new size re-creates the
// targets and the blur's programs: one untimed frame after each switch.
void MeasureScales(bool quick, Measured& m)
{
    const int rounds = quick ? 1 : 7;
    const float dt = 1.0f / 60.0f;
    for (int round = 0; round < rounds; ++round)
        for (int i = 0; i < kScaleCount; ++i)
        {
            Renderer::SetRenderScale(kScales[i]);
            TimedFrame(dt, true);
            const FrameSteps s = TimedFrame(dt, true);
            m.scaledDraw[i].push_back(s.draw);
            m.scaledPost[i].push_back(s.post + s.present);
            m.scaledWhole[i].push_back(s.Total());
            if (kScales[i] == RenderScale::Full)
                m.scaledFloor.push_back(s.clear + s.present);
        }
    Renderer::SetRenderScale(RenderScale::Full);
}

void AddRows(Output& out, const std::string& section, const std::string& level, size_t objects,
             const Measured& m)
{
    Row floor;
    floor.section = section;
    floor.unit = "ms";
    floor.perFrame = true;
    floor.name = "clear and present only";
    floor.isFloor = true;
    floor.value = Summarise(m.floor);
    out.Add(floor);

    Row r = floor;
    r.isFloor = false;
    r.floor = floor.value.median;
    r.name = "draw pass, " + LevelName(level) + " (" + std::to_string(objects) + " objects)";
    r.value = Summarise(m.draw);
    out.Add(r);
    r.name = "post-processing, reduced blur (the game's)";
    r.value = Summarise(m.post);
    out.Add(r);
    r.name = "post-processing, full-size folded blur";
    r.value = Summarise(m.folded);
    out.Add(r);
    r.name = "post-processing, naive 25-pass blur";
    r.value = Summarise(m.naive);
    out.Add(r);
    r.name = "whole frame, simulation step included";
    r.value = Summarise(m.frame);
    out.Add(r);
    if (!m.entering.empty())
    {
        const double worst = *std::max_element(m.entering.begin(), m.entering.end());
        r.name = "entering the level, nothing decoded ahead: slowest frame";
        r.value = Summarise({worst});
        char note[200];
        std::snprintf(note, sizeof note,
                      "of the first %zu frames; %.1f ms over the median whole frame; from a menu, as the game "
                      "decodes ahead: the start-up rows",
                      m.entering.size(), worst - Summarise(m.frame).median);
        r.note = note;
        out.Add(r);
    }
    if (!m.scaledFloor.empty())
    {
        Row wf = floor;
        wf.section = "Whole frame of " + LevelName(level) + " at 1920 x 1017, by render scale";
        wf.name = "clear and present only, at 100 %";
        wf.value = Summarise(m.scaledFloor);
        out.Add(wf);
        Row whole = wf;
        whole.isFloor = false;
        whole.floor = wf.value.median;
        whole.note = "simulation step included; against the floor at 100 %, in turns";
        for (int i : {0, kScaleCount - 1})
        {
            whole.name = std::string("whole frame at ") + (i == 0 ? "100" : "50") + " % render scale";
            whole.value = Summarise(m.scaledWhole[i]);
            out.Add(whole);
        }
    }
    if (!m.scaledDraw[0].empty())
    {
        // Each against its own figure at the full size, from the same rounds.
        const char* const percent[kScaleCount] = {"100", "75", "50"};
        const double fullDraw = Summarise(m.scaledDraw[0]).median;
        const double fullPost = Summarise(m.scaledPost[0]).median;
        for (int i = 0; i < kScaleCount; ++i)
        {
            Row scaled = r;
            scaled.floor = fullDraw;
            scaled.name = std::string("draw pass at ") + percent[i] + " % render scale";
            scaled.value = Summarise(m.scaledDraw[i]);
            scaled.note = "against the draw pass at 100 %";
            out.Add(scaled);
            scaled.floor = fullPost;
            scaled.name = std::string("post-processing and present at ") + percent[i] + " % render scale";
            scaled.value = Summarise(m.scaledPost[i]);
            scaled.note = "against 100 %; bloom, curved screen and swap";
            out.Add(scaled);
        }
    }
}
}

int main(int argc, char* argv[])
{
    const Options options = ParseOptions(argc, argv);
    Session session(options);
    Output out(options);
    if (!Session::HasContent())
    {
        std::fprintf(stderr, "frame_draw_bench: no %s here; run it from the game's bin folder\n", kAssetsDir);
        return 1;
    }

    std::string problem;
    std::vector<std::string> levels = ListedLevelFiles(&problem);
    std::optional<StandInGame> standIn;
    std::string label;
    if (levels.empty())
    {
        standIn.emplace();
        standIn->Enter();
        levels = {"BenchLevel.json"};
        label = std::string(", ") + StandInGame::kLabel;
    }

    // Counted before the game starts: reading a level deletes whatever is listed.
    const std::string level = HeaviestLevel(levels);
    double referencePeak = 0.0;
    int status = 0;
    for (int pass = 0; pass < 2; ++pass)
    {
        const bool reference = pass == 0;
        const bool started = reference ? StartGameWindowed(1920, 1017) : StartGame();
        const std::string what = reference ? "at 1920 x 1017" : "at the current window size";
        if (!started)
        {
            out.Missing("Drawing and post-processing per frame " + what, "not measured",
                        std::string("no window: ") + RendererStartError());
            status = 1;
            continue;
        }
        try
        {
            if (reference)
            {
                out.Info("renderer", std::string(reinterpret_cast<const char*>(glGetString(GL_RENDERER))) + ", " +
                                         reinterpret_cast<const char*>(glGetString(GL_VERSION)));
            }
            int w = 0;
            int h = 0;
            SDL_GL_GetDrawableSize(RendererWindow(), &w, &h);
            std::string section = "Drawing and post-processing per frame " + what;
            if (!reference)
                section += " (" + std::to_string(w) + " x " + std::to_string(h) + ", as the game opens it)";
            section += label;
            {
                FrameDriver driver;
                Measured m;
                MeasureEntering(level, options.quick, driver, m);
                FinishSwitch(driver);
                // The frames below draw the level as it is played, not the panel that opens it.
                SkipOpening();
                // Figures for the full size whatever the machine's speed; the scales' own rows
                // choose theirs.
                Renderer::SetRenderScale(RenderScale::Full);
                TimedFrame(1.0f / 60.0f, true);
                Measure(options.quick, m);
                if (reference)
                    MeasureScales(options.quick, m);
                AddRows(out, section, level, ListedObjects(), m);
            }
            if (reference)
                referencePeak = PeakResidentMiB();
        }
        catch (const std::exception& error)
        {
            std::fprintf(stderr, "frame_draw_bench: %s\n", error.what());
            status = 1;
        }
        ShutdownGame();
        DestroyAll();
        ClearArchetypeCache();
    }
    if (referencePeak > 0.0)
    {
        Row r;
        r.section = "Memory (resident set)";
        r.name = "peak with " + LevelName(level) + " drawn at 1920 x 1017";
        r.unit = "MiB";
        r.value = Summarise({referencePeak});
        r.note = label.empty() ? "render targets at the reference size; one run" : label.substr(2) + "; one run";
        out.Add(r);
    }
    return status;
}
