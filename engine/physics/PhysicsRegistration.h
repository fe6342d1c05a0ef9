#pragma once
// The physics library's component types.
// Called by the app and by the tests before the first world; calling it again changes nothing.
namespace engine {

void RegisterPhysics();

}  // namespace engine
