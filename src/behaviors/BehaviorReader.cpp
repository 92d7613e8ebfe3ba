#include "behaviors/BehaviorReader.h"

#include "objects/Behavior.h"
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
#include "objects/GameObject.h"
#include "objects/ReaderSupport.h"
#include "ui/ButtonActions.h"

Permissions ReadPermissions(const Json::Value& block)
{
    Permissions p;
    p.copyFlags = 0;
    if (block["canCut"].asBool())
        p.copyFlags |= CanCut;
    if (block["canCopy"].asBool())
        p.copyFlags |= CanCopy;
    if (block["canPaste"].asBool())
        p.copyFlags |= CanPaste;
    p.limit = static_cast<uint8_t>(block["Limit"].asInt() & 0xFF);
    return p;
}

WaypointBlock ReadWaypoints(const Json::Value& block)
{
    WaypointBlock w;
    const int size = ReadCount(block, "Size", ContentLimit::kWaypoints);
    w.onContact = block["onContact"].asBool();
    const Json::Value& speeds = block["Speeds"];
    const Json::Value& durations = block["Durations"];
    const Json::Value& positions = block["Positions"];
    for (int i = 0; i < size; ++i)
    {
        Waypoint p;
        p.speed = speeds[i].asFloat() * kContentUnit;
        p.duration = durations[i].asFloat();
        p.position = ReadVec2(positions[i]) * kContentUnit;
        w.waypoints.push_back(p);
    }
    return w;
}

CameraBlock ReadCameraBlock(const Json::Value& block)
{
    CameraBlock c;
    const Json::Value& position = block["Position"];
    c.position = ReadVec2(position["pos"]);
    c.positionLerp = position["lerp"].asFloat();
    c.positionMode = position["mode"].asInt();
    const Json::Value& scale = block["Scale"];
    c.scale = ReadVec2(scale["scale"]);
    c.scaleLerp = scale["lerp"].asFloat();
    c.scaleMode = scale["mode"].asInt();
    const Json::Value& rotation = block["Rotation"];
    c.rotation = rotation["rot"].asFloat();
    c.rotationLerp = rotation["lerp"].asFloat();
    c.rotationMode = rotation["mode"].asInt();
    c.release = block["Release"].asBool();
    return c;
}

TriggerBlock ReadTriggerBlock(const Json::Value& block)
{
    TriggerBlock t;
    t.kind = block["Trigger_Type"].asInt();
    if (t.kind < 0 || t.kind > 4)
        return t;
    t.valid = true;
    if (t.kind == 3)
        t.flag = block["Bool"].asBool();
    t.permissions = ReadPermissions(block);
    t.destroy = block["Destroy"].asInt() != 0;
    t.time = block["Time"].asFloat();
    // Kind 2 names one target, kind 4 reads the second before the first.
    if (t.kind == 4)
        t.target2 = block["Target2"].asString();
    t.target = block["Target"].asString();
    if (t.kind == 1)
        t.target2 = block["Target2"].asString();
    return t;
}

