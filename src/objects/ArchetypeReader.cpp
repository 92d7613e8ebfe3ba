#include "objects/ArchetypeReader.h"

#include <algorithm>
#include <memory>

#include "audio/SoundEmitter.h"
#include "behaviors/BehaviorReader.h"
#include "graphics/Animation.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/Sprite.h"
#include "graphics/SpriteList.h"
#include "objects/GameObject.h"
#include "objects/ObjectManager.h"
#include "objects/ReaderSupport.h"
#include "objects/Transform.h"
#include "physics/Collider.h"
#include "physics/Physics.h"

std::string ArchetypePath(const std::string& name)
{
    if (name.find("Object.json") != std::string::npos)
        return std::string(kAssetsDir) + "Objects/" + name;
    return std::string(kAssetsDir) + "Objects/" + name + "Object.json";
}

SpriteElement ReadSpriteElement(const Json::Value& element)
{
    SpriteElement s;
    s.alpha = element["alpha"].asFloat();
    s.bevel = element["bevel"].asBool();
    s.bloom = element["bloom"].asBool();
    s.fillType = element["fillType"].asString();
    if (s.fillType == "Color")
    {
        const Json::Value& color = element["color"];
        s.face = ReadRgb(color["face"]);
        s.edge = ReadRgb(color["edge"]);
        s.mode = color["mode"].asInt();
        s.edgeWidth = color["edgeWidth"].asFloat();
        if (s.edgeWidth == 0.0f)
            s.edgeWidth = 1.0f;
    }
    else if (s.fillType == "Texture")
    {
        const Json::Value& texture = element["texture"];
        s.picture = texture["name"].asString();
        const Json::Value& dim = texture["dim"];
        Json::Value sides(Json::objectValue);
        sides["dim"] = dim[0];
        s.rows = static_cast<unsigned>(ReadCount(sides, "dim", ContentLimit::kSheetSide));
        sides["dim"] = dim[1];
        s.columns = static_cast<unsigned>(ReadCount(sides, "dim", ContentLimit::kSheetSide));
        s.delay = element["Animation"]["delay"].asFloat();
    }
    else if (s.fillType == "Text")
    {
        const Json::Value& text = element["text"];
        s.text = text["name"].asString();
        s.font = text["font"].asString() + "Text.png";
        s.charCount = ReadCount(text, "cnum", ContentLimit::kGlyphs);
        s.columnsOfFont = ReadCount(text, "cols", ContentLimit::kGlyphs);
    }
    return s;
}

ParticleBlock ReadParticleBlock(const Json::Value& block)
{
    ParticleBlock p;
    const std::string shape = block["shape"].asString();
    p.shape = shape == "Vert_Line" ? 1 : shape == "Horz_Line" ? 2 : 0;
    p.count = ReadCount(block, "count", kMostParticlesPerCycle);
    p.emit = block["emit"].asBool();
    p.trailLength = block["trailLength"].asInt();
    if (p.trailLength < 0)
        p.trailLength = 0;
    p.cycle = block["cycle"].asFloat();
    p.lifetime = block["lifetime"].asFloat();
    p.delay = block["delay"].asFloat();
    p.scale = block["scale"].asFloat();
    p.growth = block["growth"].asFloat();
    p.degreeOffset = block["degreeOffset"].asInt();
    const int textureCount = ReadCount(block, "T_numTextures", ContentLimit::kParticleFills);
    for (int i = 0; i < textureCount; ++i)
        p.textures.push_back(block["Textures"][i].asString());
    const int colorCount = ReadCount(block, "C_numColors", ContentLimit::kParticleFills);
    for (int i = 0; i < colorCount; ++i)
        p.colors.push_back(ReadRgb(block["Colors"][i]));
    p.random = block["Random"].asBool();
    p.rSpeed = block["RSpeed"].asInt();
    if (p.rSpeed == 0)
        p.rSpeed = 1000;
    p.direction = p.random ? glm::vec2(25.0f, 25.0f) : ReadVec2(block["Direction"]);
    p.hasVortex = block.isMember("vortexIntensity");
    p.vortexIntensity = block["vortexIntensity"].asFloat();
    p.shapeOffset = block.isMember("shapeOffset") ? block["shapeOffset"].asInt() : 2000;
    if (block.isMember("positionOffset"))
        p.positionOffset = ReadVec2(block["positionOffset"]);
    return p;
}

