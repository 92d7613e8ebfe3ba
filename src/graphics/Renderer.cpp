/*
 * Opens the window and its OpenGL context, builds the programs, meshes and off-screen targets the
 * drawing code shares through the Renderer globals, and takes them all down again. Both start
 * functions run OpenWindow, then BuildAfterWindow, which fits the viewport before BuildResources
 * makes targets of that size. Later changes of window size or render scale meet in FitTargets,
 * which remakes the targets only when their pixel size really differs. The ready flag marks a
 * complete start and guards the calls that touch the resources. The OpenGL work needs the context
 * current on the calling thread.
 */
#include "graphics/Renderer.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <GL/glew.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/common.hpp>

#include "graphics/Camera.h"
#include "graphics/ColliderOutline.h"
#include "graphics/PostProcess.h"
#include "graphics/Shaders.h"
#include "graphics/Text.h"
#include "graphics/Texture.h"
#include "physics/ColliderDebug.h"

namespace Renderer
{
ScreenState screenState;

ObjectProgram shapeProgram;
ObjectProgram spriteProgram;
ObjectProgram textProgram;
PostProgram blurProgram;
PostProgram combineProgram;
PostProgram screenProgram;

Mesh quadMesh;
Mesh bevelMesh;
Mesh spriteQuad;
Mesh textQuad;
ScreenQuad screenQuad;

SceneTarget sceneTarget;
PingPong pingPong;
// Pixel size of the scene textures, (0, 0) once they are released. GlowArea and the ping-pong pair
// take their size from it, so it has to change together with the textures.
glm::ivec2 targetSize{0, 0};
GlowTarget glowTarget;
bool fullPrecisionBlur = false;
float bloomStrength = 1.0f;
float screenCurve = 1.0f;
}

