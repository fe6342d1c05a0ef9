// Cost of one committed preference write and one read on a real file (WAL, synchronous=NORMAL).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/prefs/PrefStore.h"

namespace {

// The folder lives as long as this object, so a store opened inside it has to be closed first.
class BenchFolder {
 public:
  BenchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "busgame-prefs-bench-XXXXXX").string();
    // mkdtemp fills in the X characters inside the string's own buffer, which is why the pattern
    // is a mutable copy and is stored only after the call succeeds.
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~BenchFolder() {
    // The error_code overload reports a failure without throwing, as an exception leaving a
    // destructor would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string File() const { return (path_ / "prefs.sqlite").string(); }

 private:
  std::filesystem::path path_;
};

void BM_SetInt(benchmark::State& state) {
  BenchFolder folder;
  // Declared after the folder, so it is destroyed before the folder removes its files.
  engine::PrefStore store(folder.File());
  int value = 0;
  // The increment gives each write a value different from the last one.
  for (auto _ : state) benchmark::DoNotOptimize(store.SetInt("CASH", ++value));
}
BENCHMARK(BM_SetInt);

void BM_GetInt(benchmark::State& state) {
  BenchFolder folder;
  engine::PrefStore store(folder.File());
  for (int i = 0; i < 100; ++i) store.SetInt("LEVEL_" + std::to_string(i) + "_STARS", i);
  for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("LEVEL_42_STARS"));
}
BENCHMARK(BM_GetInt);

}  // namespace
