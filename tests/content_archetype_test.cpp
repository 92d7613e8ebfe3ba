/*
 * Writes small archetype JSON files into a temporary game directory, reads them back into game
 * objects and checks which components each block attaches and with what values. Most tests go
 * through the whole path, from file to ReadArchetype to the object's component slots, while the
 * sprite element and particle block parsers are also called directly on JSON text, with no file or
 * object. The tests pin down the defaults for missing keys, the conversions between JSON types and
 * the order in which blocks are read. An object that a read returns belongs to the test, which
 * deletes it. The last test swaps recording readers into the shared reader tables and has to put
 * the real ones back.
 */
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <json/reader.h>

#include "app/Readers.h"
#include "audio/SoundEmitter.h"
#include "objects/Behavior.h"
#include "graphics/Animation.h"
#include "graphics/Color.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/Sprite.h"
#include "graphics/SpriteList.h"
#include "graphics/SpriteReader.h"
#include "graphics/Text.h"
#include "objects/ArchetypeReader.h"
#include "objects/BehaviorTable.h"
#include "objects/GameObject.h"
#include "objects/JsonFile.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"
#include "physics/Collider.h"
#include "physics/Physics.h"
#include "support/TestEnv.h"
#include "support/JsonText.h"

namespace
{
// Googletest builds a new fixture for each test, so every test starts with its own directory and
// sees just the archetypes it writes itself.
class ArchetypeTest : public ::testing::Test
{
protected:
    // The world is reset on both sides of a test, so that a test neither inherits state from
    // whatever ran before it nor leaves its own behind.
    void SetUp() override { ResetWorld(); }
    void TearDown() override { ResetWorld(); }

    // Writes "<name>Object.json".
    void Archetype(const std::string& name, const std::string& text)
    {
        // The path must match what ArchetypePath builds: the name "Box" lands in
        // Assets/Objects/BoxObject.json under the directory's root, the file that reading "Box"
        // opens.
        dir.WriteAsset("Objects/" + name + "Object.json", text);
    }

    // As a member it exists before SetUp runs and is destroyed after TearDown, so the directory is
    // there during both resets.
    ScopedGameDir dir;
};

TEST_F(ArchetypeTest, TheTransformBlockGivesRotationScaleAndHudAtTheOrigin)
{
    Archetype("Panel", R"({"_Name": "Panel",
        "Transform": {"rot": 0.5, "scale": [100, 50], "isHUD": true}})");
    Archetype("Plain", R"({"_Name": "Plain", "Transform": {"scale": [4, 2]}})");
    // The barest file here: a name and no blocks, to show that the reader adds nothing by itself.
    Archetype("Nothing", R"({"_Name": "Nothing"})");

    GameObject* panel = ReadArchetype("Panel");
    const Transform* t = panel->GetComponent<Transform>(CtTransform);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(panel->archetype, "Panel");
    EXPECT_FLOAT_EQ(t->rotation, 0.5f);
    EXPECT_EQ(t->scale, glm::vec2(100.0f, 50.0f));
    EXPECT_EQ(t->position, glm::vec2(0.0f, 0.0f));
    EXPECT_TRUE(t->isHUD);
    EXPECT_TRUE(t->dirty);
    delete panel;

    GameObject* plain = ReadArchetype("Plain");
    // The block is present but lacks "isHUD", which then reads as false.
    EXPECT_FALSE(plain->GetComponent<Transform>(CtTransform)->isHUD);
    delete plain;

    GameObject* nothing = ReadArchetype("Nothing");
    // Every slot has to be null, the Transform's included: an object gets no Transform unless its
    // file has the block.
    for (Component* c : nothing->components)
        EXPECT_EQ(c, nullptr);
    delete nothing;
}

