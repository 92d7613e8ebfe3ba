#pragma once

#include <map>
#include <string>
#include <vector>

// The pictures a level file can show, found without building it: every picture named in the
// level and in the archetypes it names (and those they name in turn), and the font sheet of each
// text ("font" + "Text.png"). Bare file names under the pictures folder, sorted, each once.
// A file that is missing or does not parse adds nothing. Reads the files; safe on any thread.
struct LevelShown
{
    std::string levelFile;
    // For an archetype of several sprites of which the level shows only one, the index of that
    // sprite (past the last: the last, which a list shows until told otherwise): its other
    // sprites' pictures are left out.
    std::map<std::string, int> shownSprite;
    // Archetypes the game makes while the level runs, which its file does not name.
    std::vector<std::string> alsoArchetypes;
};
std::vector<std::string> PicturesOfLevel(const LevelShown& level);
