#pragma once
// A fresh world whose assets root is a temporary folder the test writes into.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/World.h"
#include "tests/support/TempFolder.h"

namespace assetstest {

class AssetsFixture : public ::testing::Test {
 protected:
  AssetsFixture() {
    root = base / "assets";
    std::filesystem::create_directories(root);
    assets().SetRoot(root);
  }

  engine::AssetDatabase& assets() { return world.System<engine::AssetDatabase>(); }
  // Writes a file under `folder` (the assets root unless given).
  void Write(const std::string& name, const std::string& text, const std::filesystem::path& folder = {}) {
    const auto file = (folder.empty() ? root : folder) / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  void CopyGameAsset(const std::string& name) {
    std::filesystem::create_directories((root / name).parent_path());
    std::filesystem::copy_file(std::filesystem::path(BUSGAME_SOURCE_DIR) / "assets" / name, root / name);
  }

  engine::testing::TempFolder temp;
  // Holds the root and the files beside it that must stay out of reach.
  std::filesystem::path base = temp.path();
  std::filesystem::path root;
  engine::World world;
};

}  // namespace assetstest
