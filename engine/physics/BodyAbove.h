#pragma once
// The rigid body a component hangs from (the nearest on its object or above it), kept against the
// world's hierarchy version: the walk up the parents reads a line or two of every object on the
// way, and the answer can change only with the hierarchy.
#include <cstdint>

namespace engine {

class Component;
class RigidBody;

class BodyAbove {
 public:
  RigidBody* Get(const Component& component) const;

 private:
  mutable RigidBody* body_ = nullptr;
  mutable std::uint64_t version_ = ~std::uint64_t{0};
};

}  // namespace engine
