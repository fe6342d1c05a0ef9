#pragma once
// The Gameplay scene started headless as the game runs it (app_core, fixed 1/60 s frames), level 1
// raced from the green light with the player's bus handed to the AI driver.
#include <memory>
#include <string>

#include "app/Application.h"

namespace bench {

class HeadlessRace {
 public:
  // `opponents` AI rivals beside the player's bus (the shipped grid holds six buses).
  explicit HeadlessRace(int opponents);
  // Empty once the race is under way; otherwise what went wrong.
  const std::string& error() const { return error_; }
  busgame::Application& app() { return *app_; }
  int racers() const;
  // Steps `frames` frames; false when the game quit.
  bool Run(int frames);

 private:
  std::unique_ptr<busgame::Application> app_;
  std::string error_;
};

}  // namespace bench
