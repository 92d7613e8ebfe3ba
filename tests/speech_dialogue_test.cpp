#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "behaviors/ObjectHelpers.h"
#include "behaviors/SpeechBehavior.h"
#include "behaviors/UIPopUpBehavior.h"
#include "graphics/Sprite.h"
#include "graphics/Text.h"
#include "input/Input.h"
#include "objects/GameObject.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"
#include "physics/Physics.h"
#include "support/CursorWorld.h"
#include "ui/TriggerBehavior.h"

namespace
{
std::string ShownText(const GameObject* obj)
{
    const Sprite* sprite = obj ? obj->GetComponent<Sprite>(CtSprite) : nullptr;
    const Text* text = sprite ? sprite->GetText() : nullptr;
    return text ? text->text : "<no text>";
}

// What one frame of a conversation looked like.
struct Moment
{
    float time;
    int state;
    std::string text;
    int typingSounds;
};

class SpeechTest : public CursorWorld
{
protected:
    void SetUp() override
    {
        CursorWorld::SetUp();
        Load({Placement("WHITE_CUBE", "WHITE_CUBE", {800.0f, 400.0f}, {1.0f, 1.0f}, R"({"type":-2})"),
              Placement("Speaker", "SPEAKER", {0.0f, 0.0f}, {1.0f, 1.0f}, R"({"type":30})"),
              Placement("CURSOR", "CURSOR", {0.0f, 0.0f}, {1.0f, 1.0f}, R"({"type":-3})")});
        speaker = Find("SPEAKER");
        speech = speaker->GetComponent<SpeechBehavior>(CtBehavior);
        Run(2);
    }

    // Plays frames of dt until the speaker is idle with nothing left to say (at most `limit` s).
    std::vector<Moment> Converse(float dt, float limit = 20.0f)
    {
        std::vector<Moment> moments;
        float time = 0.0f;
        ClearSounds();
        do
        {
            Run(1, dt);
            time += dt;
            moments.push_back({time, speech->currentState, ShownText(speaker), Heard(kTypingSound)});
        } while (time < limit && !(speech->currentState == SpeechIdle && speech->lines.empty()));
        return moments;
    }

    // The states passed through, each run of equal states once.
    static std::vector<int> States(const std::vector<Moment>& moments)
    {
        std::vector<int> states;
        for (const Moment& m : moments)
            if (states.empty() || states.back() != m.state)
                states.push_back(m.state);
        return states;
    }

