#pragma once
// A subsystem that the world's loop calls at fixed points of the frame (physics, input, audio,
// rendering). Systems are created on first use and live as long as the world.
namespace engine {

class World;

class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  // Each fixed step, after every OnPhysicsStep hook: simulate and deliver contacts.
  virtual void FixedStep(float /*step*/) {}
  // Once a frame before the update hooks.
  virtual void PollInput() {}
  // Once a frame after the late-update hooks.
  virtual void Render() {}
  // Once a frame after end-of-frame destruction and any scene switch.
  virtual void EndFrame() {}
  // Order among systems within a phase: lower first.
  virtual int order() const { return 0; }
};

}  // namespace engine
