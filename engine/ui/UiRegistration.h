#pragma once
// The UI library's component types (and those of the libraries it builds on).
// Called by the app and by the tests before the first world; calling it again changes nothing.
namespace engine {

void RegisterUi();

}  // namespace engine
