#pragma once
// What the script runner needs from the running game beyond its world: advancing frames the way
// this run does (fixed steps headless, paced frames in a window), loading scenes the way the game
// does, and the renderer for screenshots.
#include <string>

namespace engine {

class World;

class AutomationHost {
 public:
  virtual ~AutomationHost() = default;

  virtual World& world() = 0;
  // Runs one frame. False once the game has ended (window closed, quit requested).
  virtual bool StepFrame() = 0;
  // Loads the scene as the game does and runs until it has run its first frame.
  virtual bool LoadScene(const std::string& name, std::string& error) = 0;
  // Writes the next rendered frame to a PNG file; false with a reason when this run cannot.
  virtual bool Screenshot(const std::string& path, std::string& error) = 0;
  // The host application calls `operation(argument)` on the active object named `object`: every
  // component of it that has the operation receives the call. Returns how many did. The game
  // delivers through its platform layer; this default does the same without one.
  virtual int DeliverHostCall(const std::string& object, const std::string& operation,
                              const std::string& argument);
};

}  // namespace engine
