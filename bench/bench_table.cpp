// Prints the game's whole performance table: runs every benchmark program beside it (each in its
// own process, from the game's bin folder), gathers their rows and prints them as one table under
// a heading that names the machine. Each figure is the median over repeated runs with the
// minimum and the maximum, and is set against a floor measured in the same run.
//
// Programs that print no rows of their own (particles_bench) are run a few times and the figures
// they print are read from their output. scripts/bench.sh builds everything and runs this from
// bin/ under a virtual display.
//
//   bench_table [--quick] [--bin DIR]
#include <regex>
#include <thread>

#include <sched.h>
#include <sys/utsname.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <random>

#include "objects/JsonFile.h"

#include "BenchHarness.h"

using namespace bench;

namespace
{
struct Program
{
    const char* name;
    const char* what;
};

// In the table's order.
const Program kPrograms[] = {
    {"level_step_bench", "simulation step of every listed level"},
    {"frame_draw_bench", "drawing and post-processing at two sizes"},
    {"startup_bench", "start-up to the first presented frame"},
    {"level_read_bench", "reading every listed level"},
    {"collision_bench", "the collision pass"},
    {"particles_bench", "1,000 particles"},
    {"sound_bench", "an effect play"},
    {"memory_bench", "resident memory over play and a 10-minute replay loop"},
};

const char* const kParticles = "Particles per frame (1,000 live particles)";

std::string CpuModel()
{
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("model name", 0) == 0)
        {
            const size_t colon = line.find(':');
            return colon == std::string::npos ? line : line.substr(colon + 2);
        }
    return "unknown CPU";
}

// Processors this process may run on, as nproc counts them.
int Processors()
{
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return CPU_COUNT(&set);
    return static_cast<int>(std::thread::hardware_concurrency());
}

double MemoryGiB()
{
    std::ifstream in("/proc/meminfo");
    std::string key;
    long kb = 0;
    while (in >> key >> kb)
    {
        if (key == "MemTotal:")
            return kb / 1024.0 / 1024.0;
        in.ignore(1 << 10, '\n');
    }
    return 0.0;
}

std::string Trim(std::string s)
{
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.pop_back();
    return s;
}

std::string CommandOutput(const std::string& command)
{
    std::string text;
    RunCommand(command + " 2>/dev/null", [&](const std::string& line) { text += line + "\n"; });
    return Trim(text);
}

// The least work 1,000 moving particles need: position, age and fade of plain points, per frame.
std::vector<double> PlainPointsMs(int runs, int frames)
{
    struct Point
    {
        float x, y, vx, vy, age, alpha;
    };
    std::vector<Point> points(1000);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> v(-40.0f, 40.0f);
    for (Point& p : points)
        p = {0.0f, 0.0f, v(rng), v(rng), 0.0f, 1.0f};
    std::vector<double> ms;
    const float dt = 1.0f / 60.0f;
    for (int run = 0; run < runs; ++run)
    {
        const Clock::time_point start = Clock::now();
        for (int f = 0; f < frames; ++f)
            for (Point& p : points)
            {
                p.x += p.vx * dt;
                p.y += p.vy * dt;
                p.age += dt;
                p.alpha = 1.0f - p.age / 1.0e6f;
            }
        ms.push_back(MsBetween(start, Clock::now()) / frames);
    }
    static volatile float sink = 0.0f;
    sink = sink + points[0].x;
    return ms;
}

// A program that prints no rows: its printed figures, read with a pattern each.
struct Figure
{
    const char* name;
    std::regex pattern;  // the first group is the number, in ms
    std::vector<double> values;
};

void ReadParticles(const std::string& path, bool quick, std::vector<Row>& rows)
{
    std::vector<Figure> figures;
    figures.push_back({"update of every particle", std::regex(R"(update mean ([0-9.]+) ms)"), {}});
    figures.push_back({"draw of every particle", std::regex(R"(draw ([0-9.]+) ms per frame)"), {}});
    const int runs = quick ? 1 : 3;
    std::string firstLine;
    std::vector<Row> own;
    for (int run = 0; run < runs; ++run)
    {
        const int rc = RunCommand("timeout 300 " + Quote(path), [&](const std::string& line) {
            Row r;
            if (ParseRow(line, r))
            {
                own.push_back(r);
                return;
            }
            if (firstLine.empty())
                firstLine = line;
            std::smatch m;
            for (Figure& f : figures)
                if (std::regex_search(line, m, f.pattern))
                    f.values.push_back(std::atof(m[1].str().c_str()));
        });
        if (rc != 0)
            std::fprintf(stderr, "bench_table: particles_bench ended with status %d\n", rc);
    }
    if (!own.empty())
    {
        rows.insert(rows.end(), own.begin(), own.end());
        return;
    }
    Row floor;
    floor.section = kParticles;
    floor.name = "plain update of 1,000 points";
    floor.unit = "ms";
    floor.perFrame = true;
    floor.isFloor = true;
    floor.value = Summarise(PlainPointsMs(quick ? 1 : 7, quick ? 100 : 2000));
    rows.push_back(floor);
    bool any = false;
    for (const Figure& f : figures)
    {
        if (f.values.empty())
            continue;
        any = true;
        Row r = floor;
        r.isFloor = false;
        r.name = f.name;
        r.value = Summarise(f.values);
        r.floor = floor.value.median;
        r.note = "read from particles_bench's output, a new process each run";
        rows.push_back(r);
    }
    if (!any)
    {
        Row r;
        r.section = kParticles;
        r.name = "1,000 particles";
        r.note = "particles_bench printed no figure the table reads" + (firstLine.empty() ? "" : ": " + firstLine);
        rows.push_back(r);
    }
}
}

