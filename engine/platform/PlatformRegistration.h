#pragma once
// The platform library's script statics (the quality level), and the types of the libraries it builds on.
// Called by the app and by the tests before the first world; calling it again changes nothing.
namespace engine {

void RegisterPlatform();

}  // namespace engine
