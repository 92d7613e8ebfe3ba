/*
 * Draws flat unit squares and bevelled octagons with the renderer's shared meshes, and strokes
 * outlines for this fill and for others. Color::Draw sends the face first and hands the edge to
 * DrawOutline, so the edge lies over the face. DrawOutline sets program, bloom and colour, then
 * either draws the mesh's GL lines or goes to DrawWideOutline, which relies on that state. Wide
 * outlines share one pair of buffers, created on first use, refilled by each draw and tied to the
 * renderer generation that made them.
 */
#include "graphics/Color.h"

#include <cmath>
#include <vector>

#include <GL/glew.h>
#include <glm/vec2.hpp>

#include "graphics/Renderer.h"

namespace
{
// Wide outlines are rebuilt into these on every draw.
GLuint outlineVertices = 0;
GLuint outlineIndices = 0;
unsigned int outlineGeneration = 0;

const float kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

const float kQuadCorners[] = {-0.5f, 0.5f, 0.5f, 0.5f, 0.5f, -0.5f, -0.5f, -0.5f};
const float kBevelCorners[] = {-0.5f, 0.45f,  -0.45f, 0.5f,  0.45f,  0.5f,  0.5f,  0.45f,
                               0.5f,  -0.45f, 0.45f,  -0.5f, -0.45f, -0.5f, -0.5f, -0.45f};

// The matrix is row-major with its translation in m[2] and m[5]; the third row is not applied.
glm::vec2 Apply(const float* m, float x, float y)
{
    return glm::vec2(m[0] * x + m[1] * y + m[2], m[3] * x + m[4] * y + m[5]);
}

void DrawWideOutline(const Renderer::Mesh& mesh, const float* transform, float width)
{
    // Ids from an earlier renderer generation mean nothing in the new one, so a changed generation
    // calls for new buffers just as a zero id does.
    if (outlineGeneration != Renderer::Generation() || !outlineVertices)
    {
        glGenBuffers(1, &outlineVertices);
        glGenBuffers(1, &outlineIndices);
        outlineGeneration = Renderer::Generation();
    }
    // The corners of the unit shape: the bevel octagon or the square, in outline order.
    const bool octagon = mesh.outlineCount == 16;
    // Eight sides at two indices each give the 16 that marks the octagon.
    const float* corners = octagon ? kBevelCorners : kQuadCorners;
    const int count = octagon ? 8 : 4;

    // Device coordinates to pixels of the current (off-screen) viewport and back.
    const glm::vec2 half = glm::vec2(Renderer::targetSize) * 0.5f;
    if (half.x <= 0.0f || half.y <= 0.0f)
        return;
    // Sides are measured in pixels so that the outline is equally wide on each of them, even when
    // the box or the target is not square.
    std::vector<glm::vec2> pixels(count);
    for (int i = 0; i < count; ++i)
        pixels[i] = Apply(transform, corners[2 * i], corners[2 * i + 1]) * half;

    const float h = width * 0.5f;
    std::vector<float> vertices;
    std::vector<unsigned int> indices;
    for (int i = 0; i < count; ++i)
    {
        const glm::vec2 a = pixels[i];
        const glm::vec2 b = pixels[(i + 1) % count];
        const glm::vec2 d = b - a;
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        // A side collapsed to a point has no direction, and dividing by its length would spoil the
        // vertices.
        if (length < 1e-6f)
            continue;
        // Each side runs on by half the width at both ends, so the corners close.
        const glm::vec2 along = d / length * h;
        // With width 4, h is 2: a side from (0, 0) to (10, 0) gets along (2, 0) and across (0, 2),
        // so its quad covers x from -2 to 12 and y from -2 to 2.
        const glm::vec2 across(-along.y, along.x);
        const glm::vec2 quad[4] = {a - along + across, b + along + across, b + along - across, a - along - across};
        const unsigned int base = static_cast<unsigned int>(vertices.size() / 3);
        for (const glm::vec2& q : quad)
        {
            vertices.push_back(q.x / half.x);
            vertices.push_back(q.y / half.y);
            vertices.push_back(1.0f);
        }
        for (unsigned int k : {0u, 1u, 2u, 0u, 2u, 3u})
            indices.push_back(base + k);
    }
    if (indices.empty())
        return;
    glBindBuffer(GL_ARRAY_BUFFER, outlineVertices);
    glBufferData(GL_ARRAY_BUFFER, vertices.size() * sizeof(float), vertices.data(), GL_STREAM_DRAW);
    glVertexAttribPointer(Renderer::shapeProgram.position, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    // The corners already went through the object's transform, so the shader must not apply it
    // again.
    UploadMatrix(Renderer::shapeProgram.transform, kIdentity);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, outlineIndices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(unsigned int), indices.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
}
}

// A convex shape of n corners splits into n - 2 triangles: 6 for the octagon, 2 for the square.
Color::Color(int mode, bool bevel, const glm::vec3& face, const glm::vec3& edge)
    : Fill(FkColor), mode(mode), faceColor(face), edgeColor(edge), bevel(bevel), faceTriangles(bevel ? 6 : 2),
      edgeSegments(bevel ? 8 : 4)
{
}

unsigned int Color::Program() const
{
    return Renderer::shapeProgram.id;
}

void Color::Draw(float* transform)
{
    if (!Renderer::Ready() || !transform)
        return;
    const Renderer::Mesh& mesh = bevel ? Renderer::bevelMesh : Renderer::quadMesh;
    const Renderer::ObjectProgram& p = Renderer::shapeProgram;
    glUseProgram(p.id);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
    glVertexAttribPointer(p.position, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    UploadMatrix(p.transform, transform);
    Renderer::SetBloom(p.bloom, bloom);
    if (mode == CmFaceAndEdge || mode == CmFaceOnly)
    {
        glUniform4f(p.color, faceColor.r, faceColor.g, faceColor.b, alpha);
        if (bloom)
            Renderer::glowArea.Add(transform, 0.0f);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.fill);
        glDrawElements(GL_TRIANGLES, faceTriangles * 3, GL_UNSIGNED_INT, nullptr);
    }
    if (mode == CmFaceAndEdge || mode == CmEdgeOnly)
        DrawOutline(mesh, transform, edgeColor, alpha, bloom, edgeWidth);
}

void DrawOutline(const Renderer::Mesh& mesh, const float* transform, const glm::vec3& color, float alpha,
                 bool bloom, float width)
{
    if (!Renderer::Ready() || !transform)
        return;
    const Renderer::ObjectProgram& p = Renderer::shapeProgram;
    glUseProgram(p.id);
    Renderer::SetBloom(p.bloom, bloom);
    if (bloom)
        Renderer::glowArea.Add(transform, width);
    glUniform4f(p.color, color.r, color.g, color.b, alpha);
    if (width > 1.0f)
    {
        DrawWideOutline(mesh, transform, width);
        return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
    glVertexAttribPointer(p.position, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    UploadMatrix(p.transform, transform);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.outline);
    glLineWidth(1.0f);
    glDrawElements(GL_LINES, mesh.outlineCount, GL_UNSIGNED_INT, nullptr);
}

void ReleaseOutlineBuffers()
{
    // Only ids made in the running generation may be deleted; after a restart the same numbers
    // could name other buffers. The zeroing below happens either way, so the next wide outline
    // makes new ones.
    if (outlineVertices && outlineGeneration == Renderer::Generation() && Renderer::Ready())
    {
        glDeleteBuffers(1, &outlineVertices);
        glDeleteBuffers(1, &outlineIndices);
    }
    outlineVertices = 0;
    outlineIndices = 0;
}