namespace
{
using namespace Renderer;

SDL_Window* window = nullptr;
SDL_GLContext context = nullptr;
// Set at the very end of a successful start and cleared by ShutdownRenderer, so a start that
// failed halfway never looks usable.
bool ready = false;
unsigned int generation = 0;
std::string startError;
RenderScale renderScaleSetting = RenderScale::Auto;
RenderScaleGovernor governor;
// The fraction the targets are drawn at; follows the setting or, under Auto, the governor.
float appliedScale = 1.0f;

bool Fail(const char* what)
{
    startError = std::string(what) + ": " + SDL_GetError();
    return false;
}

// Each corner is x, y and a constant 1, the third coordinate that lets a 3x3 matrix move the shape
// as well as turn and scale it.
const float kQuadVertices[] = {-0.5f, 0.5f, 1.0f, 0.5f, 0.5f, 1.0f, 0.5f, -0.5f, 1.0f, -0.5f, -0.5f, 1.0f};
const unsigned int kQuadOutline[] = {0, 1, 1, 2, 2, 3, 3, 0};
const unsigned int kQuadFill[] = {0, 1, 2, 0, 2, 3};
const float kBevelVertices[] = {-0.5f, 0.45f, 1.0f, -0.45f, 0.5f,  1.0f, 0.45f,  0.5f,  1.0f, 0.5f,  0.45f,  1.0f,
                                0.5f,  -0.45f, 1.0f, 0.45f, -0.5f, 1.0f, -0.45f, -0.5f, 1.0f, -0.5f, -0.45f, 1.0f};
const unsigned int kBevelOutline[] = {0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 0};
// Eight corners need six triangles: four share corner 0, and the last two close the gap between
// corners 1 and 4. The indices hold only for the corner order above.
const unsigned int kBevelFill[] = {0, 1, 4, 0, 4, 5, 0, 5, 6, 0, 6, 7, 1, 2, 4, 2, 3, 4};
// One pair per corner of kQuadVertices, in the same order: corner (-0.5, 0.5) takes (0, 1).
const float kScreenTexcoords[] = {0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f};

// The new buffer stays bound to the target on return, so the last one made for a target is the one
// in force.
unsigned int MakeBuffer(GLenum target, const void* data, GLsizeiptr bytes)
{
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(target, buffer);
    glBufferData(target, bytes, data, GL_STATIC_DRAW);
    return buffer;
}

Mesh MakeMesh(const float* vertices, size_t vertexBytes, const unsigned int* outline, size_t outlineBytes,
              const unsigned int* fill, size_t fillBytes)
{
    Mesh mesh;
    mesh.vertices = MakeBuffer(GL_ARRAY_BUFFER, vertices, vertexBytes);
    if (outline)
        mesh.outline = MakeBuffer(GL_ELEMENT_ARRAY_BUFFER, outline, outlineBytes);
    mesh.fill = MakeBuffer(GL_ELEMENT_ARRAY_BUFFER, fill, fillBytes);
    // Counts are indices, not lines or triangles: the quad's outline is 8 indices for 4 edges, its
    // fill 6 for 2 triangles.
    mesh.outlineCount = outline ? static_cast<int>(outlineBytes / sizeof(unsigned int)) : 0;
    mesh.fillCount = static_cast<int>(fillBytes / sizeof(unsigned int));
    return mesh;
}

void DeleteMesh(Mesh& mesh)
{
    // glDeleteBuffers skips names that are 0, so a mesh without an outline needs no case of its
    // own.
    const GLuint buffers[] = {mesh.vertices, mesh.outline, mesh.fill};
    glDeleteBuffers(3, buffers);
    mesh = Mesh{};
}

// LinkProgram takes over both stages, so only the program is left to own. A failure is thrown
// again with the program's name in front, giving for example "the blur program: fragment stage
// does not compile: " and then the driver's log.
unsigned int BuildProgram(const char* vertexSource, const char* fragmentSource, const char* name)
{
    try
    {
        unsigned int fragment = CompileShader(fragmentSource, GL_FRAGMENT_SHADER);
        unsigned int vertex = CompileShader(vertexSource, GL_VERTEX_SHADER);
        return LinkProgram(vertex, fragment);
    }
    catch (const ShaderError& error)
    {
        throw ShaderError(std::string("the ") + name + " program: " + error.what());
    }
}

ObjectProgram BuildObjectProgram(const char* vertexSource, const char* fragmentSource, const char* name,
                                 bool textured)
{
    ObjectProgram p;
    p.id = BuildProgram(vertexSource, fragmentSource, name);
    p.position = glGetAttribLocation(p.id, "position");
    p.texcoord = textured ? glGetAttribLocation(p.id, "texcoord") : -1;
    p.transform = glGetUniformLocation(p.id, "transform");
    p.color = glGetUniformLocation(p.id, "color");
    p.bloom = glGetUniformLocation(p.id, "bloom");
    // A location is -1 when the linked program has no such active attribute, and that must not
    // reach the enable call. Enabling belongs to the attribute index and not to the program, so it
    // outlasts a change of program.
    if (p.position >= 0)
        glEnableVertexAttribArray(p.position);
    if (p.texcoord >= 0)
        glEnableVertexAttribArray(p.texcoord);
    return p;
}

PostProgram BuildPostProgram(const char* fragmentSource, const char* name, const char* control)
{
    PostProgram p;
    p.id = BuildProgram(Shaders::postVertex, fragmentSource, name);
    p.aPos = glGetAttribLocation(p.id, "aPos");
    // Every post program takes its texture coordinates through the shared vertex stage's
    // aTexCoords; the combine program's "TexCoords" is only the name of what that stage hands on.
    p.aTexCoords = glGetAttribLocation(p.id, "aTexCoords");
    p.transform = glGetUniformLocation(p.id, "transform");
    // The one uniform that differs between the post programs: "time" for screen, "additive" for
    // combine and "horizontal" for blur.
    p.control = glGetUniformLocation(p.id, control);
    if (p.aPos >= 0)
        glEnableVertexAttribArray(p.aPos);
    if (p.aTexCoords >= 0)
        glEnableVertexAttribArray(p.aTexCoords);
    return p;
}

// Gives the texture storage of the wanted size with undefined contents, dropping what it held.
// Filter and wrap settings belong to the texture object and survive this, so a resize passes
// setParameters as false.
void SpecifyTexture(GLuint texture, GLint internalFormat, GLenum type, int w, int h, bool setParameters)
{
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, w, h, 0, GL_RGB, type, nullptr);
    if (setParameters)
    {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
}

void AttachSceneTextures()
{
    glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget.framebuffer);
    for (int i = 0; i < 2; ++i)
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + i, GL_TEXTURE_2D, sceneTarget.textures[i], 0);
    // An incomplete target is not fatal: the frame simply shows nothing.
    glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // A framebuffer starts out drawing to its first colour attachment only; without this list the
    // second output of a shader would be dropped.
    const GLenum buffers[] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
    glDrawBuffers(2, buffers);
}

