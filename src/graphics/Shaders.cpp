/*
 * Supplies the GLSL text for drawing objects, blurring and merging the bloom and finishing the
 * picture, and writes two further blur shaders at run time for a given target length. Object
 * shaders fill scene and mask in one draw; the reduction and blur shaders soften the mask, and the
 * merges pick an output alpha that adds to the scene or replaces it. The post fragment shaders
 * receive TexCoords from postVertex, so that name has to match on both sides.
 */
#include "graphics/Shaders.h"

#include <cstdio>

namespace Shaders
{
const char* const shapeVertex = R"(#version 330
attribute vec3 position;
uniform mat3 transform;
void main()
{
    vec3 v = transform * position;
    gl_Position = vec4(v.x, v.y, 0.0, 1.0);
}
)";

// The black mask output keeps the fill's alpha: under alpha blending a plain fill then covers the
// glow of what lies behind it, where alpha 0 would let it shine through.
const char* const shapeFragment = R"(#version 330
uniform vec4 color;
uniform bool bloom = false;
layout(location = 0) out vec4 frag_color;
layout(location = 1) out vec4 bloom_color;
void main()
{
    frag_color = color;
    bloom_color = bloom ? color : vec4(0.0, 0.0, 0.0, color.a);
}
)";

const char* const spriteVertex = R"(#version 330 core
attribute vec3 position;
attribute vec2 texcoord;
uniform mat3 transform;
out vec2 vtexcoord;
void main()
{
    vec3 v = transform * position;
    gl_Position = vec4(v.x, v.y, 0.0, 1.0);
    vtexcoord = texcoord;
}
)";

const char* const spriteFragment = R"(#version 330 core
in vec2 vtexcoord;
uniform vec4 color;
uniform sampler2D usamp;
uniform bool bloom = false;
layout(location = 0) out vec4 frag_color;
layout(location = 1) out vec4 bloom_color;
void main()
{
    vec4 c = color * texture(usamp, vtexcoord);
    frag_color = c;
    bloom_color = bloom ? c : vec4(0.0, 0.0, 0.0, c.a);
}
)";

// The third component is 0 here, not the 1 of the object meshes, so the third column of transform
// has no effect: the matrix can scale or turn the quad but not shift it.
const char* const postVertex = R"(#version 130
attribute vec2 aPos;
attribute vec2 aTexCoords;
uniform mat3 transform;
out vec2 TexCoords;
void main()
{
    vec3 v = transform * vec3(aPos.x, aPos.y, 0.0);
    gl_Position = vec4(v.x, v.y, v.z, 1.0);
    TexCoords = aTexCoords;
}
)";

// The centre weight plus twice the other four is 0.227027 + 2 * 0.3864862, just under 1, so
// repeated steps keep the brightness almost unchanged.
const char* const blurFragment = R"(#version 330 core
in vec2 TexCoords;
layout(location = 0) out vec4 frag_color;
uniform sampler2D image;
uniform bool horizontal;
uniform float weight[5] = float[](0.227027, 0.1945946, 0.1216216, 0.054054, 0.016216);
void main()
{
    vec2 o = 1.0 / vec2(textureSize(image, 0));
    vec3 result = texture(image, TexCoords).rgb * weight[0];
    vec2 step = horizontal ? vec2(o.x, 0.0) : vec2(0.0, o.y);
    for (int i = 1; i < 5; ++i)
    {
        result += texture(image, TexCoords + step * float(i)).rgb * weight[i];
        result += texture(image, TexCoords - step * float(i)).rgb * weight[i];
    }
    frag_color = vec4(result, 1.0);
}
)";

const char* const combineFragment = R"(#version 330 core
in vec2 TexCoords;
layout(location = 0) out vec4 frag_color;
uniform sampler2D bloomBlur;
uniform bool additive;
uniform float strength = 1.0;
void main()
{
    vec3 b = texture(bloomBlur, TexCoords).rgb;
    if (additive)
        frag_color = vec4(b * strength, 0.0);
    else
        frag_color = b != vec3(0.0) ? vec4(b, 1.0) : vec4(0.0);
}
)";

