#pragma once
// Calling a component's operation by name: delayed calls, routines by name, UI bindings, host
// calls and automation scripts all come through here. The reflection registry answers the calls;
// the type tables it keeps are static data, like vtables, so its caller is installed once.
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"

namespace engine {

class Component;

// The zero-or-one argument of an operation, and a plain result.
struct CallArg {
  std::variant<std::monostate, bool, int, float, std::string, Ref<Object>> value;

  CallArg() = default;
  CallArg(bool v) : value(v) {}
  CallArg(int v) : value(v) {}
  CallArg(float v) : value(v) {}
  CallArg(const char* v) : value(std::string(v)) {}
  CallArg(std::string v) : value(std::move(v)) {}
  CallArg(Ref<Object> v) : value(std::move(v)) {}
  bool empty() const { return std::holds_alternative<std::monostate>(value); }
};

struct CallOutcome {
  bool found = false;               // the type has an operation of that name
  std::optional<Routine> routine;   // set when the operation returned a routine
  CallArg result;                   // empty for void operations
};

class OperationCaller {
 public:
  virtual ~OperationCaller() = default;
  // Calls the operation; exceptions thrown by it pass through to the caller's error boundary.
  virtual CallOutcome Call(Component& target, std::string_view operation, const CallArg& arg) const = 0;
  // Whether the target's type (or a base) has an operation of that name.
  virtual bool Has(const Component& target, std::string_view operation) const = 0;
};

void SetOperationCaller(const OperationCaller* caller);
const OperationCaller* GetOperationCaller();

// Calls through the installed caller; an unknown operation is one logged error naming the
// object, component and operation.
CallOutcome CallOperation(Component& target, std::string_view operation, const CallArg& arg = {});

}  // namespace engine