int main(int argc, char* argv[])
{
    const Options options = ParseOptions(argc, argv);
    Session session(options);
    if (!Session::HasContent())
    {
        std::fprintf(stderr, "bench_table: no %s here; run it from the game's bin folder\n", kAssetsDir);
        return 1;
    }
    const fs::path here = fs::path(SelfPath()).parent_path();
    const Clock::time_point start = Clock::now();

    std::vector<Row> rows;
    std::vector<std::string> producer;  // the program of each row
    std::vector<std::pair<std::string, std::string>> info;
    std::vector<std::string> failures;
    int index = 0;
    for (const Program& program : kPrograms)
    {
        ++index;
        const fs::path path = here / program.name;
        std::error_code error;
        const Clock::time_point began = Clock::now();
        std::fprintf(stderr, "[%d/%zu] %s: %s ...\n", index, std::size(kPrograms), program.name, program.what);
        if (!fs::exists(path, error))
        {
            Row r;
            r.section = std::string(program.name) == "particles_bench" ? kParticles : program.what;
            r.name = program.what;
            r.note = std::string(program.name) + " is not built yet";
            rows.push_back(r);
            producer.resize(rows.size(), program.name);
            continue;
        }
        if (std::string(program.name) == "particles_bench")
        {
            ReadParticles(path.string(), options.quick, rows);
        }
        else
        {
            const std::string command =
                "timeout 600 " + Quote(path.string()) + " --rows" + (options.quick ? " --quick" : "");
            const int rc = RunCommand(command, [&](const std::string& line) {
                Row r;
                if (ParseRow(line, r))
                    rows.push_back(r);
                else if (line.rfind("@info\t", 0) == 0)
                {
                    const size_t tab = line.find('\t', 6);
                    if (tab != std::string::npos)
                        info.emplace_back(line.substr(6, tab - 6), line.substr(tab + 1));
                }
            });
            if (rc != 0)
                failures.push_back(std::string(program.name) + " ended with status " + std::to_string(rc));
        }
        producer.resize(rows.size(), program.name);
        std::fprintf(stderr, "       %.1f s\n", MsBetween(began, Clock::now()) / 1000.0);
    }
    const double seconds = MsBetween(start, Clock::now()) / 1000.0;

    // The heading: what ran where.
    std::time_t now = std::time(nullptr);
    char date[64];
    std::strftime(date, sizeof date, "%Y-%m-%d %H:%M", std::localtime(&now));
    utsname u{};
    uname(&u);
    std::string renderer = "no OpenGL renderer";
    for (const auto& [key, value] : info)
        if (key == "renderer")
            renderer = value;
    const std::string commit = CommandOutput("git -C .. rev-parse --short HEAD");
    std::printf("Tessel performance table, %s%s%s\n", date, commit.empty() ? "" : ", commit ", commit.c_str());
    std::printf("machine: %d processors (nproc), %s, %.0f GiB, %s %s\n", Processors(), CpuModel().c_str(),
                MemoryGiB(), u.sysname, u.release);
    std::printf("OpenGL: %s\n", renderer.c_str());
    std::printf("each figure: median, min and max over the runs; x floor: median over the floor's median; "
                "of frame: share of the 16.7 ms frame%s\n\n",
                options.quick ? "; QUICK MODE: one brief run each, the figures mean little" : "");
    // Rows by section, the sections in the order they first came, but memory always last; in a
    // section its floors first, then the rest as they came (memory_bench's before the others').
    std::vector<std::string> sections;
    for (const Row& r : rows)
        if (std::find(sections.begin(), sections.end(), r.section) == sections.end())
            sections.push_back(r.section);
    std::stable_partition(sections.begin(), sections.end(),
                          [](const std::string& s) { return s.rfind("Memory", 0) != 0; });
    TablePrinter printer;
    printer.Header();
    for (const std::string& section : sections)
    {
        std::vector<size_t> order;
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].section == section)
                order.push_back(i);
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            auto rank = [&](size_t i) { return rows[i].isFloor ? 0 : producer[i] == "memory_bench" ? 1 : 2; };
            return rank(a) < rank(b);
        });
        for (size_t i : order)
            printer.Print(rows[i]);
    }
    std::printf("\ntable made in %.0f s\n", seconds);
    for (const std::string& f : failures)
        std::printf("note: %s (its error is above)\n", f.c_str());
    return failures.empty() ? 0 : 1;
}
