#include "engine/ui/UiBinding.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"

namespace engine {
namespace {

Component* Receiver(Object* target, const std::string& operation) {
  if (auto* component = dynamic_cast<Component*>(target)) return component;
  auto* object = dynamic_cast<SceneObject*>(target);
  if (!object) return nullptr;
  const OperationCaller* caller = GetOperationCaller();
  for (const auto& component : object->components())
    if (caller && caller->Has(*component, operation)) return component.get();
  return nullptr;
}

}  // namespace

void InvokeBindings(const Component& source, const std::vector<UiBinding>& bindings, const CallArg* override) {
  for (const UiBinding& binding : bindings) {
    source.world().Guard(&source, "UI handler " + binding.operation, [&] {
      Object* target = binding.target.get();
      if (!target) throw NullReferenceError("the handler's target is missing or was destroyed");
      Component* receiver = Receiver(target, binding.operation);
      if (!receiver) {
        auto* object = dynamic_cast<SceneObject*>(target);
        Log::Error("{}: no component of {} has an operation '{}'", source.Describe(),
                   object ? object->Path() : std::string("the target"), binding.operation);
        return;
      }
      const CallArg arg = override ? *override : binding.arg.ToCallArg();
      CallOutcome outcome = CallOperation(*receiver, binding.operation, arg);
      // A routine handler starts on its own component, as a click on a coroutine handler would.
      if (outcome.routine) {
        if (auto* behaviour = dynamic_cast<Behaviour*>(receiver)) behaviour->StartRoutine(std::move(*outcome.routine));
      }
    });
  }
}

}  // namespace engine

BUSGAME_REFLECT_RECORD(engine::UiBinding) {
  type.Field("target", &engine::UiBinding::target)
      .Field("operation", &engine::UiBinding::operation)
      .Field("arg", &engine::UiBinding::arg);
}
