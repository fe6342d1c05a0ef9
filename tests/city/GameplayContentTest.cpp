// The Gameplay level as data: what a level designer promises the game (a closed circuit of the
// right length, five levels with their own stations, the buses and names the race loads). The
// scene itself loading without errors is the scenario gameplay_load.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace {

using nlohmann::json;

// The build must define BUSGAME_SOURCE_DIR as a string literal. Rooting the path there keeps the
// tests independent of the working directory.
const std::filesystem::path kAssets = std::filesystem::path(BUSGAME_SOURCE_DIR) / "assets";

// With exceptions off, malformed or missing input yields a discarded value rather than a throw.
// The stream check does not stop the caller, so the fixture tests is_object() before it looks
// anything up.
json Read(const std::string& relative) {
  std::ifstream in(kAssets / relative);
  EXPECT_TRUE(in.good()) << relative;
  return json::parse(in, nullptr, false);
}

// The scene file keeps its roots under "objects" while an object keeps its own under "children",
// so one lookup serves both. It looks one level down and the first match wins. The parent must
// hold one of the two lists, because indexing const json by an absent key is undefined. The result
// points into parent and lives no longer than it does.
const json* FindChild(const json& parent, const std::string& name) {
  const json& list = parent.contains("children") ? parent["children"] : parent["objects"];
  for (const json& child : list)
    if (child.value("name", "") == name) return &child;
  return nullptr;
}

// Returns the first component of that type, as a pointer into object, or null when there is none.
// Callers that dereference the result at once rely on the component being there.
const json* Component(const json& object, const std::string& type) {
  if (!object.contains("components")) return nullptr;
  for (const json& c : object["components"])
    if (c.value("type", "") == type) return &c;
  return nullptr;
}

// Visits the object itself before its descendants, depth first. It follows "children" alone, so
// the contents of a template that an object merely names are not visited.
void Walk(const json& object, const std::function<void(const json&)>& visit) {
  visit(object);
  if (object.contains("children"))
    for (const json& child : object["children"]) Walk(child, visit);
}

// race points into scene, so scene must stay unmodified while a test uses it. A failed ASSERT in
// SetUp keeps the test body from running, which is why the bodies dereference race unchecked.
class GameplayContent : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = Read("scenes/Gameplay.scene.json");
    ASSERT_TRUE(scene.is_object());
    race = FindChild(scene, "RaceManager");
    ASSERT_NE(race, nullptr);
  }
  json scene;
  const json* race = nullptr;
};

TEST_F(GameplayContent, CircuitIsAClosedCityLoopOfTheRightLength) {
  const json* route = FindChild(*race, "Route");
  ASSERT_NE(route, nullptr);
  std::vector<std::array<double, 3>> nodes;
  // The order of this list, not the order of the child objects, defines the circuit. Positions are
  // therefore gathered by path first and then read back in list order.
  const json& items = (*Component(*route, "Kestrel::WaypointCircuit"))["waypointList"]["items"];
  std::map<std::string, std::array<double, 3>> byName;
  for (const json& node : (*route)["children"]) {
    const auto& p = node["transform"]["position"];
    // The key is spelled like the list's "ref" strings, so a ref can be looked up directly. Two
    // children with the same name would share a key and make the size check below fail.
    byName["/RaceManager/Route/" + node["name"].get<std::string>()] = {p[0], p[1], p[2]};
  }
  ASSERT_EQ(items.size(), byName.size()) << "every node is on the route once";
  for (const json& item : items) {
    ASSERT_TRUE(byName.count(item["ref"])) << item.dump();
    nodes.push_back(byName[item["ref"]]);
  }
  double length = 0, maxGrade = 0;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const auto& a = nodes[i];
    // The modulo joins the last node back to the first, so the closing segment counts towards
    // length and grade too.
    const auto& b = nodes[(i + 1) % nodes.size()];
    // Length is measured on the ground plane, and grade is rise over that flat run: 1 m over 20 m
    // gives 0.05 and passes, 2 m over 20 m gives 0.1 and fails.
    const double flat = std::hypot(b[0] - a[0], b[2] - a[2]);
    length += flat;
    maxGrade = std::max(maxGrade, std::abs(b[1] - a[1]) / flat);
  }
  EXPECT_GE(length, 1500.0);
  EXPECT_LE(length, 3000.0);
  EXPECT_LT(maxGrade, 0.08) << "gentle hills";
  double climb = 0;
  // Height is taken relative to the first node and starts from 0, so a route that merely dips
  // below its start would not count as climbing.
  for (const auto& n : nodes) climb = std::max(climb, n[1] - nodes[0][1]);
  EXPECT_GT(climb, 1.0) << "not flat";

  // At least eight corners: runs of nodes where the heading keeps turning the same way.
  int corners = 0;
  bool inCorner = false;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    // Adding the size before subtracting 2 keeps the unsigned index from wrapping below zero for
    // the first two nodes. Headings span two nodes each way, which evens out small kinks.
    const auto& a = nodes[(i + nodes.size() - 2) % nodes.size()];
    const auto& b = nodes[i];
    const auto& c = nodes[(i + 2) % nodes.size()];
    const double h1 = std::atan2(b[0] - a[0], b[2] - a[2]), h2 = std::atan2(c[0] - b[0], c[2] - b[2]);
    // The remainder folds the difference into -pi to pi. On a straight along -z, headings of 3.14
    // and -3.14 differ by 6.28 but fold to about 0.003, which is no turn.
    double turn = std::abs(std::remainder(h2 - h1, 2 * M_PI));
    const bool turning = turn > 0.05;
    // Counting on entry makes a run of turning nodes one corner, however many nodes it has. The
    // threshold of 0.05 rad is a little under 3 degrees.
    if (turning && !inCorner) ++corners;
    inCorner = turning;
  }
  EXPECT_GE(corners, 8);
}