// A second framebuffer over textures[0] alone, so drawing through it cannot touch textures[1]. It
// ends with the window's framebuffer bound, which also undoes the binding AttachSceneTextures
// leaves.
void AttachPictureTexture()
{
    glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget.pictureFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneTarget.textures[0], 0);
    glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void CreateSceneTarget(int w, int h)
{
    glGenFramebuffers(1, &sceneTarget.framebuffer);
    glGenTextures(2, sceneTarget.textures);
    for (GLuint texture : sceneTarget.textures)
        SpecifyTexture(texture, GL_RGB8, GL_UNSIGNED_BYTE, w, h, true);
    AttachSceneTextures();
    glGenFramebuffers(1, &sceneTarget.pictureFramebuffer);
    AttachPictureTexture();
    targetSize = glm::ivec2(w, h);
}

void DeletePingPong()
{
    // The pair exists only after EnsurePingPong has been asked for it. Clearing the names below is
    // what makes the next request build a new pair at the size then in force.
    if (pingPong.framebuffers[0])
    {
        glDeleteFramebuffers(2, pingPong.framebuffers);
        glDeleteTextures(2, pingPong.textures);
    }
    pingPong = PingPong{};
}

void CreateGlowTarget(int w, int h)
{
    glowTarget.size = GlowTargetSize(glm::ivec2(w, h));
    glGenFramebuffers(GlowTarget::StageCount, glowTarget.framebuffers);
    glGenTextures(GlowTarget::StageCount, glowTarget.textures);
    for (int i = 0; i < GlowTarget::StageCount; ++i)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, glowTarget.framebuffers[i]);
        // RGBA8 holds only 0 to 1 in steps of 1/255. The Glow stage gets half floats, and with
        // fullPrecisionBlur every stage gets 32-bit floats.
        const GLint format = fullPrecisionBlur ? GL_RGBA32F : i == GlowTarget::Glow ? GL_RGBA16F : GL_RGBA8;
        SpecifyTexture(glowTarget.textures[i], format, GL_FLOAT, glowTarget.size.x, glowTarget.size.y, true);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, glowTarget.textures[i], 0);
        glCheckFramebufferStatus(GL_FRAMEBUFFER);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void DeleteBlurTargets()
{
    DeletePingPong();
    glDeleteFramebuffers(GlowTarget::StageCount, glowTarget.framebuffers);
    glDeleteTextures(GlowTarget::StageCount, glowTarget.textures);
    glowTarget = GlowTarget{};
}

void DeleteSceneTarget()
{
    glDeleteFramebuffers(1, &sceneTarget.framebuffer);
    glDeleteFramebuffers(1, &sceneTarget.pictureFramebuffer);
    glDeleteTextures(2, sceneTarget.textures);
    sceneTarget = SceneTarget{};
}

// Throws ShaderError when a program does not build. The objects made up to then are not deleted
// one by one: BuildAfterWindow shuts the renderer down and they go with the context.
void BuildResources(int targetW, int targetH)
{
    shapeProgram = BuildObjectProgram(Shaders::shapeVertex, Shaders::shapeFragment, "shape", false);
    quadMesh = MakeMesh(kQuadVertices, sizeof kQuadVertices, kQuadOutline, sizeof kQuadOutline, kQuadFill,
                        sizeof kQuadFill);
    bevelMesh = MakeMesh(kBevelVertices, sizeof kBevelVertices, kBevelOutline, sizeof kBevelOutline, kBevelFill,
                         sizeof kBevelFill);
    spriteProgram = BuildObjectProgram(Shaders::spriteVertex, Shaders::spriteFragment, "sprite", true);
    spriteQuad = MakeMesh(kQuadVertices, sizeof kQuadVertices, nullptr, 0, kQuadFill, sizeof kQuadFill);
    textProgram = BuildObjectProgram(Shaders::spriteVertex, Shaders::spriteFragment, "text", true);
    textQuad = MakeMesh(kQuadVertices, sizeof kQuadVertices, nullptr, 0, kQuadFill, sizeof kQuadFill);

    screenProgram = BuildPostProgram(Shaders::screenFragment, "screen", "time");
    combineProgram = BuildPostProgram(Shaders::combineFragment, "combine", "additive");
    CreateSceneTarget(targetW, targetH);
    screenQuad.vertices = MakeBuffer(GL_ARRAY_BUFFER, kQuadVertices, sizeof kQuadVertices);
    screenQuad.texcoords = MakeBuffer(GL_ARRAY_BUFFER, kScreenTexcoords, sizeof kScreenTexcoords);
    screenQuad.fill = MakeBuffer(GL_ELEMENT_ARRAY_BUFFER, kQuadFill, sizeof kQuadFill);

    blurProgram = BuildPostProgram(Shaders::blurFragment, "blur", "horizontal");
    CreateGlowTarget(targetW, targetH);
    CreatePostResources();
}

