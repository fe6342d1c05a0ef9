/*
 * Turns a component's runtime type and its owner's path into the text that log lines show.
 * Describe builds on TypeName and also works before the component has an owner.
 */
#include "engine/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine {

Component::~Component() = default;

std::string Component::TypeName() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  // __cxa_demangle allocates with malloc, so the result must be released with free. If it fails,
  // the mangled name is used instead.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                   std::free);
  std::string name = status == 0 && demangled ? demangled.get() : mangled;
  // Engine types read as their plain names ("Transform"); kit types keep their namespace.
  constexpr std::string_view prefix = "engine::";
  if (name.compare(0, prefix.size(), prefix) == 0) name.erase(0, prefix.size());
  return name;
}

std::string Component::Describe() const {
  return (owner_ ? "'" + owner_->Path() + "'" : std::string("a detached object")) + " (" + TypeName() + ")";
}

}  // namespace engine
