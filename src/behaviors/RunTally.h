#pragma once

// What the current run of a level has cost. A run starts when the level starts from its
// beginning and goes on through the restart key and through a death that respawns at a
// checkpoint; it ends when the level is left or started over from its beginning.
struct RunCounts
{
    int cuts = 0;      // objects cut out of the level
    int copies = 0;    // objects copied into the clipboard
    int pastes = 0;    // objects pasted from the clipboard
    int deaths = 0;    // lose sequences begun
    int restarts = 0;  // the restart key and the pause menu's restart
    int attempts = 0;  // 1 for a run: it is one attempt at the level

    RunCounts operator-(const RunCounts& other) const
    {
        return {cuts - other.cuts,     copies - other.copies,     pastes - other.pastes,
                deaths - other.deaths, restarts - other.restarts, attempts - other.attempts};
    }
};

struct RunTally
{
    int level = -1;         // the level index of the run; -1 once it is over
    RunCounts counts;       // the run's; cuts, copies, pastes and deaths are counted by the behaviours
    RunCounts saved;        // the part of counts already added to the save's totals
    float time = 0.0f;      // simulated seconds of the run; stands once the goal is reached
    bool stopped = false;   // the goal was reached: the time no longer grows
    bool assisted = false;  // an assist or a developer switch was on at some point of the run

    void Reset() { *this = RunTally{}; }
};
// Written by the cursor, the clipboard and the lose sequence (counts) and by the playable level
// (time, restarts, the assisted mark); read by the level and the save data.
extern RunTally runTally;
