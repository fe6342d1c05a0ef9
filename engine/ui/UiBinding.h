#pragma once
// A UI event binding as scenes write it: {"target": ref, "operation": name, "arg": value}.
// The target is a component, or a scene object whose first component with that operation
// answers. Buttons call with `arg`; sliders call with their new value instead.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Operations.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Value.h"

namespace engine {

class Component;

struct UiBinding {
  Ref<Object> target;
  std::string operation;
  Value arg;
};

// Calls every binding in order, each inside the error boundary of `source` (a failing handler
// is logged and the rest still run). `override` replaces each binding's own argument when set.
void InvokeBindings(const Component& source, const std::vector<UiBinding>& bindings,
                    const CallArg* override = nullptr);

}  // namespace engine
