// Any bytes as an automation script: the parser gives commands or one "line N:" error.
#include <cstdlib>

#include "FuzzSupport.h"
#include "engine/automation/ScriptCommand.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const engine::ParsedScript script = engine::ParseScript(fuzz::Bytes(data, size));
  if (script.error && script.error->rfind("line ", 0) != 0) std::abort();  // every error names its line
  return 0;
}
