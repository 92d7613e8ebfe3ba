// Measures resident memory while the game plays, through the replay player:
//   - the peak over a scripted play of every listed level, in list order, each entered as the
//     game does and played with its recorded solution from Assets/Solutions/ when there is one,
//     else with a scripted run to the right with regular jumps (the first 10 s of each). Each run
//     is a fresh process; the floor is what the process holds once the game has started (splash
//     screen, no level yet);
//   - a 10-minute replay loop (36,000 frames at 60 Hz, as fast as they run), after one pass
//     through every level that loads what they need: every level's input in turn (up to 10 s of
//     each), over and over,
//     the resident size sampled every second of game time. The growth
//     from the first minute to the last (medians of their samples) must be about nothing: a leak
//     shows here.
// Every frame is a whole frame of the game, drawn on a tiny window so that 36,000 of them fit in
// the table's time on a software rasteriser. The processes run side by side, since only memory
// is measured. Without a listed level it plays a stand-in level.
//
// Each total is split by what holds it: pictures, sounds and GL objects as the game and the driver
// report them, the rest from the process's map of its own memory (pages mapped from files, the
// heap, stacks, the driver's compiled shaders, shared pages). Beside them:
//   - the GL driver alone: a process that draws one triangle on the same small window, nothing of
//     the game, and what the game holds above it;
//   - the game as a player starts it on a 1920 x 1017 window, rasteriser threads and all, after
//     start-up and in the heaviest level.
//
//   memory_bench [--quick] [--rows] [--bin DIR]
//   memory_bench --child play|loop|driver|full    one measurement, for the parent
#include <optional>
#include <set>

#include <malloc.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <GL/glew.h>

#include "BenchHarness.h"
#include "app/Game.h"
#include "audio/SoundSystem.h"
#include "graphics/Texture.h"
#include "objects/JsonFile.h"

using namespace bench;

namespace
{
const char* const kSection = "Memory (resident set)";
constexpr int kFramesPerMinute = 3600;
constexpr int kPlayFramesPerLevel = 600;
constexpr int kWindowW = kSmallWindowW;
constexpr int kWindowH = kSmallWindowH;
// The window the game's own size is measured on: a full-HD screen less a title bar.
constexpr int kFullW = 1920;
constexpr int kFullH = 1017;

// The replay player's per-frame callback reads these.
struct LoopState
{
    long frame = 0;
    long totalFrames = 0;
    int frameLimit = 0;            // frames of the current replay that may still be played
    int sampleEvery = 60;          // frames between samples
    std::vector<double> samples;   // resident MiB
};
LoopState loop;

bool AfterFrame(int frame)
{
    ++loop.frame;
    if (loop.frame % loop.sampleEvery == 0)
        loop.samples.push_back(ResidentMiB());
    return loop.frame < loop.totalFrames && frame + 1 < loop.frameLimit;
}

// What the resident size is made of, in MiB: the pictures' textures (picture and font caches),
// the samples the sound system holds, every other texture, render buffer and buffer of the GL
// context (render targets, vertex data), and from the process's own map of its memory: pages
// mapped from files (the code and data of the game, the GL driver and the libraries), anonymous
// data (the heap: it holds the three above, since the software driver keeps texels there),
// thread stacks, code the driver compiled (its shaders) and memory shared with others (the X
// server's images of the window).
struct Split
{
    double resident = 0.0;
    double pictures = 0.0;
    double sounds = 0.0;
    double gl = 0.0;
    double files = 0.0;      // mapped from files
    double driver = 0.0;     // of those, the GL driver's (llvmpipe, LLVM, the dispatch)
    double written = 0.0;    // of those, pages written and so private copies (relocations, data)
    double anonymous = 0.0;  // anonymous data: the heap and every other private mapping
    double freeSpace = 0.0;  // of that, what the allocator holds free (resident or not)
    double stacks = 0.0;
    double compiled = 0.0;   // anonymous executable pages: the driver's compiled shaders
    double shared = 0.0;     // shared memory and device mappings
};

constexpr double kMiB = 1024.0 * 1024.0;
constexpr GLuint kMostGlNames = 8192; // names are handed out from 1 up; the game uses far fewer

// Bytes of one texture, all its levels, from the sizes the driver reports for its texels: the
// channels it stores, not those its swizzle gives the sampler, so a picture kept as grey and alpha
// counts two bytes a texel, as the software driver holds it. (Three channels would be held in
// four; pictures use one, two or four.)
double TextureBytes(GLuint texture)
{
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, texture);
    double bytes = 0.0;
    if (glGetError() == GL_NO_ERROR)
    {
        for (GLint level = 0; level < 16; ++level)
        {
            GLint w = 0, h = 0, bits = 0;
            glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
            glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &h);
            if (w <= 0 || h <= 0)
                break;
            for (GLenum size : {GL_TEXTURE_RED_SIZE, GL_TEXTURE_GREEN_SIZE, GL_TEXTURE_BLUE_SIZE,
                                GL_TEXTURE_ALPHA_SIZE, GL_TEXTURE_DEPTH_SIZE, GL_TEXTURE_STENCIL_SIZE})
            {
                GLint b = 0;
                glGetTexLevelParameteriv(GL_TEXTURE_2D, level, size, &b);
                bits += b;
            }
            bytes += static_cast<double>(w) * h * bits / 8.0;
        }
    }
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    glGetError();
    return bytes;
}

