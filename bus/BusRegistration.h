#pragma once
// The bus levels' component and record types (and those of the kit, the front end and the engine
// libraries they build on).
// Called by the app and by the tests before the first world; calling it again changes nothing.
void RegisterBus();
