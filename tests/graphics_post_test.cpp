#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include <GL/glew.h>
#include <gtest/gtest.h>

#include "app/Game.h"
#include "graphics/Camera.h"
#include "graphics/Color.h"
#include "graphics/PostProcess.h"
#include "graphics/Renderer.h"
#include "graphics/Sprite.h"
#include "objects/GameObject.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"
#include "support/GlContext.h"

namespace
{
Sprite* AddBox(float x, float y, float w, float h, glm::vec3 face, bool bloom, float layer = 3.0f)
{
    return AddTestBox(x, y, w, h, face, bloom, layer);
}

int Px(float x)
{
    return static_cast<int>(kGlWindowWidth / 2 + x);
}
int Py(float y)
{
    return static_cast<int>(Renderer::screenState.viewportSize.y / 2 + y);
}

int LargestDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    int largest = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        largest = std::max(largest, std::abs(a[i] - b[i]));
    return largest;
}

using Bloom = GlTest;

TEST_F(Bloom, WithoutBloomingFillsTheScenePassesThroughUnchanged)
{
    Renderer::screenState.backgroundColor = glm::vec4(0.2f, 0.4f, 0.6f, 1.0f);
    AddBox(-50.0f, 0.0f, 60.0f, 60.0f, glm::vec3(1.0f, 0.5f, 0.0f), false);
    AddBox(60.0f, 20.0f, 30.0f, 90.0f, glm::vec3(0.0f, 0.25f, 1.0f), false);
    DrawSceneOnly();
    const std::vector<uint8_t> before = ReadSceneTarget(0);
    ApplyBloom();
    EXPECT_EQ(ReadSceneTarget(0), before);
}

TEST_F(Bloom, ABlackBloomingFillBlursAndMergesToTheSceneAsItWas)
{
    // A frame that draws nothing into the mask skips the glow; a black fill that blooms takes the
    // whole glow's way and must come to the same picture.
    Renderer::screenState.backgroundColor = glm::vec4(0.2f, 0.4f, 0.6f, 1.0f);
    AddBox(-50.0f, 0.0f, 60.0f, 60.0f, glm::vec3(1.0f, 0.5f, 0.0f), false);
    AddBox(60.0f, 20.0f, 30.0f, 90.0f, glm::vec3(0.0f, 0.25f, 1.0f), false);
    AddBox(0.0f, -40.0f, 40.0f, 20.0f, glm::vec3(0.0f), true, 1.0f);
    DrawSceneOnly();
    ASSERT_FALSE(Renderer::glowArea.Empty());
    const std::vector<uint8_t> before = ReadSceneTarget(0);
    ApplyBloom();
    EXPECT_EQ(PostProcess::LastBlur(), PostProcess::BlurMethod::Reduced);
    EXPECT_EQ(ReadSceneTarget(0), before);
}

TEST_F(Bloom, ABloomingObjectKeepsItsColourAndGlowsAround)
{
    AddBox(0.0f, 0.0f, 40.0f, 40.0f, glm::vec3(1.0f, 0.0f, 0.0f), true);
    DrawSceneOnly();
    EXPECT_EQ(ScenePixel(1, Px(0), Py(0)), glm::vec3(1.0f, 0.0f, 0.0f)) << "the mask";
    ApplyBloom();
    for (float x : {-19.0f, 0.0f, 19.0f})
        EXPECT_EQ(ScenePixel(0, Px(x), Py(0)), glm::vec3(1.0f, 0.0f, 0.0f)) << "inside at " << x;
    const glm::vec3 near = ScenePixel(0, Px(24.0f), Py(0));
    const glm::vec3 far = ScenePixel(0, Px(32.0f), Py(0));
    EXPECT_GT(near.r, far.r);
    EXPECT_GT(far.r, 0.0f);
    EXPECT_EQ(near.g, 0.0f);
    EXPECT_EQ(near.b, 0.0f);
    EXPECT_EQ(ScenePixel(0, Px(150.0f), Py(0)), glm::vec3(0.0f)) << "beyond the glow";
}

