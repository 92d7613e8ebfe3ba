/*
 * Runs the game's full-screen states (splash, credits, options, assist, win, presentation and main
 * menu) on small level files the tests write themselves. A test writes the files, starts a state
 * or requests a switch to it, then sends clicks, keys and frames and reads the objects by name
 * together with the settings they change. Files come first because a state builds its objects from
 * them as it loads. Settings such as volumes, render scale, DebugFlags and the win screen's file
 * are shared by the whole program, so several tests or fixtures put them back at the end.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Game.h"
#include "app/RunRecords.h"
#include "audio/SoundSystem.h"
#include "behaviors/WinConditionBehavior.h"
#include "graphics/Camera.h"
#include "graphics/Color.h"
#include "graphics/Renderer.h"
#include "graphics/Sprite.h"
#include "graphics/Text.h"
#include "input/Assist.h"
#include "input/Input.h"
#include "objects/GameObject.h"
#include "objects/LevelReader.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"
#include "support/UiWorld.h"
#include "ui/DisplayPage.h"
#include "ui/MenuScreens.h"
#include "ui/PlayerNotice.h"
#include "ui/RemapPrompt.h"
#include "ui/SplashScreen.h"

namespace
{
// A missing object gives -1, outside the range of an alpha, so it cannot pass for a logo faded to
// 0. The object must have a sprite with a fill.
float AlphaOf(const std::string& name)
{
    GameObject* obj = FindByName(name);
    return obj ? obj->GetComponent<Sprite>(CtSprite)->fill->alpha : -1.0f;
}

// A missing object gives a position far outside the layouts used here, so comparisons fail instead
// of reading through null.
glm::vec2 PositionOf(const std::string& name)
{
    GameObject* obj = FindByName(name);
    return obj ? obj->GetComponent<Transform>(CtTransform)->position : glm::vec2(-9999.0f, -9999.0f);
}

// The base for the screens' fixtures, with frames of a fixed length. It writes no files and starts
// no state in SetUp, so each test or derived fixture chooses its own.
class ScreenTest : public UiWorld
{
protected:
    void StartSplash()
    {
        WriteLevel("SplashScreenLevel.json",
                   {{"Panel", "Velmora_Logo", {0, 0}}, {"Panel", "Marrowfern_Logo", {0, 0}}});
        Start(CreateState(GsSplash));
    }
    // Plays frames of 1/32 s (exact in binary, so the phases end on whole frames) for `seconds`.
    void PlayFor(float seconds)
    {
        // Adding 0.5 rounds to the nearest frame, where the cast alone would cut off: 2.71875 s is
        // 87 frames. A time that is no multiple of 1/32 s is played up to half a frame short or
        // long.
        const int frames = static_cast<int>(seconds * 32.0f + 0.5f);
        driver.Run(frames, kDt);
    }
    static constexpr float kDt = 1.0f / 32.0f;
};

// The times add up from the start: 0.25 s is halfway in, 1.25 s fully shown, 2.75 s halfway out,
// 3.25 s in the second logo. The last two calls split the end at 5.96875 s and 6 s, so the switch
// must come on exactly the last frame.
TEST_F(ScreenTest, SplashFadesTheFirstLogoInHoldsItAndFadesItOut)
{
    StartSplash();
    EXPECT_FLOAT_EQ(AlphaOf("Velmora_Logo"), 0.0f);
    EXPECT_FLOAT_EQ(AlphaOf("Marrowfern_Logo"), 0.0f);
    PlayFor(0.25f);
    EXPECT_NEAR(AlphaOf("Velmora_Logo"), 0.5f, 1e-4f);
    PlayFor(1.0f);
    EXPECT_FLOAT_EQ(AlphaOf("Velmora_Logo"), 1.0f);
    PlayFor(1.5f); // 2.75 s: halfway out
    EXPECT_NEAR(AlphaOf("Velmora_Logo"), 0.5f, 1e-3f);
    PlayFor(0.5f);
    EXPECT_FLOAT_EQ(AlphaOf("Velmora_Logo"), 0.0f) << "gone before the second logo";
    EXPECT_GT(AlphaOf("Marrowfern_Logo"), 0.0f);
    PlayFor(2.71875f);
    EXPECT_FALSE(StateManager::switchPending);
    PlayFor(0.03125f); // the whole sequence takes 6 s
    EXPECT_TRUE(StateManager::switchPending);
    // The sequence only asks for the switch; the next frame carries it out.
    driver.Step(kDt);
    EXPECT_EQ(StateManager::current->type, GsMainMenu);
}

TEST_F(ScreenTest, SpaceSkipsFromTheSecondLogoOnly)
{
    StartSplash();
    PlayFor(1.0f);
    Tap(SDLK_SPACE, kDt);
    PlayFor(1.875f);
    Tap(SDLK_SPACE, kDt); // the last frames of the first logo
    EXPECT_EQ(StateManager::current->type, GsSplash) << "the first logo cannot be skipped";

    PlayFor(0.0625f); // into the second logo
    // A key held down for a single frame rather than a Tap, so the switch must come within the
    // very frame of the press.
    driver.input.KeyDown(SDLK_SPACE);
    driver.Step(kDt);
    // A frame of 1/32 s is two steps: the second one carries out the switch the first asked for.
    EXPECT_EQ(StateManager::current->type, GsMainMenu);
}

TEST_F(ScreenTest, TheLeftButtonSkipsTooThroughTheSkipBinding)
{
    StartSplash();
    // 98 frames, two past the 3 s the first logo takes, which is where skipping becomes possible.
    PlayFor(3.0625f);
    driver.input.MouseDown(SDL_BUTTON_LEFT);
    driver.Step(kDt);
    EXPECT_EQ(StateManager::next->type, GsMainMenu);
}

// Credits pages: each page is a title and a trailing object that stays put.
class CreditsTest : public ScreenTest
{
protected:
    // The order in the file matters: the last object of a page is the one that stays put, so the
    // STAY panel must come after the title.
    void WritePage(int n)
    {
        const std::string title = "PAGE" + std::to_string(n);
        WriteLevel("CreditsScreen" + std::to_string(n) + "Level.json",
                   {{"Label", title, {0, 100}, {1, 1}, "", "Credits " + std::to_string(n)},
                    {"Panel", "STAY" + std::to_string(n), {0, -400}}});
    }

    // The page shown now, by its title, or -1.
    int ShownPage() const
    {
        // Tries the four page numbers the tests use. A page counts as shown when its title is
        // there exactly once, so the answer is -1 both with no title and with one doubled by a
        // page loaded twice.
        for (int n = 0; n < 4; ++n)
            if (CountNamed("PAGE" + std::to_string(n)) == 1)
                return n;
        return -1;
    }

    // Frames until the title has risen into place, waited and risen out: the next page's title
    // appears below.
    std::vector<int> PagesOver(float seconds)
    {
        std::vector<int> shown{ShownPage()};
        for (float t = 0.0f; t < seconds; t += 0.05f)
        {
            driver.Step(0.05f);
            if (ShownPage() != shown.back())
                shown.push_back(ShownPage());
        }
        return shown;
    }
};

// The title starts one view too low and rises at 360 units a second, so a view 720 units high
// would take 2 s. It then waits 5 s in place before it rises on.
TEST_F(CreditsTest, APageRisesIntoPlaceWaitsAndRisesOut)
{
    WritePage(0);
    WriteLevel("CreditsScreenLevel.json", {{"CURSOR", "CURSOR", {0, 0}}});
    Start(CreateState(GsCredits));
    const float height = camera.viewSize.y;
    EXPECT_FLOAT_EQ(PositionOf("PAGE0").y, 100.0f - height) << "starts one view below";
    // A music start is recorded as -1 minus the number of the music, so music 1 reads as -2. The
    // whole list is compared, so no other sound may have been played either.
    EXPECT_EQ(TakeSounds(), (std::vector<int>{-1 - 1})) << "the menu music";

    const float rise = height / 360.0f;
    // A little over the time needed, to show that the title stops at its place and does not
    // overshoot.
    PlayFor(rise + 0.1f);
    EXPECT_EQ(PositionOf("PAGE0"), glm::vec2(0.0f, 100.0f)) << "exactly in place";
    EXPECT_EQ(PositionOf("STAY0"), glm::vec2(0.0f, -400.0f));
    PlayFor(4.8f);
    EXPECT_EQ(PositionOf("PAGE0"), glm::vec2(0.0f, 100.0f)) << "waits five seconds";
    // Now about 5.9 s after the arrival, so the title has been rising for some 0.9 s, or about 320
    // units: well past the 150 checked.
    PlayFor(1.0f);
    EXPECT_GT(PositionOf("PAGE0").y, 150.0f) << "then rises out";
    EXPECT_EQ(PositionOf("STAY0"), glm::vec2(0.0f, -400.0f)) << "the last object of a page stays";
}

// The page after the last one that exists is the first again. With a single page that means the
// same page over and over, as a new set of objects.
TEST_F(CreditsTest, PagesCycleThroughThoseThatExistAndBackToTheFirst)
{
    struct Case
    {
        std::vector<int> pages;
        std::vector<int> expected;
    };
    const std::vector<Case> cases = {
        {{0}, {0, 0, 0}},
        {{0, 1}, {0, 1, 0}},
        {{0, 1, 2, 3}, {0, 1, 2, 3, 0}},
    };
    for (const Case& c : cases)
    {
        // A fresh fixture for each case, since all cases share one test and gtest calls these only
        // once around it.
        TearDown();
        SetUp();
        for (int n : c.pages)
            WritePage(n);
        Start(CreateState(GsCredits));
        // One view of travel in, 5 s of waiting and one view of travel out. For a view 1080 units
        // high that is 3 + 5 + 3 = 11 s.
        const float pageTime = 2.0f * camera.viewSize.y / 360.0f + 5.0f;
        std::vector<int> shown{ShownPage()};
        for (size_t i = 1; i < c.expected.size(); ++i)
        {
            // The loop watches the object, not the name: with one page the next title is called
            // PAGE0 too. A title of another name ends the loop as well, because the old name then
            // finds nothing. The time limit, a second over one page, ends it if the page never
            // changes.
            GameObject* title = FindByName("PAGE" + std::to_string(shown.back()));
            for (float t = 0.0f; t < pageTime + 1.0f && FindByName("PAGE" + std::to_string(shown.back())) == title; t += 0.05f)
                driver.Step(0.05f);
            shown.push_back(ShownPage());
        }
        EXPECT_EQ(shown, c.expected) << c.pages.size() << " pages";
    }
}

TEST_F(CreditsTest, LeavingTheCreditsStartsThemAgainFromTheFirstPage)
{
    WritePage(0);
    WritePage(1);
    Start(CreateState(GsCredits));
    // Just over the time of one page, so the credits are left while on the second. The number of
    // the page must not outlast the visit.
    PlayFor(2.0f * camera.viewSize.y / 360.0f + 5.2f);
    ASSERT_EQ(ShownPage(), 1);
    RequestState(GsMainMenu);
    driver.Step(0.05f);
    RequestState(GsCredits);
    driver.Step(0.05f);
    EXPECT_EQ(ShownPage(), 0);
}

// The options screen with both of its pages, already started when a test begins. The pages are
// separate level files, each with its own cursor, and a button with a Page value swaps one for the
// other.
class OptionsTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        WriteLevel("UI_QuitLevel.json", {});
        WriteLevel("remapLevel.json", {{"Label", "REMAP_TEXT", {0, 0}, {1, 1}, "", "Press a key"}});
        // The two bars are 400 units wide but centred at 0 and 100, so the same x means different
        // volumes: x = 100 is 0.75 of the music but 0.5 of the effects. A handle placed by the
        // wrong bar would show.
        WriteLevel("OptionsScreenLevel.json",
                   {{"CURSOR", "CURSOR", {3000, 3000}},
                    {"Slider", "MusicOptionsScreenSlider", {0, 200}, {1, 1}, R"({"type": 24, "HandleName": "MusicOptionsScreenSliderHandle"})"},
                    {"Panel", "MusicOptionsScreenSliderHandle", {0, 200}, {0.2f, 0.4f}},
                    {"Slider", "SfxOptionsScreenSlider", {100, -200}, {1, 1}, R"({"type": 24, "HandleName": "SfxOptionsScreenSliderHandle"})"},
                    {"Panel", "SfxOptionsScreenSliderHandle", {100, -200}, {0.2f, 0.4f}},
                    {"Panel", "JUMP_BUTTON", {-600, 0}, {1, 1}, R"({"type": 28, "Button_Type": 0})"},
                    {"KeyLabel", "Jump_Map", {-450, 0}},
                    {"KeyLabel", "Cut_Map", {-450, -100}},
                    {"Panel", "OptionsTimer", {600, -400}, {1, 1}, R"({"type": 27, "StateName": 0})"},
                    {"Label", "OptionsTimerLabel", {600, -400}, {1, 1}, "", "Timer: off"},
                    {"Panel", "TO_DISPLAY", kToDisplay, {1, 1}, R"({"type": 33, "Page": "Display"})"}},
                   R"("Background Color": [0.5, 0.5, 0.5])");
        // Each button names its Choice and the Value it sets. For RenderScale 3 is Half and 0 is
        // Auto; for FrameCap 0 means no cap. HALFLabel lies on the HALF button and shares its
        // name, so it can be coloured along with it.
        WriteLevel("DisplayOptionsLevel.json",
                   {{"CURSOR", "CURSOR", {3000, 3000}},
                    {"Panel", "WINDOW", {-400, 300}, {1, 1}, R"({"type": 32, "Choice": "Screen", "Value": 0})"},
                    {"Panel", "FULLSCREEN", {-200, 300}, {1, 1}, R"({"type": 32, "Choice": "Screen", "Value": 1})"},
                    {"Panel", "ADAPTIVE", {-400, 200}, {1, 1}, R"({"type": 32, "Choice": "VSync", "Value": 2})"},
                    {"Panel", "CAP144", {-400, 100}, {1, 1}, R"({"type": 32, "Choice": "FrameCap", "Value": 144})"},
                    {"Panel", "UNCAPPED", {-200, 100}, {1, 1}, R"({"type": 32, "Choice": "FrameCap", "Value": 0})"},
                    {"Panel", "HALF", {-400, 0}, {1, 1}, R"({"type": 32, "Choice": "RenderScale", "Value": 3})"},
                    {"Label", "HALFLabel", {-400, 0}, {1, 1}, "", "50 %"},
                    {"Panel", "AUTO", {-200, 0}, {1, 1}, R"({"type": 32, "Choice": "RenderScale", "Value": 0})"},
                    {"Slider", "BloomSlider", {0, -100}, {1, 1}, R"({"type": 24, "HandleName": "BloomSliderHandle"})"},
                    {"Panel", "BloomSliderHandle", {0, -100}, {0.2f, 0.4f}},
                    {"Slider", "CurveSlider", {0, -200}, {1, 1}, R"({"type": 24, "HandleName": "CurveSliderHandle"})"},
                    {"Panel", "CurveSliderHandle", {0, -200}, {0.2f, 0.4f}},
                    {"Panel", "BACK", kBack, {1, 1}, R"({"type": 33, "Page": "Main"})"}});
        Start(CreateState(GsOptions));
    }

    // The extra frame lets the page settle with the cursor off the button, so colours and handles
    // read afterwards show the setting itself.
    void ClickAt(glm::vec2 at)
    {
        PointAt(at);
        Click();
        PointAt({3000, 3000});
        driver.Step(0.016f);
    }

    static constexpr glm::vec2 kToDisplay{-600, -300};
    static constexpr glm::vec2 kBack{0, -400};
};

// The display settings as a stand-in for the game's own, reached through the page's hooks.
struct FakeDisplay
{
    // Static, so the hooks' lambdas reach the values without capturing an object that could be
    // gone when they are called.
    static inline bool fullscreen = true;
    static inline int vsync = 1;
    static inline int cap = 60;

    // The values are set again here because statics outlast the object. They differ from what the
    // first click on each setting asks for (window, adaptive sync, a cap of 144), so those clicks
    // have to change something.
    FakeDisplay()
    {
        fullscreen = true;
        vsync = 1;
        cap = 60;
        displayHooks = {[] { return fullscreen; }, [](bool f) { fullscreen = f; }, [] { return vsync; },
                        [](int v) { vsync = v; },   [] { return cap; },         [](int c) { cap = c; }};
    }
    ~FakeDisplay() { displayHooks = DisplayHooks{}; }
};

// A colour shape's face or a text's tint.
glm::vec3 FaceOf(const std::string& name)
{
    // Text is looked at first, because a label's colour is the tint of its text and not a face.
    // With neither, the result is -1 in each part, which no colour has.
    GameObject* obj = FindByName(name);
    Sprite* sprite = obj ? obj->GetComponent<Sprite>(CtSprite) : nullptr;
    if (sprite && sprite->GetText())
        return sprite->GetText()->tint;
    return sprite && sprite->GetColor() ? sprite->GetColor()->faceColor : glm::vec3(-1.0f);
}

// The count of CURSOR matters as much as the sliders: both pages bring one, so a page not taken
// away completely would leave two.
TEST_F(OptionsTest, TheDisplayPageIsReachedAndLeftLikeASubMenu)
{
    ClickAt(kToDisplay);
    EXPECT_EQ(optionsShared.shown, OptionsPage::Display);
    EXPECT_EQ(CountNamed("BloomSlider"), 1);
    EXPECT_EQ(CountNamed("MusicOptionsScreenSlider"), 0);
    EXPECT_EQ(CountNamed("CURSOR"), 1);
    ClickAt(kBack);
    EXPECT_EQ(optionsShared.shown, OptionsPage::Main);
    EXPECT_EQ(CountNamed("BloomSlider"), 0);
    EXPECT_EQ(CountNamed("MusicOptionsScreenSlider"), 1);
    EXPECT_EQ(CountNamed("CURSOR"), 1);
    // A new visit to the options starts on the first page.
    ClickAt(kToDisplay);
    // The state is started anew while the second page is still shown, so the shown page must be
    // reset by the start and not by a click on BACK.
    Start(CreateState(GsOptions));
    EXPECT_EQ(CountNamed("MusicOptionsScreenSlider"), 1);
}

TEST_F(OptionsTest, EachChoiceSetsItsSettingAndShowsGoldWhileChosen)
{
    FakeDisplay display;
    ClickAt(kToDisplay);
    // The order matters: the clicks build on each other, so each of a pair is chosen while the
    // other is set and has to lose its gold. ADAPTIVE is the only sync button in the layout, so it
    // has no partner to check.
    const struct
    {
        const char* button;
        const char* other; // a button of the same row that is then not chosen
        std::function<bool()> set;
    } cases[] = {
        {"WINDOW", "FULLSCREEN", [] { return !FakeDisplay::fullscreen; }},
        {"FULLSCREEN", "WINDOW", [] { return FakeDisplay::fullscreen; }},
        {"ADAPTIVE", "", [] { return FakeDisplay::vsync == 2; }},
        {"CAP144", "UNCAPPED", [] { return FakeDisplay::cap == 144; }},
        {"UNCAPPED", "CAP144", [] { return FakeDisplay::cap == 0; }},
        {"HALF", "AUTO", [] { return Renderer::GetRenderScale() == RenderScale::Half; }},
        {"AUTO", "HALF", [] { return Renderer::GetRenderScale() == RenderScale::Auto; }},
    };
    const glm::vec3 white(1.0f);
    for (const auto& c : cases)
    {
        ClickAt(PositionOf(c.button));
        EXPECT_TRUE(c.set()) << c.button;
        EXPECT_NE(FaceOf(c.button), white) << c.button << " shows chosen";
        if (*c.other)
        {
            EXPECT_EQ(FaceOf(c.other), white) << c.other << " no longer chosen";
        }
        // Checked after each click and not only after HALF's: the label must be gold exactly while
        // Half is chosen, and so turn white again once AUTO is clicked.
        const bool halfChosen = Renderer::GetRenderScale() == RenderScale::Half;
        EXPECT_EQ(FaceOf("HALFLabel") == white, !halfChosen) << "the label of a chosen button is gold";
    }
    // The render scale belongs to the renderer and not to the fixture, so it would stay on Auto
    // after this test.
    Renderer::SetRenderScale(RenderScale::Full);
}

TEST_F(OptionsTest, TheStrengthSlidersSetBloomAndCurve)
{
    ClickAt(kToDisplay);
    // The bar runs from -200 to 200, so x = 100 gives 300 / 400 = 0.75. The curve's click lies on
    // the very left end and gives exactly 0.
    ClickAt({100, -100}); // three quarters along
    EXPECT_FLOAT_EQ(Renderer::bloomStrength, 0.75f);
    ClickAt({-200, -200});
    EXPECT_FLOAT_EQ(Renderer::screenCurve, 0.0f);
    EXPECT_EQ(PositionOf("CurveSliderHandle"), glm::vec2(-200.0f, -200.0f));
    Renderer::bloomStrength = 0.5f;
    driver.Step(0.016f);
    EXPECT_EQ(PositionOf("BloomSliderHandle"), glm::vec2(0.0f, -100.0f)) << "the handle follows the setting";
    // Both strengths are static values of the renderer; they go back to full for whatever runs
    // next.
    Renderer::bloomStrength = 1.0f;
    Renderer::screenCurve = 1.0f;
}

TEST_F(OptionsTest, HandlesSitWhereTheGroupVolumesSay)
{
    // The screen's file asks for a grey background, yet the options are shown on black: the file's
    // colour does not come through.
    EXPECT_EQ(Renderer::screenState.backgroundColor, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    SoundSystem::setMusicVolume(0.25f);
    SoundSystem::setEffectVolume(1.0f);
    // Handles follow the volumes during a frame, so one must run before they are read. The music's
    // stands at -200 + 400 * 0.25 = -100, the effects' at -100 + 400 = 300.
    driver.Step(0.016f);
    EXPECT_EQ(PositionOf("MusicOptionsScreenSliderHandle"), glm::vec2(-100.0f, 200.0f)) << "a quarter along";
    EXPECT_EQ(PositionOf("SfxOptionsScreenSliderHandle"), glm::vec2(300.0f, -200.0f)) << "at the right end";
}

TEST_F(OptionsTest, AClickOnABarSetsItsGroupAndTheHandleStaysThere)
{
    PointAt({-50, 200}); // a quarter from the left end of the music bar... plus one eighth
    Click();
    EXPECT_FLOAT_EQ(SoundSystem::musicVolume(), 0.375f);
    EXPECT_FLOAT_EQ(SoundSystem::effectVolume(), 1.0f);
    PointAt({3000, 3000});
    driver.Run(3, 0.016f);
    EXPECT_EQ(PositionOf("MusicOptionsScreenSliderHandle"), glm::vec2(-50.0f, 200.0f));

    // The left end of the effects bar, which is centred at 100: the end itself still takes the
    // click and gives 0.
    PointAt({-100, -200});
    Click();
    EXPECT_FLOAT_EQ(SoundSystem::effectVolume(), 0.0f);
}

TEST_F(OptionsTest, ATakenKeyLeavesTheBindingAndClosesThePrompt)
{
    PointAt({-600, 0});
    Click();
    ASSERT_EQ(remapShared.remapIndex, ButtonMap::Jump);
    EXPECT_EQ(CountNamed("REMAP_TEXT"), 1);
    PointAt({3000, 3000});
    Tap(SDLK_k); // the fixed binding of an unused action
    EXPECT_EQ(ButtonMap::keys[ButtonMap::Jump], ' ');
    EXPECT_EQ(remapShared.remapIndex, -1);
    EXPECT_EQ(CountNamed("REMAP_TEXT"), 0);

    // The refused key closed the prompt, so the button has to be clicked again before another key
    // can be given.
    PointAt({-600, 0});
    Click();
    PointAt({3000, 3000});
    Tap(SDLK_w);
    EXPECT_EQ(ButtonMap::keys[ButtonMap::Jump], 'w');
    GameObject* label = FindByName("Jump_Map");
    // The binding keeps the small letter, while the label shows it as a capital.
    EXPECT_EQ(label->GetComponent<Sprite>(CtSprite)->GetText()->text, "W");
}

// The assist screen, whose switches change DebugFlags and the assist settings. DebugFlags is
// cleared both before the screen starts and after each test, because it is global and one test
// ends with its switches left on.
class AssistTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // All the buttons carry this same behaviour data, so what a click does can only depend on
        // the button's name. The labels start empty, so any text read from them was written by the
        // screen.
        const std::string inert = R"({"type": 27, "StateName": 0})";
        WriteLevel("AssistScreenLevel.json",
                   {{"CURSOR", "CURSOR", {3000, 3000}},
                    {"Panel", "AssistSlower", {-600, 300}, {1, 1}, inert},
                    {"Panel", "AssistFaster", {600, 300}, {1, 1}, inert},
                    {"Label", "AssistSpeed", {0, 300}, {1, 1}, "", ""},
                    {"Panel", "AssistInvulnerable", {0, 100}, {1, 1}, inert},
                    {"Label", "AssistInvulnerableLabel", {0, 100}, {1, 1}, "", ""},
                    {"Panel", "AssistAirJumps", {0, -100}, {1, 1}, inert},
                    {"Label", "AssistAirJumpsLabel", {0, -100}, {1, 1}, "", ""},
                    {"Panel", "AssistEndlessPastes", {0, -300}, {1, 1}, inert},
                    {"Label", "AssistEndlessPastesLabel", {0, -300}, {1, 1}, "", ""},
                    {"Panel", "AssistFlashing", {0, -500}, {1, 1}, inert},
                    {"Label", "AssistFlashingLabel", {0, -500}, {1, 1}, "", ""}});
        DebugFlags = 0;
        Start(CreateState(GsAssist));
    }
    void TearDown() override
    {
        DebugFlags = 0;
        ScreenTest::TearDown();
    }
    void ClickAt(glm::vec2 at)
    {
        PointAt(at);
        Click();
        PointAt({3000, 3000});
        driver.Step(0.016f);
    }
    // A missing object, or one without text, reads as an empty string, which none of the expected
    // texts is.
    static std::string TextOf(const char* name)
    {
        const GameObject* obj = FindByName(name);
        const Sprite* sprite = obj ? obj->GetComponent<Sprite>(CtSprite) : nullptr;
        return sprite && sprite->GetText() ? sprite->GetText()->text : "";
    }
};

TEST_F(AssistTest, TheArrowsStepTheGameSpeedByTenWithinHalfAndFull)
{
    EXPECT_EQ(TextOf("AssistSpeed"), "100 %");
    // The speed goes on from row to row: three clicks down from 100 give 70, one up gives 80. Six
    // down would reach 20 but stop at 50, and nine up would reach 140 but stop at 100.
    const struct
    {
        glm::vec2 arrow;
        int clicks;
        int speed;
    } steps[] = {{{-600, 300}, 3, 70}, {{600, 300}, 1, 80}, {{-600, 300}, 6, 50}, {{600, 300}, 9, 100}};
    for (const auto& step : steps)
    {
        for (int i = 0; i < step.clicks; ++i)
            ClickAt(step.arrow);
        EXPECT_EQ(assist.speedPercent, step.speed);
        EXPECT_EQ(TextOf("AssistSpeed"), std::to_string(step.speed) + " %");
    }
}

// The switches are the developer keys' own: what the screen turns on is the bit the keys toggle.
TEST_F(AssistTest, EachSwitchTurnsItsOwnSettingOnAndOffAndSaysSo)
{
    // Each row holds a button's place, its label, the text for on, and a test of the one setting
    // it may change. The last row's setting is not a bit of DebugFlags.
    const struct
    {
        glm::vec2 at;
        const char* label;
        const char* on;
        std::function<bool()> isOn;
    } rows[] = {
        {{0, 100}, "AssistInvulnerableLabel", "Invulnerable: on", [] { return (DebugFlags & DebugFlag::Invulnerable) != 0; }},
        {{0, -100}, "AssistAirJumpsLabel", "Air jumps: on", [] { return (DebugFlags & DebugFlag::InfiniteJump) != 0; }},
        {{0, -300}, "AssistEndlessPastesLabel", "Endless pastes: on",
         [] { return (DebugFlags & DebugFlag::UnlimitedPaste) != 0; }},
        {{0, -500}, "AssistFlashingLabel", "Reduced flashing: on", [] { return assist.reducedFlashing; }},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.label);
        // Taken before the first click, with the switches of the earlier rows still on. After on
        // and off again the flags must equal it, so a switch that cleared or set a neighbour's bit
        // shows up.
        const uint32_t others = DebugFlags;
        ClickAt(row.at);
        EXPECT_TRUE(row.isOn());
        EXPECT_EQ(TextOf(row.label), row.on);
        ClickAt(row.at);
        EXPECT_FALSE(row.isOn());
        EXPECT_EQ(DebugFlags, others) << "no other switch moved";
        ClickAt(row.at);  // left on, so the next row shows it does not touch this one
    }
    // With all rows left on, the flags hold exactly the bits the screen may set and no others.
    EXPECT_EQ(DebugFlags, kAssistSwitches);
}

TEST_F(OptionsTest, TheTimerSwitchShowsTheTimerOnTheHudOrNot)
{
    // One click on, the next one off: the loop relies on the timer starting off and on each click
    // turning it once.
    for (const bool on : {true, false})
    {
        PointAt({600, -400});
        Click();
        EXPECT_EQ(playerOptions.timerShown, on);
        const GameObject* label = FindByName("OptionsTimerLabel");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetComponent<Sprite>(CtSprite)->GetText()->text, on ? "Timer: on" : "Timer: off");
        PointAt({3000, 3000});
        driver.Step(0.016f);
    }
}

// Each screen's music through the cursor, and what its teardown leaves.
TEST_F(ScreenTest, EveryScreenStartsItsMusic)
{
    struct Case
    {
        GameStates state;
        const char* file;
        int music;
    };
    // Screens may share a music: the main menu, credits, options and level select all use 1. The
    // file names must be those the states load, since the cursor that starts the music comes from
    // the file.
    const std::vector<Case> cases = {
        {GsMainMenu, "MainMenuLevel.json", 1}, {GsWin, "WinScreenLevel.json", 2},
        {GsLose, "LoseScreenLevel.json", 3},   {GsCredits, "CreditsScreenLevel.json", 1},
        {GsOptions, "OptionsScreenLevel.json", 1}, {GsLevelSelect, "LevelSelectLevel.json", 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        // A fresh fixture per case, so that the list of sounds holds only what this screen
        // started.
        TearDown();
        SetUp();
        WriteLevel(c.file, {{"CURSOR", "CURSOR", {0, 0}}});
        // The screen is entered from a plain state through a real switch, the way a player gets
        // there, instead of being started directly.
        Start(new PlainState(false));
        RequestState(c.state);
        driver.Step(0.016f);
        ASSERT_EQ(StateManager::current->type, c.state);
        EXPECT_EQ(TakeSounds(), (std::vector<int>{-1 - c.music}));
    }
}

TEST_F(ScreenTest, TheWinScreenShowsItsFileAndForgetsTheRespawnPoint)
{
    // The win screen's file is a shared setting that must be in place before the switch, because
    // the screen reads it as it loads.
    winShared.winScreenFile = "GoldenWinLevel.json";
    WriteLevel("GoldenWinLevel.json", {{"Panel", "GOLD", {0, 0}}});
    Start(new PlainState(false));
    // The respawn point and the camera are put where a level might leave them. The camera's target
    // must be back at the centre on entering; the respawn point is checked after leaving.
    levelPlacement.respawnPoint = glm::vec2(500.0f, 100.0f);
    camera.position = glm::vec2(800.0f, 0.0f);
    RequestState(GsWin);
    driver.Step(0.016f);
    EXPECT_NE(FindByName("GOLD"), nullptr);
    EXPECT_EQ(camera.targetPosition, glm::vec2(0.0f, 0.0f));
    RequestState(GsMainMenu);
    driver.Step(0.016f);
    EXPECT_EQ(levelPlacement.respawnPoint, glm::vec2(0.0f, 0.0f));
    EXPECT_EQ(FindByName("GOLD"), nullptr);
    // The music test above writes its win screen under this name, so the setting has to return to
    // it.
    winShared.winScreenFile = "WinScreenLevel.json";
}

TEST_F(ScreenTest, ThePresentationRestartsOnRestartAndReadsItsFileAgainOnReload)
{
    WriteLevel("NameLevel.json", {{"Panel", "NAME", {0, 0}}});
    iLevel* presentation = CreateState(GsPresentation2);
    Start(presentation);
    EXPECT_TRUE(presentation->pausable);
    GameObject* name = FindByName("NAME");
    // Moved away from where the file puts it, so that a second reading of the file can be told
    // from objects merely kept.
    name->GetComponent<Transform>(CtTransform)->position = glm::vec2(300.0f, 0.0f);

    Tap(SDLK_r);
    EXPECT_EQ(StateManager::current, presentation) << "a restart keeps the state";
    EXPECT_EQ(FindByName("NAME"), name) << "its objects stay; only Load reads the file";

    // Reload makes a new state of the same type, so the old pointers must not be used from here
    // on; the object is looked up by name again.
    Tap(SDLK_y);
    EXPECT_NE(StateManager::current, presentation);
    EXPECT_EQ(StateManager::current->type, GsPresentation2);
    EXPECT_EQ(PositionOf("NAME"), glm::vec2(0.0f, 0.0f)) << "read again from its file";
}
}

namespace
{
// What the notice objects on the screen say, top line first, with their boxes.
struct ShownLine
{
    std::string text;
    glm::vec2 at;
    // The box of one letter, taken from the object's scale: a line's width is this times its
    // number of letters, counted from its left end.
    glm::vec2 glyph;
    bool hud;
    float layer;
};

// Gathers the lines in the order of the object list. All of them share one object name, so they
// can be told apart only by their text; anything without text or a transform is passed over.
std::vector<ShownLine> NoticeLines()
{
    std::vector<ShownLine> lines;
    for (GameObject* obj : ObjectManager::objects)
    {
        if (obj->name != PlayerNotice::kObjectName)
            continue;
        const Sprite* sprite = obj->GetComponent<Sprite>(CtSprite);
        const Transform* t = obj->GetComponent<Transform>(CtTransform);
        if (!sprite || !sprite->GetText() || !t)
            continue;
        lines.push_back({sprite->GetText()->text, t->position, t->scale, t->isHUD, obj->renderLayer});
    }
    return lines;
}

TEST_F(ScreenTest, TheMainMenuShowsWhatTheGameHadToTellThePlayer)
{
    WriteLevel("MainMenuLevel.json", {{"Panel", "PLAY", {0, 0}}, {"Label", "TITLE", {0, 300}}});
    // Long enough to need shrinking: 150 letters fit the 1920 units from -960 to 960 only when
    // each is at most 12.8 wide.
    const std::string path(150, 'p');
    PlayerNotice::Post("Your save file could not be read. The old file was kept as\n" + path);
    Start(new PlainState(false));
    RequestState(GsMainMenu);
    driver.Step(0.016f);

    const std::vector<ShownLine> lines = NoticeLines();
    // The line break in the message splits it into two objects, one for each line.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "Your save file could not be read. The old file was kept as");
    EXPECT_EQ(lines[1].text, path);
    EXPECT_GT(lines[0].at.y, lines[1].at.y);
    for (const ShownLine& line : lines)
    {
        SCOPED_TRACE(line.text);
        // On the screen, whatever the camera, over the menu, and the long path within its width.
        EXPECT_TRUE(line.hud);
        // A smaller layer is drawn in front, so the notice must lie below the menu's own text in
        // number.
        EXPECT_LT(line.layer, FindByName("TITLE")->renderLayer);
        EXPECT_GE(line.at.x, -960.0f);
        // The position is the left end of the line, so adding the width of all its letters gives
        // the right edge.
        EXPECT_LE(line.at.x + line.glyph.x * static_cast<float>(line.text.size()), 960.0f);
        EXPECT_LE(line.at.y + line.glyph.y * 0.5f, 508.5f);
        // The lower limit for the shrinking: a letter must stay wider than 5 units.
        EXPECT_GT(line.glyph.x, 5.0f);
    }

    // Every visit to the menu shows it again; a run with nothing to tell shows nothing.
    RequestState(GsOptions);
    driver.Step(0.016f);
    EXPECT_TRUE(NoticeLines().empty());
    RequestState(GsMainMenu);
    driver.Step(0.016f);
    EXPECT_EQ(NoticeLines().size(), 2u);
    PlayerNotice::Clear();
    // Clearing alone is not what is checked here: the menu is left and entered again, since the
    // notice is put up on a visit.
    RequestState(GsOptions);
    driver.Step(0.016f);
    RequestState(GsMainMenu);
    driver.Step(0.016f);
    EXPECT_TRUE(NoticeLines().empty());
}
}