// The order of the bend matters: u.y is stretched by the already stretched u.x. At the middle of
// the right edge x goes from 1 to 1.09, 1.045 and then 1.0014, just outside, and turns black. That
// test has to follow the vignette, because pow is undefined for the negative product found beyond
// an edge.
const char* const screenFragment = R"(#version 130
in vec2 TexCoords;
uniform float time;
uniform float curve = 1.0;
uniform sampler2D screenTexture;
void main()
{
    vec3 plain = texture(screenTexture, TexCoords).rgb;
    if (curve <= 0.0)
    {
        gl_FragColor = vec4(plain, 1.0);
        return;
    }
    vec2 u = (TexCoords - 0.5) * 2.0;
    u *= 1.09;
    u.x *= 1.0 + pow(abs(u.y) / 5.0, 2.5);
    u.y *= 1.0 + pow(abs(u.x) / 4.0, 2.5);
    u = u / 2.0 + 0.5;
    u = u * 0.92 + 0.04;
    // Part strength bends the picture part of the way and mixes part of the tube's colour in.
    u = mix(TexCoords, u, curve);

    vec3 col;
    col.r = texture(screenTexture, u + vec2(0.0004, 0.0004)).r + 0.05;
    col.g = texture(screenTexture, u + vec2(0.0, -0.001)).g + 0.05;
    col.b = texture(screenTexture, u + vec2(-0.001, 0.0)).b + 0.05;

    col = clamp(col * 0.6 + 0.4 * col * col, 0.0, 1.0);
    col *= pow(16.0 * u.x * u.y * (1.0 - u.x) * (1.0 - u.y), 0.3);
    col *= vec3(0.95, 1.05, 0.95) * 8.7;

    float s = pow(clamp(0.075 + 0.075 * sin(3.5 * time + u.y * 1017.0 * 1.5), 0.0, 1.0), 1.2);
    col *= 0.1 + 0.1 * s;
    col *= 1.0 + 0.01 * sin(110.0 * time);

    if (u.x < 0.0 || u.x > 1.0 || u.y < 0.0 || u.y > 1.0)
        col = vec3(0.0);

    float l = dot(col, vec3(0.3086, 0.6094, 0.0820));
    vec3 tube = 2.0 * col - l;
    gl_FragColor = vec4(mix(plain, tube, curve), 1.0);
}
)";

// For a mask 6 pixels wide with last.x = 4, texels 0 to 4 read at 0.5, 1, 3, 5 and 5.5. Each axis
// is selected separately.
const char* const glowReduceFragment = R"(#version 330 core
in vec2 TexCoords;
layout(location = 0) out vec4 frag_color;
uniform sampler2D image;
uniform vec2 last;
void main()
{
    vec2 size = vec2(textureSize(image, 0));
    vec2 n = floor(gl_FragCoord.xy);
    // Texel n > 0 is the block of mask pixels 2n - 2 and 2n - 1; its middle lies at 2n - 1.
    vec2 at = 2.0 * n - 1.0;
    at = mix(at, vec2(0.5), equal(n, vec2(0.0)));
    at = mix(at, size - 0.5, equal(n, last));
    frag_color = vec4(texture(image, at / size).rgb, 1.0);
}
)";

// Mask pixels replace the scene at full value; strength scales only the added glow. The comparison
// with black is exact, so even a faint mask colour keeps the glow off its pixel.
const char* const glowMergeFragment = R"(#version 330 core
in vec2 TexCoords;
layout(location = 0) out vec4 frag_color;
uniform sampler2D mask;
uniform sampler2D glow;
uniform vec2 glowScale;
uniform vec2 glowOffset;
uniform float strength = 1.0;
void main()
{
    // The mask has the target's size: each pixel reads its own texel.
    vec3 b = texelFetch(mask, ivec2(gl_FragCoord.xy), 0).rgb;
    if (b != vec3(0.0))
    {
        frag_color = vec4(b, 1.0);
        return;
    }
    vec3 glowed = max(texture(glow, gl_FragCoord.xy * glowScale + glowOffset).rgb, 0.0);
    frag_color = vec4(strength * glowed, 0.0);
}
)";
}