TEST_F(ArchetypeTest, AnySoundEmitterValueAttachesAnEmitter)
{
    // What counts is that the key is there, not what it holds. The null case matters most: a
    // reader that tested the value for null instead of asking whether the key exists would take it
    // for absent.
    for (const char* value : {"{}", "0", "null", "\"yes\""})
    {
        SCOPED_TRACE(value);
        // Each round rewrites the same Speaker file, so the world is reset first to keep a round
        // from depending on what the previous one read.
        ResetWorld();
        Archetype("Speaker", std::string(R"({"_Name": "Speaker", "SoundEmitter": )") + value + "}");
        GameObject* speaker = ReadArchetype("Speaker");
        EXPECT_NE(speaker->GetComponent<SoundEmitter>(CtSoundEmitter), nullptr);
        delete speaker;
    }
    Archetype("Mute", R"({"_Name": "Mute"})");
    GameObject* mute = ReadArchetype("Mute");
    EXPECT_EQ(mute->components[CtSoundEmitter], nullptr);
    delete mute;
}

TEST_F(ArchetypeTest, TheRenderLayerIsReadOrThreeWhenAbsent)
{
    Archetype("Front", R"({"_Name": "Front", "RenderLayer": 1})");
    Archetype("Default", R"({"_Name": "Default"})");
    GameObject* front = ReadArchetype("Front");
    GameObject* plain = ReadArchetype("Default");
    EXPECT_FLOAT_EQ(front->renderLayer, 1.0f);
    EXPECT_FLOAT_EQ(plain->renderLayer, 3.0f);
    delete front;
    delete plain;
}

TEST_F(ArchetypeTest, APlainNameAndTheFullFileNameOpenTheSameFileAndItIsReadOnce)
{
    // The "Object.json" ending is added just when the name lacks it, so both spellings lead to one
    // path.
    EXPECT_EQ(ArchetypePath("Box"), "../Assets/Objects/BoxObject.json");
    EXPECT_EQ(ArchetypePath("BoxObject.json"), "../Assets/Objects/BoxObject.json");

    Archetype("Box", R"({"_Name": "Box", "Transform": {"scale": [50, 50]}})");
    GameObject* byName = CreateFromArchetype("Box");
    GameObject* byFile = CreateFromArchetype("BoxObject.json");
    // Whichever spelling was asked for, the object carries the short name, so code that compares
    // archetype names has one form to deal with.
    EXPECT_EQ(byName->archetype, "Box");
    EXPECT_EQ(byFile->archetype, "Box");

    // Once cached, the file is not opened again.
    std::filesystem::remove(dir.root / "Assets/Objects/BoxObject.json");
    // With the file gone this can succeed only from what the earlier calls kept.
    GameObject* again = CreateFromArchetype("Box");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetComponent<Transform>(CtTransform)->scale, glm::vec2(50.0f, 50.0f));
    // Three deletes are right because each call builds an object of its own; if the cache handed
    // out a shared one, it would be freed twice here.
    delete byName;
    delete byFile;
    delete again;
}

TEST_F(ArchetypeTest, ABehaviorBlockIsHandedToTheBehaviourReader)
{
    Archetype("Layer", R"({"_Name": "Layer", "Transform": {"scale": [10, 10]},
        "Behavior": {"type": 17}})");
    // A block can be present and still attach nothing: type 0 leaves the slot empty and raises no
    // error.
    Archetype("Inert", R"({"_Name": "Inert", "Behavior": {"type": 0}})");
    GameObject* layer = ReadArchetype("Layer");
    EXPECT_NE(layer->GetComponent<Behavior>(CtBehavior), nullptr);
    GameObject* inert = ReadArchetype("Inert");
    EXPECT_EQ(inert->components[CtBehavior], nullptr);
    delete layer;
    delete inert;
}

