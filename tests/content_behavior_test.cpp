/*
 * Feeds small JSON blocks and hand-built objects to the behaviour code and checks what comes out.
 * Two tests drive the shared state machine and cloning directly. Others call the block readers for
 * permissions, waypoints, triggers and the camera, which return plain values and need no game
 * object. The rest go through ReadBehavior, which picks a class by the block's type number and
 * puts the result in the object's CtBehavior slot. The table test also needs a temporary game
 * folder and a reset world, as building some types reads files and can make objects.
 */
#include <cstdio>
#include <sstream>
#include <string>
#include <typeindex>
#include <typeinfo>

#include <gtest/gtest.h>
#include <json/reader.h>

#include "app/Readers.h"
#include "behaviors/BehaviorReader.h"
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
#include "graphics/Transitions.h"
#include "objects/Behavior.h"
#include "objects/BehaviorTable.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "support/TestEnv.h"
#include "support/JsonText.h"
#include "ui/ButtonBehavior.h"
#include "ui/DisplayPage.h"
#include "ui/Sliders.h"
#include "ui/TriggerBehavior.h"

namespace
{
// A new behaviour is in state 1 and already requests state 2, so the first Update moves it to 2.
// Writing nextState changes nothing by itself; currentState follows in the next Update.
TEST(BehaviorBase, AStateRequestIsCommittedAtTheEndOfTheNextUpdate)
{
    GameObject obj("BLOCK");
    // The constructor enters the behaviour in its owner's CtBehavior slot, which is why the
    // pointer isn't stored by hand.
    Behavior* b = new Behavior(&obj);
    EXPECT_EQ(obj.components[CtBehavior], b);
    EXPECT_EQ(b->currentState, 1);
    EXPECT_EQ(b->nextState, 2);
    b->Update(0.016f);
    EXPECT_EQ(b->currentState, 2);
    // A request from outside (a contact callback) waits for the owner's update.
    b->nextState = 5;
    EXPECT_EQ(b->currentState, 2);
    b->Update(0.016f);
    EXPECT_EQ(b->currentState, 5);
}

// The source is built with 4 and 4, so a clone that took over the running state would not show the
// fresh values 1 and 2 checked at the end. The copy flags and the limit must survive.
TEST(BehaviorBase, ACloneKeepsThePermissionsAndStartsItsStateMachineAgain)
{
    GameObject source("SOURCE");
    Behavior* b = new Behavior(&source, 4, 4);
    b->copyFlags = CanCut | CanPaste;
    b->limit = 3;
    GameObject target("TARGET");
    // Clone attaches the copy to the target, whose slot and owner pointer must then agree with
    // each other.
    Component* copy = b->Clone(&target);
    EXPECT_EQ(target.components[CtBehavior], copy);
    EXPECT_EQ(copy->owner, &target);
    // The cursor finds the permissions through a cast of the behaviour slot.
    const CopyBehavior* permissions = dynamic_cast<CopyBehavior*>(target.components[CtBehavior]);
    // The cast gives null if the object in the slot isn't a CopyBehavior, and the lines below
    // dereference the result.
    ASSERT_NE(permissions, nullptr);
    EXPECT_EQ(permissions->copyFlags, CanCut | CanPaste);
    EXPECT_EQ(permissions->limit, 3);
    const Behavior* cloned = static_cast<Behavior*>(copy);
    EXPECT_EQ(cloned->currentState, 1);
    EXPECT_EQ(cloned->nextState, 2);
}

// Absent keys count as false or 0. The limit keeps its low byte: 300 is 256 + 44, so 44 remains.
// The three flags combined make 7.
TEST(BehaviorReader, PermissionsComeFromTheirFlagsAndTheLimitsLowByte)
{
    struct Case
    {
        const char* block;
        uint8_t flags;
        uint8_t limit;
    };
    const Case cases[] = {
        {R"({"canCut": true})", CanCut, 0},
        {R"({"canCopy": true, "canPaste": true, "Limit": 2})", CanCopy | CanPaste, 2},
        {R"({"canCut": true, "canCopy": true, "canPaste": true, "Limit": 300})", 7, 44},
        {R"({})", 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.block);
        const Permissions p = ReadPermissions(ParseJson(c.block));
        EXPECT_EQ(p.copyFlags, c.flags);
        EXPECT_EQ(p.limit, c.limit);
    }
}

// Speeds and positions are multiplied by 100 while durations stay as written: speed 1.5 becomes
// 150, position [-3, 0.5] becomes (-300, 50), duration 0.5 stays 0.5. Size decides the count, so
// the third entries, all nines, are ignored.
TEST(BehaviorReader, WaypointsTakeSizeEntriesInHundredsOfUnits)
{
    const WaypointBlock w = ReadWaypoints(ParseJson(R"({"type": 1, "Size": 2, "onContact": true,
        "Speeds": [1.5, 2, 9], "Durations": [0.5, 1, 9], "Positions": [[1, 2], [-3, 0.5], [9, 9]]})"));
    EXPECT_TRUE(w.onContact);
    ASSERT_EQ(w.waypoints.size(), 2u);
    EXPECT_FLOAT_EQ(w.waypoints[0].speed, 150.0f);
    EXPECT_FLOAT_EQ(w.waypoints[0].duration, 0.5f);
    EXPECT_EQ(w.waypoints[0].position, glm::vec2(100.0f, 200.0f));
    EXPECT_FLOAT_EQ(w.waypoints[1].speed, 200.0f);
    EXPECT_EQ(w.waypoints[1].position, glm::vec2(-300.0f, 50.0f));
    // A Size of 0 gives an empty list although Speeds has an entry, and the other arrays may then
    // be absent.
    EXPECT_TRUE(ReadWaypoints(ParseJson(R"({"Size": 0, "Speeds": [1]})")).waypoints.empty());
}

// The same block, with all keys present, is read as each kind, so a difference in the result comes
// from the kind alone. Target2 is taken by kinds 1 and 4 and Bool by kind 3; the others leave the
// defaults.
TEST(BehaviorReader, EachTriggerKindReadsItsOwnKeys)
{
    const char* const block = R"({"Trigger_Type": %d, "canCut": true, "Limit": 2,
        "Destroy": 3, "Time": 1.5, "Target": "DOOR", "Target2": "LAMP", "Bool": true})";
    struct Case
    {
        int kind;
        bool valid;
        const char* target2;
        bool flag;
    };
    // Kinds 0 to 4 are valid; 5 and -1 test the first number past each end.
    const Case cases[] = {{0, true, "", false},   {1, true, "LAMP", false},
                          {2, true, "", false},   {3, true, "", true},
                          {4, true, "LAMP", false}, {5, false, "", false},
                          {-1, false, "", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        char text[512];
        // Puts the kind in place of %d. The block fits well within the buffer; a longer one would
        // be cut off and no longer parse as JSON.
        std::snprintf(text, sizeof text, block, c.kind);
        const TriggerBlock t = ReadTriggerBlock(ParseJson(text));
        EXPECT_EQ(t.valid, c.valid);
        // For an unknown kind the valid flag is all that is checked, so the expectations below
        // don't apply to it.
        if (!c.valid)
            continue;
        EXPECT_EQ(t.permissions.copyFlags, CanCut);
        EXPECT_EQ(t.permissions.limit, 2);
        EXPECT_TRUE(t.destroy) << "any non-zero Destroy";
        EXPECT_FLOAT_EQ(t.time, 1.5f);
        EXPECT_EQ(t.target, "DOOR");
        EXPECT_EQ(t.target2, c.target2);
        EXPECT_EQ(t.flag, c.flag);
    }
}

