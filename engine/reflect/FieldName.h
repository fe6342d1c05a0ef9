#pragma once
// The registered name of a component's data member, found by the member's address. Code that
// reports a missing reference names the field the way the scene file does, without writing the
// name a second time beside the member.
#include <string>

namespace engine {

class Component;

// The name of the registered field (of the component's type or a base) stored at `member`; empty
// when no registered data member of the component lives there. Properties have no address of their
// own and are never matched.
std::string FieldNameAt(const Component& owner, const void* member);

}  // namespace engine
