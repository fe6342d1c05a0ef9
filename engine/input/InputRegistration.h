#pragma once
// The input library's key codes, by name for scene fields and scripts.
// Called by the app and by the tests before the first world; calling it again changes nothing.
namespace engine {

void RegisterInput();

}  // namespace engine