TEST_F(Bloom, AnObjectWithoutBloomOverABloomingOneBlacksTheMaskOut)
{
    AddBox(0.0f, 0.0f, 100.0f, 100.0f, glm::vec3(1.0f, 0.0f, 0.0f), true, 4.0f);
    AddBox(0.0f, 0.0f, 40.0f, 40.0f, glm::vec3(0.0f, 0.0f, 1.0f), false, 2.0f);
    DrawSceneOnly();
    EXPECT_EQ(ScenePixel(1, Px(0), Py(0)), glm::vec3(0.0f));
    ApplyBloom();
    const glm::vec3 centre = ScenePixel(0, Px(0), Py(0));
    EXPECT_EQ(centre.b, 1.0f) << "the blue box stays";
    EXPECT_LT(centre.r, 1.0f) << "not replaced by the mask";
    EXPECT_EQ(ScenePixel(0, Px(45.0f), Py(0)), glm::vec3(1.0f, 0.0f, 0.0f)) << "the bloom box around it";
}

// Glowing shapes in the open, against every border and in a corner, where the reference's
// clamping at each pass matters most.
void AddShapesAgainstEveryBorder()
{
    Renderer::screenState.backgroundColor = glm::vec4(0.1f, 0.1f, 0.1f, 1.0f);
    const float halfW = kGlWindowWidth / 2.0f;
    const float halfH = Renderer::screenState.viewportSize.y / 2.0f;
    AddBox(0.0f, 0.0f, 30.0f, 12.0f, glm::vec3(1.0f, 0.8f, 0.1f), true);
    AddBox(-halfW + 2.0f, 10.0f, 6.0f, 50.0f, glm::vec3(0.2f, 1.0f, 0.3f), true);
    AddBox(halfW - 8.0f, -20.0f, 5.0f, 5.0f, glm::vec3(1.0f, 1.0f, 1.0f), true);
    AddBox(-halfW + 3.0f, halfH - 3.0f, 9.0f, 9.0f, glm::vec3(0.0f, 0.5f, 1.0f), true);
    AddBox(40.0f, -halfH + 1.0f, 70.0f, 3.0f, glm::vec3(1.0f, 0.0f, 1.0f), true);
    AddBox(60.0f, 40.0f, 20.0f, 20.0f, glm::vec3(0.5f, 0.5f, 0.5f), false);
}

TEST_F(Bloom, TheFoldedBlurGivesTheReferencePictureWithinOneStep)
{
    AddShapesAgainstEveryBorder();

    // The reference at full precision: with half-float targets some drivers truncate each of its
    // 25 writes and it drifts darker than the blur it stands for.
    PostProcess::blurChoice.blurMethod = PostProcess::BlurMethod::Reference;
    Renderer::SetBlurPrecision(true);
    DrawSceneOnly();
    ApplyBloom();
    const std::vector<uint8_t> reference = ReadSceneTarget(0);
    // The folded blur as the game runs it, on half-float targets.
    PostProcess::blurChoice.blurMethod = PostProcess::BlurMethod::Folded;
    Renderer::SetBlurPrecision(false);
    DrawSceneOnly();
    ApplyBloom();
    const std::vector<uint8_t> folded = ReadSceneTarget(0);
    EXPECT_LE(LargestDifference(reference, folded), 1);
    // The glow really is there: the pictures differ from the unblurred scene.
    DrawSceneOnly();
    EXPECT_GT(LargestDifference(ReadSceneTarget(0), folded), 20);
}

