/*
 * Drives the bus rig for 50 seconds under scripted gas and steering and prints one line of
 * drivetrain, tilt and suspension readings per second. It checks nothing, so a run is judged by
 * reading the output.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include "tests/vehicle/BusRig.h"
namespace bustest {
TEST(BusDiag, Print) {
  World world;
  Ground(world);
  Bus bus(world, {0, 0.1f, 0});
  bus.car->externalController = true;
  RunFor(world, 1.0f);
  for (int s = 0; s < 50; ++s) {
    bus.car->gasInput = 1;
    // Full lock at 0.6 gas for seconds 20 to 25, straight at full gas otherwise.
    bus.car->steerInput = s >= 20 && s < 26 ? 1.0f : 0.0f; if (s >= 20 && s < 26) bus.car->gasInput = 0.6f;
    RunFor(world, 1.0f);
    auto p = bus.root->transform().position();
    std::printf("t=%d kmh=%.1f gear=%d rpm=%.0f tilt=%.1f y=%.2f comp=%.3f %.3f %.3f %.3f g=%d%d%d%d yaw=%.1f\n", s, bus.forwardKmh(), bus.car->gear,
                bus.car->engineRpm(), bus.tilt(), p.y, bus.wheels[0]->compression(), bus.wheels[1]->compression(),
                bus.wheels[2]->compression(), bus.wheels[3]->compression(), bus.wheels[0]->isGrounded(),
                bus.wheels[1]->isGrounded(), bus.wheels[2]->isGrounded(), bus.wheels[3]->isGrounded(), bus.root->transform().eulerAngles().y);
  }
}
}  // namespace bustest
