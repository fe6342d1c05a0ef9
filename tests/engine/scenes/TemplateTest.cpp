// Templates cloned by Instantiate and placed in scene files: references inside the template land
// on the clone's own objects, references that leave it keep their targets.
#include <gtest/gtest.h>

#include "SceneFixtures.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Resources.h"
#include "engine/scenes/Instantiate.h"
#include "engine/scenes/SceneManager.h"

namespace scenetest {
namespace {

using engine::SceneObject;
using engine::Vector3;

// Body refers to its sibling Cab, lists its own wheels, and points out of the template at /Depot.
constexpr const char* kBus = R"({"name": "Bus", "components": [{"type": "scenetest::Sign", "text": "7"}],
  "children": [
    {"name": "Body", "components": [{"type": "scenetest::Wiring", "score": 4,
       "sibling": {"ref": "/Bus/Cab"},
       "parts": [{"ref": "/Bus/Body/WheelL"}, {"ref": "/Bus/Body/WheelR"}],
       "outside": {"ref": "/Depot"},
       "sign": {"ref": "/Bus", "component": "scenetest::Sign"}}],
     "children": [{"name": "WheelL"}, {"name": "WheelR"}]},
    {"name": "Cab"}]})";

class TemplateTest : public AssetsRootTest {
 protected:
  // The same template is written twice because the tests reach it by two routes: the asset
  // database with "templates/Bus", and Resources with "PlayerVehicles/Bus", relative to the
  // resources folder. The scene has a Cab of its own at the top level, so a sibling reference
  // resolved to the wrong Cab is noticed.
  void SetUp() override {
    Write("templates/Bus.json", kBus);
    Write("resources/PlayerVehicles/Bus.json", kBus);
    Write("scenes/Depot.scene.json", R"({"objects": [{"name": "Depot"}, {"name": "Cab"}]})");
    UseRoot();
    ASSERT_TRUE(world.System<engine::SceneManager>().LoadSceneNow("Depot"));
    depot = world.Find("/Depot");
  }

  // Every reference of the clone's Body points into that same clone (or at the depot).
  void ExpectWiredInside(SceneObject& bus) {
    // Paths given to Find() are relative to the bus, so the helper works whatever the clone is
    // called. A failed ASSERT leaves only this helper; the calling test goes on.
    SceneObject* body = bus.Find("Body");
    ASSERT_NE(body, nullptr);
    auto* wiring = body->GetComponent<Wiring>();
    ASSERT_NE(wiring, nullptr);
    EXPECT_EQ(wiring->sibling.get(), bus.Find("Cab"));
    ASSERT_EQ(wiring->parts.size(), 2u);
    // The file names an object, but the field refers to a Transform, so the reference lands on
    // that object's transform.
    EXPECT_EQ(wiring->parts[0].get(), &bus.Find("Body/WheelL")->transform());
    EXPECT_EQ(wiring->parts[1].get(), &bus.Find("Body/WheelR")->transform());
    EXPECT_EQ(wiring->outside.get(), depot);
    EXPECT_EQ(wiring->sign.get(), bus.GetComponent<Sign>());
    EXPECT_TRUE(wiring->siblingSetAtCreate) << "creation hooks run after references resolve";
  }

  // Points into the loaded scene, so a test that loads another scene must look it up again before
  // calling ExpectWiredInside().
  SceneObject* depot = nullptr;
};

TEST_F(TemplateTest, ClonesReferToTheirOwnObjectsAndKeepOutsideReferences) {
  auto bus = world.System<engine::AssetDatabase>().LoadTemplate("templates/Bus");
  ASSERT_NE(bus, nullptr);
  SceneObject* first = engine::Instantiate(world, bus, Vector3{5, 0, 0}, engine::Quaternion::identity());
  // Both clones get the same name, so finding the right parts by name from the world would be
  // ambiguous. The second clone shows that its references do not land on the first.
  SceneObject* second =
      engine::Instantiate(world, bus, Vector3{-5, 0, 0}, engine::Quaternion::Euler(0, 90, 0));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->name(), "Bus(Clone)");
  EXPECT_EQ(first->transform().position(), (Vector3{5, 0, 0}));
  EXPECT_NEAR(second->transform().eulerAngles().y, 90.0f, 1e-3f);
  ExpectWiredInside(*first);
  ExpectWiredInside(*second);
  // One Wiring per clone makes two, so loading the template itself runs no creation hook.
  EXPECT_EQ(Wiring::created, 2);
}

