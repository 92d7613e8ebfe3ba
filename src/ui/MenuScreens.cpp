#include "ui/MenuScreens.h"

#include <filesystem>

#include "audio/SoundSystem.h"
#include "objects/JsonFile.h"
#include "objects/LevelReader.h"
#include "objects/ObjectManager.h"

void ReadScreenLevel(const std::string& fileName)
{
    std::error_code ignored;
    if (std::filesystem::exists(LevelPath(fileName), ignored))
        ReadLevel(fileName);
}

MainMenu::MainMenu()
{
    type = GsMainMenu;
    pausable = false;
}

void MainMenu::Init()
{
    ReadScreenLevel("MainMenuLevel.json");
}

void MainMenu::Unload()
{
    SoundSystem::stopAll();
}

void MainMenu::Shutdown()
{
    DestroyAll();
}

Presentation2::Presentation2()
{
    type = GsPresentation2;
    pausable = true;
}

void Presentation2::Load()
{
    ReadScreenLevel("NameLevel.json");
}

void Presentation2::Unload()
{
    DestroyAll();
}

LoadedScreen::LoadedScreen(GameStates screenType, const char* fileName) : fileName(fileName)
{
    type = screenType;
    pausable = false;
}

void LoadedScreen::Load()
{
    ReadScreenLevel(fileName);
}

void LoadedScreen::Unload()
{
    SoundSystem::stopAll();
    DestroyAll();
}

std::string winScreenFile = "WinScreenLevel.json";

WinScreen::WinScreen() : LoadedScreen(GsWin, "WinScreenLevel.json") {}

void WinScreen::Load()
{
    ReadScreenLevel(winScreenFile);
}

void WinScreen::Shutdown()
{
    respawnPoint = glm::vec2(0.0f, 0.0f);
}

LoseScreen::LoseScreen() : LoadedScreen(GsLose, "LoseScreenLevel.json") {}

CreditsScreen::CreditsScreen() : LoadedScreen(GsCredits, "CreditsScreenLevel.json") {}

OptionsScreen::OptionsScreen() : LoadedScreen(GsOptions, "OptionsScreenLevel.json") {}
