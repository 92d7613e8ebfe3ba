// Turns a readable list of steps into the replay of a level's solution, by playing the real game
// with them: each step runs frames until what it waits for has happened (the player has run far
// enough, landed, the cursor stands on a block), and every frame's input is written down. The
// replay it writes is then played blind by the playthrough tests, so a level that changes under
// its solution fails its test.
//
//   make_solutions <steps file> <replay file>      (run from bin/, with a display)
//
// Steps, one a line ('#' starts a comment):
//   level <name>                the level list entry to play (first step)
//   wait <seconds>              frames with nothing new pressed
//   press <key> / release <key> key down, held until released
//   tap <key>                   down this frame, up the next
//   jump                        tap space
//   until <condition> [max <s>] frames until the condition holds; fails after max seconds (15)
//   aim <x> <y>                 moves the mouse until the cursor stands on world point (x, y)
//   click [left|right]          mouse button down this frame, up the next (at the aimed point)
//   hold <seconds>              frames with the keys as they are (a synonym of wait)
//   trace on|off                prints the player, the cursor and the score after every frame
// Conditions: x >= N, x <= N, y >= N, y <= N, score >= N, grounded, airborne, won, input (the
// level takes input: its opening has finished), near <Archetype> <x> <y> (an object of that
// archetype is within 10 units of the point: a moving platform has come round), solid <x> <y> /
// gone <x> <y> (the object there can be stood on / has faded into a ghost).
// Keys: space, left, right, up, down, or one letter or digit.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <SDL2/SDL.h>

#include "app/FrameDriver.h"
#include "app/Replay.h"
#include "app/StateManager.h"
#include "objects/Behavior.h"
#include "behaviors/CutPaste.h"
#include "objects/GameObject.h"
#include "graphics/Camera.h"
#include "graphics/Renderer.h"
#include "input/Input.h"
#include "objects/LevelReader.h"
#include "objects/ObjectManager.h"
#include "physics/Collider.h"
#include "behaviors/ObjectHelpers.h"
#include "support/Playthrough.h"
#include "support/StepConditions.h"

namespace
{
constexpr float kDt = 1.0f / 60.0f;
// The replay's window, the size of the test window: a mouse pixel is 15 world units wide.
constexpr int kWindowW = 128;
constexpr int kWindowH = 68;
constexpr float kDefaultMax = 15.0f;

struct StepError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

SDL_Keycode KeyNamed(const std::string& name)
{
    if (name == "space")
        return SDLK_SPACE;
    if (name == "left")
        return SDLK_LEFT;
    if (name == "right")
        return SDLK_RIGHT;
    if (name == "up")
        return SDLK_UP;
    if (name == "down")
        return SDLK_DOWN;
    if (name == "escape")
        return SDLK_ESCAPE;
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
        return static_cast<SDL_Keycode>(std::tolower(static_cast<unsigned char>(name[0])));
    throw StepError("unknown key \"" + name + "\"");
}

class Maker
{
public:
    Maker()
    {
        replay.windowW = kWindowW;
        replay.windowH = kWindowH;
        // The mouse rests in the middle of the window until a step moves it.
        Give(ReplayInput::MouseMove, kWindowW / 2, kWindowH / 2);
        mouseX = kWindowW / 2;
        mouseY = kWindowH / 2;
    }

    // Inputs given to the next frame.
    void Give(ReplayInput::Kind kind, int a = 0, int b = 0) { pending.push_back(ReplayInput{kind, a, b}); }

    void Frame()
    {
        // The cursor keeps its world point while the camera moves.
        if (aiming)
            PointAt(aimTarget);
        ReplayFrame frame;
        frame.dt = kDt;
        frame.inputs = pending;
        pending.clear();
        for (const ReplayInput& input : frame.inputs)
            ApplyReplayInput(driver.input, input);
        driver.Step(kDt);
        replay.frames.push_back(frame);
        if (trace)
        {
            const LevelProgress p = ReadLevelProgress();
            // The clipboard's copy is only there while a level with a clipboard runs.
            const bool inLevel = StateManager::current && StateManager::current->type == GsGenericLevel &&
                                 FindByName("WHITE_CUBE");
            const Behavior* held = inLevel && cutPaste.clipboardCopy
                                       ? cutPaste.clipboardCopy->GetComponent<Behavior>(CtBehavior)
                                       : nullptr;
            std::printf("frame %zu  t %.2f  player %.1f %.1f%s  mouse %.0f %.0f  score %d  clipboard %s%s%s\n",
                        replay.frames.size(), p.time, p.x, p.y, p.grounded ? " standing" : "",
                        inputShared.mouseWorld.x, inputShared.mouseWorld.y, p.score,
                        held ? std::to_string(held->limit).c_str() : "empty",
                        cutPaste.ghostBlockedShown ? " blocked" : "", p.goalReached ? "  goal reached" : "");
        }
    }

    void Frames(float seconds)
    {
        const int n = static_cast<int>(std::lround(seconds / kDt));
        for (int i = 0; i < n; ++i)
            Frame();
    }

    // The mouse pixel the next frame's input step turns into world point `w`: it reads the
    // camera as this frame left it.
    void PointAt(glm::vec2 w)
    {
        // The picture fills the letterboxed viewport of the window, 1920 x 1017 units about the
        // camera.
        const ViewportFit view = FitViewport(kWindowW, kWindowH, Renderer::screenState.targetAspect);
        const int px = static_cast<int>(std::lround(view.offsetX + view.width * 0.5f +
                                                    (w.x - camera.position.x) * view.width / 1920.0f));
        const int py = static_cast<int>(std::lround(view.top + view.height * 0.5f -
                                                    (w.y - camera.position.y) * view.height / 1017.0f));
        if (px < 0 || px >= kWindowW || py < 0 || py >= kWindowH)
            throw StepError("the point is not on the screen");
        if (px != mouseX || py != mouseY)
        {
            Give(ReplayInput::MouseMove, px, py);
            mouseX = px;
            mouseY = py;
        }
    }

