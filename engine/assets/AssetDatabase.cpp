/*
 * Loads assets by type and name and caches them, so that repeated requests return the same object.
 * A request goes through Load to TryLoad, which looks in the cache and then calls the loader
 * registered for the type; loaders find their files through FindFile and ReadText under the root
 * folder. A loader may call back into the database, as a material does for its textures. Two maps
 * are kept in step: one from type and name to asset, the other from an asset's address back to its
 * name.
 */
#include "engine/assets/AssetDatabase.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include "engine/assets/AssetPath.h"
#include "engine/assets/AudioClip.h"
#include "engine/assets/Font.h"
#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/assets/MeshPrimitives.h"
#include "engine/assets/ShaderNames.h"
#include "engine/assets/Template.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/Texture.h"
#include "engine/core/Log.h"

#ifndef BUSGAME_DEFAULT_ASSETS_DIR
// Used when the build sets no folder; being relative, it is resolved against the working
// directory.
#define BUSGAME_DEFAULT_ASSETS_DIR "assets"
#endif

namespace engine {
namespace {

// Takes three or four numbers, with alpha defaulting to 1: [1, 0.5, 0] becomes an opaque colour.
// The values are not limited to 0..1.
std::optional<Color> ReadColor(const nlohmann::json& j) {
  if (!j.is_array() || j.size() < 3 || j.size() > 4) return std::nullopt;
  for (const auto& c : j)
    if (!c.is_number()) return std::nullopt;
  return Color{j[0].get<float>(), j[1].get<float>(), j[2].get<float>(),
               j.size() == 4 ? j[3].get<float>() : 1.0f};
}

std::optional<Vector2> ReadVector2(const nlohmann::json& j) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return std::nullopt;
  return Vector2{j[0].get<float>(), j[1].get<float>()};
}

// A texture slot names a texture as "textures/grid" or {"asset": "textures/grid"}.
std::optional<std::string> TextureName(const nlohmann::json& j) {
  if (j.is_string()) return j.get<std::string>();
  if (j.is_object() && j.contains("asset") && j["asset"].is_string()) return j["asset"].get<std::string>();
  return std::nullopt;
}

// Reading is strict: the first unknown field or bad value rejects the whole material, so a
// misspelt key shows up as an error instead of being ignored. A missing file gives null without a
// message here; Load reports it.
std::shared_ptr<void> LoadMaterialFile(AssetDatabase& db, std::string_view name) {
  auto text = db.ReadText(name, {".json", ""});
  if (!text) return nullptr;
  // Exceptions are turned off, so malformed text gives a discarded value, which the object check
  // below catches.
  nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
  const std::string where = "material '" + std::string(name) + "'";
  if (!j.is_object()) {
    Log::Error("{}: not a JSON object", where);
    return nullptr;
  }
  auto material = std::make_shared<Material>();
  material->name = std::string(name);
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    const auto& v = it.value();
    bool ok = true;
    if (key == "shader") {
      ok = v.is_string();
      if (ok) material->shader = v.get<std::string>();
      if (ok && !IsBuiltInShader(material->shader))
        Log::Warning("{}: shader '{}' is not built in; it draws as 'Standard'", where, material->shader);
    } else if (key == "color") {
      auto c = ReadColor(v);
      ok = c.has_value();
      if (ok) material->color = *c;
    } else if (key == "mainTexture") {
      // An explicit null is accepted and leaves the material without a main texture being set; a
      // texture that is named but fails to load rejects the material.
      if (!v.is_null()) {
        auto texture = TextureName(v);
        ok = texture.has_value();
        if (ok) {
          material->mainTexture = db.LoadTexture(*texture);
          ok = material->mainTexture != nullptr;
        }
      }
    } else if (key == "mainTextureScale" || key == "mainTextureOffset") {
      auto s = ReadVector2(v);
      ok = s.has_value();
      if (ok) (key == "mainTextureScale" ? material->mainTextureScale : material->mainTextureOffset) = *s;
    } else if (key == "renderQueue") {
      ok = v.is_number_integer();
      if (ok) material->renderQueue = v.get<int>();
    } else if (key == "textures") {
      ok = v.is_object();
      // Testing `ok` in the condition stops at the first bad slot, so a later good one cannot
      // overwrite the failure. A null slot is declared without a texture and is no error.
      for (auto slot = v.begin(); ok && slot != v.end(); ++slot) {
        if (slot.value().is_null()) {
          material->DeclareTexture(slot.key());
          continue;
        }
        auto texture = TextureName(slot.value());
        auto loaded = texture ? db.LoadTexture(*texture) : nullptr;
        ok = loaded != nullptr;
        if (ok) material->SetTexture(slot.key(), loaded);
      }
    } else if (key == "floats") {
      ok = v.is_object();
      for (auto f = v.begin(); ok && f != v.end(); ++f) {
        ok = f.value().is_number();
        if (ok) material->SetFloat(f.key(), f.value().get<float>());
      }
    } else if (key == "colors") {
      ok = v.is_object();
      for (auto c = v.begin(); ok && c != v.end(); ++c) {
        auto colour = ReadColor(c.value());
        ok = colour.has_value();
        if (ok) material->SetColor(c.key(), *colour);
      }
    } else {
      Log::Error("{}: unknown field '{}'", where, key);
      return nullptr;
    }
    if (!ok) {
      Log::Error("{}: bad value for '{}': {}", where, key, v.dump());
      return nullptr;
    }
  }
  return material;
}

