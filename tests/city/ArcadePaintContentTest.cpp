// The arcade's paint as the player sees it. A livery sets its body material's colour, and the
// renderer multiplies that colour by the body's texture; so the swatch under PAINT is the colour
// the car gets only when the texture under the paint is white, with any stripes in greys. A
// coloured texture makes the swatches lie (a red body painted "white" stays red, "blue" turns
// purple). Checked on every livery the player meets: the race templates and the menu's turntable.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/assets/Texture.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

const fs::path kAssets = fs::path(BUSGAME_SOURCE_DIR) / "assets";

json Read(const fs::path& relative) {
  std::ifstream in(kAssets / relative);
  EXPECT_TRUE(in.good()) << relative;
  return json::parse(in, nullptr, false);
}

void Walk(const json& object, const std::string& path, const std::function<void(const json&, const std::string&)>& visit) {
  const std::string here = path + "/" + object.value("name", "");
  visit(object, here);
  if (object.contains("children"))
    for (const json& child : object["children"]) Walk(child, here, visit);
}

const json* Component(const json& object, const std::string& type) {
  if (!object.contains("components")) return nullptr;
  for (const json& c : object["components"])
    if (c.value("type", "") == type) return &c;
  return nullptr;
}

// What a material shows when tinted: empty when it shows the tint true, else why it does not.
std::string TintFault(const std::string& materialAsset) {
  const json material = Read(materialAsset + ".json");
  if (!material.contains("mainTexture")) return "";
  const std::string texture = material["mainTexture"].get<std::string>();
  const auto image = engine::Texture::FromFile((kAssets / (texture + ".png")).string());
  if (!image) return texture + ": cannot be read";
  const auto& px = image->pixels();
  std::map<std::array<int, 3>, int> counts;
  for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
    const int r = px[i], g = px[i + 1], b = px[i + 2];
    if (std::abs(r - g) > 2 || std::abs(g - b) > 2) {
      const std::size_t at = i / 4;
      return texture + ": coloured pixel (" + std::to_string(r) + ", " + std::to_string(g) + ", " +
             std::to_string(b) + ") at x " + std::to_string(at % image->width()) + ", y " +
             std::to_string(at / image->width());
    }
    ++counts[{r, g, b}];
  }
  auto base = counts.begin();
  for (auto it = counts.begin(); it != counts.end(); ++it)
    if (it->second > base->second) base = it;
  if (base == counts.end() || base->first[0] < 250)
    return texture + ": the body's base grey is " + std::to_string(base == counts.end() ? 0 : base->first[0]) +
           ", not white, so every paint shows darker";
  return "";
}

// The colours on the menu's swatch buttons "<prefix>1", "<prefix>2", ...
std::vector<json> Swatches(const json& menu, const std::string& prefix) {
  std::map<int, json> byNumber;
  for (const json& root : menu["objects"])
    Walk(root, "", [&](const json& o, const std::string& path) {
      const std::string panel = "/ArcadeCanvas/Panel/" + prefix;
      if (path.rfind(panel, 0) != 0) return;
      const std::string number = path.substr(panel.size());
      if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return;
      for (const json& child : o["children"])
        if (child.value("name", "") == "Swatch") byNumber[std::stoi(number)] = (*Component(child, "Image"))["color"];
    });
  std::vector<json> colours;
  for (const auto& [number, colour] : byNumber) {
    EXPECT_EQ(number, static_cast<int>(colours.size()) + 1) << prefix << " swatches are numbered from 1 without gaps";
    colours.push_back(colour);
  }
  return colours;
}

TEST(ArcadePaint, EverySwatchIsTheColourThePaintedCarShows) {
  const json menu = Read("scenes/ArcadeMenu.scene.json");
  ASSERT_TRUE(menu.is_object());
  const std::vector<json> paints = Swatches(menu, "Color");
  const std::vector<json> rims = Swatches(menu, "Rim");
  ASSERT_FALSE(paints.empty());
  ASSERT_FALSE(rims.empty());

  std::map<std::string, json> liveries;  // where -> the VehicleLivery
  for (const auto& entry : fs::directory_iterator(kAssets / "resources" / "PlayerVehicles")) {
    const json vehicle = Read(fs::relative(entry.path(), kAssets));
    if (const json* livery = Component(vehicle, "Kestrel::VehicleLivery"))
      liveries[entry.path().filename().string()] = *livery;
  }
  for (const json& root : menu["objects"])
    Walk(root, "", [&](const json& o, const std::string& path) {
      if (const json* livery = Component(o, "Kestrel::VehicleLivery")) liveries["ArcadeMenu" + path] = *livery;
    });
  ASSERT_GE(liveries.size(), 4u) << "the two kit cars, in the race and on the turntable";

  for (const auto& [where, livery] : liveries) {
    SCOPED_TRACE(where);
    EXPECT_EQ(livery["bodyColors"], json(paints)) << "paint k is swatch k";
    EXPECT_EQ(livery["rimColors"], json(rims)) << "rim k is swatch k";
    EXPECT_EQ(TintFault(livery["bodyMaterial"]["asset"]), "");
    EXPECT_EQ(TintFault(livery["rimMaterial"]["asset"]), "");
  }
}

}  // namespace
