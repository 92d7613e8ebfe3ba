// How long 1,000 live particles take per frame: the update of all of them, and their draw when a
// display is available. A tenth of them leave trails of 4. Also checks that drawing makes no GL
// objects: every particle borrows its emitter's fills.
//
// Run from bin/ (the game's working directory), with DISPLAY set for the draw figure.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include <GL/glew.h>

#include "graphics/Camera.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/Renderer.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"

namespace
{
using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFrames = 2000;

// An emitter that spawns about `count` particles in its first half second and keeps them alive
// and moving (random directions, a little swirl and growth) for the rest of the run.
ParticleEmitter* MakeEmitter(GameObject& obj, int count, int trailLength)
{
    new Transform(&obj, 0.0f, 0.0f, 0.0f, 10.0f, 10.0f);
    ParticleSettings s;
    s.count = count;
    s.cycle = 0.5f;
    s.delay = 1.0e6f;
    s.lifetime = 1.0e6f;
    s.scale = 6.0f;
    s.growth = 0.001f;
    s.random = true;
    s.rSpeed = 40;
    s.vortex = true;
    s.vortexIntensity = 0.01f;
    s.trailLength = trailLength;
    s.colors = {{1.0f, 0.5f, 0.2f}, {0.2f, 0.5f, 1.0f}};
    return new ParticleEmitter(&obj, s);
}

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// The next free name of each GL object kind the fills could make; taken and kept, so a later
// call shows whether anything was created in between.
struct GlNames
{
    GLuint buffer = 0;
    GLuint texture = 0;
    static GlNames Take()
    {
        GlNames n;
        glGenBuffers(1, &n.buffer);
        glGenTextures(1, &n.texture);
        return n;
    }
};
}

int main()
{
    // The fills are made with the emitters, so the renderer comes first when there is a display.
    const bool drawing = InitRendererWindowed(384, 204);
    {
        auto plain = std::make_unique<GameObject>();
        auto trailed = std::make_unique<GameObject>();
        ParticleEmitter* a = MakeEmitter(*plain, 1000, 0);
        ParticleEmitter* b = MakeEmitter(*trailed, 120, 4);
        // Spawning is paced by frames: the emitters spawn a few more than wanted in their cycle,
        // and keep exactly the numbers wanted through the long pause that follows.
        for (int i = 0; i < 60; ++i)
        {
            a->Update(kFrame);
            b->Update(kFrame);
        }
        a->particles.resize(std::min<size_t>(a->particles.size(), 900));
        b->particles.resize(std::min<size_t>(b->particles.size(), 100));

        std::vector<double> times;
        times.reserve(kFrames);
        for (int i = 0; i < kFrames; ++i)
        {
            const auto start = Clock::now();
            a->Update(kFrame);
            b->Update(kFrame);
            times.push_back(Ms(Clock::now() - start));
        }
        std::sort(times.begin(), times.end());
        double sum = 0.0;
        for (double t : times)
            sum += t;
        std::printf("particles_bench: %zu live particles (%zu with trails of 4): update mean "
                    "%.3f ms, median %.3f ms, 99th percentile %.3f ms per frame (budget 1 ms)\n",
                    a->particles.size() + b->particles.size(), b->particles.size(), sum / kFrames,
                    times[kFrames / 2], times[kFrames * 99 / 100]);

        if (!drawing)
        {
            std::printf("particles_bench: no display (%s): draw not measured\n",
                        RendererStartError());
            return 0;
        }
        const int drawFrames = 100;
        const GlNames before = GlNames::Take();
        const auto start = Clock::now();
        for (int i = 0; i < drawFrames; ++i)
        {
            a->Draw();
            b->Draw();
        }
        glFinish();
        const double drawMs = Ms(Clock::now() - start) / drawFrames;
        const GlNames after = GlNames::Take();
        const bool noAllocation =
            after.buffer == before.buffer + 1 && after.texture == before.texture + 1;
        std::printf("particles_bench: draw %.3f ms per frame for %zu draw calls; GL objects "
                    "created while drawing: %s\n",
                    drawMs, a->particles.size() + 4 * b->particles.size(),
                    noAllocation ? "none" : "SOME");
        // The emitters and their fills go before the context does.
        plain.reset();
        trailed.reset();
        ShutdownRenderer();
        return noAllocation ? 0 : 1;
    }
}
