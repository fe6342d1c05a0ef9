// Loading a large scene file and cloning a mid-sized template, the two costs a level pays when it
// starts and while it spawns racers, passengers and props.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Template.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/RegisterTypes.h"
#include "engine/scenes/Instantiate.h"
#include "engine/scenes/ObjectTreeWriter.h"
#include "engine/scenes/SceneManager.h"

namespace scenebench {

// A typical designer component: a few settings and references to other objects.
class Prop : public engine::Behaviour {
 public:
  float weight = 1;
  int points = 0;
  std::string label;
  engine::Vector3 offset;
  engine::Color tint = engine::Color::white();
  engine::Ref<engine::SceneObject> next;
  std::vector<engine::Ref<engine::Transform>> parts;
};

}  // namespace scenebench

// These names are the keys that PropComponent writes into the JSON, so a renamed field has to
// change in both places.
BUSGAME_REFLECT(scenebench::Prop) {
  using scenebench::Prop;
  type.Base<engine::Behaviour>()
      .Field("weight", &Prop::weight)
      .Field("points", &Prop::points)
      .Field("label", &Prop::label)
      .Field("offset", &Prop::offset)
      .Field("tint", &Prop::tint)
      .Field("next", &Prop::next)
      .Field("parts", &Prop::parts);
}

// This binary's own types, registered before main() runs (an object of the binary is always linked).
namespace {
// The comma expression supplies true as the initial value, which lets a constant at namespace
// scope carry the registration call.
[[maybe_unused]] const bool registered = (engine::RegisterTypes<scenebench::Prop>(), true);
}  // namespace