bool IsDriverFile(const std::string& path)
{
    for (const char* part : {"_dri.so", "libLLVM", "libgallium", "libglapi", "libGLX_mesa"})
        if (path.find(part) != std::string::npos)
            return true;
    return false;
}

// Sorts every mapping of /proc/self/smaps by what it holds, adding up their resident sizes. A
// thread's stack is an anonymous mapping right above its guard page, an inaccessible page.
void ReadMappings(Split& split)
{
    std::ifstream in("/proc/self/smaps");
    std::string line;
    double* part = nullptr;
    bool driver = false;
    unsigned long guardEnd = 0;  // the end of the last inaccessible anonymous mapping
    while (std::getline(in, line))
    {
        unsigned long from = 0, to = 0;
        char perms[8] = {};
        int pathAt = 0;
        if (std::sscanf(line.c_str(), "%lx-%lx %7s %*s %*s %*s %n", &from, &to, perms, &pathAt) >= 3 &&
            line.find(':') > line.find(' '))
        {
            const std::string path = pathAt > 0 ? line.substr(static_cast<size_t>(pathAt)) : "";
            driver = false;
            if (perms[3] == 's' || path.rfind("/dev/", 0) == 0 || path.rfind("/SYSV", 0) == 0 ||
                path.rfind("/memfd:", 0) == 0)
                part = &split.shared;
            else if (!path.empty() && path[0] == '/')
            {
                part = &split.files;
                driver = IsDriverFile(path);
            }
            else if (path == "[stack]")
                part = &split.stacks;
            else if (path == "[heap]")
                part = &split.anonymous;
            else if (!path.empty())
                part = &split.shared;  // the kernel's pages: [vdso], [vvar]
            else if (perms[2] == 'x')
                part = &split.compiled;
            else if (perms[0] == 'r' && from == guardEnd)
                part = &split.stacks;
            else
                part = &split.anonymous;
            if (path.empty() && perms[0] == '-')
                guardEnd = to;
            continue;
        }
        if (part == &split.files && line.rfind("Anonymous:", 0) == 0)
            split.written += std::atof(line.c_str() + 10) / 1024.0;
        if (part && line.rfind("Rss:", 0) == 0)
        {
            const double mib = std::atof(line.c_str() + 4) / 1024.0;
            *part += mib;
            if (driver)
                split.driver += mib;
        }
    }
    split.freeSpace = static_cast<double>(mallinfo2().fordblks) / (1024.0 * 1024.0);
}

