#include <algorithm>
#include <cstdlib>
#include <vector>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "graphics/Camera.h"

#include "graphics/PostProcess.h"
#include "graphics/RenderScale.h"
#include "graphics/Renderer.h"
#include "objects/ObjectManager.h"
#include "support/GlContext.h"

namespace
{
// One frame at 60 Hz.
const float kBudget = 1.0f / 60.0f;

// Feeds the governor `seconds` worth of frames that each took `frame` seconds.
float Feed(RenderScaleGovernor& governor, float frame, float seconds)
{
    float fraction = governor.Fraction();
    for (float t = 0.0f; t < seconds; t += frame)
        fraction = governor.Note(frame, kBudget);
    return fraction;
}

TEST(RenderScaleAuto, StepsDownOnlyAfterFramesStayOverTwiceTheBudget)
{
    RenderScaleGovernor governor;
    const float slow = 2.5f * kBudget;
    EXPECT_EQ(Feed(governor, slow, RenderScaleGovernor::kStepDownAfter - 0.2f), 1.0f) << "too soon";
    // One frame inside the budget breaks the run: the count starts again.
    governor.Note(kBudget, kBudget);
    EXPECT_EQ(Feed(governor, slow, RenderScaleGovernor::kStepDownAfter - 0.2f), 1.0f);
    EXPECT_EQ(Feed(governor, slow, 0.5f), 0.75f);
    EXPECT_EQ(Feed(governor, slow, RenderScaleGovernor::kStepDownAfter + 0.1f), 0.5f);
    EXPECT_EQ(Feed(governor, slow, 10.0f), 0.5f) << "half is the smallest";
}

TEST(RenderScaleAuto, FramesJustOverTheBudgetAreNoReasonToStepDown)
{
    RenderScaleGovernor governor;
    EXPECT_EQ(Feed(governor, 1.9f * kBudget, 20.0f), 1.0f);
}

TEST(RenderScaleAuto, StepsBackUpWhenTheLargerPictureWouldStillFit)
{
    RenderScaleGovernor governor;
    Feed(governor, 3.0f * kBudget, 2.0f * RenderScaleGovernor::kStepDownAfter + 0.5f);
    ASSERT_EQ(governor.Fraction(), 0.5f);
    // At half size a frame that would take over the budget at 75 % (2.25 times the pixels) is no room.
    EXPECT_EQ(Feed(governor, 0.4f * kBudget, 20.0f), 0.5f);
    EXPECT_EQ(Feed(governor, 0.3f * kBudget, RenderScaleGovernor::kStepUpAfter + 0.1f), 0.75f);
    EXPECT_EQ(Feed(governor, 0.3f * kBudget, RenderScaleGovernor::kStepUpAfter + 0.1f), 1.0f);
    EXPECT_EQ(Feed(governor, 0.1f * kBudget, 20.0f), 1.0f) << "full is the largest";
}

TEST(RenderScaleAuto, TheRendererFollowsTheGovernorOnlyOnAuto)
{
    struct Case
    {
        RenderScale setting;
        float before;
        float afterSlowFrames;
    };
    const Case cases[] = {{RenderScale::Auto, 1.0f, 0.75f},
                          {RenderScale::Full, 1.0f, 1.0f},
                          {RenderScale::ThreeQuarters, 0.75f, 0.75f},
                          {RenderScale::Half, 0.5f, 0.5f}};
    for (const Case& c : cases)
    {
        Renderer::SetRenderScale(c.setting);
        EXPECT_EQ(Renderer::AppliedRenderScale(), c.before);
        for (int i = 0; i < 100; ++i)
            Renderer::NoteFrameTime(3.0f * kBudget, kBudget);
        EXPECT_EQ(Renderer::AppliedRenderScale(), c.afterSlowFrames) << static_cast<int>(c.setting);
    }
    Renderer::SetRenderScale(RenderScale::Full);
}


int LargestDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    int largest = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        largest = std::max(largest, std::abs(a[i] - b[i]));
    return largest;
}

class RenderScaleGl : public GlTest
{
protected:
    // A test may have made the window larger.
    void TearDown() override
    {
        SDL_SetWindowSize(RendererWindow(), kGlWindowWidth, kGlWindowHeight);
        GlTest::TearDown();
    }

    // The window's picture of a few boxes, one of them glowing.
    static std::vector<uint8_t> PlainPicture(int& w, int& h);
};

std::vector<uint8_t> RenderScaleGl::PlainPicture(int& w, int& h)
{
    // In world units, which the fixture makes pixels of the viewport: scaled to its width.
    const float u = Renderer::screenState.viewportSize.x / kGlWindowWidth;
    AddTestBox(-60.0f * u, 10.0f * u, 80.0f * u, 60.0f * u, glm::vec3(1.0f, 0.5f, 0.0f), false);
    AddTestBox(70.0f * u, -20.0f * u, 50.0f * u, 90.0f * u, glm::vec3(0.0f, 0.25f, 1.0f), false);
    AddTestBox(0.0f, 60.0f * u, 30.0f * u, 20.0f * u, glm::vec3(1.0f, 1.0f, 0.3f), true);
    RenderFrame();
    return ReadWindow(w, h);
}

