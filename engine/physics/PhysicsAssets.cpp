/*
 * Turns JSON text from the asset database into physic materials and terrain data, and registers
 * one loader for each type. A loader parses the text into an object, then reads its fields through
 * small typed readers that throw a BadField at the first value they reject. The loader catches it,
 * logs the asset, the key and the expected form, and returns null, so a half-filled asset is not
 * handed out. Fields left out keep their defaults.
 */
#include "engine/physics/PhysicsAssets.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Texture.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/TerrainData.h"

namespace engine {

namespace {

// One field that did not read: names the file and the key.
struct BadField {
  // The path within the file, such as layers[0].tileSize, so the log points at the nested value.
  std::string key;
  std::string expected;
};

float Number(const nlohmann::json& j, const std::string& key) {
  if (!j.is_number()) throw BadField{key, "a number"};
  return j.get<float>();
}

// Accepts only JSON integers: 65 passes, while 65.0 is parsed as a floating-point number and
// rejected.
int WholeNumber(const nlohmann::json& j, const std::string& key) {
  if (!j.is_number_integer()) throw BadField{key, "a whole number"};
  return j.get<int>();
}

// A bad element is reported under the key of the whole vector, not under its own index.
Vector3 ReadVector3(const nlohmann::json& j, const std::string& key) {
  if (!j.is_array() || j.size() != 3) throw BadField{key, "[x, y, z]"};
  return {Number(j[0], key), Number(j[1], key), Number(j[2], key)};
}

Vector2 ReadVector2(const nlohmann::json& j, const std::string& key) {
  if (!j.is_array() || j.size() != 2) throw BadField{key, "[x, y]"};
  return {Number(j[0], key), Number(j[1], key)};
}

std::vector<float> NumberList(const nlohmann::json& j, const std::string& key) {
  if (!j.is_array()) throw BadField{key, "a list of numbers"};
  std::vector<float> out;
  out.reserve(j.size());
  for (const auto& v : j) out.push_back(Number(v, key));
  return out;
}

// Case matters: "average" falls through to the throw, just as a number does.
PhysicMaterialCombine ReadCombine(const nlohmann::json& j, const std::string& key) {
  if (j.is_string()) {
    const auto s = j.get<std::string>();
    if (s == "Average") return PhysicMaterialCombine::Average;
    if (s == "Minimum") return PhysicMaterialCombine::Minimum;
    if (s == "Multiply") return PhysicMaterialCombine::Multiply;
    if (s == "Maximum") return PhysicMaterialCombine::Maximum;
  }
  throw BadField{key, "one of \"Average\", \"Minimum\", \"Multiply\", \"Maximum\""};
}

std::optional<nlohmann::json> ReadObject(AssetDatabase& db, std::string_view name, const std::string& where) {
  auto text = db.ReadText(name, {".json", ""});
  if (!text) return std::nullopt;
  // With exceptions off, a syntax error yields a discarded value. That is not an object either, so
  // the test below catches bad syntax and a wrong top-level type alike.
  nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
  if (!j.is_object()) {
    Log::Error("{}: not a JSON object", where);
    return std::nullopt;
  }
  return j;
}

// The result is type-erased, so it must point to the very type this loader is registered for.
std::shared_ptr<void> LoadPhysicMaterial(AssetDatabase& db, std::string_view name) {
  const std::string where = "physic material '" + std::string(name) + "'";
  auto j = ReadObject(db, name, where);
  if (!j) return nullptr;
  auto material =
      std::make_shared<PhysicMaterial>(std::filesystem::path(std::string(name)).filename().string());
  try {
    for (auto it = j->begin(); it != j->end(); ++it) {
      const std::string& key = it.key();
      const auto& v = it.value();
      if (key == "name") {
        if (!v.is_string()) throw BadField{key, "a string"};
        material->name = v.get<std::string>();
      } else if (key == "dynamicFriction") {
        material->dynamicFriction = Number(v, key);
      } else if (key == "staticFriction") {
        material->staticFriction = Number(v, key);
      } else if (key == "bounciness") {
        material->bounciness = Number(v, key);
      } else if (key == "frictionCombine") {
        material->frictionCombine = ReadCombine(v, key);
      } else if (key == "bounceCombine") {
        material->bounceCombine = ReadCombine(v, key);
      } else {
        // An unknown key fails the whole material, so a misspelt field shows up in the log instead
        // of quietly leaving a default.
        throw BadField{key,
                       "a known field (name, dynamicFriction, staticFriction, bounciness, "
                       "frictionCombine, bounceCombine)"};
      }
    }
  } catch (const BadField& bad) {
    Log::Error("{}: field '{}': expected {}", where, bad.key, bad.expected);
    return nullptr;
  }
  return material;
}

// Reads one layer, where key is its place in the list, such as layers[1]. It catches nothing
// itself: a BadField goes up to LoadTerrainData, so one bad layer rejects the whole terrain.
TerrainLayer ReadLayer(AssetDatabase& db, const nlohmann::json& j, const std::string& key) {
  if (!j.is_object()) throw BadField{key, "a layer object"};
  TerrainLayer layer;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string field = key + "." + it.key();
    const auto& v = it.value();
    if (it.key() == "name") {
      if (!v.is_string()) throw BadField{field, "a string"};
      layer.name = v.get<std::string>();
    } else if (it.key() == "diffuseTexture") {
      // The texture is named either by a plain string or by an object whose "asset" member is a
      // string.
      std::string texture;
      if (v.is_string())
        texture = v.get<std::string>();
      else if (v.is_object() && v.contains("asset") && v["asset"].is_string())
        texture = v["asset"].get<std::string>();
      else
        throw BadField{field, "a texture name"};
      layer.diffuseTexture = db.LoadTexture(texture);
      if (!layer.diffuseTexture) throw BadField{field, "a texture that exists"};
    } else if (it.key() == "tileSize") {
      layer.tileSize = ReadVector2(v, field);
    } else {
      throw BadField{field, "a known field (name, diffuseTexture, tileSize)"};
    }
  }
  return layer;
}

// Checks every key first, then reads the values in a fixed order whatever their order in the file,
// because the heights are checked against the heightmap's size and the alpha map's cells against
// its own.
std::shared_ptr<void> LoadTerrainData(AssetDatabase& db, std::string_view name) {
  const std::string where = "terrain data '" + std::string(name) + "'";
  auto j = ReadObject(db, name, where);
  if (!j) return nullptr;
  auto data = std::make_shared<TerrainData>();
  try {
    const auto& o = *j;
    for (auto it = o.begin(); it != o.end(); ++it) {
      static const char* known[] = {"size",   "heightmapWidth", "heightmapLength", "heights",
                                    "layers", "alphamapWidth",  "alphamapHeight",  "alphamap"};
      bool ok = false;
      for (const char* k : known) ok = ok || it.key() == k;
      if (!ok)
        throw BadField{it.key(),
                       "a known field (size, heightmapWidth, heightmapLength, heights, layers, "
                       "alphamapWidth, alphamapHeight, alphamap)"};
    }
    // Looking up a missing key in a const JSON object is undefined behaviour, so each lookup from
    // here on is guarded by contains.
    if (o.contains("size")) data->size = ReadVector3(o["size"], "size");
    const int width = o.contains("heightmapWidth") ? WholeNumber(o["heightmapWidth"], "heightmapWidth") : 2;
    const int length =
        o.contains("heightmapLength") ? WholeNumber(o["heightmapLength"], "heightmapLength") : 2;
    if (width < 2 || length < 2) throw BadField{"heightmapWidth", "at least 2 samples each way"};
    data->SetHeightmapSize(width, length);
    if (o.contains("heights")) {
      const auto& rows = o["heights"];
      // Rows run along z and the numbers in a row along x: width 3 and length 2 need 2 rows of 3
      // numbers.
      if (!rows.is_array() || static_cast<int>(rows.size()) != length)
        throw BadField{"heights", std::to_string(length) + " rows of " + std::to_string(width) + " numbers"};
      std::vector<std::vector<float>> values;
      for (std::size_t z = 0; z < rows.size(); ++z) {
        values.push_back(NumberList(rows[z], "heights[" + std::to_string(z) + "]"));
        if (static_cast<int>(values.back().size()) != width)
          throw BadField{"heights[" + std::to_string(z) + "]", std::to_string(width) + " numbers"};
      }
      // Called once every row has passed its length check, so it gets a full rectangle.
      data->SetHeights(0, 0, values);
    }
    if (o.contains("layers")) {
      if (!o["layers"].is_array()) throw BadField{"layers", "a list of layers"};
      for (std::size_t i = 0; i < o["layers"].size(); ++i)
        data->terrainLayers.push_back(ReadLayer(db, o["layers"][i], "layers[" + std::to_string(i) + "]"));
    }
    const int aw = o.contains("alphamapWidth") ? WholeNumber(o["alphamapWidth"], "alphamapWidth") : 1;
    const int ah = o.contains("alphamapHeight") ? WholeNumber(o["alphamapHeight"], "alphamapHeight") : 1;
    if (aw < 1 || ah < 1) throw BadField{"alphamapWidth", "at least 1 cell each way"};
    data->SetAlphamapSize(aw, ah);
    if (o.contains("alphamap")) {
      const auto& cells = o["alphamap"];
      if (!cells.is_array() || static_cast<int>(cells.size()) != aw * ah)
        throw BadField{"alphamap", std::to_string(aw * ah) + " cells of layer weights"};
      // The flat list runs row by row: with aw = 4, cell 6 goes to column 6 % 4 = 2 of row 6 / 4 =
      // 1.
      for (int i = 0; i < aw * ah; ++i)
        data->SetAlphamap(i % aw, i / aw, NumberList(cells[i], "alphamap[" + std::to_string(i) + "]"));
    }
  } catch (const BadField& bad) {
    Log::Error("{}: field '{}': expected {}", where, bad.key, bad.expected);
    return nullptr;
  }
  return data;
}

}  // namespace

// A type that can already be loaded is skipped, so a loader registered earlier stays in place and
// a repeated call adds nothing.
void RegisterPhysicsAssetLoaders(AssetDatabase& assets) {
  if (!assets.CanLoad(typeid(PhysicMaterial)))
    assets.RegisterLoader(typeid(PhysicMaterial), &LoadPhysicMaterial);
  if (!assets.CanLoad(typeid(TerrainData))) assets.RegisterLoader(typeid(TerrainData), &LoadTerrainData);
}

}  // namespace engine