// The order of the extensions decides between files of the same name: a .png is taken before a
// .jpg.
std::shared_ptr<void> LoadTextureFile(AssetDatabase& db, std::string_view name) {
  auto file = db.FindFile(name, {".png", ".jpg", ""});
  if (!file) return nullptr;
  auto texture = Texture::FromFile(file->string());
  if (texture) texture->name = std::string(name);
  return texture;
}

std::shared_ptr<void> LoadPrimitiveMesh(AssetDatabase&, std::string_view name) {
  constexpr std::string_view prefix = "primitive:";
  // Names shorter than the prefix are fine, since substr clips its length; they simply fail the
  // comparison. "primitive:box" passes and leaves "box" as the shape.
  if (name.substr(0, prefix.size()) != prefix) {
    Log::Error("mesh '{}': meshes are procedural (primitive:box, sphere, cylinder, capsule, plane, quad)",
               name);
    return nullptr;
  }
  std::string_view shape = name.substr(prefix.size());
  std::shared_ptr<Mesh> mesh;
  if (shape == "box" || shape == "cube")
    mesh = MeshPrimitives::Box();
  else if (shape == "sphere")
    mesh = MeshPrimitives::Sphere();
  else if (shape == "cylinder")
    mesh = MeshPrimitives::Cylinder();
  else if (shape == "capsule")
    mesh = MeshPrimitives::Capsule();
  else if (shape == "plane")
    mesh = MeshPrimitives::Plane();
  else if (shape == "quad")
    mesh = MeshPrimitives::Quad();
  if (!mesh) {
    Log::Error("mesh '{}': no such primitive", name);
    return nullptr;
  }
  mesh->name = std::string(name);
  return mesh;
}

std::shared_ptr<void> LoadTemplateFile(AssetDatabase& db, std::string_view name) {
  // The path is looked up separately from the text because the template also records its file
  // relative to the root, which the error below prints.
  auto file = db.FindFile(name, {".json", ""});
  if (!file) return nullptr;
  auto text = db.ReadText(name, {".json", ""});
  if (!text) return nullptr;
  auto asset = std::make_shared<Template>();
  asset->name = std::string(name);
  asset->file = file->lexically_relative(db.root()).generic_string();
  asset->root = nlohmann::json::parse(*text, nullptr, false);
  if (asset->root.is_discarded() || !asset->root.is_object()) {
    Log::Error("{}: not a JSON object tree", asset->file);
    return nullptr;
  }
  return asset;
}

}  // namespace

AssetDatabase::AssetDatabase(World& world) : world_(world), root_(BUSGAME_DEFAULT_ASSETS_DIR) {
  RegisterBuiltInLoaders();
}

std::shared_ptr<Material> AssetDatabase::LoadMaterial(std::string_view name) {
  return Load<Material>(name);
}
std::shared_ptr<Texture> AssetDatabase::LoadTexture(std::string_view name) {
  return Load<Texture>(name);
}
std::shared_ptr<Mesh> AssetDatabase::LoadMesh(std::string_view name) {
  return Load<Mesh>(name);
}
std::shared_ptr<Template> AssetDatabase::LoadTemplate(std::string_view name) {
  return Load<Template>(name);
}

// The cached assets belong to the old folder, so both maps are emptied together, including assets
// put in with Add. Loaders stay registered, and assets still held by a shared pointer elsewhere
// stay alive.
void AssetDatabase::SetRoot(std::filesystem::path root) {
  root_ = std::move(root);
  loaded_.clear();
  names_.clear();
}