namespace {

using nlohmann::json;

// A temporary asset root holding the generated files. It must be declared before the World that
// reads from it, so that the folder is removed only after the World has gone.
class BenchRoot {
 public:
  BenchRoot() {
    // The process id keeps two runs of the benchmark at the same time out of each other's folder.
    path_ = std::filesystem::temp_directory_path() / ("busgame-scenes-bench-" + std::to_string(getpid()));
    // Both subfolders must exist before Write is called, because an ofstream does not create
    // missing directories.
    std::filesystem::create_directories(path_ / "scenes");
    std::filesystem::create_directories(path_ / "templates");
  }
  ~BenchRoot() {
    std::error_code ignored;
    // Errors go into a variable that nobody reads, because throwing from a destructor would end
    // the program.
    std::filesystem::remove_all(path_, ignored);
  }
  // The name is relative to the root and includes the subfolder. The stream is a temporary, so the
  // file is flushed and closed by the end of the statement and can be loaded straight away.
  void Write(const std::string& name, const json& content) const {
    std::ofstream(path_ / name) << content.dump();
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Varies the values with i so that neighbouring props differ: i = 8 gives weight 2.5, points 8 and
// offset (8, 0.5, -2). The doubled braces around "ref" make a JSON object; a single pair would
// become a two-element array.
json PropComponent(int i, const std::string& next, const json& parts) {
  return {{"type", "scenebench::Prop"},
          {"weight", 1.5 + i % 7},
          {"points", i},
          {"label", "prop " + std::to_string(i)},
          {"offset", {i % 10, 0.5, -(i % 3)}},
          {"tint", {0.2, 0.4, 0.6, 1.0}},
          {"next", {{"ref", next}}},
          {"parts", parts}};
}

// 500 blocks of 10 objects (a root and 9 children), each with a Prop that refers to a sibling and
// lists its children: 5,000 objects.
json BigScene() {
  json objects = json::array();
  for (int block = 0; block < 500; ++block) {
    // References are written as full paths from the scene's top level, such as /Block7/Part3, so
    // each block needs a name of its own for its references to be unambiguous.
    const std::string root = "/Block" + std::to_string(block);
    json children = json::array();
    json parts = json::array();
    for (int c = 0; c < 9; ++c) {
      const std::string name = "Part" + std::to_string(c);
      children.push_back(
          {{"name", name},
           {"transform", {{"position", {c, 0, block}}, {"rotation", {0, c * 10, 0}}}},
           {"components", {PropComponent(c, root + "/Part" + std::to_string((c + 1) % 9), json::array())}}});
      parts.push_back({{"ref", root + "/" + name}});
    }
    // Only the block's root carries the full parts list, nine references to its children, besides
    // its next reference to Part0.
    objects.push_back({{"name", "Block" + std::to_string(block)},
                       {"transform", {{"position", {block, 0, 0}}}},
                       {"components", {PropComponent(block, root + "/Part0", parts)}},
                       {"children", children}});
  }
  return {{"objects", objects}};
}

// A bus-sized template: a root, 7 parts with 6 pieces each: 50 objects.
json FiftyObjectTemplate() {
  // The pieces of a part all refer back up to that part, while the parts form a ring in which
  // Part6 leads to Part0. A clone therefore has references going up, across and, from the root,
  // down the tree.
  json parts = json::array();
  json partRefs = json::array();
  for (int p = 0; p < 7; ++p) {
    const std::string part = "/Bus/Part" + std::to_string(p);
    json pieces = json::array();
    for (int q = 0; q < 6; ++q)
      pieces.push_back({{"name", "Piece" + std::to_string(q)},
                        {"transform", {{"position", {q, 1, p}}}},
                        {"components", {PropComponent(q, part, json::array())}}});
    parts.push_back(
        {{"name", "Part" + std::to_string(p)},
         {"components", {PropComponent(p, "/Bus/Part" + std::to_string((p + 1) % 7), json::array())}},
         {"children", pieces}});
    partRefs.push_back({{"ref", part}});
  }
  // The root's name has to stay "Bus", because the reference paths built above begin with it.
  return {{"name", "Bus"}, {"components", {PropComponent(0, "/Bus/Part0", partRefs)}}, {"children", parts}};
}

void BM_LoadScene5000Objects(benchmark::State& state) {
  BenchRoot root;
  root.Write("scenes/Big.scene.json", BigScene());
  root.Write("scenes/Empty.scene.json", json{{"objects", json::array()}});
  engine::World world;
  world.System<engine::AssetDatabase>().SetRoot(root.path());
  auto& scenes = world.System<engine::SceneManager>();
  // Going to the empty scene while the clock is stopped means that each timed load starts from an
  // almost empty world. Without it, from the second round on, the timing would include getting rid
  // of the previous 5,000 objects.
  for (auto _ : state) {
    // SkipWithError does not leave the function; the rest of this round still runs, and the loop
    // ends at its next check.
    if (!scenes.LoadSceneNow("Big")) state.SkipWithError("the scene did not load");
    state.PauseTiming();
    scenes.LoadSceneNow("Empty");
    state.ResumeTiming();
  }
  state.counters["objects"] = 5000;
}
BENCHMARK(BM_LoadScene5000Objects)->Unit(benchmark::kMillisecond);

// The other half of a scene switch: destroying the 5,000 objects of the scene being left.
void BM_UnloadScene5000Objects(benchmark::State& state) {
  BenchRoot root;
  root.Write("scenes/Big.scene.json", BigScene());
  root.Write("scenes/Empty.scene.json", json{{"objects", json::array()}});
  engine::World world;
  world.System<engine::AssetDatabase>().SetRoot(root.path());
  auto& scenes = world.System<engine::SceneManager>();
  for (auto _ : state) {
    // The mirror image of the load benchmark: filling the world is untimed, and the switch to the
    // empty scene is what gets measured, including the small cost of loading that scene.
    state.PauseTiming();
    if (!scenes.LoadSceneNow("Big")) state.SkipWithError("the scene did not load");
    state.ResumeTiming();
    scenes.LoadSceneNow("Empty");
  }
}
BENCHMARK(BM_UnloadScene5000Objects)->Unit(benchmark::kMillisecond);

void BM_InstantiateFiftyObjectTemplate(benchmark::State& state) {
  BenchRoot root;
  root.Write("templates/Bus.json", FiftyObjectTemplate());
  engine::World world;
  world.System<engine::AssetDatabase>().SetRoot(root.path());
  // Loaded once before the loop, so reading the file is not part of the cloning time.
  auto bus = world.System<engine::AssetDatabase>().LoadTemplate("templates/Bus");
  int made = 0;
  for (auto _ : state) {
    // The running count serves as the z position, so successive clones stand one unit apart.
    engine::SceneObject* clone = engine::Instantiate(
        world, bus, engine::Vector3{0, 0, static_cast<float>(made)}, engine::Quaternion::identity());
    if (!clone) state.SkipWithError("the template did not clone");
    // At 50 objects per clone, the scene holds up to 10,000 objects before it is unloaded with the
    // clock stopped.
    if (++made % 200 == 0) {  // keep the world from growing without bound
      state.PauseTiming();
      world.UnloadScene(world.activeScene());
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_InstantiateFiftyObjectTemplate)->Unit(benchmark::kMicrosecond);

// Cloning a live object tree of the same size (Instantiate of a spawned racer).
void BM_InstantiateFiftyObjectLiveTree(benchmark::State& state) {
  BenchRoot root;
  root.Write("templates/Bus.json", FiftyObjectTemplate());
  engine::World world;
  world.System<engine::AssetDatabase>().SetRoot(root.path());
  auto bus = world.System<engine::AssetDatabase>().LoadTemplate("templates/Bus");
  engine::Scene& keep = world.CreateScene("Originals");
  // Instantiate is given no scene, so the active one is set before each use: the original is made
  // under Originals, and Clones takes over before the loop starts. That keeps the object being
  // copied apart from the scene that the loop unloads first.
  world.SetActiveScene(keep);
  engine::SceneObject* original = engine::Instantiate(world, *bus);
  world.SetActiveScene(world.CreateScene("Clones"));
  int made = 0;
  for (auto _ : state) {
    if (!engine::Instantiate(world, *original)) state.SkipWithError("the object did not clone");
    // Pausing and resuming the clock has a cost of its own, so the cleanup is done once in 200
    // rounds and not after each clone.
    if (++made % 200 == 0) {
      state.PauseTiming();
      world.UnloadScene(world.activeScene());
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_InstantiateFiftyObjectLiveTree)->Unit(benchmark::kMicrosecond);

// The first half of cloning a live tree: writing it out (the second half reads it like a template).
void BM_WriteFiftyObjectLiveTree(benchmark::State& state) {
  BenchRoot root;
  root.Write("templates/Bus.json", FiftyObjectTemplate());
  engine::World world;
  world.System<engine::AssetDatabase>().SetRoot(root.path());
  auto bus = world.System<engine::AssetDatabase>().LoadTemplate("templates/Bus");
  engine::SceneObject* original = engine::Instantiate(world, *bus);
  for (auto _ : state) {
    // A new writer for each round carries nothing over from the last one, so its construction is
    // part of the measured time.
    engine::ObjectTreeWriter writer(engine::ObjectTreeWriter::Mode::Clone, nullptr);
    // Without DoNotOptimize the compiler could treat the unused result as removable work.
    benchmark::DoNotOptimize(writer.WriteObject(*original));
  }
}
BENCHMARK(BM_WriteFiftyObjectLiveTree)->Unit(benchmark::kMicrosecond);

}  // namespace
