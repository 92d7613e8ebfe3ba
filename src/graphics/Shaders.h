#pragma once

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
// Many steps of blurFragment folded into one pass along one axis (see PostProcess.cpp).
extern const char* const foldedBlurFragment;
extern const char* const combineFragment;
extern const char* const screenFragment;
}
