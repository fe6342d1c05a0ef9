#pragma once
// Every type and script static of the game: the game's libraries, the race kit and the engine.
// main() calls it first; the tests and benchmarks that run the whole game call it too.
namespace busgame {

void RegisterGame();

}  // namespace busgame
