#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/ParticleSystem.h"

namespace engine {
namespace {

using testing::RenderTest;

enum class WakeBy { Emit, EmissionOn, Play };

// Gives an idle particle system work on one frame, from its own update.
class Waker : public Behaviour {
 public:
  ParticleSystem* system = nullptr;
  WakeBy how = WakeBy::Emit;
  int onFrame = 0;
  int frame = 0;
  void OnUpdate() override {
    if (frame++ != onFrame) return;
    switch (how) {
      case WakeBy::Emit:
        system->Emit(1);
        break;
      case WakeBy::EmissionOn:
        system->set_emitting(true);
        break;
      case WakeBy::Play:
        system->Play();
        break;
    }
  }
};

class ParticleSystemTest : public RenderTest {
 protected:
  // Straight along +z from (1, 2, 3), no spread, no gravity: a particle's place tells how many
  // frames it has been simulated.
  ParticleSystem& AddSystem() {
    SceneObject& o = world.CreateObject("Puffs");
    o.transform().set_position({1, 2, 3});
    auto& system = o.AddComponent<ParticleSystem>();
    system.shapeRadius = 0;
    system.coneAngle = 0;
    system.startSpeed = 6;
    system.emissionRate = 120;
    return system;
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
  Waker& AddWaker() { return world.CreateObject("Waker").AddComponent<Waker>(); }
  float FirstParticleZ(const ParticleSystem& system) { return system.DrawMesh()->vertices[0].z; }
};

// A system with no particles and no emission sits out frames; whatever gives it work (a burst,
// emission switched on, Play) must find it simulating exactly as if it had never stopped: in the
// same frame when the waker updates before it, from the next frame when after it.
TEST_F(ParticleSystemTest, AnIdleSystemWakesExactlyWhenGivenWork) {
  struct Case {
    const char* name;
    WakeBy how;
    bool wakerFirst;
  };
  const Case cases[] = {
      {"burst, waker first", WakeBy::Emit, true},
      {"burst, waker last", WakeBy::Emit, false},
      {"emission on, waker first", WakeBy::EmissionOn, true},
      {"emission on, waker last", WakeBy::EmissionOn, false},
      {"play, waker first", WakeBy::Play, true},
      {"play, waker last", WakeBy::Play, false},
  };
  constexpr float kStep = 6.0f / 60.0f;  // one frame of travel
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Waker* waker = c.wakerFirst ? &AddWaker() : nullptr;
    ParticleSystem& system = AddSystem();
    if (!waker) waker = &AddWaker();
    waker->system = &system;
    waker->how = c.how;
    waker->onFrame = 10;
    if (c.how == WakeBy::Play)
      system.Stop();
    else
      system.set_emitting(false);
    Frames(10);  // idle: nothing to simulate
    EXPECT_EQ(system.particleCount(), 0);

    Frame();  // the waker's frame
    if (c.wakerFirst) {
      ASSERT_GT(system.particleCount(), 0);
      EXPECT_NEAR(FirstParticleZ(system), 3 + kStep, 1e-4f);
    } else if (c.how == WakeBy::Emit) {
      ASSERT_EQ(system.particleCount(), 1);
      EXPECT_NEAR(FirstParticleZ(system), 3, 1e-4f);
    } else {
      EXPECT_EQ(system.particleCount(), 0);
    }
    Frame();
    ASSERT_GT(system.particleCount(), 0);
    EXPECT_NEAR(FirstParticleZ(system), 3 + (c.wakerFirst ? 2 : 1) * kStep, 1e-4f);

    // Emission off again: the last particles live out their lives and the system goes idle.
    system.set_emitting(false);
    Frames(150);
    EXPECT_EQ(system.particleCount(), 0);
    world.DestroyImmediate(system.gameObject());
    world.DestroyImmediate(waker->gameObject());
  }
}

}  // namespace
}  // namespace engine