TEST_F(Bloom, TheReducedBlurGivesTheFullSizePictureWithinTwoSteps)
{
    // On an odd number of rows the last block of the reduced mask is the end row alone.
    struct Case
    {
        int width;
        int height;
    };
    for (const Case c : {Case{kGlWindowWidth, kGlWindowHeight}, Case{kGlWindowWidth - 1, kGlWindowHeight + 1}})
    {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        ResizeRenderer(c.width, c.height);
        DestroyAll();
        AddShapesAgainstEveryBorder();
        // Lines one pixel wide on the last column and the last row: the blur weighs the end
        // pixels apart from their neighbours.
        const float halfW = Renderer::screenState.viewportSize.x / 2.0f;
        const float halfH = Renderer::screenState.viewportSize.y / 2.0f;
        AddBox(halfW - 0.5f, 30.0f, 1.0f, 40.0f, glm::vec3(1.0f), true);
        AddBox(-60.0f, halfH - 0.5f, 50.0f, 1.0f, glm::vec3(0.9f, 0.6f, 0.2f), true);
        PostProcess::blurChoice.blurMethod = PostProcess::BlurMethod::Folded;
        DrawSceneOnly();
        ApplyBloom();
        const std::vector<uint8_t> full = ReadSceneTarget(0);
        PostProcess::blurChoice.blurMethod = PostProcess::BlurMethod::Reduced;
        DrawSceneOnly();
        ApplyBloom();
        const std::vector<uint8_t> reduced = ReadSceneTarget(0);
        EXPECT_EQ(PostProcess::LastBlur(), PostProcess::BlurMethod::Reduced) << "not the full-size blur instead";
        EXPECT_LE(LargestDifference(full, reduced), 2);
        DrawSceneOnly();
        EXPECT_GT(LargestDifference(ReadSceneTarget(0), reduced), 20) << "the glow is there";
    }
    ResizeRenderer(kGlWindowWidth, kGlWindowHeight);
}

class ReadiedGlow : public GlTest
{
protected:
    // The window at another size for a frame, which builds the glow there, and back at the
    // fixture's size with the camera as the fixture sets it.
    static void BackFromAnotherSize();
};

void ReadiedGlow::BackFromAnotherSize()
{
    ResizeRenderer(kGlWindowWidth - 1, kGlWindowHeight + 1);
    RenderFrame();
    ResizeRenderer(kGlWindowWidth, kGlWindowHeight);
    FitCameraToViewport();
}

TEST_F(ReadiedGlow, DrawsTheSamePictureAsOneBuiltInTheFrameAndLeavesTheDrawingStateAlone)
{
    AddShapesAgainstEveryBorder();
    BackFromAnotherSize();
    // What the frame left, for the next one; the readying runs with other values to keep.
    GLint frameViewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, frameViewport);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(3, 4, 50, 60);
    glUseProgram(Renderer::spriteProgram.id);
    // A slice a frame, the frames a millisecond apart while the weights are worked out.
    int slices = 0;
    while (!PrepareReducedGlow())
    {
        ASSERT_LT(++slices, 20000);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_GT(slices, 2) << "readied in slices";
    GLint framebuffer = -1;
    GLint viewport[4] = {0, 0, 0, 0};
    GLint program = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    EXPECT_EQ(framebuffer, 0);
    EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), (std::vector<GLint>{3, 4, 50, 60}));
    EXPECT_EQ(program, static_cast<GLint>(Renderer::spriteProgram.id));
    EXPECT_TRUE(PrepareReducedGlow()) << "nothing left once ready";
    glViewport(frameViewport[0], frameViewport[1], frameViewport[2], frameViewport[3]);
    RenderFrame();
    const std::vector<uint8_t> readiedAhead = ReadSceneTarget(0);

    BackFromAnotherSize();
    RenderFrame();
    EXPECT_EQ(ReadSceneTarget(0), readiedAhead) << "the glow built in the frame";
}

