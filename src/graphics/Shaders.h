#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>

// GLSL sources of the game's programs. The object programs write three outputs: the scene, the
// bloom mask and the particle mask (black with the fill's own alpha unless the fill blooms).
namespace Shaders
{
extern const char* const shapeVertex;
extern const char* const shapeFragment;
// Shared by the sprite and the text program.
extern const char* const spriteVertex;
extern const char* const spriteFragment;
// Shared by the blur, combine and screen programs.
extern const char* const postVertex;
// One 9-tap gaussian step along one axis; the reference the fast blur is measured against.
extern const char* const blurFragment;
extern const char* const combineFragment;
extern const char* const screenFragment;
}

namespace Shaders
{
// Many steps of blurFragment along one axis of a target `length` pixels long, as one pass. Pixels
// at least `border` pixels from both ends share `interiorTaps` (offset from the pixel in texels,
// weight), written into the source as constants; pixels nearer an end, where clamping at the edge
// changes the weights, read their own list from row `row` of `edgeTaps` (texel 0: the count;
// texel i: texel position, weight). Offsets between two texels let the linear filter fetch two
// weighted neighbours at once.
std::string FoldedBlurFragment(bool horizontal, int length, int border, const std::vector<glm::vec2>& interiorTaps);
}
