#pragma once
// The city builders' component and record types (and those of the engine libraries they build on).
// Called by the app and by the tests before the first world; calling it again changes nothing.
void RegisterCity();