// The full-size blur's two half-float targets are the largest the renderer has; the game's own blur
// never needs them, so they exist only once that blur has run, and only at the size in force.
TEST_F(Bloom, TheFullSizeBlurTargetsAreMadeOnlyWhenThatBlurRuns)
{
    AddBox(0.0f, 0.0f, 40.0f, 30.0f, glm::vec3(1.0f, 0.8f, 0.2f), true);
    for (int width : {kGlWindowWidth + 40, kGlWindowWidth})
    {
        SCOPED_TRACE(width);
        // A new size drops whatever an earlier full-size blur made.
        ResizeRenderer(width, kGlWindowHeight);
        PostProcess::blurChoice.blurMethod = PostProcess::BlurMethod::Reduced;
        RenderFrame();
        EXPECT_EQ(Renderer::pingPong.framebuffers[0], 0u);
        EXPECT_EQ(Renderer::pingPong.textures[1], 0u);

        PostProcess::blurChoice.blurMethod = PostProcess::BlurMethod::Folded;
        RenderFrame();
        ASSERT_NE(Renderer::pingPong.textures[1], 0u);
        GLint w = 0;
        GLint h = 0;
        glBindTexture(GL_TEXTURE_2D, Renderer::pingPong.textures[1]);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
        glBindTexture(GL_TEXTURE_2D, 0);
        EXPECT_EQ(glm::ivec2(w, h), Renderer::targetSize);
    }
}

TEST_F(Bloom, ARotatedCameraDoesNotTurnTheFullScreenPasses)
{
    AddBox(-50.0f, 30.0f, 60.0f, 20.0f, glm::vec3(1.0f, 0.5f, 0.0f), false);
    camera.appliedRotation = 0.4f;
    camera.matricesDirty = true;
    UpdateProjection();
    DrawSceneOnly();
    const std::vector<uint8_t> before = ReadSceneTarget(0);
    ApplyBloom();
    EXPECT_EQ(ReadSceneTarget(0), before);
}

// A glowing outline of `width` pixels around a box that does not glow.
void AddGlowingOutline(float x, float y, float w, float h, glm::vec3 edge, float width)
{
    GameObject* obj = new GameObject("OUTLINE");
    new Transform(obj, 0.0f, x, y, w, h);
    Sprite* sprite = new Sprite(obj, CmEdgeOnly, false, glm::vec3(0.0f), edge);
    sprite->SetBloom(true);
    sprite->SetEdgeWidth(width);
    obj->renderLayer = 3.0f;
    obj->Update(0.0f);
    AddObject(obj);
}

// The glow is worked out only within reach of what was drawn into the mask. Whatever the glow
// targets held from a frame that glowed everywhere, the picture is the one worked out over the
// whole scene.
TEST_F(Bloom, TheGlowWorkedOutNearWhatGlowsIsTheWholeScenesGlow)
{
    const float halfW = kGlWindowWidth / 2.0f;
    const float halfH = kGlWindowHeight / 2.0f;
    struct Case
    {
        const char* name;
        std::function<void()> add;
        bool limited; // the glow area surely leaves part of the scene out
    };
    const Case cases[] = {
        {"a small box in the middle",
         [] { AddBox(10.0f, -5.0f, 16.0f, 12.0f, glm::vec3(1.0f, 0.7f, 0.2f), true); }, true},
        {"two boxes far apart", [&] {
             AddBox(-halfW + 70.0f, 30.0f, 10.0f, 10.0f, glm::vec3(0.2f, 1.0f, 0.4f), true);
             AddBox(halfW - 80.0f, -40.0f, 12.0f, 6.0f, glm::vec3(1.0f, 1.0f, 1.0f), true);
         }, true},
        {"a box half off the screen",
         [&] { AddBox(halfW, 0.0f, 30.0f, 30.0f, glm::vec3(1.0f, 0.2f, 0.8f), true); }, true},
        {"a wide outline, its face not glowing",
         [] { AddGlowingOutline(-30.0f, 10.0f, 40.0f, 24.0f, glm::vec3(0.3f, 0.9f, 1.0f), 7.0f); }, true},
        {"shapes against every border", [] { AddShapesAgainstEveryBorder(); }, false},
    };
    for (const bool turned : {false, true})
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(c.name) + (turned ? ", the camera turned" : ""));
            camera.appliedRotation = turned ? 0.3f : 0.0f;
            camera.matricesDirty = true;
            UpdateProjection();
            // A frame before, glowing all over, leaves light in every glow target.
            DestroyAll();
            AddBox(0.0f, 0.0f, 2.0f * halfW, 2.0f * halfH, glm::vec3(0.8f, 0.8f, 0.3f), true);
            DrawSceneOnly();
            ApplyBloom();

            DestroyAll();
            c.add();
            DrawSceneOnly();
            const Renderer::GlowArea area = Renderer::glowArea;
            ASSERT_FALSE(area.Empty());
            if (c.limited)
            {
                EXPECT_TRUE(area.lo != glm::ivec2(0) || area.hi != Renderer::targetSize);
            }
            ApplyBloom();
            const std::vector<uint8_t> near = ReadSceneTarget(0);

            DrawSceneOnly();
            Renderer::glowArea.AddWholeTarget();
            ApplyBloom();
            const std::vector<uint8_t> whole = ReadSceneTarget(0);
            EXPECT_EQ(LargestDifference(near, whole), 0);
            DrawSceneOnly();
            EXPECT_GT(LargestDifference(ReadSceneTarget(0), whole), 20) << "the glow is there";
        }
}

