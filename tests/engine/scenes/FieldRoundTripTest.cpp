// Every field kind read from a scene file, written back unchanged, and carried into a clone:
// references inside the cloned object move to the clone's own objects, the rest stay.
#include <gtest/gtest.h>

#include "SceneFixtures.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/reflect/ComponentJson.h"
#include "engine/scenes/Instantiate.h"
#include "engine/scenes/ObjectTreeWriter.h"
#include "engine/scenes/SceneFile.h"
#include "engine/scenes/SceneManager.h"

namespace scenetest {
namespace {

using nlohmann::json;

// The search resumes after the inserted text, so a replacement that contains `from` is not
// replaced again. `from` must not be empty: an empty string matches at every position and the loop
// would never end.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

class FieldRoundTripTest : public AssetsRootTest {
 protected:
  // The asset cases refer to these three files by path without extension, for example
  // "textures/road" for textures/road.png. They are in place before UseRoot() points the world at
  // the folder.
  void SetUp() override {
    Write("materials/red.json", R"({"shader": "Unlit", "color": [1, 0, 0, 1]})");
    CopyGameAsset("textures/road.png");
    Write("templates/Crate.json", R"({"name": "Crate"})");
    UseRoot();
  }

  // A scene with a holder of `kinds`, a child inside it and an object outside it.
  bool LoadWith(const json& kinds) {
    // json::array() forces a list here. A bare brace list whose elements are all pairs starting
    // with a string would become a JSON object instead.
    const json signed_ = json::array({{{"type", "scenetest::Sign"}}});
    json depot = {{"name", "Depot"},
                  {"children", json::array({{{"name", "Gate"}, {"components", signed_}}})}};
    json holder = {{"name", "Holder"},
                   {"components", json::array({kinds})},
                   {"children", json::array({{{"name", "Child"}, {"components", signed_}}})}};
    json scene = {{"objects", json::array({depot, holder})}};
    Write("scenes/Kinds.scene.json", scene.dump(2));
    return world.System<engine::SceneManager>().LoadSceneNow("Kinds");
  }
  // Saves a single component without its scene. By the cases below, the result holds object
  // references as scene paths such as "/Holder/Child" and assets by name.
  json Saved(const engine::Component& component) {
    engine::ObjectTreeWriter names(engine::ObjectTreeWriter::Mode::Save,
                                   &world.System<engine::AssetDatabase>());
    return engine::ComponentToJson(component, names);
  }
};

// Each case sets one field alone, so a failure points at one kind of value. The value is checked
// twice: after loading from the file, and again on a clone made from the live object.
TEST_F(FieldRoundTripTest, EveryFieldKindRoundTripsThroughTheFileAndThroughInstantiate) {
  struct Case {
    const char* field;
    const char* json;
  };
  // Values are compared as parsed JSON, so 300000 and 300000.0 count as equal, but floats must
  // come back as their short decimal. Widening 0.1f to double gives 0.10000000149..., which is not
  // equal to the 0.1 parsed here, so the writer may not simply widen it.
  const Case cases[] = {
      {"flag", "true"},
      {"count", "-42"},
      {"speed", "0.1"},
      {"title", R"("Bus \"Line 7\" to Zoo – ünïcode")"},
      {"gear", R"("Reverse")"},
      {"v2", "[1.5, -2]"},
      {"v3", "[1, 2, 3.25]"},
      {"v4", "[1, 2, 3, 4]"},
      {"q", "[0, 0.70710677, 0, 0.70710677]"},
      {"tint", "[1, 0.5, 0.25, 0.75]"},
      {"weights", "[0.5, 1e-07, 300000]"},
      {"weights", "[]"},
      {"triple", "[7, 8, 9]"},
      {"route", R"({"title": "Ring", "gear": "Second",
                    "stops": [{"name": "Zoo", "position": [1, 0, 2], "waiting": [3, 1]}]})"},
      {"routes",
       R"([{"title": "A", "gear": "First", "stops": []}, {"title": "B", "gear": "Neutral", "stops": []}])"},
      {"target", R"({"ref": "/Holder/Child"})"},
      {"target", R"({"ref": "/Holder"})"},
      {"target", R"({"ref": "/Depot/Gate"})"},
      {"target", "null"},
      {"anchor", R"({"ref": "/Depot"})"},
      {"sign", R"({"ref": "/Holder/Child", "component": "scenetest::Sign"})"},
      {"sign", R"({"ref": "/Depot/Gate", "component": "scenetest::Sign"})"},
      {"targets", R"([{"ref": "/Holder/Child"}, {"ref": "/Depot/Gate"}, null])"},
      {"material", R"({"asset": "materials/red"})"},
      {"texture", R"({"asset": "textures/road"})"},
      {"crateTemplate", R"({"template": "templates/Crate"})"},
      {"enabled", "false"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " = " + c.json);
    const json value = json::parse(c.json);
    ASSERT_TRUE(LoadWith({{"type", "scenetest::Kinds"}, {c.field, value}}));
    engine::SceneObject* holder = world.Find("/Holder");
    ASSERT_NE(holder, nullptr);
    auto* kinds = holder->GetComponent<Kinds>();
    // at() throws when the key is missing, so values equal to the default, such as the null target
    // and the empty weights, have to be written out as well.
    EXPECT_EQ(Saved(*kinds).at(c.field), value);

    // This member is not registered for reflection, so the 5 must not reach the clone, which
    // starts from the member's initial 0.
    kinds->working = 5;
    engine::SceneObject* clone =
        engine::Instantiate(world, *holder, engine::Vector3{10, 0, 0}, engine::Quaternion::identity());
    ASSERT_NE(clone, nullptr);
    auto* copy = clone->GetComponent<Kinds>();
    ASSERT_NE(copy, nullptr);
    // The clone is named "Holder(Clone)", so the expected paths are renamed in two passes: first
    // paths below the holder, then the holder itself. "/Holder/Child" becomes
    // "/Holder(Clone)/Child" and "/Holder" becomes "/Holder(Clone)", while "/Depot/Gate" stays.
    // Matching the opening quote ties the change to the start of a path, and the second pass
    // cannot hit the output of the first.
    const json moved = json::parse(ReplaceAll(ReplaceAll(value.dump(), "\"/Holder/", "\"/Holder(Clone)/"),
                                              "\"/Holder\"", "\"/Holder(Clone)\""));
    EXPECT_EQ(Saved(*copy).at(c.field), moved);
    EXPECT_EQ(copy->working, 0);
  }
}

// Equality here is that of the shared pointers: the original, its clone and a later request by
// name must all get the same Material object, not equal copies.
TEST_F(FieldRoundTripTest, AssetsAreSharedByEveryoneWhoNamesThem) {
  ASSERT_TRUE(LoadWith({{"type", "scenetest::Kinds"}, {"material", {{"asset", "materials/red"}}}}));
  auto* kinds = world.Find("/Holder")->GetComponent<Kinds>();
  engine::SceneObject* clone = engine::Instantiate(world, *world.Find("/Holder"));
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->GetComponent<Kinds>()->material, kinds->material);
  EXPECT_EQ(world.System<engine::AssetDatabase>().LoadMaterial("materials/red"), kinds->material);
}

