/*
 * Tracks the worst gap between riders' hands and their targets over the probe's lifetime. Each
 * late update queues one measurement for the end of the frame, and the results accumulate in
 * fields that reflection exposes. Setting the static creates the probe, and reading it gives the
 * number of probes.
 */
#include "tests/scenarios/RiderProbe.h"

#include <algorithm>

#include "engine/automation/StaticMembers.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "vehicles/IKRacer.h"

namespace busgame_test {

void RiderProbe::OnLateUpdate() {
  // The callback runs later, so it holds a Ref and does nothing if the probe is gone by then.
  world().AtEndOfFrame([probe = engine::Ref<RiderProbe>(this)] {
    if (RiderProbe* self = probe.get()) self->Measure();
  });
}

void RiderProbe::Measure() {
  using Kestrel::IKRacer;
  // Only this count restarts each frame; the maximum and its time and rider carry over.
  riders = 0;
  for (IKRacer* rider : world().FindObjectsOfType<IKRacer>()) {
    const struct {
      const char* bone;
      engine::Transform* target;
    } hands[] = {{IKRacer::kLeftHand, rider->leftHandTarget.get()}, {IKRacer::kRightHand, rider->rightHandTarget.get()}};
    bool measured = false;
    for (const auto& hand : hands) {
      const engine::Transform* bone = rider->Bone(hand.bone);
      if (!bone || !hand.target) continue;
      const float error = engine::Vector3::Distance(bone->position(), hand.target->position());
      // Time and name change only together with the maximum, so the three describe one moment. A
      // tie keeps the earlier one.
      if (error > maxHandError) {
        maxHandError = error;
        worstTime = world().time().time();
        worstRider = rider->transform().root().gameObject().name();
      }
      measured = true;
    }
    // Adds 0 or 1: a rider counts once whether one hand or both could be measured.
    riders += measured;
  }
  ++framesMeasured;
}

void RegisterRiderProbeStatics() {
  engine::StaticMembers::Register(
      "RiderProbe.watch",
      [](engine::World& world) { return engine::Value(static_cast<int>(world.FindObjectsOfType<RiderProbe>().size())); },
      [](engine::World& world, const engine::Value&) {
        // The value is ignored, so any set creates another probe.
        world.CreateObject("RiderProbe").AddComponent<RiderProbe>();
        return true;
      });
}

}  // namespace busgame_test

BUSGAME_REFLECT(busgame_test::RiderProbe) {
  using P = busgame_test::RiderProbe;
  type.Base<engine::Behaviour>()
      .Field("framesMeasured", &P::framesMeasured)
      .Field("riders", &P::riders)
      .Field("maxHandError", &P::maxHandError)
      .Field("worstTime", &P::worstTime)
      .Field("worstRider", &P::worstRider);
}
