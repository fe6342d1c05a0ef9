#pragma once
// The engine's script statics (clocks, the active scene), and the types of the libraries the automation
// builds on. Called by the app and by the tests before the first world; calling it again changes nothing.
namespace engine {

void RegisterAutomation();

}  // namespace engine
