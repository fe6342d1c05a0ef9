#include "engine/ui/UiBinding.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeRegistry.h"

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

// Whether the receiver's operation takes no argument. A slider's value handed to such an
// operation is ordinary use (a "changed" handler that reads the slider itself), so it is dropped
// quietly; a designer's explicit "arg" still reaches the call and its warning.
bool TakesNoArgument(Component& receiver, const std::string& operation) {
  const TypeInfo* type = TypeRegistry::Instance().TypeOf(receiver);
  if (!type) return false;
  void* owner = type->Cast(receiver);
  const Operation* op = owner ? type->FindOperation(operation, owner) : nullptr;
  return op && op->arity() == 0;
}

}  // namespace

void InvokeBindings(const Component& source, const std::vector<UiBinding>& bindings,
                    const CallArg* override) {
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
      CallArg arg = override ? *override : binding.arg.ToCallArg();
      if (override && TakesNoArgument(*receiver, binding.operation)) arg = CallArg{};
      CallOutcome outcome = CallOperation(*receiver, binding.operation, arg);
      // A routine handler starts on its own component, as a click on a coroutine handler would.
      if (outcome.routine) {
        if (auto* behaviour = dynamic_cast<Behaviour*>(receiver))
          behaviour->StartRoutine(std::move(*outcome.routine));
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
