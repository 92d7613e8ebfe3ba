/*
 * Moves slider handles and sets the values they stand for: music and effect volume through
 * SoundSystem, bloom strength and screen curve through Renderer's static fields. A press runs
 * setVolumeAction, which sets the value under the cursor and starts a drag; SliderBehavior::Update
 * then repeats that step until the drag ends. Keys come in through NudgeVolume. The handle's name
 * is the link throughout: it finds the object to move and, in kGroups, the functions that read and
 * write the value.
 */
#include "ui/Sliders.h"

#include <algorithm>
#include <cmath>

#include "audio/SoundSystem.h"
#include "graphics/Camera.h"
#include "graphics/Renderer.h"
#include "input/Input.h"
#include "objects/GameObject.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"
#include "ui/SliderMath.h"
#include "ui/UiSound.h"

namespace
{
Transform* TransformOf(GameObject* obj)
{
    return obj ? obj->GetComponent<Transform>(CtTransform) : nullptr;
}

SliderSpan SpanOf(const Transform& bar)
{
    return SliderEnds(bar.position.x, bar.scale.x);
}

// What each slider sets, by its handle's name.
struct SliderGroup
{
    const char* handle;
    float (*get)();
    void (*set)(float v);
};

float BloomStrength()
{
    return Renderer::bloomStrength;
}
void SetBloomStrength(float v)
{
    Renderer::bloomStrength = v;
}
float ScreenCurve()
{
    return Renderer::screenCurve;
}
void SetScreenCurve(float v)
{
    Renderer::screenCurve = v;
}

// GroupOf matches these names exactly. Both music handles share one pair of functions, as do both
// effect handles, so they work on one value. A handle not listed here still follows the cursor,
// but sets nothing.
const SliderGroup kGroups[] = {{"MusicSliderHandle", MusicVolume, SetMusicVolume},
                               {"MusicOptionsScreenSliderHandle", MusicVolume, SetMusicVolume},
                               {"SfxSliderHandle", EffectVolume, SetEffectVolume},
                               {"SfxOptionsScreenSliderHandle", EffectVolume, SetEffectVolume},
                               {"BloomSliderHandle", BloomStrength, SetBloomStrength},
                               {"CurveSliderHandle", ScreenCurve, SetScreenCurve}};

const SliderGroup* GroupOf(const std::string& handleName)
{
    for (const SliderGroup& group : kGroups)
        if (handleName == group.handle)
            return &group;
    return nullptr;
}

void PlaceByName(const char* barName, const char* handleName, float v)
{
    GameObject* bar = FindByName(barName);
    if (bar)
        PlaceHandle(bar, FindByName(handleName), v);
}
}

void PlaceHandle(GameObject* bar, GameObject* handle, float v)
{
    Transform* b = TransformOf(bar);
    Transform* h = TransformOf(handle);
    if (!b || !h)
        return;
    h->position = glm::vec2(SliderHandleX(SpanOf(*b), v), b->position.y);
    h->dirty = true;
}

namespace
{
// Sets the volume under the cursor along `bar` and puts the handle there; past either end of the
// bar, that end's volume.
void SetVolumeAtCursor(GameObject* bar, const std::string& handleName)
{
    Transform* b = TransformOf(bar);
    Transform* h = TransformOf(FindByName(handleName));
    GameObject* cursor = FindByName("CURSOR");
    Transform* c = TransformOf(cursor);
    if (b && h && c)
    {
        // The cursor is in world units and the handle on the HUD, hence the camera offset.
        const SliderSpan span = SpanOf(*b);
        // A bar at x 0 of width 200 spans -100 to 100. With the cursor at 130 and the camera at
        // 100, x is 30 and v is (30 + 100) / 200 = 0.65.
        const float v = SliderValueAt(span, c->position.x - camera.position.x);
        if (v >= 0.0f)
        {
            // Worked out from the clamped v, not from the cursor, so the handle stops at the bar's
            // ends.
            h->position = glm::vec2(SliderHandleX(span, v), b->position.y);
            h->dirty = true;
            if (const SliderGroup* group = GroupOf(handleName))
                group->set(v);
        }
    }
}
}

void setVolumeAction(GameObject* bar, const std::string& handleName)
{
    SetVolumeAtCursor(bar, handleName);
    // Only a SliderBehavior can be dragged; on a bar with another behaviour this is a single set.
    if (auto* slider = bar ? dynamic_cast<SliderBehavior*>(bar->GetComponent<ButtonBehavior>(CtBehavior)) : nullptr)
        slider->dragging = true;
    PlayInterfaceEffect(kClickEffect);
}

// A handle without a group gives no step and no click. From 0.34 a step up is round(3.4 + 1) / 10
// = 0.4, a step down round(3.4 - 1) / 10 = 0.2.
void NudgeVolume(GameObject* bar, const std::string& handleName, int direction)
{
    const SliderGroup* group = GroupOf(handleName);
    if (!group)
        return;
    // Whole tenths, so ten steps go from nothing to full whatever the value started at.
    const float v = std::clamp(std::round(group->get() * 10.0f + static_cast<float>(direction)) / 10.0f, 0.0f, 1.0f);
    group->set(v);
    PlaceHandle(bar, FindByName(handleName), v);
    PlayInterfaceEffect(kClickEffect);
}

// The base is built first, so the lambda has copied the name before it is moved into handleName.
SliderBehavior::SliderBehavior(GameObject* owner, std::string handle)
    : ButtonBehavior(owner, [handle](GameObject* bar) { setVolumeAction(bar, handle); }),
      handleName(std::move(handle))
{
}

Component* SliderBehavior::Clone(GameObject* newOwner) const
{
    return new SliderBehavior(newOwner, handleName);
}

void SliderBehavior::Update(float dt)
{
    // First, so that a press handled here is already followed by the drag below in the same frame.
    ButtonBehavior::Update(dt);
    if (!dragging)
        return;
    // Losing the input or the modal check ends the drag for good: it takes a new press to resume.
    if (!inputShared.inputEnabled || !InputState::query(0, KeyFlag::Held) || !PassesModalCheck(owner))
    {
        dragging = false;
        return;
    }
    SetVolumeAtCursor(owner, handleName);
}

SliderBehavior* MakeSlider(GameObject* obj, const std::string& handleName)
{
    if (!obj)
        return nullptr;
    DropBehavior(obj);
    return new SliderBehavior(obj, handleName);
}

void PlaceMenuSliderHandles(const std::vector<GameObject*>& objects)
{
    for (GameObject* bar : objects)
    {
        if (bar->archetype != "Slider")
            continue;
        const float v = bar->name == "SfxSlider" ? EffectVolume() : MusicVolume();
        const std::string handleName = bar->name + "Handle";
        for (GameObject* handle : objects)
            if (handle->name == handleName)
                PlaceHandle(bar, handle, v);
    }
}

void PlaceOptionsSliderHandles()
{
    PlaceByName("MusicOptionsScreenSlider", "MusicOptionsScreenSliderHandle", MusicVolume());
    PlaceByName("SfxOptionsScreenSlider", "SfxOptionsScreenSliderHandle", EffectVolume());
    PlaceByName("BloomSlider", "BloomSliderHandle", BloomStrength());
    PlaceByName("CurveSlider", "CurveSliderHandle", ScreenCurve());
}

float MusicVolume()
{
    return SoundSystem::musicVolume();
}

float EffectVolume()
{
    return SoundSystem::effectVolume();
}

void SetMusicVolume(float v)
{
    SoundSystem::setMusicVolume(v);
}

void SetEffectVolume(float v)
{
    SoundSystem::setEffectVolume(v);
}
