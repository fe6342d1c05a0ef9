#pragma once
// Every asset of a run, loaded once from the assets root and shared: two objects that name the
// same material hold the same Material, so re-texturing it shows on both.
//
// Names are paths relative to the root without extension: "materials/bus_red" reads
// materials/bus_red.json, "textures/grid" textures/grid.png, "templates/Station"
// templates/Station.json. Meshes are procedural: "primitive:box", "primitive:sphere", ...
// A name that leaves the root loads nothing and logs an error.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>

#include "engine/core/WorldSystem.h"

namespace engine {

class World;
class Material;
class Texture;
class Mesh;
struct Font;
struct TextAsset;
struct AudioClip;
struct Template;

class AssetDatabase final : public WorldSystem {
 public:
  using Loader = std::function<std::shared_ptr<void>(AssetDatabase&, std::string_view name)>;

  explicit AssetDatabase(World& world);

  // The folder every name is relative to (the build's assets folder until set).
  const std::filesystem::path& root() const { return root_; }
  // Forgets every loaded asset: only for starting over with another root.
  void SetRoot(std::filesystem::path root);

  std::shared_ptr<Material> LoadMaterial(std::string_view name);
  std::shared_ptr<Texture> LoadTexture(std::string_view name);
  std::shared_ptr<Mesh> LoadMesh(std::string_view name);
  std::shared_ptr<Template> LoadTemplate(std::string_view name);

  template <class A>
  std::shared_ptr<A> Load(std::string_view name) {
    return std::static_pointer_cast<A>(Load(std::type_index(typeid(A)), name));
  }
  // Null (with one logged error) when the type has no loader or the asset cannot be loaded.
  std::shared_ptr<void> Load(std::type_index type, std::string_view name);
  // Like Load, but a missing asset logs nothing: for callers that report the failure themselves
  // with more context (the scene loader names the file, object and field). Errors inside a file
  // that exists (a bad material field) are still logged by its loader.
  std::shared_ptr<void> TryLoad(std::type_index type, std::string_view name);
  template <class A>
  std::shared_ptr<A> TryLoad(std::string_view name) {
    return std::static_pointer_cast<A>(TryLoad(std::type_index(typeid(A)), name));
  }
  bool CanLoad(std::type_index type) const { return loaders_.count(type) != 0; }

  // Adds a loader for another asset type (shaders, for instance).
  void RegisterLoader(std::type_index type, Loader loader) { loaders_[type] = std::move(loader); }
  // Puts an asset made in code under a name, so that files can name it.
  void Add(std::type_index type, std::string name, std::shared_ptr<void> asset);

  // The name an asset was loaded under; nothing for assets made in code.
  std::optional<std::string> NameOf(const void* asset) const;

  // The file a name refers to inside the root, trying the extensions in order ("" = as given);
  // nothing when it leaves the root or no such file exists.
  std::optional<std::filesystem::path> FindFile(std::string_view name,
                                                std::initializer_list<std::string_view> extensions) const;
  // Reads a whole file inside the root; nothing when it cannot.
  std::optional<std::string> ReadText(std::string_view name,
                                      std::initializer_list<std::string_view> extensions) const;

 private:
  void RegisterBuiltInLoaders();

  World& world_;
  std::filesystem::path root_;
  std::unordered_map<std::type_index, Loader> loaders_;
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>, std::less<>> loaded_;
  std::unordered_map<const void*, std::string> names_;
};

}  // namespace engine
