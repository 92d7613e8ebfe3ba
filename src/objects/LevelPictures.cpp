/*
 * Collects the pictures a level can show by walking its JSON instead of building its objects. Walk
 * descends through nested values and sorts each string into a font name, a picture or a possible
 * archetype; an archetype whose file exists is read and walked in turn. One Scan carries the
 * picture set and the archetypes already seen through the whole recursion, so the level file and
 * the extra archetypes share both.
 */
#include "objects/LevelPictures.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include <json/value.h>

#include "objects/ArchetypeReader.h"
#include "objects/JsonFile.h"
#include "objects/LevelReader.h"

namespace
{
const std::string kPictureExtension = ".png";
const std::string kFontSuffix = "Text.png";

struct Scan
{
    const std::map<std::string, int>& shownSprite;
    std::set<std::string> pictures;
    std::set<std::string> archetypesSeen;

    bool ReadFile(const std::string& path, Json::Value& root) const
    {
        std::error_code missing;
        // With an error code passed in, a failed lookup counts as no file instead of throwing.
        if (!std::filesystem::is_regular_file(path, missing))
            return false;
        try
        {
            root = ReadJsonFile(path);
            return true;
        }
        catch (const ReaderError&)
        {
            return false; // reading the level itself reports it
        }
    }

    void Archetype(const std::string& name)
    {
        // The name is entered before its file is read, so archetypes that name themselves or each
        // other end the recursion here.
        if (name.empty() || !archetypesSeen.insert(name).second)
            return;
        Json::Value root;
        if (!ReadFile(ArchetypePath(name), root) || !root.isObject())
            return;
        const auto shown = shownSprite.find(name);
        for (const std::string& key : root.getMemberNames())
        {
            const Json::Value& value = root[key];
            if (key == "Sprite" && shown != shownSprite.end() && value.isArray())
            {
                // Past the last, the list shows its last sprite, as it does until told otherwise.
                if (!value.empty())
                {
                    // With three sprites last is 2, so a shown index of 5 picks sprite 2 and -1
                    // picks sprite 0.
                    const Json::ArrayIndex last = value.size() - 1;
                    const Json::ArrayIndex at = static_cast<Json::ArrayIndex>(std::max(0, shown->second));
                    Walk(value[std::min(at, last)], "");
                }
                continue;
            }
            Walk(value, key);
        }
    }

    void Walk(const Json::Value& value, const std::string& key)
    {
        if (value.isObject())
        {
            for (const std::string& member : value.getMemberNames())
                Walk(value[member], member);
            return;
        }
        if (value.isArray())
        {
            // Items keep the array's key, so each string in a "font" list still counts as a font.
            for (const Json::Value& item : value)
                Walk(item, key);
            return;
        }
        if (!value.isString())
            return;
        const std::string text = value.asString();
        // A font "Big" adds "BigText.png".
        if (key == "font" && !text.empty())
            pictures.insert(text + kFontSuffix);
        else if (text.size() > kPictureExtension.size() &&
                 text.compare(text.size() - kPictureExtension.size(), kPictureExtension.size(), kPictureExtension) == 0)
            pictures.insert(text);
        else if (!text.empty() && text.find('/') == std::string::npos)
        {
            // Any other name may be an archetype's; one with no file is no archetype.
            std::error_code missing;
            // Checked before the call, so ordinary words do not fill archetypesSeen.
            if (std::filesystem::is_regular_file(ArchetypePath(text), missing))
                Archetype(text);
        }
    }
};
}

std::vector<std::string> PicturesOfLevel(const LevelShown& level)
{
    Scan scan{level.shownSprite, {}, {}};
    Json::Value root;
    if (scan.ReadFile(LevelPath(level.levelFile), root))
        scan.Walk(root, "");
    for (const std::string& name : level.alsoArchetypes)
        scan.Archetype(name);
    // The set has already sorted the names and dropped repeats.
    return {scan.pictures.begin(), scan.pictures.end()};
}
