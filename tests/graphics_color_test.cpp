/*
 * Draws colour sprites in a GL scene and reads single pixels back, to check where a box shows its
 * face colour, its outline colour or nothing. The drawing tests list an object, set the outline
 * width or alpha on the returned sprite, draw the scene and then sample points given in world
 * units. The last two tests draw no scene and look only at the sprite's own state.
 */
#include <gtest/gtest.h>

#include "graphics/Color.h"
#include "graphics/Renderer.h"
#include "graphics/Sprite.h"
#include "objects/GameObject.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"
#include "support/GlContext.h"

namespace
{
// A listed object with a Transform at (x, y) of size (w, h) and a colour sprite.
Sprite* AddColorObject(float x, float y, float w, float h, int mode, bool bevel, glm::vec3 face, glm::vec3 edge)
{
    GameObject* obj = new GameObject("BOX");
    new Transform(obj, 0.0f, x, y, w, h);
    Sprite* sprite = new Sprite(obj, mode, bevel, face, edge);
    obj->Update(0.0f);
    AddObject(obj);
    return sprite;
}

// Viewport pixel of a world point (one unit per pixel, camera at the origin).
int Px(float x)
{
    // The cast drops any fraction, so a point between two pixels takes the lower one.
    return static_cast<int>(kGlWindowWidth / 2 + x);
}
int Py(float y)
{
    return static_cast<int>(Renderer::screenState.viewportSize.y / 2 + y);
}

// The tolerance of 0.01 is wider than one 8-bit step (1/255, about 0.004), so a half stored as 127
// or 128 passes.
void ExpectColor(glm::vec3 got, glm::vec3 want, const char* where)
{
    EXPECT_NEAR(got.r, want.r, 0.01f) << where;
    EXPECT_NEAR(got.g, want.g, 0.01f) << where;
    EXPECT_NEAR(got.b, want.b, 0.01f) << where;
}
}

using ColorFill = GlTest;

TEST_F(ColorFill, FaceAndEdgeModesDrawWhatTheySay)
{
    const glm::vec3 face(0.0f, 1.0f, 0.0f);
    const glm::vec3 edge(0.0f, 0.0f, 1.0f);
    // Expected wherever neither face nor outline is drawn.
    const glm::vec3 black(0.0f);
    struct Case
    {
        int mode;
        glm::vec3 centre;
        glm::vec3 border;
    } cases[] = {
        {CmFaceAndEdge, face, edge},
        {CmFaceOnly, face, face},
        {CmEdgeOnly, black, edge},
        {CmNothing, black, black},
    };
    for (const Case& c : cases)
    {
        // Without this the box of the previous case would still be listed and could show through,
        // for example in the CmNothing case.
        DestroyAll();
        // A 40 x 40 box with a 5-pixel outline, centred on the screen.
        Sprite* sprite = AddColorObject(0.0f, 0.0f, 40.0f, 40.0f, c.mode, false, face, edge);
        // Centred on the side at x = 20, the outline covers 17.5 to 22.5, so the sample at 19 hits
        // it, yet still lies on the face when no outline is drawn.
        sprite->SetEdgeWidth(5.0f);
        DrawSceneOnly();
        SCOPED_TRACE(c.mode);
        ExpectColor(ScenePixel(0, Px(0), Py(0)), c.centre, "centre");
        ExpectColor(ScenePixel(0, Px(19), Py(0)), c.border, "on the right edge");
    }
}

TEST_F(ColorFill, BevelledOutlineLeavesTheCutCornersEmpty)
{
    // The face is white although the mode leaves it out, so a face drawn by mistake would show at
    // the centre.
    AddColorObject(0.0f, 0.0f, 100.0f, 100.0f, CmEdgeOnly, true, glm::vec3(1.0f), glm::vec3(1.0f, 0.0f, 0.0f));
    DrawSceneOnly();
    ExpectColor(ScenePixel(0, Px(0), Py(0)), glm::vec3(0.0f), "no face");
    ExpectColor(ScenePixel(0, Px(0), Py(49.5f)), glm::vec3(1.0f, 0.0f, 0.0f), "top side");
    // The corner of the box lies outside the octagon.
    ExpectColor(ScenePixel(0, Px(48), Py(48)), glm::vec3(0.0f), "cut corner");
}

