/*
 * Turns binding codes into the words hints show and fills those words into texts. FillKeyNames
 * finds the braced action names, and ActionHintName then reads the live binding tables, choosing
 * pad or key by the device used last. Nothing filled is kept here, so a text goes stale once a
 * binding or the device changes. BindingsVersion gives its holder a number to compare with the one
 * from the last fill.
 */
#include "input/KeyNames.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "input/Input.h"
#include "input/Pad.h"

namespace
{
struct NamedAction
{
    std::string_view name;
    ButtonMap::Button action;
};
// Names are compared exactly, case included: "{jump}" is no action and stays as written.
constexpr NamedAction kActions[] = {
    {"Jump", ButtonMap::Jump},   {"Left", ButtonMap::Left},       {"Right", ButtonMap::Right},
    {"Cut", ButtonMap::Cut},     {"Copy", ButtonMap::Copy},       {"Skip", ButtonMap::Skip},
    {"Restart", ButtonMap::Restart}, {"Reload", ButtonMap::Reload},
};
}

std::string KeyHintName(int8_t code)
{
    switch (code)
    {
    case 0:
        return "LEFT CLICK";
    case 1:
        return "RIGHT CLICK";
    case 2:
        return "MIDDLE CLICK";
    case 3:
        return "RIGHT ARROW";
    case 4:
        return "LEFT ARROW";
    case 5:
        return "DOWN ARROW";
    case 6:
        return "UP ARROW";
    case ' ':
        return "SPACE";
    default:
        break;
    }
    // Letters are expected in lower case: 'w' shows as "W", while a code of 'W' falls through to
    // "?".
    if ((code >= 'a' && code <= 'z') || (code >= '0' && code <= '9'))
        return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(code))));
    return "?";
}

std::string PadHintName(int8_t code)
{
    // Indexed by PadCode, so the order must follow the PadButton constants: LT sits at 21 and RT
    // at 22. A missing entry would leave a null pointer at the end.
    static const char* const names[PadButton::kCount] = {
        "A",          "B",           "X",           "Y",           "BACK",        "GUIDE",
        "START",      "LEFT STICK",  "RIGHT STICK", "LB",          "RB",          "D-UP",
        "D-DOWN",     "D-LEFT",      "D-RIGHT", "SHARE",       "PADDLE 1",    "PADDLE 2",
        "PADDLE 3",   "PADDLE 4",    "TOUCHPAD",    "LT",          "RT"};
    if (code < 0 || code >= PadButton::kCount)
        return "?";
    return names[code];
}

std::string ActionHintName(ButtonMap::Button action)
{
    if (inputShared.lastDevice == InputDevice::Pad)
        return PadHintName(ButtonMap::pads[action]);
    return KeyHintName(ButtonMap::keys[action]);
}

std::string FillKeyNames(const std::string& text)
{
    std::string out;
    std::size_t from = 0;
    while (true)
    {
        const std::size_t open = text.find('{', from);
        // A text with no '{' left passes npos on, so one test below ends the loop for either
        // missing brace.
        const std::size_t close = open == std::string::npos ? open : text.find('}', open + 1);
        if (close == std::string::npos)
            break;
        const std::string_view name(text.data() + open + 1, close - open - 1);
        const auto known = std::find_if(std::begin(kActions), std::end(kActions),
                                        [&](const NamedAction& a) { return a.name == name; });
        out.append(text, from, open - from);
        if (known != std::end(kActions))
        {
            out += ActionHintName(known->action);
            from = close + 1;
        }
        else
        {
            // Not an action: the brace stays, and the search goes on after it.
            out += '{';
            // Only the brace is passed over, so in "{{Jump}" the first try reads the name "{Jump",
            // and the second finds Jump.
            from = open + 1;
        }
    }
    out.append(text, from, std::string::npos);
    return out;
}

uint64_t BindingsVersion()
{
    // FNV-1a over the keys, the pad's buttons and whether the pad was used last; never 0, the
    // version of a text filled without bindings.
    uint64_t hash = 14695981039346656037ull;
    // The cast keeps a negative code to one byte: -1 mixes in as 255 instead of flipping all the
    // upper bits.
    const auto mix = [&hash](int8_t byte) {
        hash ^= static_cast<uint8_t>(byte);
        hash *= 1099511628211ull;
    };
    for (KeyCode code : ButtonMap::keys)
        mix(code);
    // While keys are shown, a new pad binding leaves the number alone, since no filled text names
    // it.
    if (inputShared.lastDevice == InputDevice::Pad)
        for (PadCode code : ButtonMap::pads)
            mix(code);
    return hash ? hash : 1;
}