TEST_F(ArchetypeTest, ABoxColliderWithoutATransformIsRefusedWithTheFile)
{
    Archetype("Loose", R"({"_Name": "Loose", "Collider": {"shape": "Box"}})");
    Archetype("Round", R"({"_Name": "Round", "Collider": {"shape": "Circle"}})");
    try
    {
        // Should the read wrongly succeed, the delete frees the object before FAIL reports it, so
        // the failing case does not leak.
        delete ReadArchetype("Loose");
        FAIL() << "no error";
    }
    catch (const ReaderError& e)
    {
        // The message has to name both the file and the missing block, since whoever edits the
        // content has little else to find the mistake by.
        EXPECT_NE(std::string(e.what()).find("../Assets/Objects/LooseObject.json"),
                  std::string::npos)
            << e.what();
        EXPECT_NE(std::string(e.what()).find("Transform"), std::string::npos) << e.what();
    }
    // A shape that builds no collider needs no Transform either.
    GameObject* round = ReadArchetype("Round");
    EXPECT_EQ(round->components[CtCollider], nullptr);
    delete round;
}

TEST_F(ArchetypeTest, SpriteElementsReadTheirFillsKeys)
{
    const SpriteElement color = ReadSpriteElement(ParseJson(R"({"alpha": 0.5, "bevel": true,
        "bloom": true, "fillType": "Color",
        "color": {"face": [1, 0.5, 0], "edge": [0, 0, 1], "mode": 2, "edgeWidth": 0}})"));
    EXPECT_FLOAT_EQ(color.alpha, 0.5f);
    EXPECT_TRUE(color.bevel);
    EXPECT_TRUE(color.bloom);
    EXPECT_EQ(color.mode, 2);
    EXPECT_EQ(color.face, glm::vec3(1.0f, 0.5f, 0.0f));
    EXPECT_EQ(color.edge, glm::vec3(0.0f, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(color.edgeWidth, 1.0f) << "0 means one pixel";
    EXPECT_FLOAT_EQ(ReadSpriteElement(ParseJson(R"({"fillType": "Color",
        "color": {"edgeWidth": 4}})")).edgeWidth, 4.0f);

    // "dim" gives rows before columns: [2, 3] is two rows of three pictures, the six frames that
    // the animation of the same sheet counts in a later test.
    const SpriteElement texture = ReadSpriteElement(ParseJson(R"({"fillType": "Texture",
        "texture": {"name": "Run.png", "dim": [2, 3]}, "Animation": {"delay": 0.1}})"));
    EXPECT_EQ(texture.picture, "Run.png");
    EXPECT_EQ(texture.rows, 2u);
    EXPECT_EQ(texture.columns, 3u);
    EXPECT_FLOAT_EQ(texture.delay, 0.1f);

    const SpriteElement text = ReadSpriteElement(ParseJson(R"({"fillType": "Text",
        "text": {"name": "Score", "font": "Regular", "cnum": 94, "cols": 13}})"));
    EXPECT_EQ(text.text, "Score");
    // The file gives the font's short name, and the reader appends "Text.png" to get the picture's
    // name.
    EXPECT_EQ(text.font, "RegularText.png");
    EXPECT_EQ(text.charCount, 94);
    EXPECT_EQ(text.columnsOfFont, 13);

    // A missing "alpha" is 0: such a sprite stays invisible until something raises it.
    EXPECT_FLOAT_EQ(ReadSpriteElement(ParseJson(R"({"fillType": "Color"})")).alpha, 0.0f);
}

TEST_F(ArchetypeTest, PhysicsAndABoxColliderAreBuiltAfterTheTransform)
{
    Archetype("Crate", R"({"_Name": "Crate", "Transform": {"scale": [60, 40]},
        "Physics": {"mass": 2, "isGrav": true},
        "Collider": {"isGhost": true, "isStatic": 1, "shape": "Box"}})");
    // The shape's name is compared with its case: "box" is not "Box", so this file gets no
    // collider although it has a Transform to size one by.
    Archetype("Odd", R"({"_Name": "Odd", "Transform": {"scale": [60, 40]},
        "Physics": {}, "Collider": {"shape": "box"}})");

    GameObject* crate = ReadArchetype("Crate");
    const Physics* physics = crate->GetComponent<Physics>(CtPhysics);
    ASSERT_NE(physics, nullptr);
    EXPECT_FLOAT_EQ(physics->mass, 2.0f) << "an int where a float is read is converted";
    EXPECT_TRUE(physics->isGrav);
    const Collider* collider = crate->GetComponent<Collider>(CtCollider);
    ASSERT_NE(collider, nullptr);
    EXPECT_TRUE(collider->isGhost);
    EXPECT_TRUE(collider->isStatic) << "a number where a bool is read is converted";
    // The Collider block gives no size, so 60 by 40 can come only from the Transform's scale. This
    // is why the Transform must be read first and why a box without one is refused.
    EXPECT_EQ(collider->BoxSize(), glm::vec2(60.0f, 40.0f));
    delete crate;

    // Only "Box" builds a collider; missing keys read as 0 and false.
    GameObject* odd = ReadArchetype("Odd");
    EXPECT_EQ(odd->components[CtCollider], nullptr);
    ASSERT_NE(odd->GetComponent<Physics>(CtPhysics), nullptr);
    EXPECT_FALSE(odd->GetComponent<Physics>(CtPhysics)->isGrav);
    delete odd;
}

TEST_F(ArchetypeTest, OneSpriteNeedsNoListAndSeveralGoIntoOneInFileOrder)
{
    Archetype("Single", R"({"_Name": "Single", "SpriteNum": 1, "Sprite": [
        {"alpha": 1, "fillType": "Color", "color": {"face": [1, 0, 0], "mode": 0}}]})");
    Archetype("Poses", R"({"_Name": "Poses", "SpriteNum": 3, "Sprite": [
        {"alpha": 1, "fillType": "Color", "color": {"face": [1, 0, 0]}},
        {"alpha": 1, "fillType": "Texture", "texture": {"name": "Run.png", "dim": [2, 3]},
         "Animation": {"delay": 0.1}},
        {"alpha": 0.5, "fillType": "Text", "text": {"name": "Hi", "font": "Regular",
         "cnum": 94, "cols": 13}}]})");
    Archetype("Unnumbered", R"({"_Name": "Unnumbered", "Sprite": [
        {"alpha": 1, "fillType": "Color"}]})");

    GameObject* single = ReadArchetype("Single");
    ASSERT_NE(single->GetComponent<Sprite>(CtSprite), nullptr);
    // A lone sprite sits directly in the sprite slot, so code that looks for a list must cope with
    // finding none.
    EXPECT_EQ(single->components[CtSpriteList], nullptr);
    delete single;

    GameObject* poses = ReadArchetype("Poses");
    const SpriteList* list = poses->GetComponent<SpriteList>(CtSpriteList);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Count(), 3);
    // Each sprite added becomes the current one, so after three the index is 2, the last.
    EXPECT_EQ(list->current, 2);
    // The slot and the list's last entry are the same pointer, not two copies, so just one of them
    // may free the sprite.
    EXPECT_EQ(poses->components[CtSprite], list->sprites[2]) << "the slot shows the last";
    EXPECT_NE(list->sprites[0]->GetColor(), nullptr);
    EXPECT_NE(list->sprites[1]->GetTexture(), nullptr);
    ASSERT_NE(list->sprites[2]->GetText(), nullptr);
    EXPECT_EQ(list->sprites[2]->GetText()->font, "RegularText.png");
    // The animations run parallel to the sprites, index for index, with null where a sprite has
    // none; entry 1 belongs to the texture.
    EXPECT_EQ(list->animations[0], nullptr);
    ASSERT_NE(list->animations[1], nullptr) << "the sheet brought its animation";
    // Two rows of three columns make 6 frames.
    EXPECT_EQ(list->animations[1]->frameCount, 6);
    EXPECT_EQ(list->animations[2], nullptr);
    EXPECT_FLOAT_EQ(list->sprites[2]->fill->alpha, 0.5f);
    delete poses;

    // The number of elements read comes from "SpriteNum", not from the array's length: without it
    // the one listed element is ignored.
    GameObject* unnumbered = ReadArchetype("Unnumbered");
    EXPECT_EQ(unnumbered->components[CtSprite], nullptr) << "no SpriteNum, no sprite";
    delete unnumbered;
}

