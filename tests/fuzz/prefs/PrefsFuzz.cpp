// Any bytes as the preference file: the store opens it, or moves it aside and starts afresh, and a
// value it reports written always reads back.
#include <cstdlib>

#include "FuzzSupport.h"
#include "engine/prefs/PrefStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace fs = std::filesystem;
  fuzz::Prepare();
  const fs::path folder = fuzz::ScratchFolder() / "prefs";
  fs::remove_all(folder);
  fuzz::WriteFile(folder / "prefs.sqlite", fuzz::Bytes(data, size));
  {
    engine::PrefStore store((folder / "prefs.sqlite").string());
    store.Find("K1");
    if (store.SetInt("FUZZ_CASH", 1234) && store.Find("FUZZ_CASH") != engine::StoredValue(1234)) std::abort();
    if (store.SetString("FUZZ_NAME", "x") && store.Find("FUZZ_NAME") != engine::StoredValue("x"))
      std::abort();
  }
  return 0;
}