void ReleaseResources()
{
    // A program still in use is only marked for deletion, so it is let go before the deletes
    // below.
    glUseProgram(0);
    ReleasePostResources();
    ReleasePictureCaches();
    for (auto* p : {&shapeProgram, &spriteProgram, &textProgram})
    {
        glDeleteProgram(p->id);
        *p = ObjectProgram{};
    }
    for (auto* p : {&blurProgram, &combineProgram, &screenProgram})
    {
        glDeleteProgram(p->id);
        *p = PostProgram{};
    }
    DeleteMesh(quadMesh);
    DeleteMesh(bevelMesh);
    DeleteMesh(spriteQuad);
    DeleteMesh(textQuad);
    const GLuint screenBuffers[] = {screenQuad.vertices, screenQuad.texcoords, screenQuad.fill};
    glDeleteBuffers(3, screenBuffers);
    screenQuad = ScreenQuad{};
    DeleteSceneTarget();
    DeleteBlurTargets();
    targetSize = glm::ivec2(0, 0);
}

// Window and context; every failure leaves nothing behind.
bool OpenWindow(int width, int height, Uint32 extraFlags)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return Fail("no video device");
    // Nothing is drawn with depth or stencil tests: the window needs neither buffer, each as
    // large as the window.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    window = SDL_CreateWindow("Tessel", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | extraFlags);
    if (!window)
    {
        // The message is taken before the clean-up, since further SDL calls could replace the
        // error text.
        Fail("no window");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    context = SDL_GL_CreateContext(window);
    if (!context)
    {
        Fail("no OpenGL context");
        SDL_DestroyWindow(window);
        window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_ShowCursor(SDL_DISABLE);
    // Has to be set before glewInit, which then looks up entry points even where the driver does
    // not list their extension.
    glewExperimental = GL_TRUE;
    if (glewInit() != GLEW_OK)
    {
        startError = "OpenGL entry points could not be loaded";
        // At this point ready is still false, so only the context, the window and SDL itself are
        // taken down, and no OpenGL function that failed to load is called.
        ShutdownRenderer();
        return false;
    }
    // Some GLEW builds leave an error behind on a compatibility context; it means nothing.
    glGetError();
    return true;
}

// Steps after the window: blending, viewport fit, camera, programs, meshes and targets.
bool BuildAfterWindow(int windowW, int windowH)
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Must come before the targets are made, as it works out the viewportSize they are measured
    // from. The caller has to set screenState.targetAspect first, because the fit divides by it.
    ResizeRenderer(windowW, windowH);

    camera.appliedPosition = glm::vec2(0.0f, 0.0f);
    camera.appliedRotation = 0.0f;
    camera.viewSize = glm::vec2(1920.0f, 1018.0f);
    camera.matricesDirty = true;
    UpdateCullRect(static_cast<float>(windowW), static_cast<float>(windowH), 0.0f, 0.0f);
    UpdateProjection();
    // From here on colliders can draw their outlines (C+5).
    drawColliderOutline = DrawColliderOutline;

    try
    {
        // At the size the viewport fit asks for, so that no target is made twice.
        const glm::ivec2 size = SceneTargetSize(glm::ivec2(screenState.viewportSize), appliedScale);
        BuildResources(size.x, size.y);
    }
    catch (const ShaderError& error)
    {
        startError = error.what();
        ShutdownRenderer();
        return false;
    }
    // Goes up once per successful start, so a number kept from before a restart no longer matches.
    ++generation;
    ready = true;
    return true;
}
}

