#pragma once

#include <deque>
#include <string>
#include <vector>

#include <json/forwards.h>

#include "objects/Behavior.h"

class GameObject;

enum SpeechState : int
{
    SpeechPlace = 0,
    SpeechIdle = 1,
    SpeechTyping = 2,
    SpeechShowing = 3,
    SpeechBars = 4
};

// Lines of dialogue typed out beside the on-screen clipboard, one character at a time with the
// typing sound, each held for 3 s with a blinking caret, while two bars slide in at the top and
// bottom of the screen. The speech triggers queue the lines; the bars come in once for a whole
// run of queued lines and leave after the last one. Its owner shows a text.
class SpeechBehavior : public Behavior
{
public:
    // A new speaker: the conversation is closed and the bars are forgotten.
    explicit SpeechBehavior(GameObject* owner);
    // Forgets the bars (they are the level's objects and go with it).
    ~SpeechBehavior() override;

    // A new speaker with nothing to say.
    Component* Clone(GameObject* newOwner) const override;
    // Place (first update only) puts the text to the right of "WHITE_CUBE" on the HUD; idle waits
    // for a line; bars brings the bars in or out; typing adds a character every 0.03 s at most;
    // showing holds the finished line for 3 s with a blinking caret.
    void Update(float dt) override;

    // Lines still to say; the front one is being said. Filled by the speech triggers.
    std::deque<std::string> lines;
    // Characters of the front line shown so far.
    int shownChars = 0;
    // While typing, the time to the next character; while showing, the time left.
    float charTimer = 0.0f;

private:
    void MoveBars();
    void Type(float dt);
    void Show(float dt);
    void EndConversation();
};

// Shared by every speaker (one conversation at a time).
struct SpeechShared
{
    bool speechOpen = false;       // the bars are in and a conversation is under way
    GameObject* barTop = nullptr;  // the two bars, or none; the level's objects, not owned
    GameObject* barBottom = nullptr;
    bool caretShown = false;  // the caret is on the shown line
    float caretTimer = 0.0f;  // seconds since the caret last blinked

    // Every value back to how the game starts.
    void Reset() { *this = SpeechShared{}; }
};
extern SpeechShared speechShared;

// Appends lines to the queue of speaker's SpeechBehavior; nothing for an object without one.
void QueueSpeechLines(GameObject* speaker, const std::vector<std::string>& newLines);

// Appends lines to the queue of the speech behaviour on `speaker`; set by the speech behaviour's
// constructor, none until it exists (the speech triggers then queue nothing).
extern void (*speechLineQueue)(GameObject* speaker, const std::vector<std::string>& lines);

// Seconds per typed character (at least; one per update at most), how long a finished line
// stays, and how long the caret stays on and off.
inline constexpr float kCharInterval = 0.03f;
inline constexpr float kLineHold = 3.0f;
inline constexpr float kCaretBlink = 0.5f;
// The typing sound, once per character.
inline constexpr int kTypingSound = 15;

// Behaviour type 30 of the behaviour table: reads no key.
Behavior* BuildSpeechBehavior(GameObject* obj, const Json::Value& block);
