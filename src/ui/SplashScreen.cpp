/*
 * Plays the logos one after the other by stepping through phaseTable and setting sprite alpha,
 * then asks for the main menu. Load has to come before Init, which looks the logos up by name and
 * hides them. Update counts the current phase down and moves logo and phase on when it runs out;
 * the counters live in the object, so a second run needs a new one.
 */
#include "ui/SplashScreen.h"

#include <algorithm>

#include "graphics/Sprite.h"
#include "input/Input.h"
#include "objects/GameObject.h"
#include "objects/ObjectManager.h"
#include "ui/MenuScreens.h"

SplashScreen::SplashScreen()
{
    type = GsSplash;
    pausable = false;
}

void SplashScreen::Load()
{
    ReadScreenLevel(kSplashFile);
}

void SplashScreen::Init()
{
    const char* names[kLogos] = {"Velmora_Logo", "Marrowfern_Logo"};
    for (int i = 0; i < kLogos; ++i)
    {
        GameObject* obj = FindByName(names[i]);
        // A missing logo leaves a null pointer; its phases still take their time.
        logos[i] = obj ? obj->GetComponent<Sprite>(CtSprite) : nullptr;
        if (logos[i])
            logos[i]->SetAlpha(0.0f);
    }
}

void SplashScreen::Update(float dt)
{
    phaseTime += dt;
    if (logo < kLogos)
    {
        // A reference, so the table itself counts down.
        float& remaining = phaseTable[logo][phase];
        if (remaining > 0.0f)
        {
            remaining -= dt;
            if (logos[logo] && phaseLength > 0.0f)
            {
                if (phase == 0)
                    logos[logo]->SetAlpha(std::clamp(phaseTime / phaseLength, 0.0f, 1.0f));
                else if (phase == 2)
                    logos[logo]->SetAlpha(std::clamp(1.0f - phaseTime / phaseLength, 0.0f, 1.0f));
            }
        }
        if (remaining <= 0.0f)
        {
            // A fade ends where it was heading, not one frame short of it: no faint logo stays
            // behind the next one.
            if (logos[logo] && phase == 0)
                logos[logo]->SetAlpha(1.0f);
            else if (logos[logo] && phase == 2)
                logos[logo]->SetAlpha(0.0f);
            // Time past the end is dropped: a 0.7 s frame ends a 0.5 s fade and the hold still
            // gets its full 2 s.
            phaseTime = 0.0f;
            if (++phase == kPhases)
            {
                phase = 0;
                ++logo;
                if (logo == 1)
                    skipAllowed = true;
                else if (logo == kLogos)
                    RequestState(GsMainMenu);
            }
            if (logo < kLogos)
                phaseLength = phaseTable[logo][phase];
        }
    }
    if (skipAllowed && (InputState::queryAction(ButtonMap::Jump, KeyFlag::Pressed) ||
                        InputState::queryAction(ButtonMap::Skip, KeyFlag::Pressed)))
        RequestState(GsMainMenu);
}

void SplashScreen::Unload()
{
    DestroyAll();
}
