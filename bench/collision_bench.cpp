// Times the collision pass on scenes of 100, 400 and 1,600 colliders, a quarter of them static
// ground tiles and the rest falling boxes scattered over a level that grows with the count, so
// the density of contacts stays the same. Each scene is built afresh for every run; a run
// simulates frames at 60 Hz (the object pass untimed, the collision pass timed). Prints the
// median, minimum and maximum over the runs of the mean pass time per frame, and the time per
// pair test. The floor is the least an all-pairs pass can do on the same boxes: one overlap test
// per pair over flat arrays, without branches, callbacks or resolution.
//
//   collision_bench [--quick] [--rows]
#include <cmath>
#include <random>

#include "BenchHarness.h"
#include "objects/GameObject.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"
#include "physics/Collider.h"
#include "physics/Collision.h"
#include "physics/Physics.h"

namespace
{
void BuildScene(int colliders, unsigned seed)
{
    std::mt19937 rng(seed);
    const int statics = colliders / 4;
    // Room for every box: about one screen per 100 colliders.
    const float width = 1920.0f * std::sqrt(colliders / 100.0f);
    const float height = 1017.0f * std::sqrt(colliders / 100.0f);
    std::uniform_real_distribution<float> x(-width / 2, width / 2);
    std::uniform_real_distribution<float> y(-height / 2, height / 2);
    std::uniform_int_distribution<int> order(0, 3);

    int placedStatics = 0;
    for (int i = 0; i < colliders; ++i)
    {
        // Statics and movers interleaved in the list, as levels list them.
        const bool isStatic =
            placedStatics < statics && (order(rng) == 0 || colliders - i <= statics - placedStatics);
        GameObject* obj = new GameObject(isStatic ? "GROUND" : "BOX");
        if (isStatic)
        {
            ++placedStatics;
            new Transform(obj, 0, x(rng), y(rng), 200, 50);
            new Physics(obj, false, 0);
        }
        else
        {
            new Transform(obj, 0, x(rng), y(rng), 50, 50);
            new Physics(obj, true, 1);
        }
        new Collider(obj, ColliderKind::Box, isStatic, false);
        AddObject(obj);
    }
}

// One overlap test per pair of the listed colliders' boxes, the boxes in flat arrays and the
// test without branches, so the compiler can run several pairs at once; returns the milliseconds.
double BarePairsMs()
{
    std::vector<float> x0, y0, x1, y1;
    for (GameObject* obj : ObjectManager::objects)
        if (auto* c = obj->GetComponent<Collider>(CtCollider))
        {
            const glm::vec2 hi = c->BoxMax();
            x0.push_back(c->boxMin.x);
            y0.push_back(c->boxMin.y);
            x1.push_back(hi.x);
            y1.push_back(hi.y);
        }
    const auto start = bench::Clock::now();
    const size_t n = x0.size();
    int overlaps = 0;
    for (size_t i = 0; i < n; ++i)
    {
        const float ax0 = x0[i], ay0 = y0[i], ax1 = x1[i], ay1 = y1[i];
        int row = 0;
        for (size_t j = i + 1; j < n; ++j)
            row += (x0[j] < ax1) & (ax0 < x1[j]) & (y0[j] < ay1) & (ay0 < y1[j]);
        overlaps += row;
    }
    const double ms = bench::MsBetween(start, bench::Clock::now());
    static volatile int sink = 0;
    sink = sink + overlaps;
    return ms;
}
}

int main(int argc, char* argv[])
{
    using namespace bench;
    const Options options = ParseOptions(argc, argv);
    Output out(options);
    const char* const section = "Collision pass per frame (a quarter static ground, the rest falling boxes)";
    const int counts[] = {100, 400, 1600};
    const int runs = options.quick ? 1 : 9;
    const int frames = options.quick ? 5 : 120;
    const float dt = 1.0f / 60.0f;

    std::vector<Row> floors;
    std::vector<Row> passes;
    for (int n : counts)
    {
        std::vector<double> perFrameMs;
        std::vector<double> bareMs;
        for (int run = 0; run < runs; ++run)
        {
            BuildScene(n, 1234u + run);
            double total = 0;
            double bare = 0;
            for (int f = 0; f < frames; ++f)
            {
                UpdateObjects(dt);
                bare += BarePairsMs();
                const auto start = Clock::now();
                CollisionPass();
                total += MsBetween(start, Clock::now());
            }
            perFrameMs.push_back(total / frames);
            bareMs.push_back(bare / frames);
            DestroyAll();
        }
        const double pairs = n * (n - 1) / 2.0;
        Row floor;
        floor.section = section;
        floor.name = "bare overlap test of every pair, " + std::to_string(n) + " colliders";
        floor.unit = "ms";
        floor.perFrame = true;
        floor.isFloor = true;
        floor.value = Summarise(bareMs);
        floors.push_back(floor);

        Row r = floor;
        r.isFloor = false;
        r.name = std::to_string(n) + " colliders";
        r.value = Summarise(perFrameMs);
        r.floor = floor.value.median;
        char note[96];
        std::snprintf(note, sizeof note, "%.0f pairs, %.2f ns a pair; x floor against the same count",
                      pairs, r.value.median * 1e6 / pairs);
        r.note = note;
        passes.push_back(r);
    }
    for (const Row& r : floors)
        out.Add(r);
    for (const Row& r : passes)
        out.Add(r);
    return 0;
}
