/*
 * Draws particles with a real GL context and checks either the pixels read back from the scene's
 * two targets or the picture a particle's fill resolves to. The first test goes through the object
 * list and a full scene draw; the second steps a lone emitter and draws nothing.
 */
#include <gtest/gtest.h>

#include "graphics/ParticleEmitter.h"
#include "graphics/Sprite.h"
#include "graphics/Texture.h"
#include "objects/GameObject.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"
#include "support/GlContext.h"

namespace
{
class ParticleDrawing : public GlTest
{
};

// One world unit per pixel, camera at the origin: the viewport's centre pixel is world (0, 0).
glm::ivec2 Centre()
{
    return {kGlWindowWidth / 2, kGlWindowHeight / 2};
}

TEST_F(ParticleDrawing, ParticlesShowTheirColourButNeverGlowAndCoverTheBloomUnderThem)
{
    // A glowing panel behind, and an object spraying one still green particle over its middle.
    auto* panel = new GameObject("Panel");
    // The larger layer number lies behind: the panel at 5 is covered by the sprayer's particle at
    // 1.
    panel->renderLayer = 5.0f;
    new Transform(panel, 0.0f, 0.0f, 0.0f, 200.0f, 100.0f);
    auto* panelSprite = new Sprite(panel, 1, false, glm::vec3(1.0f, 0.0f, 0.0f), glm::vec3(0.0f));
    panelSprite->SetBloom(true);
    AddObject(panel);

    auto* sprayer = new GameObject("Sprayer");
    sprayer->renderLayer = 1.0f;
    new Transform(sprayer, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    ParticleSettings s;
    s.count = 1;
    s.cycle = 1.0f;
    s.lifetime = 10.0f;
    // At this size the particle stays clear of the sample taken 60 pixels to the right, which is
    // still on the panel, whose half width is 100.
    s.scale = 30.0f;
    s.colors = {{0.0f, 1.0f, 0.0f}};
    auto* emitter = new ParticleEmitter(sprayer, s);
    AddObject(sprayer);
    for (auto* obj : ObjectManager::objects)
        obj->Update(1.0f / 60.0f);
    ASSERT_EQ(emitter->particles.size(), 1u);

    DrawSceneOnly();
    const glm::ivec2 c = Centre();
    const glm::vec3 scene = ScenePixel(0, c.x, c.y);
    EXPECT_NEAR(scene.g, 1.0f, 0.02f);
    EXPECT_NEAR(scene.r, 0.0f, 0.02f);
    EXPECT_NEAR(ScenePixel(1, c.x, c.y).r, 0.0f, 0.02f);       // no glow where the particle is
    EXPECT_NEAR(ScenePixel(1, c.x + 60, c.y).r, 1.0f, 0.02f);  // the panel still glows beside it
}

TEST_F(ParticleDrawing, WithoutPicturesOrColoursParticlesShowTheErrorPicture)
{
    GameObject sprayer;
    new Transform(&sprayer, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    ParticleSettings s;
    s.count = 3;
    s.cycle = 1.0f;
    s.lifetime = 10.0f;
    s.scale = 10.0f;
    auto* emitter = new ParticleEmitter(&sprayer, s);
    // Forty frames are about 0.67 s, twice the spawn interval of 1/3 s, so there are particles to
    // look at.
    for (int i = 0; i < 40; ++i)
        emitter->Update(1.0f / 60.0f);
    ASSERT_FALSE(emitter->particles.empty());
    for (const Particle& p : emitter->particles)
    {
        auto* texture = dynamic_cast<Texture*>(p.fill);
        ASSERT_NE(texture, nullptr);
        const unsigned int drawn = texture->Picture();
        EXPECT_EQ(drawn, TextureCache::ErrorPicture());
    }
    // Zero is GL's name for no texture, so the comparisons above would also hold if nothing had
    // been loaded; this rules that out.
    EXPECT_NE(TextureCache::ErrorPicture(), 0u);
}
}
