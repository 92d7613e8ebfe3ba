#include "graphics/PostProcess.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <GL/glew.h>
#include <glm/vec2.hpp>

#include "app/Game.h"
#include "graphics/Renderer.h"
#include "graphics/Shaders.h"

namespace PostProcess
{
BlurMethod blurMethod = BlurMethod::Folded;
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

// Every full-screen pass stretches the unit screen quad over the whole target:
// viewProjection x S(viewSize) without the camera's position (the quad's third coordinate is 0)
// and without its rotation, so each pass stays aligned with the pixels it reads.
const float kFullScreen[9] = {2, 0, 0, 0, 2, 0, 0, 0, 1};

// One folded axis of the blur for one target size.
struct AxisTaps
{
    int length = 0;
    int border = 0;
    // Offset from the pixel in texels, weight.
    std::vector<glm::vec2> interior;
    GLuint edgeTexture = 0;
    // The pass for this axis and length, with the interior taps built in.
    GLuint program = 0;
    GLint image = -1;
    GLint edgeTaps = -1;
    GLint transform = -1;
    GLint aPos = -1;
    GLint aTexCoords = -1;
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

void ReleaseAxis(AxisTaps& axis)
{
    if (axis.edgeTexture)
        glDeleteTextures(1, &axis.edgeTexture);
    if (axis.program)
        glDeleteProgram(axis.program);
    axis = AxisTaps{};
}

void BuildAxis(AxisTaps& axis, bool horizontal, int length, int passes)
{
    ReleaseAxis(axis);
    axis.length = length;
    axis.interior = Fold(InteriorKernel(passes), -kReach * passes);
    if (static_cast<int>(axis.interior.size()) > kMaxInteriorTaps)
        axis.interior.resize(kMaxInteriorTaps);

    // Pixels closer to a border than the blur reaches in all its passes see the clamping.
    axis.border = std::min(kReach * passes, (length + 1) / 2);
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
    const int width = static_cast<int>(widest) + 1;
    const int height = std::max(1, 2 * axis.border);
    std::vector<glm::vec2> texels(static_cast<size_t>(width) * height, glm::vec2(0.0f));
    for (size_t r = 0; r < rows.size(); ++r)
    {
        texels[r * width] = glm::vec2(static_cast<float>(rows[r].size()), 0.0f);
        std::copy(rows[r].begin(), rows[r].end(), texels.begin() + static_cast<long>(r * width + 1));
    }
    glGenTextures(1, &axis.edgeTexture);
    glBindTexture(GL_TEXTURE_2D, axis.edgeTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RG32F, width, height, 0, GL_RG, GL_FLOAT, texels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    const std::string source = Shaders::FoldedBlurFragment(horizontal, length, axis.border, axis.interior);
    unsigned int fragment = CompileShader(source.c_str(), GL_FRAGMENT_SHADER);
    unsigned int vertex = CompileShader(Shaders::postVertex, GL_VERTEX_SHADER);
    axis.program = LinkProgram(vertex, fragment);
    axis.image = glGetUniformLocation(axis.program, "image");
    axis.edgeTaps = glGetUniformLocation(axis.program, "edgeTaps");
    axis.transform = glGetUniformLocation(axis.program, "transform");
    axis.aPos = glGetAttribLocation(axis.program, "aPos");
    axis.aTexCoords = glGetAttribLocation(axis.program, "aTexCoords");
    if (axis.aPos >= 0)
        glEnableVertexAttribArray(axis.aPos);
    if (axis.aTexCoords >= 0)
        glEnableVertexAttribArray(axis.aTexCoords);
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

void FoldedPass(const AxisTaps& axis, GLuint source, GLuint target)
{
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glUseProgram(axis.program);
    UploadMatrix(axis.transform, kFullScreen);
    glUniform1i(axis.image, 0);
    glUniform1i(axis.edgeTaps, 1);
    PointAtScreenQuad(axis.aPos, axis.aTexCoords);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, axis.edgeTexture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source);
    DrawScreenQuad();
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
    ClearPingPong();
    if (PostProcess::blurMethod == PostProcess::BlurMethod::Reference || !FoldedBlurPasses())
        ReferenceBlur();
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
    glUniform1f(screenProgram.control, gameTime);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneTarget.textures[0]);
    PointAtScreenQuad(screenProgram.aPos, screenProgram.aTexCoords);
    DrawScreenQuad();
    glViewport(0, 0, static_cast<GLsizei>(viewportSize.x), static_cast<GLsizei>(viewportSize.y));
}
