/*
 * Routes calls by name through one process-wide caller, held by plain pointer and not owned, so it
 * must outlive its use here.
 */
#include "engine/core/Operations.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
const OperationCaller*& InstalledCaller() {
  static const OperationCaller* caller = nullptr;
  return caller;
}
}  // namespace

void SetOperationCaller(const OperationCaller* caller) { InstalledCaller() = caller; }
const OperationCaller* GetOperationCaller() { return InstalledCaller(); }

CallOutcome CallOperation(Component& target, std::string_view operation, const CallArg& arg) {
  const OperationCaller* caller = InstalledCaller();
  // The outcome starts as not found, so a call with no caller installed logs the same error as an
  // unknown operation.
  CallOutcome outcome;
  if (caller) outcome = caller->Call(target, operation, arg);
  if (!outcome.found)
    Log::Error("{} has no operation '{}'", target.Describe(), operation);
  return outcome;
}

}  // namespace engine
