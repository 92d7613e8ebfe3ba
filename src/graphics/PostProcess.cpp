#include "graphics/PostProcess.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include <GL/glew.h>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "app/Game.h"
#include "graphics/Renderer.h"
#include "graphics/Shaders.h"

namespace PostProcess
{
BlurMethod blurMethod = BlurMethod::Folded;
ScreenMotion screenMotion;
}

namespace
{
using namespace Renderer;

// The gaussian step of the blur pass: weight[0] for the pixel, weight[i] for each neighbour at i.
const double kWeights[5] = {0.227027f, 0.1945946f, 0.1216216f, 0.054054f, 0.016216f};
const int kReach = 4;
const int kHorizontalPasses = (PostProcess::kBlurPasses + 1) / 2;
const int kVerticalPasses = PostProcess::kBlurPasses / 2;
// Weight left out at each end of a folded tap list; far below one step of an 8-bit channel.
const double kDroppedWeight = 1e-4;
const int kMaxInteriorTaps = 64;
// The uniform block binding the folded passes' end lists use.
const GLuint kEdgeBinding = 0;

// Every full-screen pass stretches the unit screen quad over the whole target:
// viewProjection x S(viewSize) without the camera's position (the quad's third coordinate is 0)
// and without its rotation, so each pass stays aligned with the pixels it reads.
const float kFullScreen[9] = {2, 0, 0, 0, 2, 0, 0, 0, 1};

// One of the two programs of a folded pass.
struct FoldedProgram
{
    GLuint id = 0;
    GLint image = -1;
    GLint transform = -1;
    GLint aPos = -1;
    GLint aTexCoords = -1;
};

// One folded axis of the blur for one target size.
struct AxisTaps
{
    bool horizontal = true;
    int length = 0;
    int border = 0;
    // Offset from the pixel in texels, weight.
    std::vector<glm::vec2> interior;
    // The end lists, a uniform block: per row a header (x: the number of pairs) and pairs of taps
    // (texel position, weight, texel position, weight).
    GLuint edgeBuffer = 0;
    // The pass for this axis and length: the pixels away from the ends with the interior taps
    // built in, and the `border` pixels at each end with their own lists.
    FoldedProgram middle;
    FoldedProgram ends;
};

// Horizontal, vertical.
AxisTaps axes[2];
// A folded pass that would not build leaves the game on the reference blur.
bool foldedBroken = false;

// Weights at consecutive texels (the first at `first`) as linear-filter fetches of two texels each,
// the negligible ends left out.
std::vector<glm::vec2> Fold(const std::vector<double>& w, double first)
{
    int lo = 0;
    int hi = static_cast<int>(w.size()) - 1;
    for (double cut = 0.0; lo < hi && cut + w[lo] < kDroppedWeight; ++lo)
        cut += w[lo];
    for (double cut = 0.0; hi > lo && cut + w[hi] < kDroppedWeight; --hi)
        cut += w[hi];
    std::vector<glm::vec2> taps;
    for (int i = lo; i <= hi; i += 2)
    {
        const double a = w[i];
        const double b = i + 1 <= hi ? w[i + 1] : 0.0;
        const double sum = a + b;
        if (sum <= 0.0)
            continue;
        taps.emplace_back(static_cast<float>(first + i + b / sum), static_cast<float>(sum));
    }
    return taps;
}

// The weights of `passes` gaussian steps far from any border: the step convolved with itself.
std::vector<double> InteriorKernel(int passes)
{
    std::vector<double> k{1.0};
    for (int p = 0; p < passes; ++p)
    {
        std::vector<double> next(k.size() + 2 * kReach, 0.0);
        for (size_t i = 0; i < k.size(); ++i)
            for (int d = -kReach; d <= kReach; ++d)
                next[i + kReach + d] += k[i] * kWeights[std::abs(d)];
        k = std::move(next);
    }
    return k;
}

// The weights pixel n of a line of `length` pixels takes from every pixel after `passes` steps,
// each of which clamps its reads at the two ends of the line.
std::vector<double> BorderRow(int n, int length, int passes)
{
    std::vector<double> row(length, 0.0);
    row[n] = 1.0;
    for (int p = 0; p < passes; ++p)
    {
        std::vector<double> next(length, 0.0);
        for (int j = 0; j < length; ++j)
        {
            if (row[j] == 0.0)
                continue;
            for (int d = -kReach; d <= kReach; ++d)
                next[std::clamp(j + d, 0, length - 1)] += row[j] * kWeights[std::abs(d)];
        }
        row = std::move(next);
    }
    return row;
}

// How many pixels at each end of a line of `length` see the clamping of the `passes` steps: past
// them, the weights with the clamping at every step and `kernel` clamped once at the ends (what the
// texture's own clamp gives the interior taps) differ by less than the weight the taps leave out.
int ClampedEnds(int length, int passes, const std::vector<double>& kernel)
{
    const int centre = kReach * passes;
    const int most = std::min(centre, (length + 1) / 2);
    for (int n = 0; n < most; ++n)
    {
        const std::vector<double> exact = BorderRow(n, length, passes);
        std::vector<double> once(length, 0.0);
        for (size_t i = 0; i < kernel.size(); ++i)
            once[std::clamp(n + static_cast<int>(i) - centre, 0, length - 1)] += kernel[i];
        double apart = 0.0;
        for (int j = 0; j < length; ++j)
            apart += std::abs(exact[j] - once[j]);
        if (apart < kDroppedWeight)
            return n;
    }
    return most;
}

FoldedProgram BuildFoldedProgram(const std::string& source)
{
    FoldedProgram p;
    unsigned int fragment = CompileShader(source.c_str(), GL_FRAGMENT_SHADER);
    unsigned int vertex = CompileShader(Shaders::postVertex, GL_VERTEX_SHADER);
    p.id = LinkProgram(vertex, fragment);
    p.image = glGetUniformLocation(p.id, "image");
    const GLuint block = glGetUniformBlockIndex(p.id, "EdgeTaps");
    if (block != GL_INVALID_INDEX)
        glUniformBlockBinding(p.id, block, kEdgeBinding);
    p.transform = glGetUniformLocation(p.id, "transform");
    p.aPos = glGetAttribLocation(p.id, "aPos");
    p.aTexCoords = glGetAttribLocation(p.id, "aTexCoords");
    if (p.aPos >= 0)
        glEnableVertexAttribArray(p.aPos);
    if (p.aTexCoords >= 0)
        glEnableVertexAttribArray(p.aTexCoords);
    return p;
}

void ReleaseAxis(AxisTaps& axis)
{
    if (axis.edgeBuffer)
        glDeleteBuffers(1, &axis.edgeBuffer);
    for (const FoldedProgram* p : {&axis.middle, &axis.ends})
        if (p->id)
            glDeleteProgram(p->id);
    axis = AxisTaps{};
}

void BuildAxis(AxisTaps& axis, bool horizontal, int length, int passes)
{
    ReleaseAxis(axis);
    axis.horizontal = horizontal;
    axis.length = length;
    const std::vector<double> kernel = InteriorKernel(passes);
    axis.interior = Fold(kernel, -kReach * passes);
    if (static_cast<int>(axis.interior.size()) > kMaxInteriorTaps)
        axis.interior.resize(kMaxInteriorTaps);

    axis.border = ClampedEnds(length, passes, kernel);
    std::vector<std::vector<glm::vec2>> rows;
    size_t widest = 0;
    for (int r = 0; r < 2 * axis.border; ++r)
    {
        const int n = r < axis.border ? r : length - axis.border + (r - axis.border);
        std::vector<glm::vec2> taps = Fold(BorderRow(n, length, passes), 0.0);
        for (glm::vec2& t : taps)
            t.x += 0.5f; // texel position to texture coordinate (times the texel size)
        widest = std::max(widest, taps.size());
        rows.push_back(std::move(taps));
    }
    const int stride = 1 + static_cast<int>(widest + 1) / 2;
    std::vector<glm::vec4> entries(static_cast<size_t>(stride) * std::max<size_t>(1, rows.size()), glm::vec4(0.0f));
    for (size_t r = 0; r < rows.size(); ++r)
    {
        const std::vector<glm::vec2>& taps = rows[r];
        glm::vec4* row = &entries[r * stride];
        row[0].x = static_cast<float>((taps.size() + 1) / 2);
        for (size_t i = 0; i < taps.size(); i += 2)
        {
            // An odd list ends on a tap of no weight at the last position.
            const glm::vec2 second = i + 1 < taps.size() ? taps[i + 1] : glm::vec2(taps[i].x, 0.0f);
            row[1 + i / 2] = glm::vec4(taps[i], second);
        }
    }
    const GLsizeiptr bytes = static_cast<GLsizeiptr>(entries.size() * sizeof(glm::vec4));
    GLint largest = 0;
    glGetIntegerv(GL_MAX_UNIFORM_BLOCK_SIZE, &largest);
    if (bytes > largest)
        throw ShaderError("the blur's end lists do not fit in a uniform block");
    glGenBuffers(1, &axis.edgeBuffer);
    glBindBuffer(GL_UNIFORM_BUFFER, axis.edgeBuffer);
    glBufferData(GL_UNIFORM_BUFFER, bytes, entries.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_UNIFORM_BUFFER, 0);

    axis.middle = BuildFoldedProgram(Shaders::FoldedBlurInterior(horizontal, length, axis.interior));
    axis.ends = BuildFoldedProgram(Shaders::FoldedBlurBorder(horizontal, length, axis.border, stride,
                                                                static_cast<int>(entries.size())));
}

void PointAtScreenQuad(GLint aPos, GLint aTexCoords)
{
    glBindBuffer(GL_ARRAY_BUFFER, screenQuad.vertices);
    glVertexAttribPointer(aPos, 2, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, screenQuad.texcoords);
    glVertexAttribPointer(aTexCoords, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, screenQuad.fill);
}

void DrawScreenQuad()
{
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
}

void ClearPingPong()
{
    const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (GLuint fb : pingPong.framebuffers)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, fb);
        glClearBufferfv(GL_COLOR, 0, black);
    }
}