TEST_F(ArchetypeTest, EachElementsAlphaGoesToTheSpriteInTheSlotAtThatMoment)
{
    // The first element builds a sprite with alpha 0.75. The second has a fill that builds none,
    // but its alpha is still applied to whatever the slot holds, so 0.25 replaces 0.75.
    Archetype("Faded", R"({"_Name": "Faded", "SpriteNum": 2, "Sprite": [
        {"alpha": 0.75, "bloom": true, "fillType": "Color",
         "color": {"mode": 2, "edgeWidth": 0}},
        {"alpha": 0.25, "fillType": "Nothing"}]})");
    Archetype("Hidden", R"({"_Name": "Hidden", "SpriteNum": 1, "Sprite": [
        {"fillType": "Color", "color": {"edgeWidth": 4}}]})");

    GameObject* faded = ReadArchetype("Faded");
    const Sprite* sprite = faded->GetComponent<Sprite>(CtSprite);
    ASSERT_NE(sprite, nullptr);
    EXPECT_FLOAT_EQ(sprite->fill->alpha, 0.25f) << "an element without a sprite sets the last";
    // Unlike the alpha, bloom is not overwritten: the second element has no "bloom" key, yet the
    // first one's stays on.
    EXPECT_TRUE(sprite->fill->bloom);
    EXPECT_FLOAT_EQ(sprite->GetColor()->edgeWidth, 1.0f) << "0 means one pixel";
    delete faded;

    GameObject* hidden = ReadArchetype("Hidden");
    EXPECT_FLOAT_EQ(hidden->GetComponent<Sprite>(CtSprite)->fill->alpha, 0.0f)
        << "no alpha reads as 0";
    EXPECT_FLOAT_EQ(hidden->GetComponent<Sprite>(CtSprite)->GetColor()->edgeWidth, 4.0f);
    delete hidden;
}