Behavior* ReadBehavior(GameObject* obj, const Json::Value& block)
{
    if (!obj)
        return nullptr;
    // Each class is built here once it exists; until then its keys are still read, so that a
    // block with a value of the wrong type is refused today as it will be then.
    Behavior* built = nullptr;
    // Buttons and triggers are built by the interface's own rows.
    if (IsUiBehaviorType(block["type"].asInt()))
        return ReadUiBehavior(obj, block["type"].asInt(), block);
    switch (block["type"].asInt())
    {
    case -3:  // CursorBehavior
        built = new CursorBehavior(obj);
        break;
    case -2:  // ClipBoardBehavior
        built = new ClipBoardBehavior(obj);
        break;
    case -1:  // FrameBehavior (starts in state 0, next 1)
        built = new FrameBehavior(obj);
        break;
    case 1:  // DynamicBehavior: the waypoints; no behaviour for "Size" below 1
    {
        WaypointBlock w = ReadWaypoints(block);
        if (!w.waypoints.empty())
            built = new DynamicBehavior(obj, std::move(w.waypoints), w.onContact);
        break;
    }
    case 2:  // BlockBehavior
    {
        const Permissions p = ReadPermissions(block);
        built = new BlockBehavior(obj, p.copyFlags, p.limit);
        break;
    }
    case 3:  // FadeBehavior: visible and invisible for the same "Time"
    {
        const Permissions p = ReadPermissions(block);
        const float offset = block["Offset"].asFloat();
        const float time = block["Time"].asFloat();
        built = new FadeBehavior(obj, offset, time, time, p.copyFlags, p.limit);
        break;
    }
    case 4:  // TimerBehavior: its limit stays 1 whatever "Limit" says
    {
        const Permissions p = ReadPermissions(block);
        built = new TimerBehavior(obj, block["Time"].asFloat(), p.copyFlags);
        break;
    }
    case 5:  // CameraBehavior
    {
        const CameraBlock c = ReadCameraBlock(block);
        built = new CameraBehavior(obj, c.position, c.scale, c.rotation,
                                   {c.positionMode, c.positionLerp}, {c.scaleMode, c.scaleLerp},
                                   {c.rotationMode, c.rotationLerp}, c.release);
        break;
    }
    case 6:  // PlayerBehavior: run and jump speed, health
    {
        const glm::vec2 velocity = ReadVec2(block["Velocity"]);
        built = new PlayerBehavior(obj, velocity.x, velocity.y, block["Health"].asInt());
        break;
    }
    case 7:  // DamageBehavior (damage 3)
        built = new DamageBehavior(obj, DamageBehavior::kContentDamage);
        break;
    case 8:  // button: a state name or a level name
        if (block["Level"].asString() == "GsQuit")
            ReadVec2(block["Hovered"]);
        break;
    case 9:   // button with confirmation window
    case 10:  // level-select entry
    case 11:  // button with confirmation window: quit the game
        break;
    case 12:  // WinConditionBehavior
        built = new WinConditionBehavior(obj, block["level"].asString());
        break;
    case 13:  // LoseConditionBehavior
        built = new LoseConditionBehavior(obj);
        break;
    case 14:  // CheckPoint
        built = new CheckPoint(obj);
        break;
    case 15:  // button: the credits
        break;
    case 16:  // BouncingBehavior
    {
        const float maxStrength = block["MaxStrength"].asFloat() * kContentUnit;
        built = new BouncingBehavior(obj, block["Strength"].asFloat(), maxStrength);
        break;
    }
    case 17:  // Parallax (factor 0)
        built = new Parallax(obj);
        break;
    case 18:  // button: the next level of the list
        break;
    case 19:  // TransitionsObject: a one-second fade at the end, as a clone starts
    {
        auto* transition = new TransitionsObject(obj, TtFade, true, 1.0f);
        transition->counter = 1;
        built = transition;
        break;
    }
    case 20:  // button with confirmation window: the main menu
        break;
    case 21:  // TriggerBehavior
        ReadTriggerBlock(block);
        break;
    case 22:  // Collectable
        built = new Collectable(obj, block["Score"].asInt());
        break;
    case 23:  // button to a level
        block["level"].asString();
        break;
    case 24:  // volume slider handle
        block["HandleName"].asString();
        break;
    case 25:  // button with confirmation window
    case 26:  // button: pause menu toggle
        break;
    case 27:  // button to a state
        block["StateName"].asInt();
        break;
    case 28:  // control-remapping button
        block["Button_Type"].asInt();
        break;
    case 29:  // button: fullscreen
        break;
    case 30:  // SpeechBehavior
        built = new SpeechBehavior(obj);
        break;
    case 31:  // UIPopUpBehavior: the card's archetype file
        built = new UIPopUpBehavior(obj, block["Filename"].asString());
        break;
    default:  // 0 and everything outside the table: no behaviour
        break;
    }
    return built;
}
