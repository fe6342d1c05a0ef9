// Every reflection block of the libraries is named by its library's register function: a block
// that no list names would leave its type unknown to scenes and scripts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameRegistration.h"
#include "engine/reflect/TypeRegistry.h"

namespace {

struct Block {
  std::string file;
  // The text after BUSGAME_ in the source, which later decides whether the enum lookup or the type
  // lookup is used.
  std::string macro;  // REFLECT, REFLECT_RECORD or REFLECT_ENUM
  std::string type;   // as written: "engine::RigidBody", "Kestrel::RaceManager::RaceType"
};

std::vector<Block> LibraryBlocks() {
  // The pattern is anchored to the start of the line, so an indented or commented-out macro does
  // not count. BUSGAME_REFLECT_ENUM(Kestrel::RaceManager::RaceType) yields "REFLECT_ENUM" and
  // "Kestrel::RaceManager::RaceType".
  const std::regex block(R"(^BUSGAME_(REFLECT(?:_RECORD|_ENUM)?)\(([A-Za-z_:]+)\))");
  std::vector<Block> found;
  const std::filesystem::path root(BUSGAME_SOURCE_DIR);
  for (const char* folder : {"engine", "race", "vehicles", "hud", "replay", "camera", "audio", "menu", "bus", "city",
                             "frontend", "ads", "app"}) {
    // This constructor throws when the folder does not exist, so a renamed library fails the test
    // instead of dropping out of the scan unnoticed.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
      if (entry.path().extension() != ".cpp") continue;
      std::ifstream in(entry.path());
      std::string line;
      std::smatch match;
      while (std::getline(in, line))
        if (std::regex_search(line, match, block))
          found.push_back({entry.path().lexically_relative(root).string(), match[1], match[2]});
    }
  }
  return found;
}

// The registry's name of a type: engine types read without "engine::".
std::string RegisteredName(std::string written) {
  // rfind with position 0 can match only at the front, and 8 is the length of "engine::".
  // "engine::RigidBody" becomes "RigidBody", while "Kestrel::RaceManager" stays as it is.
  if (written.rfind("engine::", 0) == 0) written.erase(0, 8);
  return written;
}

TEST(Registration, EveryLibraryReflectionBlockIsRegisteredByTheGame) {
  busgame::RegisterGame();
  const std::vector<Block> blocks = LibraryBlocks();
  // Without this floor an empty scan would pass, because the loop below would have nothing to
  // check.
  ASSERT_GT(blocks.size(), 100u) << "the scan found the libraries' blocks";
  const engine::TypeRegistry& registry = engine::TypeRegistry::Instance();
  for (const Block& b : blocks) {
    const std::string name = RegisteredName(b.type);
    const bool registered = b.macro == "REFLECT_ENUM" ? registry.FindEnumByName(name) != nullptr
                                                      : registry.FindByName(name) != nullptr;
    EXPECT_TRUE(registered) << b.type << " (" << b.file << ") is in no register function's list";
  }
}

TEST(Registration, RegisteringAgainChangesNothing) {
  busgame::RegisterGame();
  const engine::TypeInfo* race = engine::TypeRegistry::Instance().FindByName("Kestrel::RaceManager");
  ASSERT_NE(race, nullptr);
  const std::size_t fields = race->fields().size();
  // A second registration could append fields to a known type or add types again, so both counts
  // are compared.
  const std::size_t types = engine::TypeRegistry::Instance().types().size();
  busgame::RegisterGame();
  EXPECT_EQ(race->fields().size(), fields);
  EXPECT_EQ(engine::TypeRegistry::Instance().types().size(), types);
}

}  // namespace