using CurvedScreen = GlTest;

TEST_F(CurvedScreen, CornersAndASideBandAreBlackAndTheCentreStaysInTheCentre)
{
    Renderer::screenState.backgroundColor = glm::vec4(0.5f, 0.5f, 0.5f, 1.0f);
    // A small dark box in the middle of a grey screen.
    AddBox(0.0f, 0.0f, 10.0f, 10.0f, glm::vec3(0.0f), false);
    RenderFrame();
    const int midY = static_cast<int>(Renderer::screenState.viewportSize.y) / 2;
    const int midX = kGlWindowWidth / 2;
    const glm::vec3 black(0.0f);
    EXPECT_EQ(WindowPixel(0, 0), black);
    EXPECT_EQ(WindowPixel(kGlWindowWidth - 1, 0), black);
    EXPECT_EQ(WindowPixel(0, static_cast<int>(Renderer::screenState.viewportSize.y) - 1), black);
    EXPECT_EQ(WindowPixel(0, midY), black) << "the band down the left side";
    EXPECT_EQ(WindowPixel(kGlWindowWidth - 1, midY), black) << "and down the right side";
    EXPECT_GT(WindowPixel(4, midY).g, 0.1f) << "the picture starts just inside";
    // The dark box shows darker than the grey around it, at the centre.
    EXPECT_LT(WindowPixel(midX, midY).g + 0.1f, WindowPixel(midX + 30, midY).g);
}

// The screen flickers and its scan lines roll with the game's time; held still, two frames at
// different times are the same picture.
TEST_F(CurvedScreen, HeldStillTheScreenNoLongerChangesWithTime)
{
    Renderer::screenState.backgroundColor = glm::vec4(0.5f, 0.5f, 0.5f, 1.0f);
    AddBox(0.0f, 0.0f, 10.0f, 10.0f, glm::vec3(0.0f), false);
    struct Case
    {
        bool still;
        bool same;
    };
    for (const Case c : {Case{false, false}, Case{true, true}})
    {
        SCOPED_TRACE(c.still);
        PostProcess::screenMotion.still = c.still;
        int w = 0, h = 0;
        frameLoop.gameTime = 0.0f;
        RenderFrame();
        const std::vector<uint8_t> first = ReadWindow(w, h);
        frameLoop.gameTime = 0.37f;
        RenderFrame();
        const std::vector<uint8_t> later = ReadWindow(w, h);
        EXPECT_EQ(LargestDifference(first, later) == 0, c.same);
    }
    PostProcess::screenMotion.still = false;
    frameLoop.gameTime = 0.0f;
}
}
