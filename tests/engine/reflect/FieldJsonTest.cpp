// Every field kind read from scene JSON and written back unchanged, and the errors a bad value gives.
#include <gtest/gtest.h>

#include "ReflectFixtures.h"
#include "engine/core/World.h"
#include "engine/reflect/ComponentJson.h"
#include "engine/reflect/MemberPath.h"
#include "engine/reflect/ReflectError.h"
#include "engine/reflect/TypeRegistry.h"

using namespace reflecttest;
using engine::World;
using nlohmann::json;

namespace {

// Names references by world path and assets by a small table, like the scene loader does.
class PathNames final : public engine::JsonReader, public engine::JsonWriter {
 public:
  explicit PathNames(World& world) : world_(world) {}
  // Keyed by the asset path the JSON carries. Lookups never add an entry, so a test has to put an
  // asset here before a field can name it.
  std::map<std::string, std::shared_ptr<FakeAsset>> assets;

  // A path that finds nothing returns null before the component is looked at. Without a
  // "component" key the scene object itself is returned, which is also what a Transform field
  // receives, as Reference() writes no component for one.
  engine::Object* ResolveReference(const json& ref) override {
    engine::SceneObject* object = world_.Find(ref["ref"].get<std::string>());
    if (!object || !ref.contains("component")) return object;
    return engine::FindComponentByTypeName(*object, ref["component"].get<std::string>());
  }
  // The requested type is ignored because the table holds a single asset type. A path not in the
  // table gives null, and the "does not exist" case below depends on that.
  std::shared_ptr<void> LoadAsset(std::type_index, const json& ref) override {
    auto found = assets.find(ref.value("asset", ""));
    return found == assets.end() ? nullptr : found->second;
  }
  // Has to stay the mirror of ResolveReference(): whatever shape is written here must lead back to
  // the same target there.
  json Reference(const engine::Object& target) override {
    if (auto* c = dynamic_cast<const engine::Component*>(&target)) {
      // Tested ahead of the general component form, so a Transform is written as its object's bare
      // path. The "anchor" case expects {"ref":"/Race"} with no component.
      if (dynamic_cast<const engine::Transform*>(c)) return {{"ref", c->gameObject().Path()}};
      return {{"ref", c->gameObject().Path()}, {"component", c->TypeName()}};
    }
    // Unchecked cast: a target that is not a Component is taken to be a SceneObject.
    return {{"ref", static_cast<const engine::SceneObject&>(target).Path()}};
  }
  json Asset(std::type_index, const std::shared_ptr<void>& asset) override {
    // The void pointer carries no type, so the cast holds only for a FakeAsset, and the pointer
    // must not be null.
    return {{"asset", static_cast<const FakeAsset*>(asset.get())->path}};
  }

 private:
  World& world_;
};

class FieldJsonTest : public ::testing::Test {
 protected:
  // Builds /Race with the children Start and Label, plus a separate Subject. The reference cases
  // spell out these paths, so renaming an object here breaks them.
  FieldJsonTest() : names(world) {
    auto& race = world.CreateObject("Race");
    world.CreateObject("Start", &race.transform());
    labelObject = &world.CreateObject("Label", &race.transform());
    labelObject->AddComponent<Label>().text = "3";
    names.assets["textures/grid"] = std::make_shared<FakeAsset>(FakeAsset{"textures/grid"});
    subject = &world.CreateObject("Subject").AddComponent<Everything>();
  }
  const engine::TypeInfo& type() { return *engine::TypeRegistry::Instance().Find<Everything>(); }

