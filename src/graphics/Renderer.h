#pragma once

#include <stdexcept>
#include <string>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "graphics/RenderScale.h"

struct SDL_Window;

// The shared OpenGL resources of the game: the window and its context, the six shader programs,
// the unit-quad meshes and the off-screen targets every frame is drawn into. Components keep
// their own fills and only borrow what lives here.

// Opens the window "Tessel" at the desktop size, switches it to fullscreen and builds the shared
// GL resources. False when no window, context or shader could be had (no display, a driver
// without what we need); RendererStartError() then says why, in one line.
bool InitRenderer();
// The same resources on an ordinary window of width x height pixels, with the targets fitted to
// it. For tests, benchmarks and tools that want a small, predictable surface.
bool InitRendererWindowed(int width, int height);
// Why InitRenderer failed, for the one-line message the game ends with.
const char* RendererStartError();
// Refits the letterboxed viewport and re-creates the render targets for a window of
// width x height pixels. Without a renderer only the viewport fit is computed.
void ResizeRenderer(int width, int height);

// Where the picture lies in a window: the largest rectangle of the target aspect that fits,
// centred, in whole pixels. `offset` is the lower-left corner as OpenGL counts it (from the
// bottom); `top` is the rows of bar above it, as the mouse counts them (from the top).
struct ViewportFit
{
    int width = 0;
    int height = 0;
    int offsetX = 0;
    int offsetY = 0;
    int top = 0;
};
ViewportFit FitViewport(int width, int height, float aspect);
// Releases every GL resource, the picture caches, the context and SDL. Safe when InitRenderer
// failed or never ran.
void ShutdownRenderer();
// Shows the finished frame; nothing without a window.
void SwapRendererWindow();
namespace Renderer
{
// Waits until the driver has done every drawing command given so far; nothing without a
// renderer. For timing a frame's drawing apart from the swap.
void FinishDrawing();
}

// The game window, or none before InitRenderer and after ShutdownRenderer.
SDL_Window* RendererWindow();

// A shader that does not compile or a program that does not link, with the driver's log.
class ShaderError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Compiles one stage (GL_VERTEX_SHADER or GL_FRAGMENT_SHADER); throws ShaderError with the info log.
unsigned int CompileShader(const char* source, unsigned int stage);
// Links the two stages into a program and deletes them, clearing both handles; throws ShaderError
// with the link log.
unsigned int LinkProgram(unsigned int& vertexShader, unsigned int& fragmentShader);

// The nine floats of m in row-major order, as the shaders and Fill::Draw take them.
void RowMajor(const glm::mat3& m, float out[9]);
// Uploads a row-major 3x3 matrix with the transpose flag set, so the shader sees m itself.
void UploadMatrix(int location, const float* rowMajor);

namespace Renderer
{
// An object program (shapes, sprites, text) and the locations looked up after linking.
struct ObjectProgram
{
    unsigned int id = 0;
    int position = -1;
    int texcoord = -1;
    int transform = -1;
    int color = -1;
    int bloom = -1;
};

// A full-screen program; `control` is `horizontal` (blur), `additive` (combine) or `time` (screen).
struct PostProgram
{
    unsigned int id = 0;
    int aPos = -1;
    int aTexCoords = -1;
    int transform = -1;
    int control = -1;
};

// A unit shape: 3-float vertices (x, y, 1), an outline index buffer for lines and a fill index
// buffer for triangles, with their index counts.
struct Mesh
{
    unsigned int vertices = 0;
    unsigned int outline = 0;
    unsigned int fill = 0;
    int outlineCount = 0;
    int fillCount = 0;
};

struct ScreenQuad
{
    unsigned int vertices = 0;
    unsigned int texcoords = 0;
    unsigned int fill = 0;
};

// Attachment 0 the scene, 1 the bloom mask, both RGB8. `pictureFramebuffer` has the scene texture
// alone: the bloom's merges blend onto the scene there while they read the mask.
struct SceneTarget
{
    unsigned int framebuffer = 0;
    unsigned int pictureFramebuffer = 0;
    unsigned int textures[2]{};
};

// The full-size blurs' two half-float targets of targetSize. Only the folded and the reference
// blur use them, so they are made when one of those first runs (EnsurePingPong) and dropped
// whenever the targets are re-fitted.
struct PingPong
{
    unsigned int framebuffers[2]{};
    unsigned int textures[2]{};
};
void EnsurePingPong();

// What the screen shows and where. Written by InitRenderer and the fullscreen hot key (windowed,
// targetAspect), by ResizeRenderer (viewport), by the level reader (backgroundColor); read by
// every drawing pass.
struct ScreenState
{
    int windowed = 0;
    float targetAspect = 1920.0f / 1017.0f;
    glm::vec2 viewportOffset{0.0f, 0.0f};
    glm::vec2 viewportSize{1920.0f, 1017.0f};
    glm::vec4 backgroundColor{1.0f, 1.0f, 1.0f, 1.0f};