TEST_F(RenderScaleGl, TheTargetsTakeTheScaleAndThePictureStillFillsTheWindow)
{
    Renderer::screenCurve = 0.0f;
    Renderer::screenState.backgroundColor = glm::vec4(0.2f, 0.4f, 0.6f, 1.0f);
    const glm::ivec2 viewport(Renderer::screenState.viewportSize);
    for (RenderScale setting : {RenderScale::Full, RenderScale::ThreeQuarters, RenderScale::Half})
    {
        Renderer::SetRenderScale(setting);
        const float f = RenderScaleFraction(setting);
        const glm::ivec2 expected(std::lround(viewport.x * f), std::lround(viewport.y * f));
        EXPECT_EQ(Renderer::targetSize, expected) << f;
        EXPECT_EQ(Renderer::glowTarget.size, Renderer::GlowTargetSize(expected)) << f;
        RenderFrame();
        // The background reaches every corner of the viewport.
        const glm::ivec2 lo(Renderer::screenState.viewportOffset);
        const glm::ivec2 hi = lo + viewport - 1;
        for (glm::ivec2 corner : {lo, hi, glm::ivec2(lo.x, hi.y), glm::ivec2(hi.x, lo.y)})
        {
            const glm::vec3 p = WindowPixel(corner.x, corner.y);
            EXPECT_NEAR(p.b, 0.6f, 2.0f / 255.0f) << f << " at " << corner.x << ", " << corner.y;
        }
    }
    // A window resize keeps the scale.
    Renderer::SetRenderScale(RenderScale::Half);
    ResizeRenderer(200, 106);
    EXPECT_EQ(Renderer::targetSize, Renderer::SceneTargetSize(glm::ivec2(Renderer::screenState.viewportSize), 0.5f));
    EXPECT_EQ(Renderer::targetSize, glm::ivec2(100, 53));
}

// Half size enlarged to the window matches the full-size picture at the game's own size, 1920 x
// 1017, away from the boxes' edges: the enlarging filter blurs each edge over about two window
// pixels, and the glow is blurred from a mask of a quarter of the pixels. Of every channel of every
// pixel, 99 % are within 8/255 and the mean difference is under 1/255.
TEST_F(RenderScaleGl, HalfSizeEnlargedMatchesTheFullSizePictureAtTheGamesSize)
{
    SDL_SetWindowSize(RendererWindow(), 1920, 1017);
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(RendererWindow(), &w, &h);
    ASSERT_EQ(glm::ivec2(w, h), glm::ivec2(1920, 1017)) << "the display refused the window size";
    ResizeRenderer(w, h);
    camera.viewSize = Renderer::screenState.viewportSize;
    camera.matricesDirty = true;
    UpdateProjection();
    UpdateCullRect(camera.viewSize.x, camera.viewSize.y, 0.0f, 0.0f);
    Renderer::screenCurve = 0.0f;

    const std::vector<uint8_t> full = PlainPicture(w, h);
    DestroyAll();
    Renderer::SetRenderScale(RenderScale::Half);
    const std::vector<uint8_t> half = PlainPicture(w, h);

    ASSERT_EQ(full.size(), half.size());
    size_t close = 0;
    double total = 0.0;
    for (size_t i = 0; i < full.size(); ++i)
    {
        const int d = std::abs(full[i] - half[i]);
        total += d;
        close += d <= 8 ? 1 : 0;
    }
    EXPECT_GE(static_cast<double>(close) / full.size(), 0.99);
    EXPECT_LT(total / full.size(), 1.0);
}

TEST_F(RenderScaleGl, StrengthsAtZeroGiveThePlainScene)
{
    AddTestBox(0.0f, 0.0f, 40.0f, 40.0f, glm::vec3(1.0f, 0.2f, 0.1f), true);
    DrawSceneOnly();
    const std::vector<uint8_t> plain = ReadSceneTarget(0);

    Renderer::bloomStrength = 0.0f;
    ApplyBloom();
    EXPECT_EQ(ReadSceneTarget(0), plain) << "no glow";

    Renderer::screenCurve = 0.0f;
    PresentScreen();
    int w = 0;
    int h = 0;
    const std::vector<uint8_t> window = ReadWindow(w, h);
    // The viewport of the window shows the scene pixel for pixel.
    const glm::ivec2 size = Renderer::targetSize;
    const int offsetY = static_cast<int>(Renderer::screenState.viewportOffset.y);
    std::vector<uint8_t> shown;
    for (int y = 0; y < size.y; ++y)
        shown.insert(shown.end(), window.begin() + ((y + offsetY) * w) * 3,
                     window.begin() + ((y + offsetY) * w + size.x) * 3);
    EXPECT_EQ(LargestDifference(shown, plain), 0) << "no curved screen";
}

TEST_F(RenderScaleGl, PartStrengthsLieBetweenOffAndFull)
{
    auto glowBeside = [](float strength) {
        Renderer::bloomStrength = strength;
        DestroyAll();
        AddTestBox(0.0f, 0.0f, 40.0f, 40.0f, glm::vec3(1.0f, 0.0f, 0.0f), true);
        DrawSceneOnly();
        ApplyBloom();
        return ScenePixel(0, kGlWindowWidth / 2 + 26, static_cast<int>(Renderer::screenState.viewportSize.y) / 2).r;
    };
    const float off = glowBeside(0.0f);
    const float part = glowBeside(0.5f);
    const float full = glowBeside(1.0f);
    EXPECT_EQ(off, 0.0f);
    EXPECT_GT(full, 0.0f);
    EXPECT_NEAR(part, full / 2.0f, 2.0f / 255.0f);

    auto centre = [](float curve) {
        Renderer::screenCurve = curve;
        DestroyAll();
        Renderer::screenState.backgroundColor = glm::vec4(0.5f, 0.5f, 0.5f, 1.0f);
        RenderFrame();
        return WindowPixel(kGlWindowWidth / 2, kGlWindowHeight / 2).g;
    };
    const float flat = centre(0.0f);
    const float tube = centre(1.0f);
    const float between = centre(0.5f);
    EXPECT_NEAR(flat, 0.5f, 2.0f / 255.0f);
    EXPECT_NE(flat, tube);
    EXPECT_NEAR(between, (flat + tube) / 2.0f, 3.0f / 255.0f);
}
}