namespace Renderer
{
glm::ivec2 GlowTargetSize(glm::ivec2 scene)
{
    // Rounds up so that a partial block still gets a texel, then adds two more. If the reduction
    // were 4, 10 pixels would give 3 + 2 = 5.
    auto along = [](int pixels) { return (pixels + kGlowReduction - 1) / kGlowReduction + 2; };
    return glm::ivec2(along(scene.x), along(scene.y));
}

bool Ready()
{
    return ready;
}

GlowArea glowArea;

// Grows the area by the box around one unit quad under a row-major transform, of which only the
// first two rows are read. The four corners go from device coordinates, -1 to 1, to target pixels:
// on a target 800 wide, device x 0 is pixel 400. A null transform counts as the whole target.
void GlowArea::Add(const float* transform, float pad)
{
    if (!transform)
    {
        AddWholeTarget();
        return;
    }
    glm::vec2 low(std::numeric_limits<float>::max());
    glm::vec2 high(std::numeric_limits<float>::lowest());
    for (const glm::vec2 corner : {glm::vec2(-0.5f, -0.5f), glm::vec2(0.5f, -0.5f), glm::vec2(0.5f, 0.5f),
                                   glm::vec2(-0.5f, 0.5f)})
    {
        const glm::vec2 device(transform[0] * corner.x + transform[1] * corner.y + transform[2],
                               transform[3] * corner.x + transform[4] * corner.y + transform[5]);
        const glm::vec2 pixels = (device * 0.5f + 0.5f) * glm::vec2(targetSize);
        low = glm::min(low, pixels);
        high = glm::max(high, pixels);
    }
    // An infinite bound cannot be turned into a pixel index, so the whole target is taken instead.
    if (!std::isfinite(low.x) || !std::isfinite(low.y) || !std::isfinite(high.x) || !std::isfinite(high.y))
    {
        AddWholeTarget();
        return;
    }
    // A pixel is drawn when its centre is covered; one more on each side leaves room for lines
    // and the rasteriser's rounding.
    const float margin = std::max(pad, 0.0f) + 1.0f;
    const glm::vec2 size(targetSize);
    // With pad 0, bounds 100.4 to 200.6 become 99 to 202. The clamp squeezes a box wholly outside
    // the target to nothing, and the test below then leaves the area unchanged.
    const glm::vec2 from = glm::clamp(glm::floor(low - margin), glm::vec2(0.0f), size);
    const glm::vec2 to = glm::clamp(glm::ceil(high + margin), glm::vec2(0.0f), size);
    if (to.x <= from.x || to.y <= from.y)
        return;
    const glm::ivec2 a(from);
    const glm::ivec2 b(to);
    // The first box replaces the empty area, whose own corners must not take part in the union.
    // After that one box covers everything, gaps included: (10, 10)-(20, 20) joined with (50,
    // 5)-(60, 15) gives (10, 5)-(60, 20).
    if (Empty())
    {
        lo = a;
        hi = b;
        return;
    }
    lo = glm::min(lo, a);
    hi = glm::max(hi, b);
}

void GlowArea::AddWholeTarget()
{
    lo = glm::ivec2(0, 0);
    hi = targetSize;
}

// Acts on the calling thread alone, so a worker has to call it itself. The result is not looked
// at: on failure the thread keeps the priority it had.
void YieldToFrames()
{
    // Linux keeps a nice value per thread.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
}

void SetBloom(int location, bool on)
{
    glUniform1i(location, on ? 1 : 0);
}

unsigned int Generation()
{
    return generation;
}

// Before the start only the flag is kept, and CreateGlowTarget reads it when the targets are made.
// Afterwards the glow textures are remade at once, while the ping-pong pair waits for the next
// EnsurePingPong.
void SetBlurPrecision(bool full)
{
    if (full == fullPrecisionBlur)
        return;
    fullPrecisionBlur = full;
    if (!ready)
        return;
    DeleteBlurTargets();
    CreateGlowTarget(targetSize.x, targetSize.y);
}

// Makes the two full-size blur targets on first need and does nothing while they exist. When it
// does build them it leaves the window's framebuffer bound, so a caller binds its own target
// afterwards.
void EnsurePingPong()
{
    if (!ready || pingPong.framebuffers[0])
        return;
    glGenFramebuffers(2, pingPong.framebuffers);
    glGenTextures(2, pingPong.textures);
    for (int i = 0; i < 2; ++i)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, pingPong.framebuffers[i]);
        SpecifyTexture(pingPong.textures[i], fullPrecisionBlur ? GL_RGB32F : GL_RGB16F, GL_FLOAT, targetSize.x,
                       targetSize.y, true);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, pingPong.textures[i], 0);
        glCheckFramebufferStatus(GL_FRAMEBUFFER);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}
}

