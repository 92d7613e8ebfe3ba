/*
 * Draws box colliders with the debug toggle on and reads pixels back to see where the green
 * outline falls. The fixture switches the toggle on around each test, and the tests list objects,
 * draw the scene and sample points given relative to the middle of the viewport. Each collider is
 * updated once by hand before drawing, so that its box fits the transform.
 */
#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>
#include <gtest/gtest.h>

#include "graphics/Camera.h"
#include "graphics/Renderer.h"
#include "graphics/Sprite.h"
#include "input/Input.h"
#include "objects/GameObject.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"
#include "physics/Collider.h"
#include "support/GlContext.h"

namespace
{
// One world unit per pixel, the camera at the origin: the viewport pixel of a world point.
glm::ivec2 Pixel(glm::vec2 p)
{
    return glm::ivec2(static_cast<int>(Renderer::screenState.viewportSize.x / 2 + p.x),
                      static_cast<int>(Renderer::screenState.viewportSize.y / 2 + p.y));
}

bool Green(glm::vec3 c)
{
    return c.g > 0.9f && c.r < 0.1f && c.b < 0.1f;
}

// A one-pixel line lands on one of the pixels beside its exact place.
bool GreenNear(glm::vec2 p)
{
    const glm::ivec2 q = Pixel(p);
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (Green(ScenePixel(0, q.x + dx, q.y + dy)))
                return true;
    return false;
}

bool Black(glm::vec2 p)
{
    const glm::ivec2 q = Pixel(p);
    // Samples one exact pixel, unlike GreenNear, so a point tested here must lie more than a pixel
    // away from any outline.
    return glm::length(ScenePixel(0, q.x, q.y)) < 0.01f;
}

class ColliderOutline : public GlTest
{
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        savedFlags = DebugFlags;
        DebugFlags |= DebugFlag::ShowColliders;
    }
    void TearDown() override
    {
        // DebugFlags is global, so the saved value goes back whole; clearing just the one bit
        // could switch off a toggle that was on before the test.
        DebugFlags = savedFlags;
        GlTest::TearDown();
    }

    // Lists a static, non-ghost box whose collider is already fitted; the zero-length update does
    // the fitting without advancing time.
    GameObject* AddBox(glm::vec2 centre, glm::vec2 size, float rotation = 0)
    {
        GameObject* obj = new GameObject("BOX");
        new Transform(obj, rotation, centre.x, centre.y, size.x, size.y);
        new Collider(obj, ColliderKind::Box, true, false);
        obj->Update(0);
        AddObject(obj);
        return obj;
    }

    uint32_t savedFlags = 0;
};

TEST_F(ColliderOutline, EachBoxShowsAGreenOutlineWhileTheToggleIsOn)
{
    // Half sizes 20 and 15 put the sides at x = -80 and -40 and at y = -15 and 15, the points
    // sampled below.
    AddBox({-60, 0}, {40, 30});
    AddBox({60, 0}, {40, 20}, glm::half_pi<float>()); // turned: 20 wide, 40 high on screen
    DrawSceneOnly();
    EXPECT_TRUE(GreenNear({-80, 0})) << "left side";
    EXPECT_TRUE(GreenNear({-40, 0})) << "right side";
    EXPECT_TRUE(GreenNear({-60, 15})) << "top side";
    EXPECT_TRUE(GreenNear({-60, -15})) << "bottom side";
    EXPECT_TRUE(Black({-60, 0})) << "only the outline";
    EXPECT_TRUE(Black({-60, 20})) << "nothing outside";
    EXPECT_TRUE(GreenNear({50, 0})) << "turned box, left side";
    EXPECT_TRUE(GreenNear({60, 20})) << "turned box, top side";
    // The turned box spans x from 50 to 70, so 75 lies outside it.
    EXPECT_TRUE(Black({75, 0})) << "turned box is narrow";

    DebugFlags &= ~DebugFlag::ShowColliders;
    DrawSceneOnly();
    // The same point was green in the first draw, so only the cleared flag can account for the
    // change.
    EXPECT_FALSE(GreenNear({-40, 0})) << "toggle off: no outline";
}

TEST_F(ColliderOutline, AHudTextOutlineCoversItsTextWhereItIsSeen)
{
    // The camera looks elsewhere; a HUD object stays put on screen.
    camera.appliedPosition = {500, 300};
    GameObject* obj = new GameObject("LABEL");
    Transform* t = new Transform(obj, 0, -100, 0, 20, 30);
    t->isHUD = true;
    Sprite* sprite = new Sprite(obj, "abc\nd", FontDesc{"RegularText.png", 13, 94});
    sprite->SetText("abc\nd");
    sprite->SetAlpha(0); // only the outline is of interest
    Collider* c = new Collider(obj, ColliderKind::Box, true, true);
    // The camera must be placed before this update, because the fitted box includes the camera
    // position.
    c->Update(0);
    AddObject(obj);

    // Three cells wide and two lines high, starting with the first glyph centred on (-100, 0).
    EXPECT_EQ(c->BoxSize(), glm::vec2(60, 60));
    // The middle of three 20-wide cells is 20 right of the first glyph, and the middle of two
    // 30-high lines is 15 below it. Adding the camera position gives (420, 285) in world space.
    EXPECT_EQ(c->BoxCentre(), glm::vec2(500 - 100 + 20, 300 - 15));

    DrawSceneOnly();
    // Drawing takes the camera offset out again, so the box is centred on (-80, -15) on screen and
    // reaches 30 each way.
    EXPECT_TRUE(GreenNear({-110, -15})) << "left side";
    EXPECT_TRUE(GreenNear({-50, -15})) << "right side";
    EXPECT_TRUE(GreenNear({-80, 15})) << "top side";
    EXPECT_TRUE(GreenNear({-80, -45})) << "bottom side";
    EXPECT_TRUE(Black({-80, -15}));
}
}