Split MeasureSplit()
{
    Split split;
    split.resident = ResidentMiB();
    ReadMappings(split);
    std::set<GLuint> pictures;
    for (const auto* cache : {&TextureCache::pictures, &FontCache::fonts})
        for (const auto& [key, texture] : *cache)
            if (texture)
                pictures.insert(texture);
    size_t soundBytes = 0;
    if (SoundSystem::system)
        SoundSystem::system->getSampleBytes(&soundBytes);
    split.sounds = soundBytes / kMiB;

    double pictureBytes = 0.0;
    double glBytes = 0.0;
    GLint previousRenderbuffer = 0;
    GLint previousBuffer = 0;
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &previousRenderbuffer);
    glGetIntegerv(GL_COPY_READ_BUFFER_BINDING, &previousBuffer);
    for (GLuint name = 1; name < kMostGlNames; ++name)
    {
        if (glIsTexture(name))
            (pictures.count(name) ? pictureBytes : glBytes) += TextureBytes(name);
        if (glIsRenderbuffer(name))
        {
            glBindRenderbuffer(GL_RENDERBUFFER, name);
            GLint w = 0, h = 0, samples = 0, bits = 0;
            glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &w);
            glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &h);
            glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &samples);
            for (GLenum size : {GL_RENDERBUFFER_RED_SIZE, GL_RENDERBUFFER_GREEN_SIZE, GL_RENDERBUFFER_BLUE_SIZE,
                                GL_RENDERBUFFER_ALPHA_SIZE, GL_RENDERBUFFER_DEPTH_SIZE, GL_RENDERBUFFER_STENCIL_SIZE})
            {
                GLint b = 0;
                glGetRenderbufferParameteriv(GL_RENDERBUFFER, size, &b);
                bits += b;
            }
            glBytes += static_cast<double>(w) * h * std::max(samples, 1) * bits / 8.0;
        }
        if (glIsBuffer(name))
        {
            glBindBuffer(GL_COPY_READ_BUFFER, name);
            GLint bytes = 0;
            glGetBufferParameteriv(GL_COPY_READ_BUFFER, GL_BUFFER_SIZE, &bytes);
            glBytes += bytes;
        }
    }
    glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(previousRenderbuffer));
    glBindBuffer(GL_COPY_READ_BUFFER, static_cast<GLuint>(previousBuffer));
    glGetError();
    split.pictures = pictureBytes / kMiB;
    split.gl = glBytes / kMiB;
    return split;
}

void PrintSplit(const char* when, const Split& s)
{
    std::printf("@split\t%s", when);
    for (double v : {s.resident, s.pictures, s.sounds, s.gl, s.files, s.driver, s.written, s.anonymous, s.freeSpace,
                     s.stacks, s.compiled, s.shared})
        std::printf("\t%.9g", v);
    std::printf("\n");
}

Split ParseSplit(const std::vector<std::string>& f)
{
    std::vector<double> v;
    for (size_t i = 2; i < f.size(); ++i)
        v.push_back(std::atof(f[i].c_str()));
    v.resize(12, 0.0);
    return Split{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11]};
}

struct LevelPlay
{
    std::string file;
    Replay input;
    std::string how;
};

std::vector<LevelPlay> Plays(const std::vector<std::string>& levels, int scriptedFrames)
{
    std::vector<LevelPlay> plays;
    for (const std::string& file : levels)
    {
        LevelPlay p;
        p.file = file;
        p.input = LevelInput(file, scriptedFrames, &p.how);
        plays.push_back(std::move(p));
    }
    return plays;
}

// Enters a level and plays its input through the replay player with a fresh frame driver, so
// no key or button of the last play is still held.
void PlayLevel(const LevelPlay& p, int frameLimit)
{
    FrameDriver driver;
    SmallWindowInput small(driver);
    ResetInput();
    RequestLevel(p.file, driver);
    loop.frameLimit = frameLimit;
    PlayReplay(p.input, driver, AfterFrame);
    frameLoop.running = true;
}