void ReferenceBlur()
{
    glUseProgram(blurProgram.id);
    UploadMatrix(blurProgram.transform, kFullScreen);
    PointAtScreenQuad(blurProgram.aPos, blurProgram.aTexCoords);
    glActiveTexture(GL_TEXTURE0);
    bool horizontal = true;
    bool first = true;
    for (int pass = 0; pass < PostProcess::kBlurPasses; ++pass)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, pingPong.framebuffers[horizontal ? 1 : 0]);
        glUniform1i(blurProgram.control, horizontal ? 1 : 0);
        glBindTexture(GL_TEXTURE_2D, first ? sceneTarget.textures[1] : pingPong.textures[horizontal ? 0 : 1]);
        DrawScreenQuad();
        horizontal = !horizontal;
        first = false;
    }
}

// The full-screen quad drawn with one program over the pixels from `from` to `to` (exclusive) along
// the axis, all of them across it.
void DrawSpan(const AxisTaps& axis, const FoldedProgram& p, int from, int to)
{
    if (to <= from)
        return;
    glUseProgram(p.id);
    UploadMatrix(p.transform, kFullScreen);
    glUniform1i(p.image, 0);
    PointAtScreenQuad(p.aPos, p.aTexCoords);
    if (axis.horizontal)
        glScissor(from, 0, to - from, targetSize.y);
    else
        glScissor(0, from, targetSize.x, to - from);
    DrawScreenQuad();
}