TEST_F(ArchetypeTest, TheParticleBlockAppliesItsDefaults)
{
    // An empty block is valid: each field falls back to its default, and 1000 and 2000 are the two
    // checked here that are not zero.
    const ParticleBlock empty = ReadParticleBlock(ParseJson("{}"));
    EXPECT_EQ(empty.shape, 0);
    EXPECT_EQ(empty.rSpeed, 1000);
    EXPECT_EQ(empty.shapeOffset, 2000);
    EXPECT_FALSE(empty.hasVortex);
    EXPECT_EQ(empty.direction, glm::vec2(0.0f, 0.0f));
    EXPECT_EQ(empty.positionOffset, glm::vec2(0.0f, 0.0f));

    // One block gathers the odd values: an RSpeed of 0 counts as missing and becomes 1000, a trail
    // length of -3 is raised to 0, and the counts cut the lists short, so one of two textures and
    // two of three colours are kept.
    const ParticleBlock random = ReadParticleBlock(ParseJson(R"({"shape": "Horz_Line",
        "Random": true, "Direction": [3, -4], "RSpeed": 0, "trailLength": -3,
        "vortexIntensity": 0, "shapeOffset": 40, "positionOffset": [10, -5],
        "T_numTextures": 1, "Textures": ["Spark.png", "Unused.png"],
        "C_numColors": 2, "Colors": [[1, 0, 0], [0, 1, 0], [0, 0, 1]]})"));
    EXPECT_EQ(random.shape, 2);
    // Despite the key's name, the block holds a fixed direction of 25, 25 here, and [3, -4] is
    // dropped.
    EXPECT_EQ(random.direction, glm::vec2(25.0f, 25.0f)) << "random ignores Direction";
    EXPECT_EQ(random.rSpeed, 1000);
    EXPECT_EQ(random.trailLength, 0);
    EXPECT_TRUE(random.hasVortex) << "present, even at 0";
    EXPECT_EQ(random.shapeOffset, 40);
    EXPECT_EQ(random.positionOffset, glm::vec2(10.0f, -5.0f));
    EXPECT_EQ(random.textures, std::vector<std::string>{"Spark.png"});
    ASSERT_EQ(random.colors.size(), 2u);
    EXPECT_EQ(random.colors[1], glm::vec3(0.0f, 1.0f, 0.0f));

    const ParticleBlock aimed = ReadParticleBlock(
        ParseJson(R"({"shape": "Vert_Line", "Direction": [3, -4], "RSpeed": 250})"));
    EXPECT_EQ(aimed.shape, 1);
    EXPECT_EQ(aimed.direction, glm::vec2(3.0f, -4.0f));
    EXPECT_EQ(aimed.rSpeed, 250);
    // An unknown shape name is no error; it gives shape 0, the same as no shape at all.
    EXPECT_EQ(ReadParticleBlock(ParseJson(R"({"shape": "Spiral"})")).shape, 0);
}