namespace Shaders
{
namespace
{
std::string Number(double v)
{
    // Exponent form keeps whole numbers float literals in GLSL (1 becomes 1.000000000e+00), and
    // ten significant digits are enough to carry a 32-bit float through text.
    char text[32];
    std::snprintf(text, sizeof text, "%.9e", v);
    return text;
}

const char* const kFoldedHead = "#version 330 core\n"
                                "in vec2 TexCoords;\n"
                                "layout(location = 0) out vec4 frag_color;\n"
                                "uniform sampler2D image;\n";
}

// Unrolls the list into one fetch per tap. Nothing is mirrored as in blurFragment, so the list
// must hold the taps of both sides. At length 1000 an offset of 1.5 texels becomes 0.0015; another
// length needs a new source.
std::string FoldedBlurInterior(bool horizontal, int length, const std::vector<glm::vec2>& taps)
{
    const double texel = 1.0 / length;
    std::string s = std::string(kFoldedHead) + "void main()\n"
                                               "{\n"
                                               "    vec3 result = vec3(0.0);\n";
    for (const glm::vec2& tap : taps)
    {
        const std::string offset = Number(tap.x * texel);
        const std::string step = horizontal ? "vec2(" + offset + ", 0.0)" : "vec2(0.0, " + offset + ")";
        s += "    result += texture(image, TexCoords + " + step + ").rgb * " + Number(tap.y) + ";\n";
    }
    s += "    frag_color = vec4(result, 1.0);\n"
         "}\n";
    return s;
}

// Positions are absolute, not offsets from the pixel: texel k has its centre at k + 0.5. An entry
// holds two taps, so an odd number needs a filler of weight 0.
std::string FoldedBlurBorder(bool horizontal, int length, int border, int stride, int entries)
{
    const std::string axis = horizontal ? "x" : "y";
    const std::string across = horizontal ? "TexCoords.y" : "TexCoords.x";
    auto at = [&](const char* position) {
        const std::string a = std::string(position) + " * " + Number(1.0 / length);
        return horizontal ? "vec2(" + a + ", " + across + ")" : "vec2(" + across + ", " + a + ")";
    };
    // The first border rows serve the near end, the next border rows the far end. With length 100,
    // border 10 and stride 6, pixel 3 starts at entry 18 and pixel 95 at (10 + 5) * 6 = 90, so
    // entries must be 120 and a row holds at most 5 pairs. Pixel 50 would give a negative index:
    // only the two end strips may be drawn.
    const std::string b = std::to_string(border);
    return std::string(kFoldedHead) +
           "layout(std140) uniform EdgeTaps\n"
           "{\n"
           "    vec4 edgeTaps[" + std::to_string(entries) + "];\n"
           "};\n"
           "void main()\n"
           "{\n"
           "    int n = int(gl_FragCoord." + axis + ");\n"
           "    int row = (n < " + b + " ? n : " + b + " + (n - " + std::to_string(length - border) + ")) * " +
           std::to_string(stride) + ";\n"
           "    int pairs = int(edgeTaps[row].x);\n"
           "    vec3 result = vec3(0.0);\n"
           "    for (int i = 1; i <= pairs; ++i)\n"
           "    {\n"
           "        vec4 t = edgeTaps[row + i];\n"
           "        result += texture(image, " + at("t.x") + ").rgb * t.y;\n"
           "        result += texture(image, " + at("t.z") + ").rgb * t.w;\n"
           "    }\n"
           "    frag_color = vec4(result, 1.0);\n"
           "}\n";
}
}
