#pragma once
// The world's preference store, reachable by game code as world.System<Prefs>().store().
// A fresh world keeps its preferences in memory; the game opens its real file at start-up.
#include <string>

#include "engine/core/WorldSystem.h"
#include "engine/prefs/PrefStore.h"

namespace engine {

class World;

class Prefs : public WorldSystem {
 public:
  explicit Prefs(World&) : store_(std::string(PrefStore::kInMemory)) {}

  PrefStore& store() { return store_; }
  const PrefStore& store() const { return store_; }

  // Replaces the store with the one at path (":memory:" for none kept).
  void Open(const std::string& path) { store_ = PrefStore(path); }

 private:
  PrefStore store_;
};

}  // namespace engine
