#pragma once

#include <cstdint>
#include <string>

// Texts that name keys are written with the action in braces, "{Jump} to jump", and show the key
// bound to it now: "SPACE to jump" by default, "W to jump" once Jump is bound to W. The actions
// are Jump, Left, Right, Cut, Copy, Skip, Restart and Reload; any other name in braces, and a
// brace without its partner, stays as written.

// How a hint names the key or button of a code: "SPACE", "A", "7", "LEFT ARROW", "LEFT CLICK".
std::string KeyHintName(int8_t code);
// How a hint names a pad button (a PadCode): "A", "RT", "D-LEFT", "BACK".
std::string PadHintName(int8_t code);
// `text` with every action in braces replaced by the name of the key bound to it, or of its pad
// button when a pad was used last.
std::string FillKeyNames(const std::string& text);

// A number that changes whenever a binding changes (a hash of the whole table) or hints turn to
// naming the pad's buttons or back: texts that name keys fill themselves in again when it does.
uint64_t BindingsVersion();
