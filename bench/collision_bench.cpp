// Times the collision pass on scenes of 100, 400 and 1,600 colliders, a quarter of them static
// ground tiles and the rest falling boxes scattered over a level that grows with the count, so
// the density of contacts stays the same. Each scene is built afresh for every run; a run
// simulates frames at 60 Hz (the object pass untimed, the collision pass timed). Prints the
// median, minimum and maximum over the runs of the mean pass time per frame, and the time per
// pair test.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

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

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}
}

int main()
{
    const int counts[] = {100, 400, 1600};
    const int runs = 15;
    const int frames = 120;
    const float dt = 1.0f / 60.0f;

    std::printf("%10s %8s %12s %12s %12s %14s\n", "colliders", "pairs", "median ms", "min ms",
                "max ms", "ns per pair");
    for (int n : counts)
    {
        std::vector<double> perFrameMs;
        for (int run = 0; run < runs; ++run)
        {
            BuildScene(n, 1234u + run);
            double total = 0;
            for (int f = 0; f < frames; ++f)
            {
                UpdateObjects(dt);
                const auto start = std::chrono::steady_clock::now();
                CollisionPass();
                total += std::chrono::duration<double, std::milli>(
                             std::chrono::steady_clock::now() - start)
                             .count();
            }
            perFrameMs.push_back(total / frames);
            DestroyAll();
        }
        const double pairs = n * (n - 1) / 2.0;
        const double median = Median(perFrameMs);
        std::printf("%10d %8.0f %12.4f %12.4f %12.4f %14.2f\n", n, pairs, median,
                    *std::min_element(perFrameMs.begin(), perFrameMs.end()),
                    *std::max_element(perFrameMs.begin(), perFrameMs.end()),
                    median * 1e6 / pairs);
    }
    return 0;
}
