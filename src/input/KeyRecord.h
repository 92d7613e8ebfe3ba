#pragma once

#include "input/Input.h"

// The three flags of one key or button, as the input step keeps them (the keyboard and mouse in
// Input.cpp, pads in Pad.cpp). beginFrame clears Pressed, and Held with Released on the frame
// after the release.
struct KeyRecord
{
    bool pressed = false;
    bool held = false;
    bool released = false;

    void BeginFrame()
    {
        pressed = false;
        if (released)
        {
            held = false;
            released = false;
        }
    }
};

// A record's answer to a query, by the input's switches: nothing but releases while input is
// off, no edges in the later steps of a long frame.
inline bool AnswerFlag(const KeyRecord& record, KeyFlag flag)
{
    if (!inputShared.inputEnabled && flag != KeyFlag::Released)
        return false;
    switch (flag)
    {
    case KeyFlag::Pressed:
        return record.pressed && !inputShared.edgesTaken;
    case KeyFlag::Held:
        return record.held && !(inputShared.edgesTaken && record.released);
    case KeyFlag::Released:
        return record.released && !inputShared.edgesTaken;
    }
    return false;
}