// Camera positions are taken as written, unlike waypoints: 300 stays 300. The three lerps and the
// three modes all differ, so a value read from the wrong part would show.
TEST(BehaviorReader, TheCameraBlockReadsPositionScaleRotationAndRelease)
{
    const CameraBlock c = ReadCameraBlock(ParseJson(R"({"type": 5,
        "Position": {"pos": [300, -20], "lerp": 0.1, "mode": 1},
        "Scale": {"scale": [1.5, 1.5], "lerp": 0.2, "mode": 2},
        "Rotation": {"rot": 0.25, "lerp": 0.3, "mode": 0}, "Release": true})"));
    EXPECT_EQ(c.position, glm::vec2(300.0f, -20.0f));
    EXPECT_FLOAT_EQ(c.positionLerp, 0.1f);
    EXPECT_EQ(c.positionMode, 1);
    EXPECT_EQ(c.scale, glm::vec2(1.5f, 1.5f));
    EXPECT_EQ(c.scaleMode, 2);
    EXPECT_FLOAT_EQ(c.rotation, 0.25f);
    EXPECT_FLOAT_EQ(c.rotationLerp, 0.3f);
    EXPECT_TRUE(c.release);
}

// The numbers 34 and -4 lie just outside the range -3 to 33, and 0 is a gap within it. A block
// without a type and a JSON null are also refused, by a null result and not by an exception, and
// the object's slot stays empty.
TEST(BehaviorReader, BlocksOutsideTheTableBuildNothing)
{
    RegisterReaders();
    for (const char* block : {"{}", R"({"type": 0})", R"({"type": 34})", R"({"type": -4})",
                              "null"})
    {
        SCOPED_TRACE(block);
        GameObject obj("X");
        EXPECT_EQ(ReadBehavior(&obj, ParseJson(block)), nullptr);
        EXPECT_EQ(obj.components[CtBehavior], nullptr);
    }
}