    GameObject* speaker = nullptr;
    SpeechBehavior* speech = nullptr;
};

TEST_F(SpeechTest, TheSpeakerStandsBesideTheClipboardOnTheHud)
{
    EXPECT_EQ(PositionOf(speaker), glm::vec2(900.0f, 400.0f));
    EXPECT_TRUE(TransformOf(speaker)->isHUD);
    EXPECT_FLOAT_EQ(speaker->renderLayer, -0.5f);
    EXPECT_EQ(speech->currentState, SpeechIdle);
}

TEST_F(SpeechTest, TwoQueuedLinesBringTheBarsInOnceAndTypeEachLineInTurn)
{
    queueSpeech("SPEAKER", "Hello\nWorld!");
    ASSERT_EQ(speech->lines.size(), 2u);
    const std::vector<Moment> moments = Converse(1.0f / 60.0f);

    // (Idle,) bars in, type, show; idle, type, show; bars out, idle.
    const std::vector<int> expected = {SpeechBars,   SpeechTyping,  SpeechShowing, SpeechIdle,
                                       SpeechTyping, SpeechShowing, SpeechBars,    SpeechIdle};
    EXPECT_EQ(States(moments), expected);
    EXPECT_EQ(CountLive("Color"), 2);
    EXPECT_FALSE(speechShared.speechOpen);
    EXPECT_EQ(moments.back().typingSounds, 5 + 6);

    for (const std::string line : {"Hello", "World!"})
    {
        SCOPED_TRACE(line);
        // Typing: one more character per step, each at least 0.03 s after the one before, each
        // with the typing sound.
        float last = -1.0f;
        size_t shown = 0;
        int soundsBefore = -1;
        float finished = 0.0f;
        for (const Moment& m : moments)
        {
            if (m.state != SpeechTyping && m.state != SpeechShowing)
                continue;
            if (m.text.size() == shown + 1 && line.compare(0, m.text.size(), m.text) == 0)
            {
                if (shown == 0)
                    soundsBefore = m.typingSounds - 1;
                if (last >= 0.0f)
                {
                    EXPECT_GE(m.time - last, 0.03f - 1e-5f);
                }
                last = m.time;
                ++shown;
                EXPECT_EQ(m.typingSounds - soundsBefore, static_cast<int>(shown));
                if (shown == line.size())
                    finished = m.time;
            }
        }
        EXPECT_EQ(shown, line.size());
        // Then the line stays 3 s with a caret that blinks every half second.
        int blinks = 0;
        std::string previous = line;
        float gone = 0.0f;
        for (const Moment& m : moments)
        {
            if (m.time <= finished || gone > 0.0f)
                continue;
            if (m.text.empty())
            {
                gone = m.time;
                continue;
            }
            if (m.text != previous)
            {
                EXPECT_TRUE(m.text == line + "_" || m.text == line) << m.text;
                ++blinks;
                previous = m.text;
            }
        }
        EXPECT_NEAR(gone - finished, 3.0f, 2.0f / 60.0f);
        // Half a second on, half a second off: five or six changes in 3 s, whichever side of
        // 0.5 s the frames fall.
        EXPECT_GE(blinks, 5);
        EXPECT_LE(blinks, 6);
    }
}

TEST_F(SpeechTest, TheBarsSlideInAndOutWithTheirDrag)
{
    queueSpeech("SPEAKER", "Hi");
    Run(2);
    ASSERT_TRUE(speechShared.speechOpen);
    GameObject* top = speechShared.barTop;
    GameObject* bottom = speechShared.barBottom;
    ASSERT_NE(top, nullptr);
    ASSERT_NE(bottom, nullptr);
    EXPECT_TRUE(TransformOf(top)->isHUD);
    // Each push moves a bar about five times its speed times dt in all, sideways not at all.
    Run(60);
    EXPECT_NEAR(PositionOf(top).y, 500.0f - 400.0f * 5.0f / 60.0f, 0.5f);
    EXPECT_NEAR(PositionOf(bottom).y, -700.0f + 700.0f * 5.0f / 60.0f, 0.5f);
    EXPECT_EQ(PhysicsOf(top)->drag, glm::vec2(1.0f, 0.2f));
    const float topIn = PositionOf(top).y;
    Converse(1.0f / 60.0f);
    Run(60);
    EXPECT_EQ(speechShared.barTop, top);
    EXPECT_NEAR(PositionOf(top).y, topIn + 2300.0f * 5.0f / 60.0f, 1.0f);
}

TEST_F(SpeechTest, CharactersComeAtMostOnePerUpdateAndNoFasterThanEvery003Seconds)
{
    struct Case
    {
        float dt;
        int updatesPerCharacter;
    };
    // Frames of one update each (a longer frame is simulated as several updates, below).
    for (const Case c : {Case{1.0f / 60.0f, 2}, Case{0.0175f, 2}, Case{0.012f, 3}})
    {
        SCOPED_TRACE(c.dt);
        queueSpeech("SPEAKER", "0123456789");
        const std::vector<Moment> moments = Converse(c.dt);
        std::vector<size_t> growth;
        size_t shown = 0;
        for (size_t i = 0; i < moments.size(); ++i)
        {
            if (moments[i].state == SpeechTyping || moments[i].state == SpeechShowing)
            {
                if (moments[i].text.size() == shown + 1 && moments[i].text.back() != '_')
                {
                    growth.push_back(i);
                    ++shown;
                }
            }
        }
        ASSERT_EQ(growth.size(), 10u);
        for (size_t i = 1; i < growth.size(); ++i)
            EXPECT_EQ(growth[i] - growth[i - 1], static_cast<size_t>(c.updatesPerCharacter));
        EXPECT_EQ(moments.back().typingSounds, 10);
    }

    // A slow machine's long frames type as fast in seconds as 60 frames a second do, not a
    // character a frame: 0.05 s frames are three updates each.
    queueSpeech("SPEAKER", "0123456789");
    const std::vector<Moment> slow = Converse(0.05f);
    size_t frame = 0;
    while (frame < slow.size() && slow[frame].text.size() < 10)
        ++frame;
    ASSERT_LT(frame, slow.size());
    EXPECT_NEAR(slow[frame].time, 10 * 2 / 60.0f, 0.05f);
}

TEST_F(SpeechTest, AnEmptyLineTypesOnceAndShowsOnlyTheCaret)
{
    queueSpeech("SPEAKER", "");
    const std::vector<Moment> moments = Converse(1.0f / 60.0f);
    EXPECT_EQ(moments.back().typingSounds, 1);
    bool caret = false;
    for (const Moment& m : moments)
    {
        EXPECT_TRUE(m.text.empty() || m.text == "_") << m.text;
        caret = caret || m.text == "_";
    }
    EXPECT_TRUE(caret);
    EXPECT_NEAR(moments.back().time, 3.0f, 0.2f);
}

TEST_F(SpeechTest, ALineNamingAKeyTypesTheKeyAsItIsBoundNotItsBraces)
{
    InputState::assign(ButtonMap::Jump, 'w');
    queueSpeech("SPEAKER", "Press {Jump}!");
    const std::vector<Moment> moments = Converse(1.0f / 60.0f);
    const std::string said = "Press W!";
    bool whole = false;
    for (const Moment& m : moments)
    {
        // Each moment shows the line typed so far, or all of it with the caret.
        EXPECT_TRUE(said.compare(0, m.text.size(), m.text) == 0 || m.text == said + "_") << m.text;
        whole = whole || m.text == said;
    }
    EXPECT_TRUE(whole);
    EXPECT_EQ(moments.back().typingSounds, static_cast<int>(said.size()));
}

TEST_F(SpeechTest, LinesQueuedWhileTheBarsAreInAreSaidWithoutThem)
{
    queueSpeech("SPEAKER", "One");
    Run(20);
    ASSERT_EQ(speech->currentState, SpeechShowing);
    queueSpeech("SPEAKER", "Two");
    const std::vector<Moment> moments = Converse(1.0f / 60.0f);
    const std::vector<int> expected = {SpeechShowing, SpeechIdle, SpeechTyping, SpeechShowing, SpeechBars, SpeechIdle};
    EXPECT_EQ(States(moments), expected);
}

class PopUpTest : public CursorWorld
{
protected:
    void SetUp() override
    {
        CursorWorld::SetUp();
        Load({Placement("CURSOR", "CURSOR", {0.0f, 0.0f}, {1.0f, 1.0f}, R"({"type":-3})"),
              Placement("GROUND", "GROUND", {0.0f, -500.0f}, {20.0f, 1.0f}, R"({"type":2})"),
              Placement("Sign", "SIGN", {0.0f, -400.0f}, {1.0f, 1.0f}, R"({"type":31,"Filename":"Card"})"),
              Placement("Coin", "STONE", {900.0f, 0.0f}),
              Placement("PLAYER", "PLAYER", {-300.0f, -400.0f}, {1.0f, 1.0f},
                        R"({"type":6,"Velocity":[200,700],"Health":10})")});
        Run(5);
        ClearSounds();
    }

