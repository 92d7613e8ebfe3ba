#pragma once

#include <functional>
#include <istream>
#include <sstream>
#include <string>
#include <stdexcept>

// The conditions a solution's step list waits for with `until` (tools/solutions/README.md), read
// the same way by whatever plays the steps: the keyboard and mouse of make_solutions, or a pad.
//   x >= N, x <= N, y >= N, y <= N   the player's centre
//   score >= N, score <= N
//   grounded, airborne, input, won
//   near <Archetype> <x> <y>         an object of the archetype within 10 units of the point
//   solid <x> <y>, gone <x> <y>      the object at the point can be stood on / is a ghost
// followed by an optional "max <seconds>" (15 without).
struct StepCondition
{
    std::function<bool()> holds;
    float maxSeconds = 15.0f;
};

// One line of a step list: its words with the comment (from '#') dropped, and the first of them,
// the verb, already read. False for a line without a verb.
bool ReadStepLine(std::string line, std::istringstream& words, std::string& verb);

// Reads the words after "until"; a condition that makes no sense throws std::runtime_error.
StepCondition ReadStepCondition(std::istream& words);

// Where the player stands, for the message of a condition that never came.
std::string DescribePlayer();
