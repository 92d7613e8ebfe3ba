#include "graphics/PostProcess.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <future>
#include <utility>
#include <vector>

#include <GL/glew.h>
#include <glm/common.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "app/GameFlow.h"
#include "graphics/Renderer.h"
#include "graphics/Shaders.h"

namespace PostProcess
{
BlurChoice blurChoice;
ScreenMotion screenMotion;
}

PostProcess::BlurMethod PostProcess::LastBlur()
{
    return PostProcess::blurChoice.lastBlur;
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
// glowReduceFragment takes a block's mean in one linear-filter fetch.
static_assert(Renderer::kGlowReduction == 2);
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
    // How many texels along the axis any pixel's taps reach to either side.
    int reach = 0;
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
// the negligible ends left out. Two neighbours of opposite sign cannot share a fetch and go alone.
std::vector<glm::vec2> Fold(const std::vector<double>& w, double first)
{
    int lo = 0;
    int hi = static_cast<int>(w.size()) - 1;
    for (double cut = 0.0; lo < hi && cut + std::abs(w[lo]) < kDroppedWeight; ++lo)
        cut += std::abs(w[lo]);
    for (double cut = 0.0; hi > lo && cut + std::abs(w[hi]) < kDroppedWeight; --hi)
        cut += std::abs(w[hi]);
    std::vector<glm::vec2> taps;
    for (int i = lo; i <= hi;)
    {
        const double a = w[i];
        const bool pair = i + 1 <= hi && a * w[i + 1] >= 0.0;
        const double b = pair ? w[i + 1] : 0.0;
        const double sum = a + b;
        if (sum != 0.0)
            taps.emplace_back(static_cast<float>(first + i + b / sum), static_cast<float>(sum));
        i += pair ? 2 : 1;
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

// The weights of one pixel of a line from every pixel of it.
using RowWeights = std::function<std::vector<double>(int n)>;

// How many pixels at each end of a line of `length` need weights of their own: past them, `row`
// and `kernel` (its centre at `centre`) clamped once at the ends (what the texture's own clamp gives
// the interior taps) differ by less than the weight the taps leave out. The larger count of the
// two ends.
int ClampedEnds(int length, const std::vector<double>& kernel, int centre, const RowWeights& row)
{
    const int most = std::min(centre, (length + 1) / 2);
    auto close = [&](int n) {
        const std::vector<double> exact = row(n);
        std::vector<double> once(length, 0.0);
        for (size_t i = 0; i < kernel.size(); ++i)
            once[std::clamp(n + static_cast<int>(i) - centre, 0, length - 1)] += kernel[i];
        double apart = 0.0;
        for (int j = 0; j < length; ++j)
            apart += std::abs(exact[j] - once[j]);
        return apart < kDroppedWeight;
    };
    int border = 0;
    for (; border < most; ++border)
        if (close(border))
            break;
    int far = 0;
    for (; far < most; ++far)
        if (close(length - 1 - far))
            break;
    return std::max(border, far);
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

// One axis of a one-pass blur over a line of `length` texels: `kernel` (its centre at `centre`) for
// the texels away from the ends, `row` for the texels near them.
void BuildAxis(AxisTaps& axis, bool horizontal, int length, const std::vector<double>& kernel, int centre,
               const RowWeights& row)
{
    ReleaseAxis(axis);
    axis.horizontal = horizontal;
    axis.length = length;
    axis.interior = Fold(kernel, -centre);
    if (static_cast<int>(axis.interior.size()) > kMaxInteriorTaps)
        axis.interior.resize(kMaxInteriorTaps);
    // The farthest any tap lies from its pixel, in texels.
    float farthest = 0.0f;
    for (const glm::vec2& t : axis.interior)
        farthest = std::max(farthest, std::abs(t.x));

    axis.border = ClampedEnds(length, kernel, centre, row);
    std::vector<std::vector<glm::vec2>> rows;
    size_t widest = 0;
    for (int r = 0; r < 2 * axis.border; ++r)
    {
        const int n = r < axis.border ? r : length - axis.border + (r - axis.border);
        std::vector<glm::vec2> taps = Fold(row(n), 0.0);
        for (glm::vec2& t : taps)
        {
            farthest = std::max(farthest, std::abs(t.x - static_cast<float>(n)));
            t.x += 0.5f; // texel position to texture coordinate (times the texel size)
        }
        widest = std::max(widest, taps.size());
        rows.push_back(std::move(taps));
    }
    // A fetch between two texels reads both; one texel more is for the rounding.
    axis.reach = static_cast<int>(std::ceil(farthest)) + 1;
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

// The `passes` gaussian steps along a whole line of `length` pixels, as one pass.
void BuildGaussianAxis(AxisTaps& axis, bool horizontal, int length, int passes)
{
    BuildAxis(axis, horizontal, length, InteriorKernel(passes), kReach * passes,
              [=](int n) { return BorderRow(n, length, passes); });
}

// A tridiagonal matrix, symmetric: diag[i] and beside[i] between i and i + 1.
struct Tridiagonal
{
    std::vector<double> diag;
    std::vector<double> beside;
};

// Solves M X = Y in place, Y as rows of one length.
void SolveRows(Tridiagonal m, std::vector<std::vector<double>>& y)
{
    const size_t n = m.diag.size();
    for (size_t r = 1; r < n; ++r)
    {
        const double factor = m.beside[r - 1] / m.diag[r - 1];
        m.diag[r] -= factor * m.beside[r - 1];
        for (size_t c = 0; c < y[r].size(); ++c)
            y[r][c] -= factor * y[r - 1][c];
    }
    for (size_t r = n; r-- > 0;)
        for (size_t c = 0; c < y[r].size(); ++c)
            y[r][c] = (y[r][c] - (r + 1 < n ? m.beside[r] * y[r + 1][c] : 0.0)) / m.diag[r];
}

// The reduced blur along a line of `length` scene pixels and `texels` glow texels (laid out as
// Renderer::GlowTargetSize says): result[a][b] is the weight glow texel a takes from glow texel b.
// Reducing (a block's mean, the end pixels alone), blurring and the linear filter's enlarging
// together come as close to the `passes` full-size gaussian steps as least squares allows.
std::vector<std::vector<double>> ReducedWeights(int length, int texels, int passes)
{
    const int f = kGlowReduction;
    const std::vector<double> kernel = InteriorKernel(passes);
    const int centre = kReach * passes;
    const int border = ClampedEnds(length, kernel, centre, [=](int n) { return BorderRow(n, length, passes); });

    // Which glow texels each scene pixel goes into, with what weight.
    // On an odd line the last block is the end pixel alone, and the end texel a copy of it the blur
    // need not read.
    std::vector<std::vector<std::pair<int, double>>> into(length);
    into[0].emplace_back(0, 1.0);
    if (f * (texels - 3) != length - 1)
        into[length - 1].emplace_back(texels - 1, 1.0);
    for (int j = 1; j < texels - 1; ++j)
        for (int q = 0; q < f; ++q)
        {
            const int pixel = std::min(f * (j - 1) + q, length - 1);
            auto& list = into[pixel];
            if (!list.empty() && list.back().first == j)
                list.back().second += 1.0 / f;
            else
                list.emplace_back(j, 1.0 / f);
        }
    // The reduction times its transpose.
    Tridiagonal reduce{std::vector<double>(texels, 0.0), std::vector<double>(texels, 0.0)};
    for (const auto& list : into)
        for (size_t a = 0; a < list.size(); ++a)
        {
            reduce.diag[list[a].first] += list[a].second * list[a].second;
            for (size_t b = a + 1; b < list.size(); ++b)
                reduce.beside[std::min(list[a].first, list[b].first)] += list[a].second * list[b].second;
        }

    // Enlarging: the linear filter between the two texels around each pixel, clamped at the ends;
    // its transpose times the full-size blur times the reduction's transpose, and itself times its
    // transpose.
    Tridiagonal enlarge{std::vector<double>(texels, 0.0), std::vector<double>(texels, 0.0)};
    std::vector<std::vector<double>> x(texels, std::vector<double>(texels, 0.0));
    std::vector<double> fullRow(length);
    for (int i = 0; i < length; ++i)
    {
        const double c = (i + 0.5) / f - 0.5 + 1.0;
        const int j0 = static_cast<int>(std::floor(c));
        const double t = c - j0;
        const int a = std::clamp(j0, 0, texels - 1);
        const int b = std::clamp(j0 + 1, 0, texels - 1);
        if (a == b)
            enlarge.diag[a] += 1.0;
        else
        {
            enlarge.diag[a] += (1 - t) * (1 - t);
            enlarge.diag[b] += t * t;
            enlarge.beside[a] += (1 - t) * t;
        }
        if (i < border || i >= length - border)
            fullRow = BorderRow(i, length, passes);
        else
        {
            std::fill(fullRow.begin(), fullRow.end(), 0.0);
            for (size_t k = 0; k < kernel.size(); ++k)
                fullRow[std::clamp(i + static_cast<int>(k) - centre, 0, length - 1)] += kernel[k];
        }
        for (int k = 0; k < length; ++k)
        {
            if (fullRow[k] == 0.0)
                continue;
            for (const auto& [j, w] : into[k])
            {
                const double v = fullRow[k] * w;
                x[a][j] += (a == b ? 1.0 : 1 - t) * v;
                if (a != b)
                    x[b][j] += t * v;
            }
        }
    }
    // On an odd line no pixel goes into the end texel, and none is enlarged from it: its weights
    // stay zero.
    for (Tridiagonal* m : {&reduce, &enlarge})
        for (double& d : m->diag)
            if (d == 0.0)
                d = 1.0;
    SolveRows(enlarge, x);
    // result = X (reduction times its transpose)^-1, solved on the transpose.
    std::vector<std::vector<double>> xt(texels, std::vector<double>(texels));
    for (int a = 0; a < texels; ++a)
        for (int b = 0; b < texels; ++b)
            xt[b][a] = x[a][b];
    SolveRows(reduce, xt);
    for (int a = 0; a < texels; ++a)
        for (int b = 0; b < texels; ++b)
            x[a][b] = xt[b][a];
    return x;
}

void BuildReducedAxis(AxisTaps& axis, bool horizontal, int texels, const std::vector<std::vector<double>>& weights)
{
    const int centre = texels / 2;
    BuildAxis(axis, horizontal, texels, weights[centre], centre, [&](int n) { return weights[n]; });
}

void PointAtScreenQuad(GLint aPos, GLint aTexCoords)
{
    glBindBuffer(GL_ARRAY_BUFFER, screenQuad.vertices);
    glVertexAttribPointer(aPos, 2, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, screenQuad.texcoords);
    glVertexAttribPointer(aTexCoords, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, screenQuad.fill);
}

// Set while a program is drawn only so the driver readies it: the draw then covers one pixel.
bool warmingUp = false;

void DrawScreenQuad()
{
    if (!warmingUp)
    {
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
        return;
    }
    const GLboolean scissored = glIsEnabled(GL_SCISSOR_TEST);
    GLint box[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
    glScissor(box[0], box[1], box[2], box[3]);
    if (!scissored)
        glDisable(GL_SCISSOR_TEST);
}

// The blur passes write every pixel of their target outright; the merges blend onto the scene,
// alpha 0 adding their colour to it and alpha 1 putting their colour in its place. Objects draw
// with ordinary alpha blending, to which every pass returns.
void WriteOutright()
{
    glDisable(GL_BLEND);
}

void BlendOntoScene()
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void BackToObjectBlending()
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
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
    EnsurePingPong();
    ClearPingPong();
    WriteOutright();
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
    BackToObjectBlending();
}

// Pixels of a target from lo to hi (exclusive).
struct PixelBox
{
    glm::ivec2 lo{0, 0};
    glm::ivec2 hi{0, 0};

    bool Empty() const { return hi.x <= lo.x || hi.y <= lo.y; }
    bool Covers(glm::ivec2 size) const { return lo == glm::ivec2(0) && hi == size; }
    PixelBox Within(glm::ivec2 size) const
    {
        return {glm::clamp(lo, glm::ivec2(0), size), glm::clamp(hi, glm::ivec2(0), size)};
    }
    void Scissor() const { glScissor(lo.x, lo.y, std::max(0, hi.x - lo.x), std::max(0, hi.y - lo.y)); }
};

// The full-screen quad drawn with one program over the pixels of `box` from `from` to `to`
// (exclusive) along the axis.
void DrawSpan(const AxisTaps& axis, const FoldedProgram& p, int from, int to, PixelBox box)
{
    const int axisIndex = axis.horizontal ? 0 : 1;
    box.lo[axisIndex] = std::max(box.lo[axisIndex], from);
    box.hi[axisIndex] = std::min(box.hi[axisIndex], to);
    if (box.Empty())
        return;
    glUseProgram(p.id);
    UploadMatrix(p.transform, kFullScreen);
    glUniform1i(p.image, 0);
    PointAtScreenQuad(p.aPos, p.aTexCoords);
    box.Scissor();
    DrawScreenQuad();
}

// One folded axis from `source` into the pixels of `box` of `target`, a target of `size`.
void FoldedPass(const AxisTaps& axis, GLuint source, GLuint target, glm::ivec2 size, PixelBox box)
{
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, size.x, size.y);
    glBindBufferBase(GL_UNIFORM_BUFFER, kEdgeBinding, axis.edgeBuffer);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source);
    // Each program draws only its own pixels: a software rasteriser would otherwise pay for the
    // interior taps at the ends and for the end lists everywhere.
    glEnable(GL_SCISSOR_TEST);
    const int far = axis.length - axis.border;
    DrawSpan(axis, axis.middle, axis.border, far, box);
    DrawSpan(axis, axis.ends, 0, std::min(axis.border, axis.length), box);
    DrawSpan(axis, axis.ends, std::max(far, axis.border), axis.length, box);
    glDisable(GL_SCISSOR_TEST);
}

void FoldedPass(const AxisTaps& axis, GLuint source, GLuint target, glm::ivec2 size)
{
    FoldedPass(axis, source, target, size, PixelBox{glm::ivec2(0), size});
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
            BuildGaussianAxis(axes[0], true, targetSize.x, kHorizontalPasses);
            BuildGaussianAxis(axes[1], false, targetSize.y, kVerticalPasses);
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
    EnsurePingPong();
    WriteOutright();
    FoldedPass(axes[0], sceneTarget.textures[1], pingPong.framebuffers[0], targetSize);
    FoldedPass(axes[1], pingPong.textures[0], pingPong.framebuffers[1], targetSize);
    BackToObjectBlending();
    return true;
}

// The reduced glow's own programs and axes, built for one scene size.
struct Reduced
{
    glm::ivec2 sceneSize{0, 0};
    FoldedProgram reduce;
    GLint last = -1;
    PostProgram merge;
    GLint mask = -1;
    GLint glow = -1;
    GLint glowScale = -1;
    GLint glowOffset = -1;
    AxisTaps axes[2];
};
Reduced reduced;
bool reducedBroken = false;

void ReleaseReduced()
{
    ReleaseAxis(reduced.axes[0]);
    ReleaseAxis(reduced.axes[1]);
    for (GLuint id : {static_cast<GLuint>(reduced.reduce.id), reduced.merge.id})
        if (id)
            glDeleteProgram(id);
    reduced = Reduced{};
}

// The reduced blur's weights along both axes of a scene size.
struct ReducedPlan
{
    glm::ivec2 sceneSize{0, 0};
    std::vector<std::vector<double>> weights[2];
};

ReducedPlan PlanReduced(glm::ivec2 scene, glm::ivec2 glow, bool behind)
{
    if (behind)
        YieldToFrames();
    ReducedPlan plan;
    plan.sceneSize = scene;
    plan.weights[0] = ReducedWeights(scene.x, glow.x, kHorizontalPasses);
    plan.weights[1] = ReducedWeights(scene.y, glow.y, kVerticalPasses);
    return plan;
}

// Weights being worked out on a thread ahead of their use (PrepareReducedGlow).
std::future<ReducedPlan> pendingPlan;
glm::ivec2 pendingSize{0, 0};

ReducedPlan TakePlan()
{
    if (pendingPlan.valid())
    {
        ReducedPlan plan = pendingPlan.get();
        if (plan.sceneSize == targetSize)
            return plan;
    }
    return PlanReduced(targetSize, glowTarget.size, false);
}

void BuildReduced()
{
    const ReducedPlan plan = TakePlan();
    ReleaseReduced();
    reduced.reduce = BuildFoldedProgram(Shaders::glowReduceFragment);
    reduced.last = glGetUniformLocation(reduced.reduce.id, "last");
    unsigned int fragment = CompileShader(Shaders::glowMergeFragment, GL_FRAGMENT_SHADER);
    unsigned int vertex = CompileShader(Shaders::postVertex, GL_VERTEX_SHADER);
    PostProgram& m = reduced.merge;
    m.id = LinkProgram(vertex, fragment);
    m.aPos = glGetAttribLocation(m.id, "aPos");
    m.aTexCoords = glGetAttribLocation(m.id, "aTexCoords");
    m.transform = glGetUniformLocation(m.id, "transform");
    reduced.mask = glGetUniformLocation(m.id, "mask");
    reduced.glow = glGetUniformLocation(m.id, "glow");
    reduced.glowScale = glGetUniformLocation(m.id, "glowScale");
    reduced.glowOffset = glGetUniformLocation(m.id, "glowOffset");
    for (GLint a : {m.aPos, m.aTexCoords})
        if (a >= 0)
            glEnableVertexAttribArray(a);
    BuildReducedAxis(reduced.axes[0], true, glowTarget.size.x, plan.weights[0]);
    BuildReducedAxis(reduced.axes[1], false, glowTarget.size.y, plan.weights[1]);
    reduced.sceneSize = targetSize;
}

// Builds the reduced glow for the scene size when it is not; false when it cannot be had.
bool ReducedReady()
{
    if (reducedBroken)
        return false;
    if (reduced.sceneSize != targetSize)
    {
        try
        {
            BuildReduced();
        }
        catch (const ShaderError&)
        {
            ReleaseReduced();
            reducedBroken = true;
            return false;
        }
    }
    return true;
}

// The three passes of the reduced blur: the mask reduced into the glow target, then its two axes.
constexpr int kReducedPasses = 3;

// Where each pass of the reduced glow writes: the glow texels the mask's coloured part goes into,
// those the blur along x reaches from there, those the blur along y then reaches, and the scene
// pixels whose enlarged glow reads any of the last. Everything outside is black.
struct GlowRegions
{
    PixelBox stage[GlowTarget::StageCount];
    PixelBox merge;
};

GlowRegions WholeTargets()
{
    GlowRegions r;
    for (PixelBox& b : r.stage)
        b = {glm::ivec2(0), glowTarget.size};
    r.merge = {glm::ivec2(0), targetSize};
    return r;
}

GlowRegions RegionsOf(const GlowArea& area)
{
    const glm::ivec2 scene = targetSize;
    const glm::ivec2 glow = glowTarget.size;
    GlowRegions r;
    // Scene pixel p goes into glow texel p / 2 + 1; the end texels copy the end pixels.
    PixelBox& mask = r.stage[GlowTarget::ReducedMask];
    for (int axis = 0; axis < 2; ++axis)
    {
        mask.lo[axis] = area.lo[axis] / kGlowReduction;
        mask.hi[axis] = area.hi[axis] >= scene[axis] ? glow[axis] : (area.hi[axis] - 1) / kGlowReduction + 2;
    }
    mask = mask.Within(glow);
    PixelBox alongX = mask;
    alongX.lo.x -= reduced.axes[0].reach;
    alongX.hi.x += reduced.axes[0].reach;
    alongX = alongX.Within(glow);
    PixelBox blurred = alongX;
    blurred.lo.y -= reduced.axes[1].reach;
    blurred.hi.y += reduced.axes[1].reach;
    blurred = blurred.Within(glow);
    r.stage[GlowTarget::BlurredAlongX] = alongX;
    r.stage[GlowTarget::Glow] = blurred;
    // Scene pixel i reads the glow at texel (i + 0.5) / 2 + 1 with the linear filter: the texels
    // from lo to hi reach the pixels from 2 lo - 3 to 2 hi - 2.
    r.merge = PixelBox{kGlowReduction * blurred.lo - 4, kGlowReduction * blurred.hi}.Within(scene);
    return r;
}

// Makes the target of `stage` black where its pass will not write, when it will not write all of
// it: the next pass, or the merge, reads past the region.
void ClearOutside(GlowTarget::Stage stage, const PixelBox& region)
{
    if (region.Covers(glowTarget.size))
        return;
    glDisable(GL_SCISSOR_TEST);
    const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    glBindFramebuffer(GL_FRAMEBUFFER, glowTarget.framebuffers[stage]);
    glClearBufferfv(GL_COLOR, 0, black);
}

void ReducedPass(int pass, const GlowRegions& regions)
{
    const glm::ivec2 size = glowTarget.size;
    WriteOutright();
    if (pass == 0)
    {
        const PixelBox& region = regions.stage[GlowTarget::ReducedMask];
        ClearOutside(GlowTarget::ReducedMask, region);
        glBindFramebuffer(GL_FRAMEBUFFER, glowTarget.framebuffers[GlowTarget::ReducedMask]);
        glViewport(0, 0, size.x, size.y);
        glEnable(GL_SCISSOR_TEST);
        region.Scissor();
        glUseProgram(reduced.reduce.id);
        UploadMatrix(reduced.reduce.transform, kFullScreen);
        glUniform1i(reduced.reduce.image, 0);
        glUniform2f(reduced.last, static_cast<float>(size.x - 1), static_cast<float>(size.y - 1));
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, sceneTarget.textures[1]);
        PointAtScreenQuad(reduced.reduce.aPos, reduced.reduce.aTexCoords);
        DrawScreenQuad();
        glDisable(GL_SCISSOR_TEST);
    }
    else
    {
        const bool alongX = pass == 1;
        const GlowTarget::Stage from = alongX ? GlowTarget::ReducedMask : GlowTarget::BlurredAlongX;
        const GlowTarget::Stage to = alongX ? GlowTarget::BlurredAlongX : GlowTarget::Glow;
        ClearOutside(to, regions.stage[to]);
        FoldedPass(reduced.axes[alongX ? 0 : 1], glowTarget.textures[from], glowTarget.framebuffers[to], size,
                   regions.stage[to]);
    }
    BackToObjectBlending();
}

// False when the reduced glow cannot be had; the caller then runs the full-size blur. The passes
// work only within reach of the frame's glow area.
bool ReducedBlurPasses()
{
    if (!ReducedReady())
        return false;
    const GlowRegions regions = RegionsOf(glowArea);
    for (int pass = 0; pass < kReducedPasses; ++pass)
        ReducedPass(pass, regions);
    return true;
}

// Both merges of the bloom in one pass onto the scene pixels of `region`, the reduced glow
// enlarged by the linear filter.
void MergeReducedGlow(const PixelBox& region)
{
    glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget.pictureFramebuffer);
    glViewport(0, 0, targetSize.x, targetSize.y);
    glEnable(GL_SCISSOR_TEST);
    region.Scissor();
    BlendOntoScene();
    const PostProgram& m = reduced.merge;
    glUseProgram(m.id);
    UploadMatrix(m.transform, kFullScreen);
    glUniform1i(reduced.mask, 1);
    glUniform1i(reduced.glow, 2);
    // Scene pixel i lies at (i + 0.5) / kGlowReduction + 1 glow texels, past the end texel.
    const glm::vec2 texels(glowTarget.size);
    glUniform2f(reduced.glowScale, 1.0f / (kGlowReduction * texels.x), 1.0f / (kGlowReduction * texels.y));
    glUniform2f(reduced.glowOffset, 1.0f / texels.x, 1.0f / texels.y);
    glUniform1f(glGetUniformLocation(m.id, "strength"), bloomStrength);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, glowTarget.textures[GlowTarget::Glow]);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, sceneTarget.textures[1]);
    glActiveTexture(GL_TEXTURE0); // object drawing relies on unit 0
    PointAtScreenQuad(m.aPos, m.aTexCoords);
    DrawScreenQuad();
    glDisable(GL_SCISSOR_TEST);
    BackToObjectBlending();
}

