#pragma once

#include <string>
#include <vector>

#include "ui/ButtonBehavior.h"

class GameObject;

// Volume sliders: a bar whose handle sits along it where its group's volume says. A click on the
// bar sets the volume at once; holding the button after the press drags the handle, on the bar or
// beside it, until the button goes up. Elsewhere the handle follows in the next frame.

// The two groups' volumes, 0..1; 1 without sound.
float MusicVolume();
float EffectVolume();
void SetMusicVolume(float v);
void SetEffectVolume(float v);

// The action of a slider bar (behaviour type 24): moves the handle called handleName under the
// cursor and sets the group that handle belongs to. Clicks.
void setVolumeAction(GameObject* bar, const std::string& handleName);

// A slider bar's behaviour: a button whose action is setVolumeAction, which also starts a drag.
// While the drag lasts, each update sets the volume at the cursor again, without the click.
class SliderBehavior : public ButtonBehavior
{
public:
    SliderBehavior(GameObject* owner, std::string handleName);
    Component* Clone(GameObject* newOwner) const override;
    // The button's own update, then the drag: it follows the cursor while the left mouse button
    // is held and ends on the frame it is not.
    void Update(float dt) override;

    std::string handleName;
    bool dragging = false;
};
// A slider bar built on obj (replacing any behaviour it has).
SliderBehavior* MakeSlider(GameObject* obj, const std::string& handleName);
// One step of a slider moved by the keys: the value of the handle called handleName goes a tenth
// up (direction +1) or down (-1), kept within 0..1, and the handle follows along `bar`. Clicks.
void NudgeVolume(GameObject* bar, const std::string& handleName, int direction);

// Puts `handle` along `bar` where volume v says, at the bar's height.
void PlaceHandle(GameObject* bar, GameObject* handle, float v);
// The pause menu's sliders: every "Slider" bar among `objects` ("SfxSlider" the effects, any
// other name the music) moves the objects named as the bar plus "Handle".
void PlaceMenuSliderHandles(const std::vector<GameObject*>& objects);
// The options screen's two sliders, found by name.
void PlaceOptionsSliderHandles();
