/*
 * Chooses how a bound key is shown, as a short text and as a frame of the label sprite; both
 * functions depend only on their arguments.
 */
#include "ui/KeyLabels.h"

#include <cctype>

std::string KeyLabelText(int8_t code)
{
    switch (code)
    {
    case 3:
        return "->";
    case 4:
        return "<-";
    case 5:
        return "v";
    case 6:
        return "^";
    case 32:
        return "_";
    default:
        // The code passes through unsigned char because toupper is undefined for negative values
        // other than EOF; 'a' gives "A".
        return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(code))));
    }
}

int KeyLabelFrame(int8_t code, int frameCount)
{
    int frame = kLabelKeyCapFrame;
    if (code == 0)
        frame = kLabelLeftMouseFrame;
    else if (code == 1)
        frame = kLabelRightMouseFrame;
    // A sheet too short for the wanted frame gives -1, so callers must check before using it as an
    // index.
    return frame < frameCount ? frame : -1;
}
