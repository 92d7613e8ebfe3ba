#include <filesystem>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <json/reader.h>

#include "behaviors/Behavior.h"
#include "objects/ArchetypeReader.h"
#include "objects/GameObject.h"
#include "objects/JsonFile.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"
#include "support/TestEnv.h"

namespace
{
Json::Value Parse(const std::string& text)
{
    Json::CharReaderBuilder builder;
    Json::Value value;
    std::string errors;
    std::istringstream in(text);
    EXPECT_TRUE(Json::parseFromStream(builder, in, &value, &errors)) << errors;
    return value;
}

class ArchetypeTest : public ::testing::Test
{
protected:
    void SetUp() override { ResetWorld(); }
    void TearDown() override { ResetWorld(); }

    // Writes "<name>Object.json".
    void Archetype(const std::string& name, const std::string& text)
    {
        dir.WriteAsset("Objects/" + name + "Object.json", text);
    }

    ScopedGameDir dir;
};

TEST_F(ArchetypeTest, TheTransformBlockGivesRotationScaleAndHudAtTheOrigin)
{
    Archetype("Panel", R"({"_Name": "Panel",
        "Transform": {"rot": 0.5, "scale": [100, 50], "isHUD": true}})");
    Archetype("Plain", R"({"_Name": "Plain", "Transform": {"scale": [4, 2]}})");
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
    EXPECT_FALSE(plain->GetComponent<Transform>(CtTransform)->isHUD);
    delete plain;

    GameObject* nothing = ReadArchetype("Nothing");
    for (Component* c : nothing->components)
        EXPECT_EQ(c, nullptr);
    delete nothing;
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
    EXPECT_EQ(ArchetypePath("Box"), "../Assets/Objects/BoxObject.json");
    EXPECT_EQ(ArchetypePath("BoxObject.json"), "../Assets/Objects/BoxObject.json");

    Archetype("Box", R"({"_Name": "Box", "Transform": {"scale": [50, 50]}})");
    GameObject* byName = CreateFromArchetype("Box");
    GameObject* byFile = CreateFromArchetype("BoxObject.json");
    EXPECT_EQ(byName->archetype, "Box");
    EXPECT_EQ(byFile->archetype, "Box");

    // Once cached, the file is not opened again.
    std::filesystem::remove(dir.root / "Assets/Objects/BoxObject.json");
    GameObject* again = CreateFromArchetype("Box");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetComponent<Transform>(CtTransform)->scale, glm::vec2(50.0f, 50.0f));
    delete byName;
    delete byFile;
    delete again;
}

TEST_F(ArchetypeTest, ABehaviorBlockIsHandedToTheBehaviourReader)
{
    Archetype("Layer", R"({"_Name": "Layer", "Transform": {"scale": [10, 10]},
        "Behavior": {"type": 17}})");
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
        delete ReadArchetype("Loose");
        FAIL() << "no error";
    }
    catch (const ReaderError& e)
    {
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
    const SpriteElement color = ReadSpriteElement(Parse(R"({"alpha": 0.5, "bevel": true,
        "bloom": true, "fillType": "Color",
        "color": {"face": [1, 0.5, 0], "edge": [0, 0, 1], "mode": 2, "edgeWidth": 0}})"));
    EXPECT_FLOAT_EQ(color.alpha, 0.5f);
    EXPECT_TRUE(color.bevel);
    EXPECT_TRUE(color.bloom);
    EXPECT_EQ(color.mode, 2);
    EXPECT_EQ(color.face, glm::vec3(1.0f, 0.5f, 0.0f));
    EXPECT_EQ(color.edge, glm::vec3(0.0f, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(color.edgeWidth, 1.0f) << "0 means one pixel";
    EXPECT_FLOAT_EQ(ReadSpriteElement(Parse(R"({"fillType": "Color",
        "color": {"edgeWidth": 4}})")).edgeWidth, 4.0f);

    const SpriteElement texture = ReadSpriteElement(Parse(R"({"fillType": "Texture",
        "texture": {"name": "Run.png", "dim": [2, 3]}, "Animation": {"delay": 0.1}})"));
    EXPECT_EQ(texture.picture, "Run.png");
    EXPECT_EQ(texture.rows, 2u);
    EXPECT_EQ(texture.columns, 3u);
    EXPECT_FLOAT_EQ(texture.delay, 0.1f);

    const SpriteElement text = ReadSpriteElement(Parse(R"({"fillType": "Text",
        "text": {"name": "Score", "font": "Regular", "cnum": 94, "cols": 13}})"));
    EXPECT_EQ(text.text, "Score");
    EXPECT_EQ(text.font, "RegularText.png");
    EXPECT_EQ(text.charCount, 94);
    EXPECT_EQ(text.columnsOfFont, 13);

    // A missing "alpha" is 0: such a sprite stays invisible until something raises it.
    EXPECT_FLOAT_EQ(ReadSpriteElement(Parse(R"({"fillType": "Color"})")).alpha, 0.0f);
}

TEST_F(ArchetypeTest, PhysicsAndColliderBlocksReadTheirFlags)
{
    const PhysicsBlock physics = ReadPhysicsBlock(Parse(R"({"mass": 2, "isGrav": true})"));
    EXPECT_FLOAT_EQ(physics.mass, 2.0f) << "an int where a float is read is converted";
    EXPECT_TRUE(physics.isGrav);
    const ColliderBlock collider =
        ReadColliderBlock(Parse(R"({"isGhost": true, "isStatic": 1, "shape": "Box"})"));
    EXPECT_TRUE(collider.isGhost);
    EXPECT_TRUE(collider.isStatic) << "a number where a bool is read is converted";
    EXPECT_TRUE(collider.IsBox());
    EXPECT_FALSE(ReadColliderBlock(Parse(R"({"shape": "box"})")).IsBox());
}

TEST_F(ArchetypeTest, TheParticleBlockAppliesItsDefaults)
{
    const ParticleBlock empty = ReadParticleBlock(Parse("{}"));
    EXPECT_EQ(empty.shape, 0);
    EXPECT_EQ(empty.rSpeed, 1000);
    EXPECT_EQ(empty.shapeOffset, 2000);
    EXPECT_FALSE(empty.hasVortex);
    EXPECT_EQ(empty.direction, glm::vec2(0.0f, 0.0f));
    EXPECT_EQ(empty.positionOffset, glm::vec2(0.0f, 0.0f));

    const ParticleBlock random = ReadParticleBlock(Parse(R"({"shape": "Horz_Line",
        "Random": true, "Direction": [3, -4], "RSpeed": 0, "trailLength": -3,
        "vortexIntensity": 0, "shapeOffset": 40, "positionOffset": [10, -5],
        "T_numTextures": 1, "Textures": ["Spark.png", "Unused.png"],
        "C_numColors": 2, "Colors": [[1, 0, 0], [0, 1, 0], [0, 0, 1]]})"));
    EXPECT_EQ(random.shape, 2);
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
        Parse(R"({"shape": "Vert_Line", "Direction": [3, -4], "RSpeed": 250})"));
    EXPECT_EQ(aimed.shape, 1);
    EXPECT_EQ(aimed.direction, glm::vec2(3.0f, -4.0f));
    EXPECT_EQ(aimed.rSpeed, 250);
    EXPECT_EQ(ReadParticleBlock(Parse(R"({"shape": "Spiral"})")).shape, 0);
}
}