// What the recording readers below saw, in the order they ran.
std::vector<std::string> blocksRead;

// Stands in for a real reader: it attaches nothing and just notes its turn. It writes to a
// variable outside the test, so the lambdas that call it need no captures.
void RecordBlock(const char* block, GameObject* obj)
{
    blocksRead.push_back(block);
    EXPECT_NE(obj->components[CtTransform], nullptr) << block << " is read after the Transform";
}

TEST_F(ArchetypeTest, BlocksAreReadInTheirOwnOrderWhateverOrderTheirReadersCameIn)
{
    // Must equal the "type" in the Everything file below, or the recording behaviour is never
    // reached.
    constexpr int kRecordingType = 9999;
    using Root = const Json::Value&;
    using Path = const std::string&;
    // Registration starts with the block expected last, so readers run in the order they were
    // registered would fail the check.
    RegisterArchetypeBlock(ArchetypeBlock::SoundEmitter,
                           [](GameObject* o, Root, Path) { RecordBlock("SoundEmitter", o); });
    RegisterArchetypeBlock(ArchetypeBlock::Particles,
                           [](GameObject* o, Root, Path) { RecordBlock("Particles", o); });
    RegisterArchetypeBlock(ArchetypeBlock::Collider,
                           [](GameObject* o, Root, Path) { RecordBlock("Collider", o); });
    RegisterArchetypeBlock(ArchetypeBlock::Physics,
                           [](GameObject* o, Root, Path) { RecordBlock("Physics", o); });
    RegisterArchetypeBlock(ArchetypeBlock::Sprite,
                           [](GameObject* o, Root, Path) { RecordBlock("Sprite", o); });
    // The behaviour is recorded through the behaviour table instead, so the block's own reader
    // stays in use; returning null leaves the object without a Behavior.
    RegisterBehavior(kRecordingType, [](GameObject* o, Root) -> Behavior* {
        RecordBlock("Behavior", o);
        return nullptr;
    });
    // The keys stand in exactly the reverse of the expected order, with the Transform last, so
    // following the file's order would fail too.
    Archetype("Everything", R"({"_Name": "Everything", "SoundEmitter": 1, "Particles": {},
        "Collider": {}, "Physics": {}, "Behavior": {"type": 9999}, "Sprite": [],
        "Transform": {"scale": [1, 1]}})");
    Archetype("Some", R"({"_Name": "Some", "Collider": {}, "Transform": {"scale": [1, 1]}})");

    blocksRead.clear();
    delete ReadArchetype("Everything");
    EXPECT_EQ(blocksRead, (std::vector<std::string>{"Sprite", "Behavior", "Physics", "Collider",
                                                    "Particles", "SoundEmitter"}));
    // The record grows across reads, so it is emptied before each one.
    blocksRead.clear();
    delete ReadArchetype("Some");
    EXPECT_EQ(blocksRead, std::vector<std::string>{"Collider"}) << "a block the file lacks is skipped";

    // The tables outlive the test, so the recorders are taken out and the real readers registered
    // again for the tests that follow. The checks above are EXPECT, not ASSERT, because a fatal
    // one would return before reaching these lines.
    RegisterBehavior(kRecordingType, nullptr);
    RegisterReaders();
}
}