const char* RendererStartError()
{
    return startError.c_str();
}

SDL_Window* RendererWindow()
{
    return window;
}

// The caller owns the returned shader. On failure the log, cut to what fits in 1024 bytes, is
// copied first, then the shader is deleted and a ShaderError thrown.
unsigned int CompileShader(const char* source, unsigned int stage)
{
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE)
    {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw ShaderError(std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                          " stage does not compile: " + log);
    }
    return shader;
}

unsigned int LinkProgram(unsigned int& vertexShader, unsigned int& fragmentShader)
{
    GLuint program = glCreateProgram();
    glAttachShader(program, vertexShader);
    glAttachShader(program, fragmentShader);
    glLinkProgram(program);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    // Both stages are used up whether or not the link worked, and zeroing the caller's variables
    // keeps them from being used again. OpenGL puts off the real deletion for as long as a stage
    // is attached to a program.
    glDeleteShader(vertexShader);
    glDeleteShader(fragmentShader);
    vertexShader = 0;
    fragmentShader = 0;
    if (ok != GL_TRUE)
    {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        glDeleteProgram(program);
        throw ShaderError(std::string("does not link: ") + log);
    }
    return program;
}

// glm indexes by column first, hence the swapped indices. The x translation m[2][0] lands in
// out[2], where GlowArea::Add reads it.
void RowMajor(const glm::mat3& m, float out[9])
{
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            out[row * 3 + col] = m[col][row];
}

// GL_TRUE has OpenGL transpose the row-major input to its own column order. The uniform goes to
// the program in use, so that must be the one the location came from.
void UploadMatrix(int location, const float* rowMajor)
{
    glUniformMatrix3fv(location, 1, GL_TRUE, rowMajor);
}

bool InitRenderer()
{
    if (ready)
        return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return Fail("no video device");
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0)
    {
        mode.w = 1920;
        mode.h = 1017;
    }
    // Fullscreen at the desktop's own resolution: no mode switch, whatever modes the display has.
    if (!OpenWindow(mode.w, mode.h, SDL_WINDOW_FULLSCREEN_DESKTOP))
        return false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO); // balances the probe above; OpenWindow holds its own count

    int w = 0;
    int h = 0;
    // The window may not have the size asked for, so the fit works from the size it reports.
    SDL_GetWindowSize(window, &w, &h);
    screenState.windowed = 0;
    screenState.targetAspect = 1920.0f / 1017.0f;
    if (!BuildAfterWindow(w, h))
        return false;
    // The size is the one the targets were just made for, so this only repeats the fit and sets
    // the OpenGL viewport, without remaking anything.
    ResizeRenderer(w, h);
    return true;
}

bool InitRendererWindowed(int width, int height)
{
    if (ready)
        return true;
    if (!OpenWindow(width, height, 0))
        return false;
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window, &w, &h);
    screenState.windowed = 1;
    screenState.targetAspect = 1920.0f / 1017.0f;
    if (!BuildAfterWindow(w, h))
        return false;
    ResizeRenderer(w, h);
    return true;
}

