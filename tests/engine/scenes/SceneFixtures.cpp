/*
 * Connects the test component types to the engine and fills the temporary assets root. The
 * reflection blocks tie JSON field names to members, and a static initializer registers the types
 * so that scene files can name them. A test first writes its files and then calls UseRoot(), which
 * directs the asset database to the folder and reloads the project settings. The Wiring counters
 * are shared by the whole process and are set back to zero for each fixture.
 */
#include "SceneFixtures.h"


#include <fstream>

#include "engine/assets/AssetDatabase.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/RegisterTypes.h"
#include "engine/scenes/ProjectSettings.h"

namespace scenetest {

int Wiring::created = 0;
int Wiring::destroyed = 0;

// Static counters outlive a fixture, so without this reset a check such as created == 1 would
// depend on which tests ran before.
AssetsRootTest::AssetsRootTest() { Wiring::created = Wiring::destroyed = 0; }

// An output stream does not create folders, so they are made first. Binary mode keeps line ends as
// given, and the temporary stream closes at the end of its statement, so the file is complete on
// return.
void AssetsRootTest::Write(const std::string& name, const std::string& text) const {
  std::filesystem::create_directories((root / name).parent_path());
  std::ofstream(root / name, std::ios::binary) << text;
}

// Without overwrite_existing, copy_file reports an error when the target already exists.
void AssetsRootTest::CopyGameAsset(const std::string& name) const {
  std::filesystem::create_directories((root / name).parent_path());
  std::filesystem::copy_file(std::filesystem::path(BUSGAME_SOURCE_DIR) / "assets" / name, root / name,
                             std::filesystem::copy_options::overwrite_existing);
}

// The root is set before the reload so that the settings come from the new folder.
void AssetsRootTest::UseRoot() {
  world.System<engine::AssetDatabase>().SetRoot(root);
  world.System<engine::ProjectSettings>().Reload();
}

}  // namespace scenetest

using namespace scenetest;

BUSGAME_REFLECT_ENUM(scenetest::Gear) {
  e.Value(Gear::Reverse, "Reverse")
      .Value(Gear::Neutral, "Neutral")
      .Value(Gear::First, "First")
      .Value(Gear::Second, "Second");
}

BUSGAME_REFLECT_RECORD(scenetest::Stop) {
  type.Field("name", &Stop::name).Field("position", &Stop::position).Field("waiting", &Stop::waiting);
}

BUSGAME_REFLECT_RECORD(scenetest::Route) {
  type.Field("title", &Route::title).Field("gear", &Route::gear).Field("stops", &Route::stops);
}

BUSGAME_REFLECT(scenetest::Sign) {
  type.Base<engine::Behaviour>().Field("text", &Sign::text);
}

BUSGAME_REFLECT(scenetest::Kinds) {
  type.Base<engine::Behaviour>()
      .Field("flag", &Kinds::flag)
      .Field("count", &Kinds::count)
      .Field("speed", &Kinds::speed)
      .Field("title", &Kinds::title)
      .Field("gear", &Kinds::gear)
      .Field("v2", &Kinds::v2)
      .Field("v3", &Kinds::v3)
      .Field("v4", &Kinds::v4)
      .Field("q", &Kinds::q)
      .Field("tint", &Kinds::tint)
      .Field("weights", &Kinds::weights)
      .Field("triple", &Kinds::triple)
      .Field("route", &Kinds::route)
      .Field("routes", &Kinds::routes)
      .Field("target", &Kinds::target)
      .Field("anchor", &Kinds::anchor)
      .Field("sign", &Kinds::sign)
      .Field("targets", &Kinds::targets)
      .Field("material", &Kinds::material)
      .Field("texture", &Kinds::texture)
      .Field("crateTemplate", &Kinds::crateTemplate);
}

// The working and siblingSetAtCreate members are left out, so a clone gets neither from its
// source: its own OnCreate() sets the latter.
BUSGAME_REFLECT(scenetest::Wiring) {
  type.Base<engine::Behaviour>()
      .Field("sibling", &Wiring::sibling)
      .Field("parts", &Wiring::parts)
      .Field("outside", &Wiring::outside)
      .Field("sign", &Wiring::sign)
      .Field("score", &Wiring::score);
}

// This binary's own types, registered before main() runs (an object of the binary is always linked).
namespace {
// The comma operator runs the registration and then yields true, which gives the constant its
// value.
[[maybe_unused]] const bool registered =
    (engine::RegisterTypes<scenetest::Gear, scenetest::Stop, scenetest::Route, scenetest::Sign,
                           scenetest::Kinds, scenetest::Wiring>(),
     true);
}  // namespace