void AssetDatabase::RegisterBuiltInLoaders() {
  RegisterLoader(typeid(Material), &LoadMaterialFile);
  RegisterLoader(typeid(Texture), &LoadTextureFile);
  RegisterLoader(typeid(Mesh), &LoadPrimitiveMesh);
  RegisterLoader(typeid(Template), &LoadTemplateFile);
  RegisterLoader(typeid(TextAsset), [](AssetDatabase& db, std::string_view name) -> std::shared_ptr<void> {
    auto text = db.ReadText(name, {".txt", ".json", ""});
    if (!text) return nullptr;
    return std::make_shared<TextAsset>(TextAsset{std::string(name), std::move(*text)});
  });
  // Fonts and audio clips only record the path of a file that exists; its contents are not read
  // here.
  RegisterLoader(typeid(Font), [](AssetDatabase& db, std::string_view name) -> std::shared_ptr<void> {
    auto file = db.FindFile(name, {".ttf", ".otf", ""});
    if (!file) return nullptr;
    return std::make_shared<Font>(Font{std::string(name), file->string()});
  });
  RegisterLoader(typeid(AudioClip), [](AssetDatabase& db, std::string_view name) -> std::shared_ptr<void> {
    auto file = db.FindFile(name, {".wav", ".ogg", ""});
    if (!file) return nullptr;
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::string(name);
    clip->path = file->string();
    return clip;
  });
}

// Adds the error messages that TryLoad leaves out, telling a type without a loader from an asset
// whose loader failed.
std::shared_ptr<void> AssetDatabase::Load(std::type_index type, std::string_view name) {
  std::shared_ptr<void> asset = TryLoad(type, name);
  if (!asset) {
    if (loaders_.count(type) == 0)
      Log::Error("asset '{}': assets of this type cannot be loaded by name", name);
    else
      Log::Error("asset '{}' could not be loaded from {}", name, root_.string());
  }
  return asset;
}

// The type is part of the key, so one name can be cached both as a material and as a text asset.
// Failures are not cached: the next request runs the loader again.
std::shared_ptr<void> AssetDatabase::TryLoad(std::type_index type, std::string_view name) {
  auto key = std::make_pair(type, std::string(name));
  if (auto found = loaded_.find(key); found != loaded_.end()) return found->second;
  auto loader = loaders_.find(type);
  if (loader == loaders_.end()) return nullptr;
  // The loader may add other assets to the cache while it runs, so no iterator into loaded_ is
  // held across this call.
  std::shared_ptr<void> asset = loader->second(*this, name);
  if (!asset) return nullptr;
  // Has to come before the emplace, which moves the name out of the key.
  names_[asset.get()] = key.second;
  loaded_.emplace(std::move(key), asset);
  return asset;
}

// Replaces an asset already cached under the same type and name. TryLoad checks the cache before
// the loaders, so a type without a loader can be served this way.
void AssetDatabase::Add(std::type_index type, std::string name, std::shared_ptr<void> asset) {
  names_[asset.get()] = name;
  loaded_[std::make_pair(type, std::move(name))] = std::move(asset);
}

std::optional<std::string> AssetDatabase::NameOf(const void* asset) const {
  auto found = names_.find(asset);
  if (found == names_.end()) return std::nullopt;
  return found->second;
}

std::optional<std::filesystem::path> AssetDatabase::FindFile(
    std::string_view name, std::initializer_list<std::string_view> extensions) const {
  // The first existing file wins. An empty extension tries the name as written: with {".png",
  // ".jpg", ""}, "grid.png" is tried as "grid.png.png", "grid.png.jpg" and then "grid.png". A
  // candidate that leaves the root ends the whole search.
  for (std::string_view extension : extensions) {
    auto path = ConfinedPath(root_, std::string(name) + std::string(extension));
    if (!path) {
      Log::Error("asset '{}': the path leaves the assets folder", name);
      return std::nullopt;
    }
    // With an error code, a failed file query counts as not found instead of throwing.
    std::error_code ec;
    if (std::filesystem::is_regular_file(*path, ec)) return path;
  }
  return std::nullopt;
}

std::optional<std::string> AssetDatabase::ReadText(std::string_view name,
                                                   std::initializer_list<std::string_view> extensions) const {
  auto file = FindFile(name, extensions);
  if (!file) return std::nullopt;
  // Binary mode keeps line endings as they are in the file on every platform.
  std::ifstream in(*file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  // An empty file inserts nothing and sets the fail bit of `out`, but str() still returns an empty
  // string, so the caller can tell it from a missing file.
  out << in.rdbuf();
  return out.str();
}

}  // namespace engine