    void Reset() { *this = ScreenState(); }
};
extern ScreenState screenState;

extern ObjectProgram shapeProgram;
extern ObjectProgram spriteProgram;
extern ObjectProgram textProgram;
extern PostProgram blurProgram;
extern PostProgram combineProgram;
extern PostProgram screenProgram;

extern Mesh quadMesh;
extern Mesh bevelMesh;
// Copies of quadMesh's vertex and fill index buffers for the sprite and the text program.
extern Mesh spriteQuad;
extern Mesh textQuad;
extern ScreenQuad screenQuad;

extern SceneTarget sceneTarget;
extern PingPong pingPong;

// Size in pixels of the scene and full-size blur targets: SceneTargetSize of the viewport at the
// render scale in force. Every drawing pass into them uses this as its viewport.
extern glm::ivec2 targetSize;
// The scene targets for a viewport of `viewport` pixels drawn at `fraction` of it: each axis
// rounded to whole pixels, at least one.
glm::ivec2 SceneTargetSize(glm::ivec2 viewport, float fraction);

// The render scale setting, Auto unless the player chose one. Setting it re-fits the targets to
// the viewport at once (a fixed setting) or from the full size (Auto).
void SetRenderScale(RenderScale setting);
RenderScale GetRenderScale();
// The fraction of the viewport the targets are drawn at now.
float AppliedRenderScale();
// The game loop's report of one frame: the seconds its work took against its budget. Under Auto
// the targets follow the governor's choice; a fixed setting ignores it.
void NoteFrameTime(float seconds, float budgetSeconds);

// How much of each effect the picture gets, 0 (off: the plain scene) to 1 (full). Written by the
// display options and the save reader; read by ApplyBloom and PresentScreen.
extern float bloomStrength;
extern float screenCurve;

// The game's glow is blurred at a reduced size: each glow texel stands for a block of
// kGlowReduction x kGlowReduction scene pixels, and one more texel at each end of either axis holds
// the scene's first or last row or column alone (the blur weighs the edge pixels apart from their
// neighbours). Three targets of glowSize, made and resized with the scene target: the reduced
// mask and the mask blurred along x in RGBA8 (a software rasteriser samples 8-bit texels about twice
// as fast as half floats, and each is read by a pass of many taps whose sum evens out the rounding),
// and the finished glow in half floats (read once per scene pixel, enlarged).
inline constexpr int kGlowReduction = 2;
glm::ivec2 GlowTargetSize(glm::ivec2 scene);
struct GlowTarget
{
    enum Stage
    {
        ReducedMask,
        BlurredAlongX,
        Glow,
        StageCount
    };
    unsigned int framebuffers[StageCount]{};
    unsigned int textures[StageCount]{};
    glm::ivec2 size{0, 0};
};
extern GlowTarget glowTarget;

// The full-size blur's targets and the finished glow hold half-precision floats. Full precision
// (32-bit, every blur target) is for measuring: some drivers truncate every half-float write, so a
// long chain of passes drifts darker by about one half-float step per pass. Re-creates the blur
// targets when the renderer runs.
extern bool fullPrecisionBlur;
void SetBlurPrecision(bool full);

// Lowers the calling thread's scheduling priority: a thread that loads behind the frames leaves the
// processor to them and to the rasteriser's threads first.
void YieldToFrames();

// Sets an object program's "bloom" uniform.
void SetBloom(int location, bool on);

// The part of the scene target the frame's draws into the bloom mask may have coloured, in target
// pixels from lo to hi (exclusive); BeginScene empties it. Elsewhere the mask is black, so the
// glow is worked out only within reach of it, and a frame that drew nothing into the mask has no
// glow at all.
struct GlowArea
{
    glm::ivec2 lo{0, 0};
    glm::ivec2 hi{0, 0};

    bool Empty() const { return hi.x <= lo.x || hi.y <= lo.y; }
    void Clear() { *this = GlowArea{}; }
    // Takes in the unit square -0.5..0.5 drawn under `transform` (the object programs' row-major
    // 3 x 3 matrix to device coordinates), grown by `pad` pixels for lines and edges. Without a
    // transform, or with one that does not place the square, the whole target.
    void Add(const float* transform, float pad);
    void AddWholeTarget();
};
extern GlowArea glowArea;

// True from a successful InitRenderer to ShutdownRenderer: GL calls may be made. Everything that
// draws or owns GL objects checks it, so headless tests of other parts can build sprites.
bool Ready();
// Counts renderer starts; a GL object made under one start is never released under another.
unsigned int Generation();
}
