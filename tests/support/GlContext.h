#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <gtest/gtest.h>

// A real window and OpenGL context with every renderer resource, for tests that draw. The window
// is small (the rasteriser is software) and the renderer is started once per test program and
// kept for all its tests. Needs a display: the test script runs everything under Xvfb.
inline constexpr int kGlWindowWidth = 384;
inline constexpr int kGlWindowHeight = 204;

// Starts the renderer on a kGlWindowWidth x kGlWindowHeight window unless it runs already.
// Empty on success, else why it failed.
std::string EnsureTestRenderer();

// Fixture for drawing tests: a running renderer; the camera reset with one world unit per pixel
// of the viewport (view size = viewport size) and its matrices rebuilt; no objects listed; a
// black background; the game's reduced blur on half-float targets; empty picture caches.
class GlTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The camera reset with one world unit per pixel of the viewport, its matrices rebuilt.
    static void FitCameraToViewport();
    // BeginScene, DrawObjects, ApplyBloom and PresentScreen, as one frame does.
    static void RenderFrame();
    // Draws the listed objects into the freshly cleared scene target, without post-processing.
    static void DrawSceneOnly();
};

class Sprite;

// One attachment of the scene target (0 scene, 1 bloom mask) as RGB bytes, rows
// bottom first, Renderer::targetSize wide and high.
std::vector<uint8_t> ReadSceneTarget(int attachment);
// The pixel at (x, y) of an attachment, from the bottom left, as 0-1 values.
glm::vec3 ScenePixel(int attachment, int x, int y);
// The window's back buffer (what the next swap shows) as RGB bytes, rows bottom first.
std::vector<uint8_t> ReadWindow(int& width, int& height);
glm::vec3 WindowPixel(int x, int y);

// The RGBA bytes a texture samples to, bottom row first, whatever channels it stores.
std::vector<unsigned char> SampledPixels(unsigned int texture);

// A listed box of one colour centred on (x, y), w x h world units, glowing when `bloom`.
Sprite* AddTestBox(float x, float y, float w, float h, glm::vec3 face, bool bloom, float layer = 3.0f);

// Writes an RGBA picture (rows top first, 4 bytes per pixel) as a PNG file.
void WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
// A picture of width x height filled with one colour (0-1 RGBA).
std::vector<uint8_t> SolidPicture(int width, int height, glm::vec4 color);
