/*
 * Holds the single tally of the current run, shared through the header.
 */
#include "behaviors/RunTally.h"

RunTally runTally;
