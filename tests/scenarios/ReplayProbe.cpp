/*
 * Measures a playing replay against its own recording, and separately boils the recording down to
 * a text that can be compared later. The static's setter creates the probe; late updates then add
 * to its counters until the requested number of samples is taken, and reflection exposes them by
 * name. StoreFingerprint has to run before CompareFingerprint with the same key, since the
 * preference store is all that links the two.
 */
#include "tests/scenarios/ReplayProbe.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/automation/StaticMembers.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/reflect/Reflect.h"
#include "replay/ReplayManager.h"

namespace busgame_test {

void ReplayProbe::OnLateUpdate() {
  using Kestrel::ReplayManager;
  ReplayManager* replay = ReplayManager::instance.get();
  if (!replay || replay->replayState != ReplayManager::ReplayState::Playing || replay->PlaybackSpeed() != 1 ||
      samplesTaken >= samples || replay->TotalFrames <= 2)
    return;
  // The half step puts each sample mid-interval: 600 frames and 10 samples give 30, 90, and so on
  // up to 570.
  const int next = static_cast<int>((samplesTaken + 0.5) * replay->TotalFrames / samples);
  const int frame = replay->CurrentFrame;
  // The comparison needs frame + 1, so the last frame is never sampled.
  if (frame < next || frame + 1 >= replay->TotalFrames) return;
  for (const ReplayManager::Racer& slot : replay->racers) {
    if (!slot.racer || slot.vehicleState.empty()) continue;
    // A racer with a shorter recording is held to its last state. Empty recordings were skipped
    // above, so size() - 1 cannot wrap.
    const auto index =
        std::min<std::size_t>(static_cast<std::size_t>(frame) + 1, slot.vehicleState.size() - 1);
    const float error = engine::Vector3::Distance(slot.racer->position(), slot.vehicleState[index].Position);
    maxError = std::max(maxError, error);
    ++racersChecked;
  }
  ++samplesTaken;
}

// Each slot adds its state count and coordinate sum: states (1,2,3) and (1,2,4) give "2:13.000;".
// Without a replay manager the text is empty.
std::string ReplayProbe::Fingerprint() const {
  const Kestrel::ReplayManager* replay = Kestrel::ReplayManager::instance.get();
  if (!replay) return {};
  std::string out;
  for (const auto& slot : replay->racers) {
    double sum = 0;
    for (const auto& frame : slot.vehicleState) sum += frame.Position.x + frame.Position.y + frame.Position.z;
    out += fmt::format("{}:{:.3f};", slot.vehicleState.size(), sum);
  }
  return out;
}

void ReplayProbe::StoreFingerprint(const std::string& key) {
  world().System<engine::Prefs>().store().SetString(key, Fingerprint());
}

void ReplayProbe::CompareFingerprint(const std::string& key) {
  const std::string stored = world().System<engine::Prefs>().store().GetString(key, "");
  // An empty stored text never matches, so an absent key reads as false.
  fingerprintMatches = !stored.empty() && stored == Fingerprint();
}

void RegisterReplayProbeStatics() {
  engine::StaticMembers::Register(
      "ReplayProbe.samples",
      [](engine::World& world) {
        for (ReplayProbe* probe : world.FindObjectsOfType<ReplayProbe>())
          return engine::Value(probe->samples);
        return engine::Value(0);
      },
      [](engine::World& world, const engine::Value& value) {
        const auto count = value.AsInt();
        if (!count || *count <= 0) return false;
        // Every accepted set adds a new probe; existing ones keep their counts.
        world.CreateObject("ReplayProbe").AddComponent<ReplayProbe>().samples = *count;
        return true;
      });
}

}  // namespace busgame_test

BUSGAME_REFLECT(busgame_test::ReplayProbe) {
  using P = busgame_test::ReplayProbe;
  type.Base<engine::Behaviour>()
      .Field("samples", &P::samples)
      .Field("samplesTaken", &P::samplesTaken)
      .Field("racersChecked", &P::racersChecked)
      .Field("maxError", &P::maxError)
      .Field("fingerprintMatches", &P::fingerprintMatches)
      .Property("fingerprint", &P::Fingerprint)
      .Operation("StoreFingerprint", &P::StoreFingerprint)
      .Operation("CompareFingerprint", &P::CompareFingerprint);
}
