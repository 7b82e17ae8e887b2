/*
 * Checks how materials are copied, shared and read from data, without opening a window. The
 * renderer tests follow one material from shared use to a private instance and back, comparing
 * pointers to tell a copy from the same object. The JSON tests go through Material directly and
 * through prefabs, where equal looks must end in one material and bad fields must be named. Shader
 * globals are static state shared by the whole process, so the test that sets them resets them
 * before and after.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"

using namespace engine;

namespace {

TEST(MaterialTest, InstanceIsCopiedOnceFromTheSharedMaterial) {
    Scene scene;
    auto shared = std::make_shared<Material>(EShaderKind::Lit);
    shared->SetColor({1, 0, 0, 1});
    auto* a = scene.CreateObject("A")->AddComponent<MeshRenderer>();
    auto* b = scene.CreateObject("B")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);

    // The first Material() call makes the copy: a new object with a new id but the same colour.
    // Later calls return that copy.
    auto inst = a->Material();
    EXPECT_NE(inst, shared);
    EXPECT_NE(inst->Id(), shared->Id());
    EXPECT_EQ(inst->GetColor(), shared->GetColor());
    EXPECT_EQ(a->Material(), inst);  // not copied again
    // The instance also takes the shared slot of this renderer, so both getters agree from here
    // on.
    EXPECT_EQ(a->SharedMaterial(), inst);
    // Painting the instance blue must leave the shared material red, and b must still point to it.
    inst->SetColor({0, 0, 1, 1});
    EXPECT_EQ(shared->GetColor(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(b->SharedMaterial(), shared);

    // SetMaterial installs without copying (pooled fade materials rely on it).
    auto pooled = std::make_shared<Material>(EShaderKind::Lit);
    b->SetMaterial(pooled);
    EXPECT_EQ(b->Material(), pooled);
    // Going back to a shared material drops the instance: the next Material() copies again.
    a->SetSharedMaterial(shared);
    // The flag is read before Material() is called, because that call makes a new instance.
    EXPECT_FALSE(a->HasInstanceMaterial());
    EXPECT_NE(a->Material(), shared);
}

TEST(MaterialTest, CopiesAreIndependent) {
    Material m(EShaderKind::Unlit);
    m.SetFloat("_ChangeDis", 4);
    m.EnableKeyword("K");
    Material c(m);
    c.SetFloat("_ChangeDis", 9);
    c.DisableKeyword("K");
    EXPECT_EQ(m.GetFloat("_ChangeDis"), 4);
    EXPECT_TRUE(m.IsKeywordEnabled("K"));
    EXPECT_FALSE(c.IsKeywordEnabled("K"));
    EXPECT_NE(m.Id(), c.Id());
    EXPECT_EQ(c.GetShader(), EShaderKind::Unlit);
    // The main colour too, once set on the original (its value is then kept at a known place),
    // whether copied by construction or by assignment, and read by name or as the main colour.
    const Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};
    // Setting the colour before copying matters: each copy then starts with a stored main colour
    // of its own, and a copy that still referred to the original's storage would change m below.
    m.SetColor(red);
    Material built(m);
    Material assigned;
    // The target already holds a colour of its own, so the assignment has to replace existing
    // state and not just fill an empty material.
    assigned.SetColor(green);
    assigned = m;
    built.SetColor(blue);
    // The main colour is written here by name and read back without one, so both routes must reach
    // the same value.
    assigned.SetColor("_Color", Color::White());
    EXPECT_EQ(m.GetColor(), red);
    EXPECT_EQ(built.GetColor(), blue);
    EXPECT_EQ(assigned.GetColor(), Color::White());
    m.SetColor("_Color", Color::Black());
    EXPECT_EQ(m.GetColor(), Color::Black());
}

TEST(MaterialTest, ReadJsonAcceptsTheFieldsAndNamesTheBadOne) {
    Material m;
    std::string error;
    ASSERT_TRUE(Material::ReadJson(nlohmann::json::parse(R"({"shader":"Sprite","color":"#FF000080","tiling":[2,1],
        "floats":{"_ShadowIntensity":0.5},"keywords":["_X"]})"), m, &error)) << error;
    EXPECT_EQ(m.GetShader(), EShaderKind::Sprite);
    EXPECT_TRUE(m.IsTransparent());
    // The last two hex digits are alpha: 80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(m.GetColor().a, 128.0f / 255.0f, 1e-4f);
    EXPECT_EQ(m.MainTextureScale(), (Vector2{2, 1}));
    EXPECT_EQ(m.GetFloat("_ShadowIntensity"), 0.5f);
    EXPECT_TRUE(m.IsKeywordEnabled("_X"));

    struct Bad {
        const char* json;
        const char* field;
    };
    // Each entry breaks one field: an unknown shader, a colour with two numbers, a text where a
    // float belongs, and a fractional queue. A nested field is reported by its dotted path, as in
    // floats._A.
    for (Bad b : {Bad{R"({"shader":"Toon"})", "shader"}, Bad{R"({"color":[1,2]})", "color"},
                  Bad{R"({"floats":{"_A":"x"}})", "floats._A"}, Bad{R"({"queue":1.5})", "queue"}}) {
        Material x;
        EXPECT_FALSE(Material::ReadJson(nlohmann::json::parse(b.json), x, &error)) << b.json;
        // rfind with position 0 matches only at the start, so the message must begin with the
        // field. The error string is reused between cases, and since neighbouring cases name
        // different fields, text left from the one before would fail here.
        EXPECT_EQ(error.rfind(b.field, 0), 0u) << error;
    }
}

TEST(MaterialTest, GlobalsAndKeywords) {
    Shader::ResetGlobals();
    Shader::SetGlobalFloat("_ShadowIntensity", 0.3f);
    Shader::EnableKeyword("_ReceiveShadow");
    EXPECT_EQ(Shader::GetGlobalFloat("_ShadowIntensity"), 0.3f);
    EXPECT_TRUE(Shader::IsKeywordEnabled("_ReceiveShadow"));
    Shader::DisableKeyword("_ReceiveShadow");
    EXPECT_FALSE(Shader::IsKeywordEnabled("_ReceiveShadow"));
    Shader::ResetGlobals();
    // An unset global reads as no value, which is distinct from a global set to 0.
    EXPECT_FALSE(Shader::GetGlobalFloat("_ShadowIntensity").has_value());
}

TEST(MaterialTest, RenderersWithTheSameLookInDataShareOneMaterial) {
    Scene scene;
    auto asset = Prefab::FromJson("test", nlohmann::json::parse(R"({"format":1,"root":{"name":"R","children":[
        {"name":"A","components":[{"type":"MeshRenderer","mesh":"box","color":[0.2,0.4,0.6]}]},
        {"name":"B","components":[{"type":"MeshRenderer","mesh":"box","color":[0.2,0.4,0.6]}]},
        {"name":"C","components":[{"type":"MeshRenderer","mesh":"sphere","shader":"Unlit","color":[0.2,0.4,0.6]}]}]}})"));
    SceneObject* root = Prefab::Instantiate(asset, scene);
    ASSERT_TRUE(root);
    auto* a = root->GetTransform()->Find("A")->GetGameObject()->GetComponent<MeshRenderer>();
    auto* b = root->GetTransform()->Find("B")->GetGameObject()->GetComponent<MeshRenderer>();
    auto* c = root->GetTransform()->Find("C")->GetGameObject()->GetComponent<MeshRenderer>();
    // A and B are separate objects with equal data, and they must hold the same material object. C
    // has the same colour but another shader, so colour alone doesn't decide the sharing.
    EXPECT_EQ(a->SharedMaterial(), b->SharedMaterial());
    EXPECT_NE(a->SharedMaterial(), c->SharedMaterial());
    EXPECT_EQ(c->SharedMaterial()->GetShader(), EShaderKind::Unlit);
    EXPECT_EQ(a->GetMesh(), Mesh::Builtin("box"));
}

TEST(MaterialTest, UnknownMeshOrShaderInDataIsReportedWithTheField) {
    Scene scene;
    std::vector<PrefabIssue> issues;
    auto asset = Prefab::FromJson("bad", nlohmann::json::parse(R"({"format":1,"root":{"name":"R",
        "components":[{"type":"MeshRenderer","mesh":"teapot","shader":"Toon"}]}})"));
    auto tree = Prefab::Build(asset, scene, issues);
    // Both bad fields are reported in one build: the unknown mesh doesn't keep the shader from
    // being checked.
    ASSERT_EQ(issues.size(), 2u);
    // Joining the messages lets the checks below pass whichever issue comes first.
    std::string all = issues[0].ToString() + "\n" + issues[1].ToString();
    EXPECT_NE(all.find("MeshRenderer.mesh"), std::string::npos) << all;
    EXPECT_NE(all.find("MeshRenderer.shader"), std::string::npos) << all;
}

}  // namespace
