#include "ui/RemapPrompt.h"

#include "graphics/Sprite.h"
#include "input/KeyNames.h"
#include "input/Pad.h"
#include "graphics/SpriteList.h"
#include "objects/GameObject.h"
#include "objects/LevelReader.h"
#include "ui/MenuScreens.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"
#include "ui/ButtonBehavior.h"
#include "ui/ConfirmationWindow.h"
#include "ui/KeyLabels.h"

RemapShared remapShared;

void openRemapPrompt(GameObject* button, ButtonMap::Button action)
{
    if (action < 0 || action >= ButtonMap::kCount)
        return;
    remapShared.remapObjects = ReadOverlayLevel(kRemapPromptFile);
    for (GameObject* obj : remapShared.remapObjects)
        if (auto* t = obj->GetComponent<Transform>(CtTransform))
            t->Update(0.0f);
    remapShared.remapIndex = action;
    inputShared.answerWanted = true;
    // The press that asked for the prompt is no answer to it. A pad's A presses the focused
    // button before the options screen's capture step in the same frame, which would otherwise
    // take that A as the new button (and refuse it, the jump's own), closing the prompt at once.
    InputState::takeLastInput();
}

void closeRemapPrompt()
{
    for (GameObject* obj : remapShared.remapObjects)
        obj->destroy = true;
    remapShared.remapObjects.clear();
    // A prompt that is gone waits for nothing: a later key must not rebind the action.
    remapShared.remapIndex = -1;
    inputShared.answerWanted = false;
    inputShared.inputEnabled = confirmationShared.savedInputEnabled;
}

void CaptureRemapKey()
{
    const bool padAnswers = inputShared.lastPadCode != PadButton::None;
    if (remapShared.remapIndex < 0 || (inputShared.lastInputCode == InputState::kNoInput && !padAnswers))
        return;
    // A pad button answers for the pad, a key or mouse button for the keyboard and mouse: the
    // action keeps both, each bound by the same rules.
    const auto action = static_cast<ButtonMap::Button>(remapShared.remapIndex);
    const bool bound = padAnswers ? Pad::assign(action, inputShared.lastPadCode)
                                  : InputState::assign(action, inputShared.lastInputCode);
    if (bound)
        refreshKeyLabels();
    // The press is the answer to the prompt, whether it was taken or refused, and nothing else:
    // R refused as a binding does not also restart the paused level, a click does not also
    // press the button under the cursor.
    InputState::takeLastInput();
    buttonShared.pressTakenByRemap = true;
    remapShared.remapIndex = -1;
    closeRemapPrompt();
}

namespace
{
void ShowBinding(const char* labelName, ButtonMap::Button action)
{
    GameObject* label = FindByName(labelName);
    if (!label)
        return;
    auto* list = label->GetComponent<SpriteList>(CtSpriteList);
    const KeyCode code = ButtonMap::keys[action];
    const int frame = KeyLabelFrame(code, list ? list->Count() : 0);
    if (frame >= 0)
        list->Select(frame);
    // The pad's button is named after the key cap.
    if (GameObject* pad = FindByName(std::string(labelName) + "_Pad"))
        if (auto* text = pad->GetComponent<Sprite>(CtSprite))
            text->SetText(PadHintName(ButtonMap::pads[action]));
    if (code == 0 || code == 1)
        return;
    if (auto* sprite = label->GetComponent<Sprite>(CtSprite))
        sprite->SetText(KeyLabelText(code));
}
}

void refreshKeyLabels()
{
    ShowBinding("Left_Map", ButtonMap::Left);
    ShowBinding("Right_Map", ButtonMap::Right);
    ShowBinding("Jump_Map", ButtonMap::Jump);
    ShowBinding("Cut_Map", ButtonMap::Cut);
    ShowBinding("Copy_Map", ButtonMap::Copy);
    ShowBinding("Paste_Map1", ButtonMap::Cut);
    ShowBinding("Paste_Map2", ButtonMap::Copy);
    // The same length either way: the label stays centred on its button.
    if (GameObject* snap = FindByName(kPadSnapLabel))
        if (auto* text = snap->GetComponent<Sprite>(CtSprite))
            text->SetText(inputShared.snapPadCursor ? "Pad aim: grid" : "Pad aim: free");
}