TEST_F(FieldRoundTripTest, WholeSceneSavesAndReloadsUnchanged) {
  // SetUp() called UseRoot() before this file existed, so it is called again to pick up the tag
  // and layer names.
  Write("project.json", R"({"tags": ["Untagged", "Player"], "layers": {"0": "Default", "8": "Track"}})");
  UseRoot();
  Write("scenes/Depot.scene.json", R"({"objects": [
    {"name": "Depot", "tag": "Player", "layer": "Track", "active": false,
     "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
     "components": [{"type": "scenetest::Sign", "text": "Depot", "enabled": false},
                    {"type": "scenetest::Wiring", "sibling": {"ref": "/Yard"}, "score": 3,
                     "parts": [{"ref": "/Depot/Bay"}], "sign": {"ref": "/Depot", "component": "scenetest::Sign"}}],
     "children": [{"name": "Bay", "transform": {"position": [0, 0, 5], "rotation": [30, 45, 10]}}]},
    {"name": "Yard"}]})");
  ASSERT_TRUE(world.System<engine::SceneManager>().LoadSceneNow("Depot"));
  const json saved = engine::SaveScene(world, world.activeScene());
  // The scene file gives the layer by name, and the save holds its number: "Track" is 8 in the
  // project.json above.
  EXPECT_EQ(saved["objects"][0]["layer"], 8);
  EXPECT_EQ(saved["objects"][0]["tag"], "Player");
  EXPECT_EQ(saved["objects"][0]["active"], false);
  // Angles are compared within a tolerance because converting a rotation to and from degrees may
  // not give back exactly 30, 45 and 10.
  const json rotation = saved["objects"][0]["children"][0]["transform"]["rotation"];
  EXPECT_NEAR(rotation[0].get<float>(), 30.0f, 1e-3f);
  EXPECT_NEAR(rotation[1].get<float>(), 45.0f, 1e-3f);
  EXPECT_NEAR(rotation[2].get<float>(), 10.0f, 1e-3f);

  // The rebuilt scene is compared with the first save, not with the source text, which differs in
  // form, as with the layer name. This comparison is exact, so the angles may not drift any
  // further on a second pass.
  engine::Scene* again = engine::BuildScene(world, "Again", saved, &world.activeScene());
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(engine::SaveScene(world, *again), saved);
}

}  // namespace
}  // namespace scenetest
