/*
 * Checks where a parallax layer ends up for a given camera position, and how a layer is built from
 * a behaviour block and cloned. The position test works through the global camera and
 * levelPlacement, so it puts both back afterwards.
 */
#include <gtest/gtest.h>

#include <json/json.h>

#include "app/Readers.h"
#include "graphics/Camera.h"
#include "graphics/Parallax.h"
#include "objects/BehaviorTable.h"
#include "objects/GameObject.h"
#include "objects/LevelReader.h"
#include "objects/Transform.h"

namespace
{
struct ParallaxCase
{
    float factor;
    float cameraX;
    float expectedX;
};

// Origin at x 300, the layer placed at (1000, 40): factor 0 follows the camera one to one, factor
// 1 stays put in the world, and the height never moves.
TEST(Parallax, MovesByTheUnusedFractionOfTheCameraTravel)
{
    // For factor 0.25 with the camera at -100, the camera has travelled -400 from the origin; the
    // layer takes 0.75 of that, -300, and lands at 1000 - 300 = 700.
    const ParallaxCase cases[] = {
        {0.0f, 300.0f, 1000.0f},
        {0.0f, 800.0f, 1500.0f},
        {1.0f, 800.0f, 1000.0f},
        {0.25f, -100.0f, 700.0f},
    };
    const glm::vec2 savedOrigin = levelPlacement.parallaxOrigin;
    const glm::vec2 savedCamera = camera.position;
    // The origin's 999 and the camera's 250 differ in height on purpose: a layer that followed
    // vertical travel would leave y 40.
    levelPlacement.parallaxOrigin = {300.0f, 999.0f};
    for (const ParallaxCase& c : cases)
    {
        GameObject layer;
        layer.startPosition = {1000.0f, 40.0f};
        auto* transform = new Transform(&layer, 0.0f, 0.0f, -5.0f, 10.0f, 10.0f);
        auto* parallax = new Parallax(&layer, c.factor);
        camera.position = {c.cameraX, 250.0f};
        // Cleared so that the flag seen after Update can only have been set by Update.
        transform->dirty = false;
        parallax->Update(0.016f);
        EXPECT_FLOAT_EQ(transform->position.x, c.expectedX) << "factor " << c.factor;
        EXPECT_FLOAT_EQ(transform->position.y, 40.0f);
        EXPECT_TRUE(transform->dirty);
    }
    levelPlacement.parallaxOrigin = savedOrigin;
    camera.position = savedCamera;
}

TEST(Parallax, BehaviourType17BuildsALayerWithFactorZeroAndClonesKeepTheFactor)
{
    RegisterReaders();
    GameObject layer;
    Json::Value block;
    block["type"] = 17;
    ReadBehavior(&layer, block);
    auto* parallax = layer.GetComponent<Parallax>(CtBehavior);
    ASSERT_NE(parallax, nullptr);
    EXPECT_FLOAT_EQ(parallax->factor, 0.0f);

    parallax->factor = 0.5f;
    GameObject copy;
    parallax->Clone(&copy);
    auto* cloned = copy.GetComponent<Parallax>(CtBehavior);
    ASSERT_NE(cloned, nullptr);
    EXPECT_FLOAT_EQ(cloned->factor, 0.5f);
}
}
