// Times the drawing pipeline at the reference size, 1920 x 1017, on a real window:
//   - the full frame: 500 colour sprites, 100 picture sprites and 50 lines of text drawn into the
//     scene target, bloom, curved screen, swap;
//   - the post-processing alone (bloom and curved screen over an already drawn scene) with the
//     reduced blur the game uses, with the full-size folded blur and with the 25 one-by-one 9-tap
//     passes both stand for;
//   - the floor: clearing the targets and presenting only.
// Each figure is the median over 300 frames, or over as many as fit in the time budget when a
// frame takes long. Then it compares the pictures, printing the largest difference per channel (in
// 8-bit steps): the reduced blur against the folded one, and the folded blur against the 25 passes
// on the same half-float targets and on full-precision targets.
//
// Runs from the game's bin (or build) folder so "../Assets/Pictures/" holds the shipped art, or
// from the folder given as the first argument. Needs a display (Xvfb will do).
//
//   render_bench [bin-folder] [--budget seconds]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <GL/glew.h>

#include "graphics/Camera.h"
#include "graphics/Color.h"
#include "graphics/PostProcess.h"
#include "graphics/Renderer.h"
#include "graphics/Sprite.h"
#include "graphics/Text.h"
#include "graphics/Texture.h"
#include "objects/GameObject.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"

namespace
{
using Clock = std::chrono::steady_clock;

double budgetSeconds = 20.0;
size_t minFrames = 10;

struct Timing
{
    double medianMs = 0.0;
    int frames = 0;
};

// Runs `prepare` (untimed) and `frame` (timed, finished with glFinish) up to 300 times or until the
// budget is spent, at least 10 times.
Timing Measure(const std::function<void()>& prepare, const std::function<void()>& frame)
{
    std::vector<double> ms;
    const Clock::time_point start = Clock::now();
    while (ms.size() < 300)
    {
        prepare();
        glFinish();
        const Clock::time_point t0 = Clock::now();
        frame();
        glFinish();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        const double spent = std::chrono::duration<double>(Clock::now() - start).count();
        if (ms.size() >= minFrames && spent > budgetSeconds)
            break;
    }
    std::sort(ms.begin(), ms.end());
    return Timing{ms[ms.size() / 2], static_cast<int>(ms.size())};
}

// Two kinds of frame measured in turns, so that a busy machine slows both alike.
std::pair<Timing, Timing> MeasurePair(const std::function<void()>& prepare, const std::function<void()>& first,
                                      const std::function<void()>& second)
{
    std::vector<double> a;
    std::vector<double> b;
    const Clock::time_point start = Clock::now();
    auto once = [&](const std::function<void()>& frame, std::vector<double>& into) {
        prepare();
        glFinish();
        const Clock::time_point t0 = Clock::now();
        frame();
        glFinish();
        into.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    };
    while (a.size() < 300)
    {
        once(first, a);
        once(second, b);
        const double spent = std::chrono::duration<double>(Clock::now() - start).count();
        if (a.size() >= minFrames && spent > budgetSeconds)
            break;
    }
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return {Timing{a[a.size() / 2], static_cast<int>(a.size())}, Timing{b[b.size() / 2], static_cast<int>(b.size())}};
}

void BuildScene()
{
    std::mt19937 random(1017);
    std::uniform_real_distribution<float> x(-940.0f, 940.0f);
    std::uniform_real_distribution<float> y(-490.0f, 490.0f);
    std::uniform_real_distribution<float> size(20.0f, 120.0f);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    auto place = [&](float w, float h, float layer) {
        GameObject* obj = new GameObject("BENCH");
        new Transform(obj, 0.0f, x(random), y(random), w, h);
        obj->renderLayer = layer;
        AddObject(obj);
        return obj;
    };
    for (int i = 0; i < 500; ++i)
    {
        GameObject* obj = place(size(random), size(random), 4.0f);
        Sprite* s = new Sprite(obj, i % 3 == 0 ? CmFaceOnly : CmFaceAndEdge, i % 2 == 0,
                               glm::vec3(unit(random), unit(random), unit(random)), glm::vec3(0.1f));
        s->SetEdgeWidth(i % 5 == 0 ? 3.0f : 1.0f);
        s->SetBloom(i % 10 == 0);
    }
    const char* pictures[] = {"Block.png", "Coin.png", "Box.png", "Spike.png", "Platform.png"};
    for (int i = 0; i < 100; ++i)
    {
        GameObject* obj = place(64.0f, 64.0f, 3.0f);
        Sprite* s = new Sprite(obj, pictures[i % 5], 0, 0, 0.0f);
        s->SetBloom(i % 10 == 0);
    }
    for (int i = 0; i < 50; ++i)
    {
        GameObject* obj = new GameObject("BENCH_TEXT");
        new Transform(obj, 0.0f, -900.0f + (i % 2) * 700.0f, 490.0f - (i / 2) * 40.0f, 16.0f, 24.0f);
        obj->renderLayer = 2.0f;
        AddObject(obj);
        Sprite* s = new Sprite(obj, "Score: 12345  Time: 01:23.45 #" + std::to_string(i), FontDesc{"RegularText.png", 13, 94});
        s->SetText(s->GetText()->text);
        s->SetColor(1.0f, 1.0f, 0.8f);
    }
    for (GameObject* obj : ObjectManager::objects)
        obj->Update(0.0f);
}

std::vector<uint8_t> ReadScene()
{
    const int w = Renderer::targetSize.x;
    const int h = Renderer::targetSize.y;
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 3);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, Renderer::sceneTarget.framebuffer);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// The scene after the bloom with the given blur and target precision.
std::vector<uint8_t> Bloomed(PostProcess::BlurMethod method, bool fullPrecision)
{
    PostProcess::blurChoice.blurMethod = method;
    Renderer::SetBlurPrecision(fullPrecision);
    BeginScene();
    DrawObjects();
    ApplyBloom();
    return ReadScene();
}