TEST_F(TemplateTest, CloningALiveObjectCopiesSettingsButNotRunningState) {
  auto bus = engine::Resources::Load<engine::Template>(world, "PlayerVehicles/Bus");
  ASSERT_NE(bus, nullptr);
  SceneObject* original = engine::Instantiate(world, bus, Vector3{}, engine::Quaternion::identity());
  ASSERT_NE(original, nullptr);
  auto* wiring = original->Find("Body")->GetComponent<Wiring>();
  // The score is a registered field and is copied with its current value of 11, not the template's
  // 4. The other member is unregistered and starts again at 0.
  wiring->score = 11;
  wiring->working = 9;

  SceneObject* copy = engine::Instantiate(world, *original);
  ASSERT_NE(copy, nullptr);
  // The suffix is added to the name of the source, which is itself already a clone.
  EXPECT_EQ(copy->name(), "Bus(Clone)(Clone)");
  ExpectWiredInside(*copy);
  auto* copied = copy->Find("Body")->GetComponent<Wiring>();
  EXPECT_EQ(copied->score, 11);
  EXPECT_EQ(copied->working, 0);
  // The original is untouched.
  EXPECT_EQ(wiring->sibling.get(), original->Find("Cab"));

  // Given a component, Instantiate() returns the matching component of the copy rather than its
  // object.
  auto* sign =
      engine::Instantiate(world, *original->GetComponent<Sign>(), Vector3{}, engine::Quaternion::identity());
  ASSERT_NE(sign, nullptr);
  EXPECT_EQ(sign->text, "7");
  EXPECT_NE(sign, original->GetComponent<Sign>());
}

TEST_F(TemplateTest, PlacedTemplatesTakeOverridesAndCanBeNamedFromTheScene) {
  // An override key is a child path, a colon and a component type; with no path, it means the
  // template's root. The instance is renamed to Bus7, yet the template's inner references, written
  // as "/Bus/...", must still resolve within it.
  Write("scenes/Route.scene.json", R"({"objects": [
    {"name": "Depot"},
    {"template": "templates/Bus", "name": "Bus7", "transform": {"position": [0, 0, 20]},
     "overrides": {"Body:scenetest::Wiring": {"score": 9}, "scenetest::Sign": {"text": "7X"}}},
    {"name": "Dispatcher", "components": [{"type": "scenetest::Wiring",
       "sibling": {"ref": "/Bus7/Cab"}, "sign": {"ref": "/Bus7", "component": "scenetest::Sign"}}]}]})");
  ASSERT_TRUE(world.System<engine::SceneManager>().LoadSceneNow("Route"));
  // Loading Route replaced the scene from SetUp(), so the old pointer no longer refers to the
  // current Depot.
  depot = world.Find("/Depot");
  SceneObject* bus = world.Find("/Bus7");
  ASSERT_NE(bus, nullptr);
  ExpectWiredInside(*bus);
  EXPECT_EQ(bus->Find("Body")->GetComponent<Wiring>()->score, 9);
  EXPECT_EQ(bus->GetComponent<Sign>()->text, "7X");
  EXPECT_EQ(bus->transform().position(), (Vector3{0, 0, 20}));
  // Other objects in the scene reach into the placed template by its instance name, as with
  // "/Bus7/Cab".
  auto* dispatcher = world.Find("/Dispatcher")->GetComponent<Wiring>();
  EXPECT_EQ(dispatcher->sibling.get(), bus->Find("Cab"));
  EXPECT_EQ(dispatcher->sign.get(), bus->GetComponent<Sign>());
}

}  // namespace
}  // namespace scenetest
