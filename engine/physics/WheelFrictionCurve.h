#pragma once
// How much grip a tyre gives for a given slip: rising from zero to the extremum (peak grip at
// the slip where the tread starts to let go), then falling to the asymptote (a sliding tyre),
// then flat. Values are multiples of the wheel's load; `stiffness` scales the whole curve (wet
// roads, grass).
namespace engine {

struct WheelFrictionCurve {
  float extremumSlip = 0.4f;
  float extremumValue = 1.0f;
  float asymptoteSlip = 0.8f;
  float asymptoteValue = 0.5f;
  float stiffness = 1.0f;

  // Grip at |slip|, before stiffness.
  float Evaluate(float slip) const;

  static WheelFrictionCurve DefaultForward() { return {}; }
  static WheelFrictionCurve DefaultSideways() { return {0.2f, 1.0f, 0.5f, 0.75f, 1.0f}; }
};

// The suspension spring: force per metre, force per metre per second, and the rest point along
// the travel (0 fully compressed, 1 fully extended).
struct JointSpring {
  float spring = 35000.0f;
  float damper = 4500.0f;
  float targetPosition = 0.5f;
};

}  // namespace engine
