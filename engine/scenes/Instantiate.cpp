/*
 * Builds copies of templates and of live objects along one path. A live object is first written to
 * scene JSON by an ObjectTreeWriter, while a template already holds such JSON. Build then has an
 * ObjectTreeReader create the objects and read their fields, and finally adds the name suffix and
 * the pose. A std::exception on the way is logged and gives a null result, after the half-built
 * tree is rolled back.
 */
#include "engine/scenes/Instantiate.h"

#include <optional>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scenes/ObjectTreeReader.h"
#include "engine/scenes/ObjectTreeWriter.h"

namespace engine {
namespace {

struct Pose {
  Vector3 position;
  Quaternion rotation;
};

SceneObject* Build(World& world, const nlohmann::json& tree, const std::string& file,
                   const CloneTables* tables, const std::optional<Pose>& pose, Transform* parent) {
  // Declared first so that it closes last: the fields are read, or the failed tree is rolled back,
  // before the batch ends.
  World::ActivationBatch batch(world);
  ObjectTreeReader reader(world, world.System<AssetDatabase>());
  reader.SetCloneTables(tables);
  try {
    SceneObject& clone =
        reader.AddObject(tree, reader.BeginFile(file), parent, parent ? nullptr : &world.activeScene());
    reader.ReadFields();
    clone.set_name(clone.name() + "(Clone)");
    if (pose) clone.transform().SetPositionAndRotation(pose->position, pose->rotation);
    return &clone;
  } catch (const std::exception& e) {
    reader.RollBack();
    // A SceneError already carries the file in its text; for other exceptions it is put in front
    // here.
    if (dynamic_cast<const SceneError*>(&e))
      Log::Error("Instantiate: {}", e.what());
    else
      Log::Error("Instantiate: {}: {}", file, e.what());
    return nullptr;
  }
}

SceneObject* CloneLive(World& world, const SceneObject& original, const std::optional<Pose>& pose,
                       Transform* parent) {
  // The writer holds the tables and the reader is given a pointer to them, so the writer has to
  // outlive Build.
  ObjectTreeWriter writer(ObjectTreeWriter::Mode::Clone, nullptr);
  const nlohmann::json tree = writer.WriteObject(original);
  return Build(world, tree, "a copy of '" + original.Path() + "'", &writer.tables(), pose, parent);
}

}  // namespace

SceneObject* Instantiate(World& world, const Template& original, Transform* parent) {
  // Without tables, an "external" reference in the JSON resolves to null. A template with no file
  // is reported under its own name.
  return Build(world, original.root, original.file.empty() ? original.name : original.file, nullptr,
               std::nullopt, parent);
}

SceneObject* Instantiate(World& world, const Template& original, const Vector3& position,
                         const Quaternion& rotation, Transform* parent) {
  return Build(world, original.root, original.file.empty() ? original.name : original.file, nullptr,
               Pose{position, rotation}, parent);
}

SceneObject* Instantiate(World& world, const std::shared_ptr<Template>& original, const Vector3& position,
                         const Quaternion& rotation, Transform* parent) {
  if (!original) {
    Log::Error("Instantiate: the template is missing (null)");
    return nullptr;
  }
  return Instantiate(world, *original, position, rotation, parent);
}

SceneObject* Instantiate(World& world, const SceneObject& original, Transform* parent) {
  return CloneLive(world, original, std::nullopt, parent);
}

SceneObject* Instantiate(World& world, const SceneObject& original, const Vector3& position,
                         const Quaternion& rotation, Transform* parent) {
  return CloneLive(world, original, Pose{position, rotation}, parent);
}

namespace detail {
Component* MatchingComponent(const Component& original, SceneObject& clone) {
  const auto& mine = original.gameObject().components();
  std::size_t index = 0;
  while (index < mine.size() && mine[index].get() != &original) ++index;
  const auto& theirs = clone.components();
  // The same position is tried first, which tells two components of one type apart. If the type
  // there differs, the first component of exactly that type is taken, and null is returned if
  // there is none.
  if (index < theirs.size() && typeid(*theirs[index]) == typeid(original)) return theirs[index].get();
  for (const auto& c : theirs)
    if (typeid(*c) == typeid(original)) return c.get();
  return nullptr;
}
}  // namespace detail

}  // namespace engine
