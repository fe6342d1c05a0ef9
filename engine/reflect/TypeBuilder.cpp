/*
 * Holds the parts of argument conversion that do not depend on a template type: the mismatch error
 * and the enum lookup.
 */
#include "engine/reflect/TypeBuilder.h"

namespace engine::detail {

void ThrowArgument(std::string_view operation, const std::string& expected, const CallArg& arg) {
  throw ReflectError("operation '" + std::string(operation) + "' takes " + expected + ", not " +
                     Value::FromCallArg(arg).KindName() +
                     (arg.empty() ? "" : " (" + Value::FromCallArg(arg).ToString() + ")"));
}

std::optional<std::int64_t> EnumFromCallArg(const EnumInfo* info, const CallArg& arg) {
  if (!info) return std::nullopt;
  if (const auto* s = std::get_if<std::string>(&arg.value)) return info->ValueOf(*s);
  // An int is taken as the raw enum value without a name lookup, but the enum must still be
  // registered.
  if (const auto* i = std::get_if<int>(&arg.value)) return *i;
  return std::nullopt;
}

}  // namespace engine::detail