    static GameObject* Card() { return FindByName(kPopUpName); }
};

TEST_F(PopUpTest, TheCardStandsAboveItsSignAndIsNeverListed)
{
    const UIPopUpBehavior* popUp = Find("SIGN")->GetComponent<UIPopUpBehavior>(CtBehavior);
    ASSERT_NE(popUp, nullptr);
    ASSERT_NE(popUp->popup, nullptr);
    EXPECT_EQ(popUp->popup->name, kPopUpName);
    EXPECT_EQ(PositionOf(popUp->popup.get()), glm::vec2(0.0f, -400.0f + 100.0f + 50.0f));
    EXPECT_EQ(Card(), nullptr);
}

TEST_F(PopUpTest, WalkingIntoTheSignShowsTheCardOnceUntilTheSignTouchesSomethingElse)
{
    driver->input.KeyDown('d');
    Run(150);
    driver->input.KeyUp('d');
    Run(2);
    // Walked in and out again: shown once, and still there.
    ASSERT_GT(PositionOf(Find("PLAYER")).x, 100.0f);
    GameObject* card = Card();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card, popUpShared.shownPopup);
    EXPECT_FLOAT_EQ(card->renderLayer, 2.98f);
    EXPECT_EQ(PositionOf(card), glm::vec2(0.0f, -250.0f));
    EXPECT_EQ(Heard(kPopUpSound), 1);
    Run(30);
    EXPECT_NE(Card(), nullptr);

    // Something else touches the sign without the player: the card goes at once.
    Transform* stone = TransformOf(Find("STONE"));
    stone->position = {0.0f, -330.0f};
    stone->dirty = true;
    Run(2);
    EXPECT_EQ(Card(), nullptr);
    EXPECT_EQ(popUpShared.shownPopup, nullptr);

    // The player comes back: shown again.
    stone->position = {900.0f, 0.0f};
    driver->input.KeyDown('a');
    Run(80);
    driver->input.KeyUp('a');
    EXPECT_NE(Card(), nullptr);
    EXPECT_EQ(Heard(kPopUpSound), 2);
}
}

TEST_F(PopUpTest, ACopyOfTheSignReadsTheCardFromTheFileTheSignNames)
{
    // The card's own name differs from its file's: a copy still finds the file, and the card.
    dir.WriteAsset("Objects/RenamedCardObject.json",
                   R"({"_Name":"SomeOtherName","Transform":{"scale":[120,80]}})");
    UIPopUpBehavior sign(nullptr, "RenamedCard");
    ASSERT_NE(sign.popup, nullptr);
    GameObject copy("SIGN_COPY");
    const UIPopUpBehavior* copied = nullptr;
    ASSERT_NO_THROW(copied = static_cast<const UIPopUpBehavior*>(sign.Clone(&copy)));
    ASSERT_NE(copied, nullptr);
    ASSERT_NE(copied->popup, nullptr);
    EXPECT_EQ(copied->popup->archetype, sign.popup->archetype);
    ASSERT_NE(TransformOf(copied->popup.get()), nullptr);
    EXPECT_EQ(TransformOf(copied->popup.get())->scale, glm::vec2(120.0f, 80.0f));
}