// Where PrepareReducedGlow is: 0 to start the weights, 1 waiting for them, 2 to build the
// programs, then one first draw of each pass and of the merge.
int preparing = 0;
glm::ivec2 preparingSize{0, 0};

}

void CreatePostResources()
{
    foldedBroken = false;
    reducedBroken = false;
}

void ReleasePostResources()
{
    if (pendingPlan.valid())
        pendingPlan.wait();
    pendingPlan = {};
    preparing = 0;
    ReleaseAxis(axes[0]);
    ReleaseAxis(axes[1]);
    ReleaseReduced();
}

void BeginScene()
{
    if (!Ready())
        return;
    glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget.framebuffer);
    glViewport(0, 0, targetSize.x, targetSize.y);
    const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    const float background[4] = {screenState.backgroundColor.r, screenState.backgroundColor.g, screenState.backgroundColor.b, screenState.backgroundColor.a};
    glClearBufferfv(GL_COLOR, 0, background);
    glClearBufferfv(GL_COLOR, 1, black);
    glowArea.Clear();
}

void BlurBloomMask()
{
    if (!Ready() || screenState.viewportSize.x < 1.0f || screenState.viewportSize.y < 1.0f)
        return;
    using PostProcess::BlurMethod;
    PostProcess::blurChoice.lastBlur = BlurMethod::Reduced;
    if (PostProcess::blurChoice.blurMethod == BlurMethod::Reduced && ReducedBlurPasses())
        return;
    // The folded passes write every pixel of both targets themselves.
    PostProcess::blurChoice.lastBlur = BlurMethod::Folded;
    if (PostProcess::blurChoice.blurMethod == BlurMethod::Reference || !FoldedBlurPasses())
    {
        PostProcess::blurChoice.lastBlur = BlurMethod::Reference;
        ReferenceBlur();
    }
}

