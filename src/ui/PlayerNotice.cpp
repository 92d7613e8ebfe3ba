#include "ui/PlayerNotice.h"

#include <algorithm>
#include <memory>
#include <sstream>

#include <SDL2/SDL.h>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "behaviors/ObjectHelpers.h"
#include "graphics/PostProcess.h"
#include "graphics/Renderer.h"
#include "objects/GameObject.h"
#include "objects/JsonFile.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"

namespace PlayerNotice
{
namespace
{
std::vector<std::string> posted;

// The screen-space text archetype; its glyphs start at the object's position and advance by its
// width, a new line going down by its height.
constexpr const char* kTextArchetype = "Label";
const glm::vec3 kNoticeTint(1.0f, 0.78f, 0.35f);
// The room the notice may take, in HUD units from the screen's centre (1920 x 1017 in all).
constexpr float kLeft = -920.0f;
constexpr float kTop = 470.0f;
constexpr float kWidth = 1840.0f;
constexpr float kMenuGlyph = 16.0f;
// Alone on the screen, a notice may be larger.
constexpr float kExitGlyph = 24.0f;

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

// Glyph width for `lines`: up to `largest` while the longest line fits across the screen.
float GlyphWidth(const std::vector<std::string>& lines, float largest)
{
    size_t longest = 1;
    for (const std::string& line : lines)
        longest = std::max(longest, line.size());
    return std::min(largest, kWidth / static_cast<float>(longest));
}

// A text object showing `text` from (x, y) down, unlisted; none when the archetype is unreadable.
GameObject* MakeText(const std::string& text, float x, float y, float glyphWidth)
{
    GameObject* obj = nullptr;
    try
    {
        obj = CreateFromArchetype(kTextArchetype);
    }
    catch (const ReaderError&)
    {
        return nullptr;
    }
    if (!obj)
        return nullptr;
    obj->SetName(kObjectName);
    // Over everything else on the screen.
    obj->renderLayer = -10.0f;
    SetShownText(obj, text);
    SetTextTint(obj, kNoticeTint);
    if (Transform* t = TransformOf(obj))
    {
        t->isHUD = true;
        t->position = {x, y};
        t->scale = {glyphWidth, glyphWidth * 1.4f};
        t->dirty = true;
    }
    return obj;
}
}

void Post(const std::string& message)
{
    if (!message.empty())
        posted.push_back(message);
}

const std::vector<std::string>& Posted()
{
    return posted;
}

void Clear()
{
    posted.clear();
}

void ShowOnScreen()
{
    if (posted.empty())
        return;
    std::string all;
    for (const std::string& message : posted)
        all += (all.empty() ? "" : "\n") + message;
    const std::vector<std::string> lines = Lines(all);
    const float glyph = GlyphWidth(lines, kMenuGlyph);
    float y = kTop;
    for (const std::string& line : lines)
    {
        if (GameObject* obj = MakeText(line, kLeft, y, glyph))
            AddObject(obj);
        y -= glyph * 1.6f;
    }
}

void ShowBeforeExit(const std::string& message, float seconds)
{
    if (!Renderer::Ready() || message.empty())
        return;
    const std::vector<std::string> lines = Lines(message);
    const float glyph = GlyphWidth(lines, kExitGlyph);
    std::vector<std::unique_ptr<GameObject>> texts;
    float y = glyph * 1.6f * static_cast<float>(lines.size()) * 0.5f;
    for (const std::string& line : lines)
    {
        texts.emplace_back(MakeText(line, kLeft, y, glyph));
        y -= glyph * 1.6f;
    }
    const glm::vec4 background = Renderer::screenState.backgroundColor;
    Renderer::screenState.backgroundColor = glm::vec4(0.04f, 0.04f, 0.06f, 1.0f);
    const Uint64 start = SDL_GetTicks64();
    // The click or key that ended the game must not close the notice at once.
    const Uint64 ignoreUntil = start + 500;
    const Uint64 end = start + static_cast<Uint64>(seconds * 1000.0f);
    for (Uint64 now = start; now < end; now = SDL_GetTicks64())
    {
        bool dismissed = false;
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (event.type == SDL_QUIT ||
                (now >= ignoreUntil && (event.type == SDL_KEYDOWN || event.type == SDL_MOUSEBUTTONDOWN)))
                dismissed = true;
        if (dismissed)
            break;
        BeginScene();
        for (const auto& text : texts)
        {
            if (!text)
                continue;
            text->Update(0.0f);
            for (Component* c : text->components)
                if (c)
                    c->Draw();
        }
        ApplyBloom();
        PresentScreen();
        SwapRendererWindow();
        SDL_Delay(16);
    }
    Renderer::screenState.backgroundColor = background;
}
}
