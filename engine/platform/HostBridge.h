#pragma once
// The game's way into the host application it is embedded in (on a phone, the host's Java
// classes): open a class by name, read one of its static object fields, call a method on that
// object with string arguments. Every step throws HostBridgeError when it cannot be done (no
// such class, field or method, or the host's method threw), so a caller handles all of them
// in one place. The host's calls into the game arrive as operations by name on a scene object
// (SendHostMessage).
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

class World;

class HostBridgeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class HostObject {
 public:
  virtual ~HostObject() = default;
  virtual void Call(const std::string& method, const std::vector<std::string>& arguments) = 0;
};

class HostClass {
 public:
  virtual ~HostClass() = default;
  // The object held in a static field; throws when the field is missing or holds nothing.
  virtual std::shared_ptr<HostObject> GetStaticObject(const std::string& field) = 0;
};

class HostBridge {
 public:
  virtual ~HostBridge() = default;
  virtual std::shared_ptr<HostClass> OpenClass(const std::string& className) = 0;
};

// The desktop runs without a host application: every class lookup fails, as it does on a
// phone where the game runs on its own.
class DesktopHostBridge final : public HostBridge {
 public:
  std::shared_ptr<HostClass> OpenClass(const std::string& className) override;
};

// The host calls `operation(argument)` on the active scene object named `objectName` (survive-
// load objects included): every component of it that has the operation receives the call, in the
// error boundary. Returns how many components received it; 0 (with a warning) when none did.
int SendHostMessage(World& world, const std::string& objectName, const std::string& operation,
                    const std::string& argument);

}  // namespace engine