void ApplyBloom()
{
    // Without glow the scene is already the finished picture.
    if (!Ready() || screenState.viewportSize.x < 1.0f || screenState.viewportSize.y < 1.0f || !(bloomStrength > 0.0f))
        return;
    // Nothing drawn into the mask: its colour is black everywhere, the glow black, and both merges
    // leave the scene as it is. The splash's frames are such.
    if (glowArea.Empty())
        return;
    if (PostProcess::blurChoice.blurMethod == PostProcess::BlurMethod::Reduced && ReducedBlurPasses())
    {
        PostProcess::blurChoice.lastBlur = PostProcess::BlurMethod::Reduced;
        MergeReducedGlow(RegionsOf(glowArea).merge);
        return;
    }
    BlurBloomMask();
    CombinePass(pingPong.textures[1], true);
    CombinePass(sceneTarget.textures[1], false);
}

void CombinePass(unsigned int secondTexture, bool additive)
{
    if (!Ready())
        return;
    glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget.pictureFramebuffer);
    glViewport(0, 0, targetSize.x, targetSize.y);
    BlendOntoScene();
    glUseProgram(combineProgram.id);
    UploadMatrix(combineProgram.transform, kFullScreen);
    glUniform1i(glGetUniformLocation(combineProgram.id, "bloomBlur"), 1);
    glUniform1i(combineProgram.control, additive ? 1 : 0);
    glUniform1f(glGetUniformLocation(combineProgram.id, "strength"), additive ? bloomStrength : 1.0f);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, secondTexture);
    glActiveTexture(GL_TEXTURE0); // object drawing relies on unit 0
    PointAtScreenQuad(combineProgram.aPos, combineProgram.aTexCoords);
    DrawScreenQuad();
    BackToObjectBlending();
}