TEST_F(GameplayContent, RaceIsSetUpForTheBusLevels) {
  const json* manager = Component(*race, "Kestrel::RaceManager");
  ASSERT_NE(manager, nullptr);
  EXPECT_TRUE((*manager)["loadRacePreferences"].get<bool>());
  EXPECT_NE(Component(*race, "Kestrel::DataLoader"), nullptr);
  EXPECT_EQ((*manager)["opponentCars"].size(), 3u);
  EXPECT_GE((*FindChild(*race, "Spawnpoints"))["children"].size(), 4u);

  int finishLines = 0, brakezones = 0, nitro = 0;
  // The walk includes inactive objects, so tags and brake zones inside switched-off levels are
  // counted as well.
  for (const json& root : scene["objects"])
    Walk(root, [&](const json& o) {
      if (o.value("tag", "") == "FinishLine") ++finishLines;
      if (o.value("tag", "") == "NitroTrigger") ++nitro;
      if (Component(o, "Kestrel::Brakezone")) ++brakezones;
    });
  EXPECT_EQ(finishLines, 1);
  EXPECT_GE(brakezones, 2);
  EXPECT_GE(nitro, 1);
}

TEST_F(GameplayContent, FiveLevelsEachWithTheirOwnStationsTimerAndCash) {
  const json* manager = Component(*FindChild(scene, "GameManager"), "GameManager");
  ASSERT_NE(manager, nullptr);
  const json& levels = (*manager)["levels"];
  ASSERT_GE(levels.size(), 5u);
  std::set<std::string> places;
  std::set<std::string> levelObjects;
  const json station = Read("templates/BusStation.json");
  // Index 2 is the box's z extent. Two zones in line each reach half of it towards the other, so
  // the whole length comes off the distance between centres: with a 10 m box, centres 50 m apart
  // leave 40 m.
  const double triggerLength = (*Component(*FindChild(station, "PickupTrigger"), "BoxCollider"))["size"][2];
  // These starting values let the first level pass both comparisons. After that the order of the
  // list matters, since each level is compared with the one before it.
  std::size_t lastCount = 0;
  double lastTimer = 1e9;
  for (const json& level : levels) {
    SCOPED_TRACE(level["levelName"].get<std::string>());
    EXPECT_GE(level["levelTimer"].get<double>(), 90.0);
    EXPECT_LE(level["levelTimer"].get<double>(), 240.0);
    EXPECT_GT(level["levelRewardCash"].get<int>(), 0);
    // The objective tells the rule the game applies: passengers rank the buses, the timer fails
    // the level.
    const std::string objective = level["levelObjective"];
    EXPECT_NE(objective.find("more passengers than the rival buses"), std::string::npos) << objective;
    EXPECT_NE(objective.find("before the"), std::string::npos) << objective;
    EXPECT_EQ(objective.find("first across"), std::string::npos) << objective;
    const std::string path = level["levelObj"]["ref"];
    EXPECT_TRUE(levelObjects.insert(path).second) << "a level of its own";
    // The ref is an absolute path such as "/Level2"; dropping the slash leaves the name of a root
    // object, which is where the lookup searches.
    const json* content = FindChild(scene, path.substr(1));
    ASSERT_NE(content, nullptr) << path;
    // A missing "active" counts as true, so the other levels must write false explicitly.
    EXPECT_EQ(content->value("active", true), path == "/Level1") << "only level 1 is active in the file";
    const json* stations = FindChild(*content, "Stations");
    ASSERT_NE(stations, nullptr);
    EXPECT_GE((*stations)["children"].size(), 4u);
    EXPECT_NE(FindChild(*content, "Decoration"), nullptr);
    std::vector<std::array<double, 2>> sites;
    for (const json& station : (*stations)["children"]) {
      EXPECT_EQ(station["template"], "templates/BusStation");
      places.insert(station["transform"]["position"].dump());
      sites.push_back({station["transform"]["position"][0], station["transform"]["position"][2]});
    }
    // Stations stand on straights, so centres this far apart keep the pickup zones 40 m apart.
    for (std::size_t i = 0; i < sites.size(); ++i)
      for (std::size_t j = i + 1; j < sites.size(); ++j)
        EXPECT_GE(std::hypot(sites[i][0] - sites[j][0], sites[i][1] - sites[j][1]) - triggerLength, 40.0)
            << "stations " << i + 1 << " and " << j + 1;
    // Later levels are harder: more stations against a shorter clock.
    EXPECT_GT((*stations)["children"].size(), lastCount);
    EXPECT_LT(level["levelTimer"].get<double>(), lastTimer);
    lastCount = (*stations)["children"].size();
    lastTimer = level["levelTimer"].get<double>();
  }
  // Levels may share sites, as the set merges equal positions. Four stations at first and strictly
  // more each time put at least eight in the fifth level.
  EXPECT_GE(places.size(), 8u) << "distinct station sites";
}