// At this level the error is still the JSON library's own exception. ReadLevel is expected to turn
// such errors into a ReaderError that names the file, which the broken content tests check.
TEST(BehaviorReader, AValueOfTheWrongTypeIsRefused)
{
    RegisterReaders();
    GameObject obj("X");
    EXPECT_THROW(ReadBehavior(&obj, ParseJson(R"({"type": "block"})")), Json::Exception);
    EXPECT_THROW(ReadBehavior(&obj, ParseJson(R"({"type": 1, "Size": 1, "Speeds": "fast"})")),
                 Json::Exception);
    EXPECT_THROW(ReadBehavior(&obj, ParseJson(R"({"type": 2, "canCut": "yes"})")), Json::Exception);
}

// Every type the content names builds its own class, with the fewest keys that build one at all.
TEST(BehaviorReader, EachTypeOfTheTableBuildsItsClass)
{
    struct Case
    {
        const char* block;
        // std::type_index can be copied and compared, while std::type_info can't be copied into a
        // table.
        std::type_index built;
    };
    // Several numbers share ButtonBehavior, so the table pins down the class and not what sets
    // those buttons apart. The few extra keys, such as Size for type 1 or Filename for type 31,
    // are ones their types need to be built.
    const Case cases[] = {
        {R"({"type": -3})", typeid(CursorBehavior)},
        {R"({"type": -2})", typeid(ClipBoardBehavior)},
        {R"({"type": -1})", typeid(FrameBehavior)},
        {R"({"type": 1, "Size": 1})", typeid(DynamicBehavior)},
        {R"({"type": 2})", typeid(BlockBehavior)},
        {R"({"type": 3})", typeid(FadeBehavior)},
        {R"({"type": 4})", typeid(TimerBehavior)},
        {R"({"type": 5})", typeid(CameraBehavior)},
        {R"({"type": 6})", typeid(PlayerBehavior)},
        {R"({"type": 7})", typeid(DamageBehavior)},
        {R"({"type": 8, "Level": "GsQuit"})", typeid(ButtonBehavior)},
        {R"({"type": 9})", typeid(ButtonBehavior)},
        {R"({"type": 10})", typeid(ButtonBehavior)},
        {R"({"type": 11})", typeid(ButtonBehavior)},
        {R"({"type": 12})", typeid(WinConditionBehavior)},
        {R"({"type": 13})", typeid(LoseConditionBehavior)},
        {R"({"type": 14})", typeid(CheckPoint)},
        {R"({"type": 15})", typeid(ButtonBehavior)},
        {R"({"type": 16})", typeid(BouncingBehavior)},
        {R"({"type": 17})", typeid(Parallax)},
        {R"({"type": 18})", typeid(ButtonBehavior)},
        {R"({"type": 19})", typeid(TransitionsObject)},
        {R"({"type": 20})", typeid(ButtonBehavior)},
        {R"({"type": 21, "Trigger_Type": 0})", typeid(TriggerBehavior)},
        {R"({"type": 22})", typeid(Collectable)},
        {R"({"type": 23})", typeid(ButtonBehavior)},
        {R"({"type": 24})", typeid(SliderBehavior)},
        {R"({"type": 25})", typeid(ButtonBehavior)},
        {R"({"type": 26})", typeid(ButtonBehavior)},
        {R"({"type": 27})", typeid(ButtonBehavior)},
        {R"({"type": 28})", typeid(ButtonBehavior)},
        {R"({"type": 29})", typeid(ButtonBehavior)},
        {R"({"type": 30})", typeid(SpeechBehavior)},
        {R"({"type": 31, "Filename": "Card"})", typeid(UIPopUpBehavior)},
        {R"({"type": 32, "Choice": "VSync"})", typeid(ChoiceButton)},
        {R"({"type": 33})", typeid(ButtonBehavior)},
    };
    // Must outlive the loop, since the files written here are read while the behaviours are built.
    ScopedGameDir dir;
    // The cursor finds or makes its particle objects, the pop-up reads its card.
    for (const char* particle : {kCopyParticleName, kCutParticleName, kPasteParticleName, kDragParticleName})
        dir.WriteAsset(std::string("Objects/") + particle + "Object.json", "{}");
    dir.WriteAsset("Objects/CardObject.json", R"({"_Name": "Card", "Transform": {"scale": [1, 1]}})");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.block);
        // Building a behaviour can add objects to the world, so each case starts without those of
        // the case before.
        ResetWorld();
        GameObject obj("X");
        // Attached before the behaviour is read, so code that looks up its owner's transform
        // during construction finds one.
        new Transform(&obj, 0.0f, 0.0f, 0.0f, 10.0f, 10.0f);
        Behavior* built = ReadBehavior(&obj, ParseJson(c.block));
        ASSERT_NE(built, nullptr);
        EXPECT_EQ(obj.components[CtBehavior], built);
        // typeid on the dereferenced pointer gives the exact class of the object, so a base or
        // derived class in its place fails. The null check above has to come first.
        EXPECT_EQ(std::type_index(typeid(*built)), c.built);
    }
    ResetWorld();
}
}