// Finds the largest area of the given aspect inside the window and centres it. At aspect 2, a 1000
// x 400 window is too low for the full width, so the area is 800 x 400 with offsetX 100. A 1000 x
// 601 window gives 1000 x 500 with offsetY 50 and top 51.
ViewportFit FitViewport(int width, int height, float aspect)
{
    ViewportFit fit;
    fit.width = width;
    fit.height = static_cast<int>(width / aspect);
    if (fit.height > height)
    {
        fit.height = height;
        fit.width = static_cast<int>(height * aspect);
    }
    fit.offsetX = (width - fit.width) / 2;
    fit.offsetY = (height - fit.height) / 2;
    // An odd bar height leaves the extra row at the top.
    fit.top = height - fit.height - fit.offsetY;
    return fit;
}

namespace
{
// Re-creates the targets at the size the viewport and the applied scale give. Before the
// targets exist (start-up) or without a window only the size is worked out.
void FitTargets()
{
    // A minimised window reports 0 x 0; the targets keep at least one pixel.
    const glm::ivec2 size = SceneTargetSize(glm::ivec2(screenState.viewportSize), appliedScale);
    if (!window || !context)
        return;
    glViewport(0, 0, size.x, size.y);
    if (!sceneTarget.framebuffer)
        return;
    if (size == targetSize)
        return;
    DeleteBlurTargets();
    CreateGlowTarget(size.x, size.y);
    // The scene textures keep their names and only get new storage, so their parameters stay. The
    // glow textures above are new objects, and the ping-pong pair is left to be rebuilt on demand.
    for (GLuint texture : sceneTarget.textures)
        SpecifyTexture(texture, GL_RGB8, GL_UNSIGNED_BYTE, size.x, size.y, false);
    AttachSceneTextures();
    AttachPictureTexture();
    targetSize = size;
}

void ApplyScale(float fraction)
{
    // Under Auto this runs for each noted frame, so an unchanged fraction has to cost nothing.
    // Comparing floats exactly works because the fractions are fixed constants. Without a window
    // the fraction is just kept, and BuildAfterWindow applies it.
    if (fraction == appliedScale)
        return;
    appliedScale = fraction;
    FitTargets();
}
}

void ResizeRenderer(int width, int height)
{
    const ViewportFit fit = FitViewport(width, height, screenState.targetAspect);
    camera.matricesDirty = true;
    // Stored before FitTargets is called, which reads the viewport size from here.
    screenState.viewportSize = glm::vec2(fit.width, fit.height);
    screenState.viewportOffset = glm::vec2(fit.offsetX, fit.offsetY);
    FitTargets();
}

namespace Renderer
{
glm::ivec2 SceneTargetSize(glm::ivec2 viewport, float fraction)
{
    // Rounds to the nearest pixel: 1017 at 0.75 is 762.75 and becomes 763. A size of 0 becomes 1.
    auto along = [fraction](int pixels) { return std::max(1, static_cast<int>(std::lround(pixels * fraction))); };
    return glm::ivec2(along(viewport.x), along(viewport.y));
}

// The governor is reset on every call, even with the setting unchanged, so choosing Auto starts
// again from the full size with no frame times carried over.
void SetRenderScale(RenderScale setting)
{
    renderScaleSetting = setting;
    governor.Reset();
    ApplyScale(setting == RenderScale::Auto ? governor.Fraction() : RenderScaleFraction(setting));
}

RenderScale GetRenderScale()
{
    return renderScaleSetting;
}

float AppliedRenderScale()
{
    return appliedScale;
}

void NoteFrameTime(float seconds, float budgetSeconds)
{
    // Under a fixed setting the times are dropped, so the governor stays as SetRenderScale left
    // it.
    if (renderScaleSetting == RenderScale::Auto)
        ApplyScale(governor.Note(seconds, budgetSeconds));
}
}

// Goes from the inside out: the resources need the context for their deletion, and the context
// goes before its window. It also serves a start that failed halfway, where ready is false and the
// resource step is skipped. SDL_Quit closes every SDL subsystem, not just video.
void ShutdownRenderer()
{
    if (ready)
        ReleaseResources();
    ready = false;
    if (context)
        SDL_GL_DeleteContext(context);
    context = nullptr;
    if (window)
        SDL_DestroyWindow(window);
    window = nullptr;
    SDL_Quit();
}

// Blocks until the driver has carried out all the OpenGL commands given so far.
void Renderer::FinishDrawing()
{
    if (ready)
        glFinish();
}

void SwapRendererWindow()
{
    if (window)
        SDL_GL_SwapWindow(window);
}