void FoldedPass(const AxisTaps& axis, GLuint source, GLuint target)
{
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, targetSize.x, targetSize.y);
    glBindBufferBase(GL_UNIFORM_BUFFER, kEdgeBinding, axis.edgeBuffer);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source);
    // Each program draws only its own pixels: a software rasteriser would otherwise pay for the
    // interior taps at the ends and for the end lists everywhere.
    glEnable(GL_SCISSOR_TEST);
    const int far = axis.length - axis.border;
    DrawSpan(axis, axis.middle, axis.border, far);
    DrawSpan(axis, axis.ends, 0, std::min(axis.border, axis.length));
    DrawSpan(axis, axis.ends, std::max(far, axis.border), axis.length);
    glDisable(GL_SCISSOR_TEST);
}

// False when the folded passes cannot be had; the caller then runs the reference.
bool FoldedBlurPasses()
{
    if (foldedBroken)
        return false;
    if (axes[0].length != targetSize.x || axes[1].length != targetSize.y)
    {
        try
        {
            BuildAxis(axes[0], true, targetSize.x, kHorizontalPasses);
            BuildAxis(axes[1], false, targetSize.y, kVerticalPasses);
        }
        catch (const ShaderError&)
        {
            ReleaseAxis(axes[0]);
            ReleaseAxis(axes[1]);
            foldedBroken = true;
            return false;
        }
    }
    // Horizontal and vertical steps commute, so all horizontal ones can run first. Like the
    // reference, the glow ends in pingPong[1].
    FoldedPass(axes[0], sceneTarget.textures[1], pingPong.framebuffers[0]);
    FoldedPass(axes[1], pingPong.textures[0], pingPong.framebuffers[1]);
    return true;
}
}