    void Aim(glm::vec2 target, float maxSeconds)
    {
        aiming = true;
        aimTarget = target;
        int settled = 0;
        for (float t = 0.0f; t < maxSeconds; t += kDt)
        {
            Frame();
            const glm::vec2 m = inputShared.mouseWorld;
            settled = (std::fabs(m.x - target.x) <= 8.0f && std::fabs(m.y - target.y) <= 8.0f) ? settled + 1 : 0;
            if (settled >= 3)
                return;
        }
        throw StepError("the cursor never settled on the point");
    }

    void Until(const std::function<bool()>& holds, float maxSeconds)
    {
        for (float t = 0.0f; t < maxSeconds; t += kDt)
        {
            Frame();
            if (holds())
                return;
        }
        throw StepError("not reached within " + std::to_string(maxSeconds) + " s (" + DescribePlayer() + ")");
    }

    FrameDriver driver;
    Replay replay;
    std::vector<ReplayInput> pending;
    bool aiming = false;
    glm::vec2 aimTarget{0.0f, 0.0f};
    int mouseX = -1;
    int mouseY = -1;
    bool trace = false;
};

void RunStep(Maker& maker, std::istringstream& words, const std::string& verb)
{
    std::string arg;
    if (verb == "trace")
    {
        words >> arg;
        maker.trace = arg != "off";
    }
    else if (verb == "wait" || verb == "hold")
    {
        float seconds = 0.0f;
        if (!(words >> seconds))
            throw StepError(verb + " needs seconds");
        maker.Frames(seconds);
    }
    else if (verb == "press" || verb == "release" || verb == "tap")
    {
        if (!(words >> arg))
            throw StepError(verb + " needs a key");
        const SDL_Keycode key = KeyNamed(arg);
        if (verb != "release")
            maker.Give(ReplayInput::KeyDown, key);
        if (verb == "tap")
            maker.Frame();
        if (verb != "press")
            maker.Give(ReplayInput::KeyUp, key);
        maker.Frame();
    }
    else if (verb == "jump")
    {
        maker.Give(ReplayInput::KeyDown, SDLK_SPACE);
        maker.Frame();
        maker.Give(ReplayInput::KeyUp, SDLK_SPACE);
        maker.Frame();
    }
    else if (verb == "until")
    {
        const StepCondition condition = ReadStepCondition(words);
        maker.Until(condition.holds, condition.maxSeconds);
    }
    else if (verb == "aim")
    {
        glm::vec2 target;
        if (!(words >> target.x >> target.y))
            throw StepError("aim needs x and y");
        maker.Aim(target, 3.0f);
    }
    else if (verb == "click")
    {
        int button = SDL_BUTTON_LEFT;
        if (words >> arg)
        {
            if (arg == "right")
                button = SDL_BUTTON_RIGHT;
            else if (arg != "left")
                throw StepError("click left or right");
        }
        maker.Give(ReplayInput::MouseDown, button);
        maker.Frame();
        maker.Give(ReplayInput::MouseUp, button);
        maker.Frame();
        // The mouse stays where it is on the screen; the next aim moves it again.
        maker.aiming = false;
    }
    else
    {
        throw StepError("unknown step \"" + verb + "\"");
    }
}
}

int main(int argc, char* argv[])
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: make_solutions <steps file> <replay file>   (from bin/)\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in)
    {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 2;
    }

    const std::string problem = PlaythroughGame::Start();
    if (!problem.empty())
    {
        std::fprintf(stderr, "%s\n", problem.c_str());
        return 1;
    }

    Maker maker;
    std::string line;
    int lineNumber = 0;
    std::string levelName;
    try
    {
        while (std::getline(in, line))
        {
            ++lineNumber;
            std::istringstream words;
            std::string verb;
            if (!ReadStepLine(line, words, verb))
                continue;
            if (verb == "level")
            {
                words >> levelName;
                const int index = LevelIndex(levelName);
                if (index < 0)
                    throw StepError("\"" + levelName + "\" is not in the level list");
                EnterListedLevel(index);
                ResetRandomForReplay();
                maker.driver.input.SetWindowSize(kWindowW, kWindowH);
                continue;
            }
            if (levelName.empty())
                throw StepError("the first step names the level");
            RunStep(maker, words, verb);
        }
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "%s:%d: %s\n", argv[1], lineNumber, error.what());
        PlaythroughGame::Stop();
        return 1;
    }

    const LevelProgress p = ReadLevelProgress();
    if (!(p.goalReached && p.nextScreenRequested))
    {
        std::fprintf(stderr, "%s: the steps end before the level is won\n", argv[1]);
        PlaythroughGame::Stop();
        return 1;
    }
    std::ofstream out(argv[2]);
    out << "tessel-replay 1\n# The solution of " << levelName << ", made by tools/solutions/make_solutions\n"
        << "# from " << levelName << ".steps: change the steps and make it again, do not edit.\n";
    std::ostringstream body;
    WriteReplay(body, maker.replay);
    // WriteReplay's own header line is already written above.
    const std::string text = body.str();
    out << text.substr(text.find('\n') + 1);
    if (!out)
    {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        PlaythroughGame::Stop();
        return 1;
    }
    std::printf("%s: won in %.2f s of level time with score %d (%zu frames)\n", levelName.c_str(), p.time,
                p.score, maker.replay.frames.size());
    PlaythroughGame::Stop();
    return 0;
}
