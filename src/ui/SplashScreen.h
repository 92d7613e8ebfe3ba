#pragma once

#include "app/GameFlow.h"

class Sprite;

inline constexpr const char* kSplashFile = "SplashScreenLevel.json";

// The first screen: the two studio logos, "Velmora_Logo" then "Marrowfern_Logo", each fading in
// for 0.5 s, holding for 2 s and fading out for 0.5 s; then the main menu. From the start of the
// second logo on, the Jump or Skip key goes to the main menu at once. Reads
// "SplashScreenLevel.json" in Load and deletes its objects in Unload.
//
// The phase table counts down as it plays and is not refilled: the sequence plays once per
// splash screen.
class SplashScreen : public iLevel
{
public:
    SplashScreen();
    void Init() override;
    void Load() override;
    void Update(float dt) override;
    void Unload() override;

    static constexpr int kLogos = 2;
    static constexpr int kPhases = 3;  // fade in, hold, fade out

    Sprite* logos[kLogos] = {nullptr, nullptr};
    float phaseTable[kLogos][kPhases] = {{0.5f, 2.0f, 0.5f}, {0.5f, 2.0f, 0.5f}};
    int logo = 0;
    int phase = 0;
    float phaseTime = 0.0f;
    float phaseLength = 0.5f;
    bool skipAllowed = false;
};