TEST_F(ColorFill, WideOutlineReachesHalfItsWidthOutsideTheBox)
{
    Sprite* sprite = AddColorObject(0.0f, 0.0f, 60.0f, 60.0f, CmEdgeOnly, false, glm::vec3(0.0f), glm::vec3(1.0f));
    // Ten pixels centred on the side at x = 30 cover 25 to 35: 26 and 33 are lit, 20 and 37 are
    // not.
    sprite->SetEdgeWidth(10.0f);
    DrawSceneOnly();
    ExpectColor(ScenePixel(0, Px(33), Py(0)), glm::vec3(1.0f), "4 px outside the right side");
    ExpectColor(ScenePixel(0, Px(37), Py(0)), glm::vec3(0.0f), "beyond the outline");
    ExpectColor(ScenePixel(0, Px(26), Py(0)), glm::vec3(1.0f), "4 px inside");
    ExpectColor(ScenePixel(0, Px(20), Py(0)), glm::vec3(0.0f), "inside the outline");
    ExpectColor(ScenePixel(0, Px(33), Py(33)), glm::vec3(1.0f), "the corner is closed");
}

TEST_F(ColorFill, HalfAlphaBlendsFaceAndOutline)
{
    Renderer::screenState.backgroundColor = glm::vec4(0.0f, 0.0f, 1.0f, 1.0f);
    Sprite* sprite = AddColorObject(0.0f, 0.0f, 40.0f, 40.0f, CmFaceAndEdge, false, glm::vec3(1.0f, 0.0f, 0.0f),
                                    glm::vec3(0.0f, 1.0f, 0.0f));
    sprite->SetEdgeWidth(3.0f);
    sprite->SetAlpha(0.5f);
    DrawSceneOnly();
    ExpectColor(ScenePixel(0, Px(0), Py(0)), glm::vec3(0.5f, 0.0f, 0.5f), "face over blue");
    // The face goes first, giving (0.5, 0, 0.5); half green over that gives (0.25, 0.5, 0.25).
    ExpectColor(ScenePixel(0, Px(19), Py(0)), glm::vec3(0.25f, 0.5f, 0.25f), "outline over the face");
    // The face ends at x = 20, so here the outline blends with the blue background alone.
    ExpectColor(ScenePixel(0, Px(20), Py(0)), glm::vec3(0.0f, 0.5f, 0.5f), "outline over the background");
}

TEST(ColorSprite, ModeOutsideZeroToThreeHasNoFill)
{
    GameObject obj;
    Sprite* sprite = new Sprite(&obj, 7, false, glm::vec3(1.0f), glm::vec3(1.0f));
    EXPECT_EQ(sprite->fill, nullptr);
    sprite->SetBloom(true); // setters on a missing fill are harmless
    sprite->SetAlpha(1.0f);
    sprite->SetEdgeWidth(3.0f);
    sprite->Draw();
    EXPECT_FALSE(sprite->visible);
}

TEST(ColorSprite, EdgeWidthZeroMeansOnePixel)
{
    GameObject obj;
    Sprite* sprite = new Sprite(&obj, CmFaceAndEdge, true, glm::vec3(1.0f), glm::vec3(0.0f));
    sprite->SetEdgeWidth(0.0f);
    // Stops the test here on null, since the lines below dereference the result.
    ASSERT_NE(sprite->GetColor(), nullptr);
    EXPECT_EQ(sprite->GetColor()->edgeWidth, 1.0f);
    // A bevelled box is an octagon: 8 corners make 8 outline segments, and 8 - 2 = 6 triangles
    // fill it.
    EXPECT_EQ(sprite->GetColor()->faceTriangles, 6);
    EXPECT_EQ(sprite->GetColor()->edgeSegments, 8);
}
