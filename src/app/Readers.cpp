/*
 * Joins the content readers to the code that builds behaviours, reads archetype blocks and draws
 * transitions, text and backgrounds. Two constant tables pair a key with a function, and
 * RegisterReaders hands their rows over one by one, then points the level reader's hooks at
 * functions, two of them small adapters defined here. Nothing is built or read at that moment: the
 * functions run later, when content names their key or a hook is called. The registries and hooks
 * are shared by the whole program.
 */
#include "app/Readers.h"

#include "audio/SoundEmitter.h"
#include "behaviors/BlockBehavior.h"
#include "behaviors/BouncingBehavior.h"
#include "behaviors/CheckPoint.h"
#include "behaviors/ClipBoardBehavior.h"
#include "behaviors/Collectable.h"
#include "behaviors/CursorBehavior.h"
#include "behaviors/DamageBehavior.h"
#include "behaviors/DynamicBehavior.h"
#include "behaviors/FadeBehavior.h"
#include "behaviors/FrameBehavior.h"
#include "behaviors/LoseConditionBehavior.h"
#include "behaviors/PlayerBehavior.h"
#include "behaviors/SpeechBehavior.h"
#include "behaviors/TimerBehavior.h"
#include "behaviors/UIPopUpBehavior.h"
#include "behaviors/WinConditionBehavior.h"
#include "graphics/CameraZone.h"
#include "graphics/Parallax.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/Renderer.h"
#include "graphics/SpriteReader.h"
#include "graphics/Transitions.h"
#include "objects/ArchetypeReader.h"
#include "objects/BehaviorTable.h"
#include "objects/LevelReader.h"
#include "physics/Collider.h"
#include "physics/Physics.h"
#include "ui/ButtonActions.h"
#include "ui/DisplayPage.h"
#include "ui/TriggerBehavior.h"

namespace
{
// The number is stored in the row rather than taken from its position, so rows may stand in any
// sequence and the gap from 33 to 40 needs no filler. Each number must appear once.
struct BehaviorRow
{
    // Signed, because the rows for -3 to -1 are looked up the same way as the positive ones.
    int type;
    BehaviorBuilder build;
};

// Every behaviour type a "Behavior" block can name; any other type (0 included) builds nothing.
// To add one: write `Behavior* Build<Name>(GameObject* obj, const Json::Value& block)` beside its
// class (it reads the block's keys and returns the behaviour it attached, or null), declare it in
// the class's header, and add its line here.
constexpr BehaviorRow kBehaviors[] = {
    {-3, BuildCursorBehavior},
    {-2, BuildClipBoardBehavior},
    {-1, BuildFrameBehavior},
    {1, BuildDynamicBehavior},
    {2, BuildBlockBehavior},
    {3, BuildFadeBehavior},
    {4, BuildTimerBehavior},
    {5, BuildCameraBehavior},
    {6, BuildPlayerBehavior},
    {7, BuildDamageBehavior},
    {8, BuildLevelButton},
    {9, BuildNewGameButton},
    {10, BuildContinueButton},
    {11, BuildQuitButton},
    {12, BuildWinConditionBehavior},
    {13, BuildLoseConditionBehavior},
    {14, BuildCheckPoint},
    {15, BuildCreditsButton},
    {16, BuildBouncingBehavior},
    {17, BuildParallax},
    {18, BuildNextLevelButton},
    {19, BuildTransitionsObject},
    {20, BuildMainMenuButton},
    {21, BuildTrigger},
    {22, BuildCollectable},
    {23, BuildSubMenuButton},
    {24, BuildVolumeSlider},
    {25, BuildRestartButton},
    {26, BuildPauseButton},
    {27, BuildStateButton},
    {28, BuildRemapButton},
    {29, BuildFullscreenButton},
    {30, BuildSpeechBehavior},
    {31, BuildUIPopUpBehavior},
    {32, BuildChoiceButton},
    {33, BuildOptionsPageButton},
    {40, BuildPadSnapButton},
};

// Keyed by the enum value, so the position of a row carries no meaning.
struct BlockRow
{
    ArchetypeBlock block;
    ArchetypeBlockReader read;
};

// The archetype blocks the subsystems read; the archetype reader fixes their order.
constexpr BlockRow kArchetypeBlocks[] = {
    {ArchetypeBlock::Sprite, ReadSpriteBlock},
    {ArchetypeBlock::Physics, ReadPhysicsBlock},
    {ArchetypeBlock::Collider, ReadColliderBlock},
    {ArchetypeBlock::Particles, ReadParticlesBlock},
    {ArchetypeBlock::SoundEmitter, ReadSoundEmitterBlock},
};

// Every level's panels are black.
GameObject* MakeBlackTransition(int kind, bool atEnd, float duration)
{
    // The hook passes only kind, end and duration; the three zeros supply the colour that
    // CreateTransition also asks for.
    return CreateTransition(kind, atEnd, duration, 0.0f, 0.0f, 0.0f);
}

void SetLevelBackground(glm::vec3 color)
{
    // A level gives three colour components and the renderer keeps four, so alpha is fixed at 1:
    // (0.2, 0.4, 0.6) is stored as (0.2, 0.4, 0.6, 1). The value is static state and stays until
    // something writes it again.
    Renderer::screenState.backgroundColor = glm::vec4(color, 1.0f);
}
}

void RegisterReaders()
{
    // For example, the row {4, BuildTimerBehavior} makes a block of type 4 build through
    // BuildTimerBehavior.
    for (const BehaviorRow& row : kBehaviors)
        RegisterBehavior(row.type, row.build);
    for (const BlockRow& row : kArchetypeBlocks)
        RegisterArchetypeBlock(row.block, row.read);
    // From here on these are plain assignments: a later call replaces whatever function the hook
    // held.
    makeTransition = MakeBlackTransition;
    transitionPlaying = TransitionStillPlaying;
    levelHooks.textAndTint = ApplyLevelTextAndTint;
    levelHooks.placed = FitPlacedCollider;
    levelHooks.background = SetLevelBackground;
}