TEST(GameplayTemplates, StationsOfferTwoToSixOfSevenFiguresBehindAPickupTrigger) {
  const json station = Read("templates/BusStation.json");
  const json* component = Component(station, "BusStation");
  ASSERT_NE(component, nullptr);
  // The draw shows 2 up to the list length minus one: seven figures give 2..6.
  EXPECT_EQ((*component)["passengersList"].size(), 7u);
  const json* trigger = FindChild(station, "PickupTrigger");
  ASSERT_NE(trigger, nullptr);
  EXPECT_EQ(trigger->value("tag", ""), "PickPassenger");
  EXPECT_TRUE((*Component(*trigger, "BoxCollider"))["isTrigger"].get<bool>());
  for (const json& figure : (*FindChild(station, "Passengers"))["children"]) {
    EXPECT_EQ(figure["template"], "templates/Passenger");
    // The key is indexed without a default, so each figure has to write "active" itself.
    EXPECT_FALSE(figure["active"].get<bool>()) << "hidden until the station shows it";
  }
}

TEST(GameplayTemplates, BusesDifferAndOwnTheirPaint) {
  std::set<std::string> bodies, glasses, handling;
  for (const char* file : {"resources/PlayerVehicles/Bus1.json", "resources/PlayerVehicles/Bus2.json",
                           "resources/PlayerVehicles/Bus3.json", "templates/AIBus1.json",
                           "templates/AIBus2.json", "templates/AIBus3.json"}) {
    SCOPED_TRACE(file);
    const json bus = Read(file);
    // The path decides the role: "PlayerVehicles" matches and "templates/AIBus1.json" does not.
    // The checks below compare against this flag, so they hold both kinds of bus to opposite
    // values.
    const bool player = std::string(file).find("Player") != std::string::npos;
    EXPECT_EQ(bus.value("tag", "Untagged") == "Player", player);
    for (const char* type :
         {"RigidBody", "CarController", "Kestrel::Statistics", "Kestrel::ProgressTracker", "PickPassengers"})
      EXPECT_NE(Component(bus, type), nullptr) << type;
    // Every bus carries the bus-tuned AI driver; the player's waits disabled for the race to hand
    // the bus over, so the package's inputs stay the player's.
    const json* driver = Component(bus, "Kestrel::OpponentControl");
    ASSERT_NE(driver, nullptr);
    // Enabled defaults to true, so a rival may omit it but a player bus must write false. The same
    // goes for externalController below.
    EXPECT_EQ(driver->value("enabled", true), !player);
    EXPECT_EQ(driver->value("steerSensitivity", 0.0), 0.035);
    EXPECT_EQ(Component(bus, "Kestrel::PlayerControl") != nullptr, player);
    EXPECT_EQ((*Component(bus, "CarController")).value("externalController", true), !player);
    const json* body = Component(*FindChild(bus, "Body"), "BusBodyBuilder");
    ASSERT_NE(body, nullptr);
    // The insert fails when an earlier bus already uses the material, so all six need their own
    // body paint, and likewise their own glass.
    EXPECT_TRUE(bodies.insert((*body)["bodyMaterial"]["asset"]).second);
    EXPECT_TRUE(glasses.insert((*body)["glassMaterial"]["asset"]).second);
    if (player) {
      const json& car = *Component(bus, "CarController");
      // The three values form one key, so two player buses may share one or two of them but not
      // all three.
      handling.insert(car["maxSpeed"].dump() + car["motorTorque"].dump() + car["maxSteerAngle"].dump());
    }
    int mounts = 0;
    Walk(bus, [&](const json& o) { mounts += Component(o, "Kestrel::ChildCameraPosition") != nullptr; });
    EXPECT_GE(mounts, 1);
  }
  EXPECT_EQ(handling.size(), 3u);
}

TEST(GameplayTemplates, RacerNamesAreManyAndDistinct) {
  std::ifstream in(kAssets / "resources/RacerNames.txt");
  std::set<std::string> names;
  std::string line;
  while (std::getline(in, line)) {
    // Blank lines are skipped, so they do not count as repeated names. An unreadable file leaves
    // the set empty and fails the final count.
    if (!line.empty()) {
      EXPECT_TRUE(names.insert(line).second) << line;
    }
  }
  EXPECT_GE(names.size(), 20u);
}

}  // namespace