  // Declared before names, which keeps a reference to it: members are built in this order and
  // destroyed in reverse.
  World world;
  PathNames names;
  engine::SceneObject* labelObject = nullptr;
  Everything* subject = nullptr;
};

struct FieldCase {
  const char* field;
  const char* json;
  const char* printed;  // the automation form of the value, "" for lists and records
};

// All cases run on one subject, so values pile up from case to case. The last one sets target to
// null after an earlier case gave it an object, which shows that null clears a reference.
TEST_F(FieldJsonTest, EveryFieldKindRoundTripsThroughJson) {
  const FieldCase cases[] = {
      {"flag", "true", "true"},
      {"count", "-42", "-42"},
      {"speed", "0.1", "0.1"},
      {"title", R"("Bus \"Race\"")", R"("Bus "Race"")"},
      {"medal", R"("Gold")", "Gold"},
      {"v2", "[1.5,-2.0]", "(1.5, -2)"},
      {"v3", "[1.0,2.0,3.25]", "(1, 2, 3.25)"},
      {"v4", "[1.0,2.0,3.0,4.0]", "(1, 2, 3, 4)"},
      {"q", "[0.0,0.70710677,0.0,0.70710677]", "(0, 0.70710677, 0, 0.70710677)"},
      {"tint", "[1.0,0.5,0.25,0.75]", "(1, 0.5, 0.25, 0.75)"},
      {"numbers", "[3,1,2]", ""},
      {"switches", "[true,false,true]", ""},
      {"triple", "[1.0,2.0,3.0]", ""},
      {"stage", R"({"laps":[{"checkpoints":[1,2],"time":61.5}],"medal":"Silver","title":"Hills"})", ""},
      {"stages", R"([{"laps":[],"medal":"None","title":"A"},{"laps":[],"medal":"Gold","title":"B"}])", ""},
      {"target", R"({"ref":"/Race/Start"})", "/Race/Start"},
      {"anchor", R"({"ref":"/Race"})", "/Race"},
      {"label", R"({"component":"reflecttest::Label","ref":"/Race/Label"})", "/Race/Label"},
      {"labels", R"([{"component":"reflecttest::Label","ref":"/Race/Label"},null])", ""},
      {"asset", R"({"asset":"textures/grid"})", ""},
      {"arg", R"("Store")", R"("Store")"},
      {"level", "7", "7"},
      {"target", "null", "null"},
  };
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(c.field);
    const json in = json::parse(c.json);
    // The inner pair starts with a string, so the braces build an object with one key, such as
    // {"count": -42}. Fields missing from the JSON keep their values, which the two checks after
    // the loop need.
    ASSERT_NO_THROW(engine::ComponentFromJson(*subject, type(), json{{c.field, in}}, names));
    const json out = engine::ComponentToJson(*subject, names);
    EXPECT_EQ(out.at(c.field), in);
    // Tests the first character: an empty printed form skips the automation check and leaves just
    // the JSON comparison.
    if (*c.printed) {
      auto read = engine::GetMember(*subject, c.field);
      ASSERT_TRUE(read.ok) << read.error;
      EXPECT_EQ(read.value.ToString(), c.printed);
    }
  }
  // Compares pointers, since equal JSON alone would not prove that the field reached the very
  // component and asset in the scene.
  EXPECT_EQ(subject->label.get(), labelObject->GetComponent<Label>());
  EXPECT_EQ(subject->asset, names.assets["textures/grid"]);
}

TEST_F(FieldJsonTest, WholeComponentRoundTripsAndSkipsRunningState) {
  subject->count = 5;
  subject->stage.laps.push_back(Lap{12.5f, {4}});
  subject->tint = engine::Color{0.1f, 0.2f, 0.3f, 0.4f};
  // Set to something other than the default, so that a leak into the JSON would show up as 99 in
  // the copy instead of 0.
  subject->working = 99;
  subject->set_enabled(false);
  const json saved = engine::ComponentToJson(*subject, names);
  EXPECT_FALSE(saved.contains("working"));
  EXPECT_EQ(saved.at("enabled"), false);
  EXPECT_EQ(saved.at("type"), "reflecttest::Everything");

  auto& copy = world.CreateObject("Copy").AddComponent<Everything>();
  // The saved JSON also holds "type" and "enabled", and both are accepted here, although an
  // unknown key is an error in the next test.
  engine::ComponentFromJson(copy, type(), saved, names);
  // Saving the copy again compares every saved field at once, including floats such as 0.1f that
  // have no exact binary form.
  EXPECT_EQ(engine::ComponentToJson(copy, names), saved);
  EXPECT_FALSE(copy.enabled());
  EXPECT_EQ(copy.working, 0);
}

// A bad value inside a record or list is reported with its full path, as in stage.laps[0].time. An
// unknown key at the top is itself the path, while one inside a record is named in the reason and
// the path stops at the record.
TEST_F(FieldJsonTest, BadValuesNameTheFieldAndWhatWasExpected) {
  struct Bad {
    const char* json;
    const char* path;
    const char* reason;
  };
  // 5000000000 is an integer above 2147483647, so it is out of range. 1e10 is just as large but is
  // parsed as a floating-point number, so it is refused for its kind instead.
  const Bad cases[] = {
      {R"({"cuont": 1})", "cuont", "unknown field"},
      {R"({"count": "three"})", "count", "expected an int, found a string"},
      {R"({"count": 1.5})", "count", "expected an int"},
      {R"({"count": 5000000000})", "count", "out of the int range"},
      {R"({"count": 1e10})", "count", "expected an int"},
      {R"({"flag": 1})", "flag", "expected a bool"},
      {R"({"medal": "Platinum"})", "medal", "'Platinum' is not a value of reflecttest::Medal"},
      {R"({"v3": [1, 2]})", "v3", "expected a Vector3"},
      {R"({"stage": {"laps": [{"time": "x"}]}})", "stage.laps[0].time", "expected a float"},
      {R"({"stage": {"rounds": 3}})", "stage", "unknown field 'rounds'"},
      {R"({"target": {"ref": "/Race/Nowhere"}})", "target", "resolves to nothing"},
      {R"({"label": {"ref": "/Race/Start"}})", "label", "is not a reflecttest::Label"},
      {R"({"asset": {"asset": "textures/none"}})", "asset", "does not exist"},
      {R"({"triple": [1, 2, 3, 4]})", "triple", "at most 3 elements"},
  };
  for (const Bad& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      engine::ComponentFromJson(*subject, type(), json::parse(c.json), names);
      // Reached when nothing was thrown. It records a failure without leaving the loop, so the
      // remaining cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const engine::ReflectError& e) {
      EXPECT_EQ(e.path(), c.path);
      // The reason is matched as a substring, which leaves the wording around it free to change.
      EXPECT_NE(e.reason().find(c.reason), std::string::npos) << e.reason();
    }
  }
}

}  // namespace
