#include "ui/Sliders.h"

#include <algorithm>
#include <cmath>

#include "audio/SoundSystem.h"
#include "graphics/Camera.h"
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

bool IsMusicHandle(const std::string& name)
{
    return name == "MusicSliderHandle" || name == "MusicOptionsScreenSliderHandle";
}

bool IsEffectHandle(const std::string& name)
{
    return name == "SfxSliderHandle" || name == "SfxOptionsScreenSliderHandle";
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

void setVolumeAction(GameObject* bar, const std::string& handleName)
{
    Transform* b = TransformOf(bar);
    Transform* h = TransformOf(FindByName(handleName));
    GameObject* cursor = FindByName("CURSOR");
    Transform* c = TransformOf(cursor);
    if (b && h && c)
    {
        // The cursor is in world units and the handle on the HUD, hence the camera offset.
        const SliderSpan span = SpanOf(*b);
        const float v = SliderValueAt(span, c->position.x - camera.position.x);
        if (v >= 0.0f)
        {
            h->position = glm::vec2(SliderHandleX(span, v), b->position.y);
            h->dirty = true;
            if (IsMusicHandle(handleName))
                SetMusicVolume(v);
            else if (IsEffectHandle(handleName))
                SetEffectVolume(v);
        }
    }
    PlayInterfaceEffect(kClickEffect);
}

void NudgeVolume(GameObject* bar, const std::string& handleName, int direction)
{
    const bool music = IsMusicHandle(handleName);
    if (!music && !IsEffectHandle(handleName))
        return;
    // Whole tenths, so ten steps go from silence to full whatever the volume started at.
    const float now = music ? MusicVolume() : EffectVolume();
    const float v = std::clamp(std::round(now * 10.0f + static_cast<float>(direction)) / 10.0f, 0.0f, 1.0f);
    if (music)
        SetMusicVolume(v);
    else
        SetEffectVolume(v);
    PlaceHandle(bar, FindByName(handleName), v);
    PlayInterfaceEffect(kClickEffect);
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
