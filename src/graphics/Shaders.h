#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>

// GLSL sources of the game's programs. The object programs write two outputs: the scene and the
// bloom mask (black with the fill's own alpha unless the fill blooms).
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
// The merges below are blended onto the scene (one, one minus the source's alpha): alpha 0 adds
// the colour to the scene, alpha 1 replaces the scene with it.
// One merge of the full-size blur: the blur added (additive) or the mask put over the scene.
extern const char* const combineFragment;
extern const char* const screenFragment;
// The bloom mask reduced for the game's blur: each output texel the mean of a block of 2 x 2 mask
// pixels (one linear-filter fetch at the block's middle), the first and last texel of either axis
// (at 0 and `last`) the mask's edge row or column alone.
extern const char* const glowReduceFragment;
// Both merges of the bloom at once: the reduced glow (enlarged by the linear filter, read at
// gl_FragCoord * glowScale + glowOffset) added to the scene, the mask instead wherever it is not
// black.
extern const char* const glowMergeFragment;
}

namespace Shaders
{
// Many steps of blurFragment along one axis of a target `length` pixels long, as one pass, in two
// programs that each draw their own pixels (no branch: a software rasteriser runs both sides of
// one). Pixels far enough from both ends that the clamping at the edge makes no difference share
// `taps` (offset from the pixel in texels, weight), written into the source as constants; the
// texture's own clamp to the edge stands for the clamping of each step there.
std::string FoldedBlurInterior(bool horizontal, int length, const std::vector<glm::vec2>& taps);
// The pixels within `border` of an end, where the clamping changes the weights: each reads its own
// list from the uniform block EdgeTaps, `entries` vec4s of which each row takes `stride`: first the
// number of pairs (x), then pairs of taps (texel position, weight, texel position, weight). Offsets
// between two texels let the linear filter fetch two weighted neighbours at once.
std::string FoldedBlurBorder(bool horizontal, int length, int border, int stride, int entries);
}