// What the GL driver alone holds: a process that opens a small window with its GL context, builds
// one trivial program, draws a triangle with it and presents the frame, with none of the game.
int ChildDriverFloor()
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return 1;
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWindowW, kWindowH,
                                          SDL_WINDOW_OPENGL);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    glewExperimental = GL_TRUE;
    if (!context || glewInit() != GLEW_OK)
        return 1;
    const char* vertex = "#version 130\nin vec2 p; void main() { gl_Position = vec4(p, 0.0, 1.0); }";
    const char* fragment = "#version 130\nout vec4 c; void main() { c = vec4(1.0, 0.5, 0.0, 1.0); }";
    const GLuint program = glCreateProgram();
    for (const auto& [stage, source] : {std::pair{GL_VERTEX_SHADER, vertex}, std::pair{GL_FRAGMENT_SHADER, fragment}})
    {
        const GLuint shader = glCreateShader(stage);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
        glDeleteShader(shader);
    }
    glLinkProgram(program);
    glUseProgram(program);
    const float corners[] = {-1.0f, -1.0f, 1.0f, -1.0f, 0.0f, 1.0f};
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glClear(GL_COLOR_BUFFER_BIT);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    SDL_GL_SwapWindow(window);
    glFinish();
    PrintSplit("driver", MeasureSplit());
    std::fflush(stdout);
    glDeleteBuffers(1, &buffer);
    glDeleteProgram(program);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return 0;
}

// The game as a player starts it on a full-size window, the driver's rasteriser threads and all:
// prints the split after start-up and once the heaviest level has been entered and drawn.
int ChildFullSize(const std::vector<std::string>& levels)
{
    const std::string heaviest = levels.size() > 1 ? HeaviestLevel(levels) : levels.front();
    if (!StartGameWindowed(kFullW, kFullH))
        return 1;
    FrameDriver driver;
    driver.Step(1.0f / 60.0f);
    PrintSplit("full started", MeasureSplit());
    EnterLevel(heaviest, driver);
    SkipOpening();
    for (int frame = 0; frame < 10; ++frame)
        driver.Step(1.0f / 60.0f);
    PrintSplit("full level", MeasureSplit());
    std::printf("@fulllevel\t%s\n", heaviest.c_str());
    std::fflush(stdout);
    ShutdownGame();
    return 0;
}

// Plays every level once, in list order, drawing on the small window; prints the resident size
// after start-up and the peak.
int ChildPlay(const std::vector<std::string>& levels, bool quick)
{
    RasteriseOnCallingThread();
    if (!StartGameWindowed(kWindowW, kWindowH))
        return 1;
    {
        FrameDriver driver;
        driver.Step(1.0f / 60.0f);
    }
    std::printf("@started\t%.9g\t%.9g\n", ResidentMiB(), PeakResidentMiB());
    PrintSplit("started", MeasureSplit());
    const int perLevel = quick ? 30 : kPlayFramesPerLevel;
    // The split at the peak is taken where the resident size was largest at the end of a level.
    Split largest;
    for (const LevelPlay& p : Plays(levels, perLevel))
    {
        loop = LoopState{};
        loop.totalFrames = 1L << 40;
        PlayLevel(p, perLevel);
        std::printf("@how\t%s\t%s\n", p.file.c_str(), p.how.c_str());
        if (ResidentMiB() > largest.resident)
            largest = MeasureSplit();
    }
    std::printf("@peak\t%.9g\n", PeakResidentMiB());
    PrintSplit("peak", largest);
    std::fflush(stdout);
    ShutdownGame();
    return 0;
}

