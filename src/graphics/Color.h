#pragma once

#include <glm/vec3.hpp>

#include "graphics/Fill.h"

namespace Renderer
{
struct Mesh;
}

// What a Color fill draws.
enum ColorMode : int
{
    CmFaceAndEdge = 0,
    CmFaceOnly = 1,
    CmEdgeOnly = 2,
    CmNothing = 3
};

// A flat-coloured unit square, or an octagon with cut corners when `bevel` is set, with an
// outline through its corner vertices (half of a wide outline lies outside the object's box).
// Alpha applies to face and outline alike.
class Color : public Fill
{
public:
    // mode is a ColorMode (0 to 3); face and edge are RGB.
    Color(int mode, bool bevel, const glm::vec3& face, const glm::vec3& edge);

    void Draw(float* transform) override;
    unsigned int Program() const override;

    int mode;
    glm::vec3 faceColor;
    glm::vec3 edgeColor;
    bool bevel;
    // Outline width in pixels of the target; 1 unless the archetype's "edgeWidth" says otherwise.
    float edgeWidth = 1.0f;
    int faceTriangles;
    int edgeSegments;
};

// Draws the outline of `mesh` under `transform` (row-major) with shapeProgram. Widths up to one
// pixel use GL lines; wider outlines are built from quads, because line widths above 1 are not
// available on every context. Used by Color and by outlined Texture fills.
void DrawOutline(const Renderer::Mesh& mesh, const float* transform, const glm::vec3& color, float alpha,
                 bool bloom, float width);
// Frees the buffers wide outlines are built in; part of the renderer's shutdown.
void ReleaseOutlineBuffers();