namespace
{
void ReadTransform(GameObject* obj, const Json::Value& block)
{
    const float rotation = block["rot"].asFloat();
    const glm::vec2 scale = ReadVec2(block["scale"]);
    Transform* t = new Transform(obj, rotation, 0.0f, 0.0f, scale.x, scale.y);
    if (block["isHUD"].asBool())
    {
        t->isHUD = true;
        t->dirty = true;
    }
}

// Builds one element's sprite in the sprite slot; none for an unknown fill type.
Sprite* BuildSprite(GameObject* obj, const SpriteElement& e, SpriteList* list)
{
    Sprite* sprite = nullptr;
    if (e.fillType == "Color")
    {
        sprite = new Sprite(obj, e.mode, e.bevel, e.face, e.edge);
        sprite->SetBloom(e.bloom);
        sprite->SetEdgeWidth(e.edgeWidth);
        if (list)
            list->Add(sprite, nullptr);
    }
    else if (e.fillType == "Texture")
    {
        // A sheet with cells also puts its Animation in the animation slot.
        sprite = new Sprite(obj, e.picture, e.rows, e.columns, e.delay);
        sprite->SetBloom(e.bloom);
        if (list)
            list->Add(sprite, obj->GetComponent<Animation>(CtAnimation));
    }
    else if (e.fillType == "Text")
    {
        const FontDesc font{e.font, static_cast<unsigned int>(e.columnsOfFont),
                            static_cast<unsigned int>(e.charCount)};
        sprite = new Sprite(obj, e.text, font);
        sprite->SetBloom(e.bloom);
        if (list)
            list->Add(sprite, nullptr);
    }
    return sprite;
}

// The cells whose corners an element's fill keeps: a sheet's rows x columns, a font's whole
// rows of glyphs.
long long CellsOf(const SpriteElement& e)
{
    if (e.fillType == "Texture" && e.rows > 0 && e.columns > 0)
        return static_cast<long long>(e.rows) * e.columns;
    if (e.fillType == "Text" && e.columnsOfFont > 0 && e.charCount > 0)
        return static_cast<long long>(e.columnsOfFont) * (e.charCount / e.columnsOfFont + 1);
    return 0;
}

void ReadSprites(GameObject* obj, const Json::Value& root)
{
    const Json::Value& elements = root["Sprite"];
    const int count = ReadCount(root, "SpriteNum", ContentLimit::kSprites);
    // Read whole before anything is built: a file over a limit builds nothing.
    std::vector<SpriteElement> read;
    long long cells = 0;
    for (int i = 0; i < count; ++i)
    {
        read.push_back(ReadSpriteElement(elements[i]));
        cells += CellsOf(read.back());
    }
    if (cells > ContentLimit::kArchetypeCells)
        throw CountError("the sprite sheets and fonts of \"Sprite\" (their \"dim\", \"cnum\" and \"cols\") have " +
                         std::to_string(cells) + " cells, more than " +
                         std::to_string(ContentLimit::kArchetypeCells));
    SpriteList* list = count > 1 ? new SpriteList(obj) : nullptr;
    for (const SpriteElement& element : read)
    {
        BuildSprite(obj, element, list);
        // The alpha goes to whatever sprite the slot holds now: an element that made none sets
        // the previous element's.
        if (Sprite* current = obj->GetComponent<Sprite>(CtSprite))
            current->SetAlpha(element.alpha);
    }
}

GameObject* BuildPrototype(const std::string& path, const Json::Value& root)
{
    std::unique_ptr<GameObject> obj(new GameObject());
    obj->SetArchetype(root["_Name"].asString());

    if (root.isMember("Transform"))
        ReadTransform(obj.get(), root["Transform"]);
    if (root.isMember("Sprite"))
        ReadSprites(obj.get(), root);
    // Built before Physics and Collider: behaviours set themselves up in their first update.
    if (root.isMember("Behavior"))
        ReadBehavior(obj.get(), root["Behavior"]);
    if (root.isMember("Physics"))
    {
        const Json::Value& physics = root["Physics"];
        const float mass = physics["mass"].asFloat();
        const bool isGrav = physics["isGrav"].asBool();
        new Physics(obj.get(), isGrav, mass);
    }
    if (root.isMember("Collider"))
    {
        const Json::Value& collider = root["Collider"];
        const bool isGhost = collider["isGhost"].asBool();
        const bool isStatic = collider["isStatic"].asBool();
        // Any other shape leaves the object without a collider.
        if (collider["shape"].asString() == "Box")
        {
            // The box is sized from the Transform, so a box without one is a content mistake.
            if (!obj->components[CtTransform])
                throw ReaderError(path + ": a \"Box\" collider needs a \"Transform\" to size it");
            new Collider(obj.get(), ColliderKind::Box, isStatic, isGhost);
        }
    }
    if (root.isMember("Particles"))
    {
        const ParticleBlock p = ReadParticleBlock(root["Particles"]);
        ParticleSettings settings;
        settings.shape = static_cast<ParticleShape>(p.shape);
        settings.count = p.count;
        settings.triggerOnly = p.emit;
        settings.trailLength = p.trailLength;
        settings.cycle = p.cycle;
        settings.lifetime = p.lifetime;
        settings.delay = p.delay;
        settings.scale = p.scale;
        settings.growth = p.growth;
        settings.degreeOffset = p.degreeOffset;
        settings.textures = p.textures;
        settings.colors = p.colors;
        settings.random = p.random;
        settings.rSpeed = p.rSpeed;
        settings.direction = p.direction;
        settings.vortex = p.hasVortex;
        settings.vortexIntensity = p.vortexIntensity;
        settings.shapeOffset = p.shapeOffset;
        settings.positionOffset = p.positionOffset;
        new ParticleEmitter(obj.get(), settings);
    }
    // Its presence alone gives the object an emitter; the value is not read.
    if (root.isMember("SoundEmitter"))
        new SoundEmitter(obj.get());
    obj->renderLayer = root.isMember("RenderLayer") ? root["RenderLayer"].asFloat() : 3.0f;
    ObjectManager::sortNeeded = true;
    return obj.release();
}
}

GameObject* ReadArchetype(const std::string& name)
{
    const std::string path = ArchetypePath(name);
    const Json::Value root = ReadJsonFile(path);
    return ReadingFile(path, [&] { return BuildPrototype(path, root); });
}