// The replay loop: every level's input in turn until the frames are played, drawn on the small
// window; prints the samples of the first and of the last minute.
int ChildLoop(const std::vector<std::string>& levels, bool quick)
{
    RasteriseOnCallingThread();
    if (!StartGameWindowed(kWindowW, kWindowH))
        return 1;
    const int minutes = 10;
    const int perMinute = quick ? 60 : kFramesPerMinute;
    // Long solutions are played for their first 10 s, so one pass through every level stays short.
    const int perLevel = quick ? 60 : kPlayFramesPerLevel;
    const std::vector<LevelPlay> plays = Plays(levels, perLevel);
    // One pass through every level first, so the pictures, fonts and prototypes every level
    // needs are loaded before the first minute: what the loop compares is the steady state.
    loop = LoopState{};
    loop.totalFrames = 1L << 40;
    for (const LevelPlay& p : plays)
        PlayLevel(p, perLevel);
    const long warmUp = loop.frame;
    loop = LoopState{};
    loop.totalFrames = static_cast<long>(minutes) * perMinute;
    loop.sampleEvery = quick ? 6 : 60;
    const Clock::time_point start = Clock::now();
    for (size_t i = 0; loop.frame < loop.totalFrames; i = (i + 1) % plays.size())
        PlayLevel(plays[i], perLevel);
    const size_t perMinuteSamples = static_cast<size_t>(perMinute / loop.sampleEvery);
    for (size_t k = 0; k < loop.samples.size(); ++k)
    {
        if (k < perMinuteSamples)
            std::printf("@first\t%.9g\n", loop.samples[k]);
        if (k + perMinuteSamples >= loop.samples.size())
            std::printf("@last\t%.9g\n", loop.samples[k]);
    }
    std::printf("@loop\t%ld\t%.9g\t%ld\n", loop.frame, MsBetween(start, Clock::now()) / 1000.0, warmUp);
    std::fflush(stdout);
    ShutdownGame();
    return 0;
}

// A row of this section in MiB.
Row MiBRow(const std::string& name, const Stats& value, const std::string& note, double floor = 0.0)
{
    Row r;
    r.section = kSection;
    r.name = name;
    r.unit = "MiB";
    r.value = value;
    r.floor = floor;
    r.note = note;
    return r;
}

// Rows for the parts of `totals` (one per run): pictures, sounds, GL objects, what is mapped from
// files, the rest of the heap and the rest of the mappings; where the total is a peak reached
// between two measurements, also what was held only for a moment: the total less the resident
// size where the split was taken. The parts of each run add up to its total.
void AddSplitRows(Output& out, const std::string& when, const std::vector<Split>& splits,
                  const std::vector<double>& totals, const std::string& note, bool passing)
{
    if (splits.empty() || splits.size() != totals.size())
    {
        out.Missing(kSection, when + ": pictures, sounds, GL objects, files, heap, the rest", "not measured");
        return;
    }
    auto median = [&](auto part) {
        std::vector<double> v;
        for (size_t i = 0; i < splits.size(); ++i)
            v.push_back(part(splits[i], totals[i]));
        return Summarise(v);
    };
    auto ownData = [](const Split& s) { return s.pictures + s.sounds + s.gl; };
    char filesNote[240], heapNote[160], restNote[200];
    std::snprintf(filesNote, sizeof filesNote,
                  "code and data of the game and its libraries; of which %.1f MiB the GL driver (llvmpipe and LLVM), "
                  "%.1f MiB written (private copies), the rest clean pages the system may take back",
                  median([](const Split& s, double) { return s.driver; }).median,
                  median([](const Split& s, double) { return s.written; }).median);
    std::snprintf(heapNote, sizeof heapNote, "anonymous data less the three above; the allocator holds %.1f MiB free",
                  median([](const Split& s, double) { return s.freeSpace; }).median);
    std::snprintf(restNote, sizeof restNote,
                  "thread stacks %.2f, the driver's compiled shaders %.2f, shared and kernel pages %.2f MiB",
                  median([](const Split& s, double) { return s.stacks; }).median,
                  median([](const Split& s, double) { return s.compiled; }).median,
                  median([](const Split& s, double) { return s.shared; }).median);
    struct Part
    {
        const char* name;
        Stats value;
        std::string note;
    };
    std::vector<Part> parts = {
        {"pictures", median([](const Split& s, double) { return s.pictures; }), note},
        {"sounds", median([](const Split& s, double) { return s.sounds; }), "decoded samples and stream buffers"},
        {"GL objects", median([](const Split& s, double) { return s.gl; }),
         "every other texture (render targets), render buffer and buffer"},
        {"mapped from files", median([](const Split& s, double) { return s.files; }), filesNote},
        {"heap", median([&](const Split& s, double) { return s.anonymous - ownData(s); }), heapNote},
        {"the rest", median([&](const Split& s, double total) {
             return (passing ? s.resident : total) - s.files - s.anonymous;
         }),
         restNote},
    };
    if (passing)
        parts.push_back({"held only for a moment", median([](const Split& s, double total) { return total - s.resident; }),
                         "the peak less the resident size where the split was taken"});
    for (const Part& p : parts)
        out.Add(MiBRow(when + ": " + p.name, p.value, p.note));
}