void CreatePostResources()
{
    foldedBroken = false;
}

void ReleasePostResources()
{
    ReleaseAxis(axes[0]);
    ReleaseAxis(axes[1]);
}

void BeginScene()
{
    if (!Ready())
        return;
    glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget.framebuffer);
    const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    const float background[4] = {backgroundColor.r, backgroundColor.g, backgroundColor.b, backgroundColor.a};
    glClearBufferfv(GL_COLOR, 0, background);
    glClearBufferfv(GL_COLOR, 1, black);
    glClearBufferfv(GL_COLOR, 2, black);
}

void BlurBloomMask()
{
    if (!Ready() || viewportSize.x < 1.0f || viewportSize.y < 1.0f)
        return;
    // The folded passes write every pixel of both targets themselves.
    if (PostProcess::blurMethod == PostProcess::BlurMethod::Reference || !FoldedBlurPasses())
    {
        ClearPingPong();
        ReferenceBlur();
    }
}

void ApplyBloom()
{
    if (!Ready() || viewportSize.x < 1.0f || viewportSize.y < 1.0f)
        return;
    BlurBloomMask();
    CombinePass(sceneTarget.textures[0], pingPong.textures[1], true);
    CombinePass(sceneTarget.textures[0], sceneTarget.textures[1], false);
}

void CombinePass(unsigned int sceneTexture, unsigned int secondTexture, bool additive)
{
    if (!Ready())
        return;
    glBindFramebuffer(GL_FRAMEBUFFER, combineTarget.framebuffer);
    glViewport(0, 0, static_cast<GLsizei>(viewportSize.x), static_cast<GLsizei>(viewportSize.y));
    glUseProgram(combineProgram.id);
    UploadMatrix(combineProgram.transform, kFullScreen);
    glUniform1i(glGetUniformLocation(combineProgram.id, "scene"), 0);
    glUniform1i(glGetUniformLocation(combineProgram.id, "bloomBlur"), 1);
    glUniform1i(combineProgram.control, additive ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneTexture);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, secondTexture);
    PointAtScreenQuad(combineProgram.aPos, combineProgram.aTexCoords);
    DrawScreenQuad();
    glActiveTexture(GL_TEXTURE0); // object drawing relies on unit 0

    // The merged picture becomes the scene attachment; the old scene texture takes the next merge.
    std::swap(sceneTarget.textures[0], combineTarget.texture);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, combineTarget.texture, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneTarget.textures[0], 0);
}

void PresentScreen()
{
    if (!Ready())
        return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The bars around the letterboxed picture would otherwise show whatever the buffer held.
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glViewport(static_cast<GLint>(viewportOffset.x), static_cast<GLint>(viewportOffset.y),
               static_cast<GLsizei>(viewportSize.x), static_cast<GLsizei>(viewportSize.y));
    glUseProgram(screenProgram.id);
    UploadMatrix(screenProgram.transform, kFullScreen);
    glUniform1f(screenProgram.control, PostProcess::screenMotion.still ? 0.0f : gameTime);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneTarget.textures[0]);
    PointAtScreenQuad(screenProgram.aPos, screenProgram.aTexCoords);
    DrawScreenQuad();
    glViewport(0, 0, static_cast<GLsizei>(viewportSize.x), static_cast<GLsizei>(viewportSize.y));
}