void CompareTo(const char* what, const std::vector<uint8_t>& folded, const std::vector<uint8_t>& reference)
{
    int largest = 0;
    size_t over = 0;
    for (size_t i = 0; i < folded.size(); ++i)
    {
        const int d = std::abs(folded[i] - reference[i]);
        largest = std::max(largest, d);
        over += d > 1 ? 1 : 0;
    }
    std::printf("  against %-44s largest difference %d/255, %zu channel values off by more than 1\n", what,
                largest, over);
}
}

int main(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--budget") == 0 && i + 1 < argc)
            budgetSeconds = std::atof(argv[++i]);
        else if (std::strcmp(argv[i], "--quick") == 0)
        {
            // The test suite's smoke run: every measurement, a few frames each.
            budgetSeconds = 0.5;
            minFrames = 2;
        }
        else
            std::filesystem::current_path(argv[i]);
    }
    if (!std::filesystem::exists(std::string(kPicturesDir) + "RegularText.png"))
        std::printf("note: no pictures under %s; sprites draw the fallback\n", kPicturesDir);
    if (!InitRendererWindowed(1920, 1017))
    {
        std::fprintf(stderr, "render_bench: %s\n", RendererStartError());
        return 1;
    }
    std::printf("renderer: %s, %s\n", glGetString(GL_RENDERER), glGetString(GL_VERSION));
    std::printf("targets: %d x %d\n", Renderer::targetSize.x, Renderer::targetSize.y);
    UpdateCullRect(1920.0f, 1017.0f, 0.0f, 0.0f);
    BuildScene();

    auto drawScene = [] {
        BeginScene();
        DrawObjects();
    };
    auto nothing = [] {};
    auto post = [] {
        ApplyBloom();
        PresentScreen();
    };

    auto withMethod = [](PostProcess::BlurMethod method, const std::function<void()>& step) {
        return [method, step] {
            PostProcess::blurChoice.blurMethod = method;
            step();
        };
    };
    const auto reduced = PostProcess::BlurMethod::Reduced;
    const auto folded25 = PostProcess::BlurMethod::Folded;
    const auto naive25 = PostProcess::BlurMethod::Reference;

    PostProcess::blurChoice.blurMethod = reduced;
    const Timing full = Measure(nothing, [] {
        BeginScene();
        DrawObjects();
        ApplyBloom();
        PresentScreen();
        SwapRendererWindow();
    });
    const Timing floor = Measure(nothing, [] {
        BeginScene();
        PresentScreen();
        SwapRendererWindow();
    });
    const auto [game, folded] = MeasurePair(drawScene, withMethod(reduced, post), withMethod(folded25, post));
    const Timing naive = Measure(drawScene, withMethod(naive25, post));
    const auto [reducedBlur, foldedBlur] = MeasurePair(drawScene, withMethod(reduced, BlurBloomMask),
                                                       withMethod(folded25, BlurBloomMask));
    const Timing naiveBlur = Measure(drawScene, withMethod(naive25, BlurBloomMask));
    PostProcess::blurChoice.blurMethod = folded25;
    const Timing combine = Measure(drawScene, [] {
        CombinePass(Renderer::pingPong.textures[1], true);
        CombinePass(Renderer::sceneTarget.textures[1], false);
    });
    PostProcess::blurChoice.blurMethod = reduced;
    const Timing bloom = Measure(drawScene, [] { ApplyBloom(); });
    const Timing screen = Measure(drawScene, [] { PresentScreen(); });

    auto line = [](const char* what, const Timing& t) {
        std::printf("  %-58s %9.2f  (%d)\n", what, t.medianMs, t.frames);
    };
    std::printf("\nmedian milliseconds per frame at 1920 x 1017 (frames measured)\n");
    line("full frame (500 colour, 100 picture sprites, 50 text lines)", full);
    line("post-processing, reduced blur (the game's)", game);
    line("post-processing, full-size folded blur", folded);
    line("post-processing, 25 one-by-one 9-tap passes", naive);
    line("floor (clear and present only)", floor);
    line("of which: blur, reduced", reducedBlur);
    line("          blur, full-size folded", foldedBlur);
    line("          blur, 25 passes", naiveBlur);
    line("          the reduced bloom: blur and one merge pass", bloom);
    line("          the two combine passes of the full-size blurs", combine);
    line("          the curved-screen pass", screen);
    std::printf("\nratios\n");
    std::printf("  folded / reduced post-processing     %6.2f x cheaper\n", folded.medianMs / game.medianMs);
    std::printf("  25 passes / reduced post-processing  %6.2f x cheaper\n", naive.medianMs / game.medianMs);
    std::printf("  25 passes / folded blur alone        %6.2f x cheaper\n", naiveBlur.medianMs / foldedBlur.medianMs);
    std::printf("  full frame / floor                   %6.2f\n", full.medianMs / floor.medianMs);
    std::printf("  reduced post-processing / full frame %6.2f\n", game.medianMs / full.medianMs);
    std::printf("  floor / full frame                   %6.2f\n", floor.medianMs / full.medianMs);

    std::printf("\npicture of the reduced blur (half-float targets, as the game runs)\n");
    const std::vector<uint8_t> shown = Bloomed(reduced, false);
    CompareTo("the folded full-size blur:", shown, Bloomed(folded25, false));
    std::printf("picture of the folded blur\n");
    const std::vector<uint8_t> foldedPicture = Bloomed(folded25, false);
    CompareTo("the 25 passes on full-precision targets:", foldedPicture, Bloomed(naive25, true));
    CompareTo("the 25 passes on half-float targets:", foldedPicture, Bloomed(naive25, false));
    std::printf("  (a driver that truncates half-float writes darkens the 25-pass chain by about one\n"
                "   half-float step per pass; the full-precision chain is the blur they stand for)\n");
    PostProcess::blurChoice.blurMethod = reduced;
    Renderer::SetBlurPrecision(false);

    DestroyAll();
    ShutdownRenderer();
    return 0;
}