void PresentScreen()
{
    if (!Ready())
        return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The bars around the letterboxed picture would otherwise show whatever the buffer held.
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glViewport(static_cast<GLint>(screenState.viewportOffset.x), static_cast<GLint>(screenState.viewportOffset.y),
               static_cast<GLsizei>(screenState.viewportSize.x), static_cast<GLsizei>(screenState.viewportSize.y));
    glUseProgram(screenProgram.id);
    UploadMatrix(screenProgram.transform, kFullScreen);
    glUniform1f(screenProgram.control, PostProcess::screenMotion.still ? 0.0f : frameLoop.gameTime);
    glUniform1f(glGetUniformLocation(screenProgram.id, "curve"), std::clamp(screenCurve, 0.0f, 1.0f));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneTarget.textures[0]);
    PointAtScreenQuad(screenProgram.aPos, screenProgram.aTexCoords);
    DrawScreenQuad();
    // Back to the scene target's viewport for whatever draws next.
    glViewport(0, 0, targetSize.x, targetSize.y);
}

bool PrepareReducedGlow()
{
    if (!Ready() || reducedBroken || PostProcess::blurChoice.blurMethod != PostProcess::BlurMethod::Reduced ||
        targetSize.x < 1 || targetSize.y < 1)
        return true;
    if (preparingSize != targetSize)
    {
        preparing = 0; // a new size starts over
        preparingSize = targetSize;
    }
    if (preparing == 0 && reduced.sceneSize == targetSize)
        return true;
    if (preparing == 0)
    {
        if (pendingPlan.valid())
            pendingPlan.wait();
        pendingPlan = std::async(std::launch::async, PlanReduced, targetSize, glowTarget.size, true);
        preparing = 1;
        return false;
    }
    if (preparing == 1)
    {
        if (pendingPlan.valid() && pendingPlan.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return false;
        preparing = 2;
        return false;
    }
    GLint framebuffer = 0;
    GLint viewport[4] = {0, 0, 0, 0};
    GLint program = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    bool done = false;
    if (preparing == 2)
        done = !ReducedReady();
    else
    {
        // One pixel of each pass, into the glow targets and the scene, which every frame writes
        // afresh before it reads them: the driver readies the program here and not in a frame.
        warmingUp = true;
        if (preparing - 3 < kReducedPasses)
            ReducedPass(preparing - 3, WholeTargets());
        else
        {
            MergeReducedGlow(WholeTargets().merge);
            done = true;
        }
        warmingUp = false;
    }
    ++preparing;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glUseProgram(static_cast<GLuint>(program));
    glActiveTexture(GL_TEXTURE0);
    if (done)
        preparing = 0;
    return done;
}

void FinishReducedGlow()
{
    // Waiting for a thread that yields to the frames would only slow the wait: unless one is at
    // work already, the weights are worked out here (the build takes them in place).
    if (Ready() && preparing == 0 && reduced.sceneSize != targetSize && !pendingPlan.valid())
    {
        preparingSize = targetSize;
        preparing = 2;
    }
    while (!PrepareReducedGlow())
        std::this_thread::yield();
}
