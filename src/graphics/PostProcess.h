#pragma once

// The frame's post-processing: the bloom mask is blurred into a glow, the glow is added to the
// scene, the unblurred mask is stamped back on top so glowing objects stay crisp, and the result
// goes to the window through the curved-screen pass. Each step does nothing without a renderer.

// Binds the scene target and clears its two attachments (the scene to the background colour, the
// bloom mask to black). First drawing step of every frame.
void BeginScene();
// Blurs the bloom mask and merges it into the scene: wherever the mask is not black the scene
// takes the mask's colour, elsewhere min(1, scene + glow). The game's reduced blur works only
// within the glow's reach of Renderer::glowArea, the rest of the scene being left as it is.
void ApplyBloom();
// The blur step of ApplyBloom alone: the bloom mask blurred into pingPong[1], or with the reduced
// blur into Renderer::glowTarget's Glow texture (black beyond the reach of the glow area).
void BlurBloomMask();
// Draws the finished scene into the letterboxed viewport of the window (the bars are cleared to
// black) through the curved-screen shader, animated by gameTime unless screenMotion holds it.
void PresentScreen();
// One merge onto the scene attachment: additive adds `second` to the scene; otherwise `second`
// replaces the scene wherever it is not black. `second` is never the scene texture itself.
void CombinePass(unsigned int secondTexture, bool additive);

namespace PostProcess
{
// How the bloom mask is blurred. Reference runs the 25 alternating 9-tap gaussian passes one by
// one; Folded runs the 13 horizontal passes as one wide pass and the 12 vertical ones as another,
// with exact weights next to the borders where each pass clamps, and the linear filter fetching
// two taps at once (the same picture within 1/255). Reduced, the game's, blurs a copy of the mask
// reduced by Renderer::kGlowReduction with weights fitted to the 25 passes, and merges both steps
// of the bloom in one pass that enlarges the glow with the linear filter (within 2/255).
enum class BlurMethod
{
    Reduced,
    Folded,
    Reference
};
// The blur asked for, and the one the last bloom ran: blurMethod, or a full-size one when the
// driver would not build it.
struct BlurChoice
{
    BlurMethod blurMethod = BlurMethod::Reduced;
    BlurMethod lastBlur = BlurMethod::Reduced;

    void Reset() { *this = BlurChoice(); }
};
extern BlurChoice blurChoice;
// blurChoice.lastBlur.
BlurMethod LastBlur();

// How the curved-screen pass moves. Written by the frame loop from the player's reduced-flashing
// setting; read by PresentScreen.
struct ScreenMotion
{
    // The screen's flicker and its rolling scan lines stand still, as at time 0.
    bool still = false;
};
extern ScreenMotion screenMotion;

inline constexpr int kBlurPasses = 25;
}

// Readies the reduced glow for the current scene size ahead of the first frame that blooms, a
// slice a call: its weights on a thread, then its programs, then one first pixel of each pass
// (the driver prepares a program on its first draw). True once it is ready (or nothing is to be
// done). Leaves the bound framebuffer, viewport and program as they were.
bool PrepareReducedGlow();
// Readies what PrepareReducedGlow has still to do at once, the weights on this thread unless they
// are already being worked out on another.
void FinishReducedGlow();

// Built and released with the renderer.
void CreatePostResources();
void ReleasePostResources();