std::vector<std::string> SplitFields(const std::string& line)
{
    std::vector<std::string> f;
    std::stringstream in(line);
    std::string item;
    while (std::getline(in, item, '\t'))
        f.push_back(item);
    return f;
}

// A child started now and read later, so several run side by side.
struct Child
{
    FILE* pipe = nullptr;
    std::vector<std::vector<std::string>> lines;
    bool ok = false;

    explicit Child(const std::string& command) : pipe(::popen(command.c_str(), "r")) {}
    void Finish()
    {
        if (!pipe)
            return;
        char buf[4096];
        while (std::fgets(buf, sizeof buf, pipe))
        {
            std::string line = buf;
            if (!line.empty() && line.back() == '\n')
                line.pop_back();
            lines.push_back(SplitFields(line));
        }
        const int status = ::pclose(pipe);
        pipe = nullptr;
        ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
};

std::string Describe(const std::vector<std::string>& hows)
{
    int solutions = 0;
    for (const std::string& h : hows)
        solutions += h.rfind("solution", 0) == 0;
    if (hows.empty())
        return "";
    if (solutions == static_cast<int>(hows.size()))
        return "recorded solutions";
    if (solutions == 0)
        return "scripted input (run right and jump): no solutions in Assets/Solutions/";
    return std::to_string(solutions) + " levels by their solutions, " + std::to_string(hows.size() - solutions) +
           " by scripted input (run right and jump)";
}
}

