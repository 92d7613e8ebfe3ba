/*
 * Parses the lines of a step list and turns the words after `until` into a test that can be asked
 * again and again while the game runs. ReadStepLine leaves the stream just past the verb, and
 * ReadStepCondition reads on from there. All checking of the words happens while parsing; the
 * resulting function looks at the live level progress or object list on each call.
 */
#include "support/StepConditions.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "behaviors/ObjectHelpers.h"
#include "input/Input.h"
#include "objects/GameObject.h"
#include "objects/LevelReader.h"
#include "objects/ObjectManager.h"
#include "physics/Collider.h"
#include "support/Playthrough.h"

namespace
{
using StepError = std::runtime_error;

// Relies on ReadStepCondition having refused unknown words and comparisons: here an unknown word
// would compare as 0, and whatever is not ">=" counts as "<=". Flag words return before `op` and
// `value` are looked at.
bool Holds(const std::string& what, const std::string& op, float value)
{
    const LevelProgress p = ReadLevelProgress();
    if (what == "won")
        return p.goalReached && p.nextScreenRequested;
    if (what == "grounded")
        return p.grounded;
    if (what == "airborne")
        return !p.grounded;
    if (what == "input")
        return inputShared.inputEnabled && !levelPlacement.inputLocked;
    float v = 0.0f;
    if (what == "x")
        v = p.x;
    else if (what == "y")
        v = p.y;
    else if (what == "score")
        v = static_cast<float>(p.score);
    if (op == ">=")
        return v >= value;
    return v <= value;
}

// Some object of `archetype` has its centre within 10 units of `at` (a moving platform has come
// round).
bool Near(const std::string& archetype, glm::vec2 at)
{
    for (GameObject* obj : ObjectManager::objects)
    {
        if (obj->archetype != archetype)
            continue;
        // Each axis is tested alone, so the reach is a square: an offset of (9, 9) matches
        // although it is about 12.7 units away.
        const glm::vec2 d = PositionOf(obj) - at;
        if (std::fabs(d.x) <= 10.0f && std::fabs(d.y) <= 10.0f)
            return true;
    }
    return false;
}

// The object standing at `at` (within 10 units) can be stood on: it has a collider that is not a
// ghost (a fading platform has come back).
bool SolidAt(glm::vec2 at)
{
    for (GameObject* obj : ObjectManager::objects)
    {
        const glm::vec2 d = PositionOf(obj) - at;
        const Collider* collider = ColliderOf(obj);
        // The first object in the list that fits decides. Objects without a collider or already
        // marked for destruction are passed over, and if none is left the answer is false, so
        // `gone` also holds where nothing stands.
        if (collider && std::fabs(d.x) <= 10.0f && std::fabs(d.y) <= 10.0f && !obj->destroy)
            return !collider->isGhost;
    }
    return false;
}
}

StepCondition ReadStepCondition(std::istream& words)
{
    std::string what;
    std::string op;
    float value = 0.0f;
    std::string archetype;
    glm::vec2 at{0.0f, 0.0f};
    words >> what;
    // Flag words take no arguments, so the next word, if there is one, must be `max`. An empty
    // stream leaves `what` empty, which ends in the unknown condition error.
    const bool flag = what == "won" || what == "grounded" || what == "airborne" || what == "input";
    if (what == "near")
    {
        if (!(words >> archetype >> at.x >> at.y))
            throw StepError("until near <archetype> <x> <y>");
    }
    else if (what == "solid" || what == "gone")
    {
        if (!(words >> at.x >> at.y))
            throw StepError("until " + what + " <x> <y>");
    }
    else if (!flag)
    {
        if (what != "x" && what != "y" && what != "score")
            throw StepError("unknown condition \"" + what + "\"");
        if (!(words >> op >> value))
            throw StepError("until " + what + " needs a comparison and a number");
        if (op != ">=" && op != "<=")
            throw StepError("unknown comparison \"" + op + "\"");
    }
    StepCondition condition;
    std::string arg;
    // In "x >= 300 max 5" this reads `max` and then 5; without it the default of the struct stays.
    if (words >> arg)
    {
        if (arg != "max" || !(words >> condition.maxSeconds))
            throw StepError("until ... max <seconds>");
    }
    // The lambdas capture by value because they are called after this function's locals are gone.
    // `solid` and `gone` share one test and differ in the answer they expect.
    if (what == "near")
        condition.holds = [archetype, at] { return Near(archetype, at); };
    else if (what == "solid" || what == "gone")
        condition.holds = [at, solid = what == "solid"] { return SolidAt(at) == solid; };
    else
        condition.holds = [what, op, value] { return Holds(what, op, value); };
    return condition;
}

bool ReadStepLine(std::string line, std::istringstream& words, std::string& verb)
{
    if (const size_t hash = line.find('#'); hash != std::string::npos)
        line.erase(hash);
    // Reading the previous line to its end leaves the stream in a failed or end state, which str()
    // does not reset; without clear() the next read would fail.
    words.clear();
    words.str(line);
    return static_cast<bool>(words >> verb);
}

std::string DescribePlayer()
{
    const LevelProgress p = ReadLevelProgress();
    char where[160];
    // Gives for example "player at 120, 340, standing, score 50"; the position is rounded to whole
    // units.
    std::snprintf(where, sizeof where, "player at %.0f, %.0f%s, score %d", p.x, p.y, p.grounded ? ", standing" : "",
                  p.score);
    return where;
}