int main(int argc, char* argv[])
{
    const Options options = ParseOptions(argc, argv);
    const bool child = options.rest.size() == 2 && options.rest[0] == "--child";
    std::optional<Session> session;
    if (child)
    {
        // The parent's session already points HOME at its temporary folder.
        if (!options.binDir.empty())
            fs::current_path(options.binDir);
    }
    else
        session.emplace(options);
    if (!Session::HasContent())
    {
        std::fprintf(stderr, "memory_bench: no %s here; run it from the game's bin folder\n", kAssetsDir);
        return 1;
    }
    std::string problem;
    std::vector<std::string> levels = ListedLevelFiles(&problem);
    std::optional<StandInGame> standIn;
    std::string standInNote;
    if (levels.empty())
    {
        standIn.emplace();
        standIn->Enter();
        levels = {"BenchLevel.json"};
        standInNote = std::string(StandInGame::kLabel) + "; ";
    }
    if (child)
    {
        try
        {
            if (options.rest[1] == "driver")
            {
                RasteriseOnCallingThread();
                return ChildDriverFloor();
            }
            if (options.rest[1] == "full")
                return ChildFullSize(levels);
            return options.rest[1] == "loop" ? ChildLoop(levels, options.quick) : ChildPlay(levels, options.quick);
        }
        catch (const std::exception& error)
        {
            std::fprintf(stderr, "memory_bench: %s\n", error.what());
            return 1;
        }
    }

    Output out(options);
    // The children read the content of this working directory (the stand-in's, if it is one).
    const std::string self = Quote(SelfPath()) + " --bin " + Quote(fs::current_path().string()) +
                             (options.quick ? " --quick" : "");
    const int runs = options.quick ? 1 : 3;
    std::vector<std::unique_ptr<Child>> plays;
    for (int run = 0; run < runs; ++run)
        plays.push_back(std::make_unique<Child>(self + " --child play"));
    Child loopChild(self + " --child loop");
    Child fullChild(self + " --child full");
    std::vector<std::unique_ptr<Child>> drivers;
    for (int run = 0; run < runs; ++run)
        drivers.push_back(std::make_unique<Child>(self + " --child driver"));

    std::vector<double> started;
    std::vector<double> startPeaks;
    std::vector<double> peaks;
    std::vector<std::string> hows;
    std::vector<Split> startedSplits;
    std::vector<Split> peakSplits;
    int status = 0;
    for (auto& c : plays)
    {
        c->Finish();
        if (!c->ok)
            status = 1;
        std::vector<std::string> these;
        for (const auto& f : c->lines)
        {
            if (f.size() >= 3 && f[0] == "@started")
            {
                started.push_back(std::atof(f[1].c_str()));
                startPeaks.push_back(std::atof(f[2].c_str()));
            }
            else if (f.size() >= 2 && f[0] == "@peak")
                peaks.push_back(std::atof(f[1].c_str()));
            else if (f.size() >= 3 && f[0] == "@how")
                these.push_back(f[2]);
            else if (f.size() >= 14 && f[0] == "@split")
                (f[1] == "started" ? startedSplits : peakSplits).push_back(ParseSplit(f));
        }
        hows = these;
    }
    loopChild.Finish();

    Row floor;
    floor.section = kSection;
    floor.name = "after start-up, no level entered";
    floor.unit = "MiB";
    floor.isFloor = true;
    floor.value = Summarise(started);
    if (started.empty())
        floor.note = "the game did not start";
    out.Add(floor);
    Row peak;
    peak.section = kSection;
    peak.name = "peak over a play of every level (" + std::to_string(levels.size()) + ")";
    peak.unit = "MiB";
    peak.value = Summarise(peaks);
    peak.floor = floor.value.median;
    peak.note = standInNote + Describe(hows) + "; up to " + std::to_string(kPlayFramesPerLevel / 60) +
                " s of each; drawn on a " + std::to_string(kWindowW) + " x " + std::to_string(kWindowH) +
                " window; a new process each run";
    if (peaks.empty())
        peak.note = "not measured: the play did not finish";
    out.Add(peak);
    if (!startPeaks.empty())
        out.Add(MiBRow("peak during start-up, no level entered yet", Summarise(startPeaks),
                       "the largest resident size before the first level", floor.value.median));
    AddSplitRows(out, "after start-up", startedSplits, started,
                 "textures of the picture and font caches, by their texel sizes", false);
    AddSplitRows(out, "peak", peakSplits, peaks,
                 "split taken at the largest resident size at the end of a level", true);

    // What the GL driver holds with none of the game, and what the game holds above it.
    std::vector<Split> driverSplits;
    std::vector<double> driverTotals;
    for (auto& c : drivers)
    {
        c->Finish();
        for (const auto& f : c->lines)
            if (f.size() >= 14 && f[0] == "@split" && f[1] == "driver")
            {
                driverSplits.push_back(ParseSplit(f));
                driverTotals.push_back(driverSplits.back().resident);
            }
    }
    if (driverTotals.empty())
        out.Missing(kSection, "the GL driver alone", "not measured: no window with a GL context");
    else
    {
        auto median = [&](double Split::*part) {
            std::vector<double> v;
            for (const Split& split : driverSplits)
                v.push_back(split.*part);
            return Summarise(v).median;
        };
        char note[240];
        std::snprintf(note, sizeof note,
                      "this program drawing one triangle on a %d x %d window, nothing of the game: %.1f MiB mapped "
                      "from files (%.1f the GL driver's), %.1f MiB anonymous",
                      kWindowW, kWindowH, median(&Split::files), median(&Split::driver), median(&Split::anonymous));
        const Row driver = MiBRow("the GL driver alone: a window, one program, one triangle", Summarise(driverTotals), note);
        out.Add(driver);
        for (const auto& [name, values] : {std::pair{std::string("after start-up"), &started},
                                           std::pair{std::string("peak over a play of every level"), &peaks}})
        {
            std::vector<double> above;
            for (double v : *values)
                above.push_back(v - driver.value.median);
            if (!above.empty())
                out.Add(MiBRow(name + ", above the GL driver alone", Summarise(above), "what the game itself adds"));
        }
    }

    // The same split for the game on a full-size window, as a player runs it: the render targets,
    // the window's own buffers and the rasteriser threads' bins grow with the window.
    fullChild.Finish();
    std::vector<Split> fullStarted, fullLevel;
    std::string fullLevelName;
    for (const auto& f : fullChild.lines)
    {
        if (f.size() >= 14 && f[0] == "@split")
            (f[1] == "full started" ? fullStarted : fullLevel).push_back(ParseSplit(f));
        else if (f.size() >= 2 && f[0] == "@fulllevel")
            fullLevelName = LevelName(f[1]);
    }
    const std::string full = std::to_string(kFullW) + " x " + std::to_string(kFullH);
    for (const auto& [when, splits] : {std::pair{std::string("after start-up"), &fullStarted}, std::pair{"in " + fullLevelName, &fullLevel}})
    {
        std::vector<double> totals;
        for (const Split& split : *splits)
            totals.push_back(split.resident);
        const std::string name = full + " window, " + when;
        if (totals.empty())
        {
            out.Missing(kSection, name, "not measured: the game did not start on that window");
            continue;
        }
        out.Add(MiBRow(name, Summarise(totals),
                       "the game as a player starts it: rasteriser threads, a window of that size; one run",
                       floor.value.median));
        AddSplitRows(out, full + ", " + when, *splits, totals, "textures of the picture and font caches", false);
    }

    std::vector<double> first;
    std::vector<double> last;
    long frames = 0;
    long warmUp = 0;
    double seconds = 0.0;
    for (const auto& f : loopChild.lines)
    {
        if (f.size() >= 2 && f[0] == "@first")
            first.push_back(std::atof(f[1].c_str()));
        else if (f.size() >= 2 && f[0] == "@last")
            last.push_back(std::atof(f[1].c_str()));
        else if (f.size() >= 3 && f[0] == "@loop")
        {
            frames = std::atol(f[1].c_str());
            seconds = std::atof(f[2].c_str());
            warmUp = f.size() >= 4 ? std::atol(f[3].c_str()) : 0;
        }
    }
    if (!loopChild.ok || first.empty() || last.empty())
    {
        out.Missing(kSection, "10-minute replay loop", "not measured: the loop did not finish");
        return 1;
    }
    const std::string loopName = options.quick ? "replay loop (quick: 600 frames)" : "10-minute replay loop";
    Row a;
    a.section = kSection;
    a.name = loopName + ", first minute";
    a.unit = "MiB";
    a.value = Summarise(first);
    char note[200];
    std::snprintf(note, sizeof note,
                  "%ld frames in %.0f s after a pass of %ld through every level, drawn on a %d x %d window; "
                  "runs: samples, one a second",
                  frames, seconds, warmUp, kWindowW, kWindowH);
    a.note = standInNote + note;
    out.Add(a);
    Row b = a;
    b.name = loopName + ", last minute";
    b.value = Summarise(last);
    b.note = "";
    out.Add(b);
    Row g = a;
    g.name = "growth from the first minute to the last";
    g.value.median = b.value.median - a.value.median;
    // Its range: the least and the most by which a last-minute sample exceeds a first-minute one.
    g.value.min = b.value.min - a.value.max;
    g.value.max = b.value.max - a.value.min;
    g.value.runs = 1;
    // Up to a MiB is the allocator's slack, not a leak.
    g.note = g.value.median <= 1.0 ? "does not grow (1 MiB allowed for the allocator's slack)"
                                   : "GROWS: the game holds more memory the longer it runs";
    out.Add(g);
    return status;
}
