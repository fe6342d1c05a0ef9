#include "tests/support/KeyDriver.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/automation/StaticMembers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/math/Mathf.h"
#include "engine/reflect/Reflect.h"

namespace busgame_test {

namespace {

using engine::KeyCode;
using engine::Vector3;

constexpr std::array<KeyCode, 4> kKeys{KeyCode::W, KeyCode::S, KeyCode::A, KeyCode::D};

float FlatDistance(const Vector3& a, const Vector3& b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

float Heading(const Vector3& from, const Vector3& to) {
  return std::atan2(to.x - from.x, to.z - from.z) * engine::Mathf::Rad2Deg;
}

}  // namespace

void KeyDriver::Press(KeyCode key, bool down) {
  const auto slot = static_cast<std::size_t>(std::find(kKeys.begin(), kKeys.end(), key) - kKeys.begin());
  if (held_[slot] == down) return;
  held_[slot] = down;
  engine::InputScript& keys = world().System<engine::Input>().Script();
  if (down) {
    keys.KeyDown(key);
    ++keyPresses_;
  } else {
    keys.KeyUp(key);
  }
}

void KeyDriver::ReadRoute() {
  nodes_.clear();
  if (engine::Transform* road = route.get())
    for (std::size_t i = 0; i < road->childCount(); ++i) nodes_.push_back(road->GetChild(i).position());
}

int KeyDriver::NearestNode(const Vector3& position) const {
  const int count = static_cast<int>(nodes_.size());
  // Once on the road, only the next stretch is searched, so that a loop that passes near
  // itself does not send the driver back to an earlier part of the lap.
  const int first = index_ < 0 ? 0 : index_;
  const int span = index_ < 0 ? count : std::min(count, 12);
  int best = first;
  float bestDistance = 1e30f;
  for (int k = 0; k < span; ++k) {
    const int i = (first + k) % count;
    const float d = FlatDistance(nodes_[static_cast<std::size_t>(i)], position);
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

int KeyDriver::NodeAhead(int from, float metres) const {
  const int count = static_cast<int>(nodes_.size());
  float run = 0.0f;
  int i = from;
  for (int k = 0; k < count && run < metres; ++k) {
    const int next = (i + 1) % count;
    run += FlatDistance(nodes_[static_cast<std::size_t>(i)], nodes_[static_cast<std::size_t>(next)]);
    i = next;
  }
  return i;
}

float KeyDriver::BendAhead(int from, float metres) const {
  const int count = static_cast<int>(nodes_.size());
  float run = 0.0f, turn = 0.0f, largest = 0.0f;
  int i = from;
  float lastHeading = 0.0f;
  for (int k = 0; k < count && run < metres; ++k) {
    const int next = (i + 1) % count;
    const Vector3& a = nodes_[static_cast<std::size_t>(i)];
    const Vector3& b = nodes_[static_cast<std::size_t>(next)];
    const float heading = Heading(a, b);
    if (k > 0) {
      turn += engine::Mathf::DeltaAngle(lastHeading, heading);
      largest = std::max(largest, std::abs(turn));
    }
    lastHeading = heading;
    run += FlatDistance(a, b);
    i = next;
  }
  return largest;
}

void KeyDriver::OnUpdate() {
  const float dt = world().time().deltaTime();
  engine::SceneObject* bus = world().FindWithTag("Player");
  if (!bus || dt <= 0.0f) return;
  if (nodes_.size() < 3) ReadRoute();
  if (nodes_.size() < 3) return;

  // The speedometer a player glances at: distance over time.
  const Vector3 position = bus->transform().position();
  if (hasLast_) kmh_ = engine::Mathf::Lerp(kmh_, FlatDistance(position, lastPosition_) / dt * 3.6f, 0.3f);
  lastPosition_ = position;
  hasLast_ = true;

  index_ = NearestNode(position);
  const float ms = kmh_ / 3.6f;
  const int aim = NodeAhead(index_, 9.0f + 0.7f * ms);
  const Vector3 local = bus->transform().InverseTransformPoint(nodes_[static_cast<std::size_t>(aim)]);
  const float angle = std::atan2(local.x, local.z) * engine::Mathf::Rad2Deg;

  // Backing out of a wall: brake (reverse) with the wheel the other way for a moment.
  if (reverseSeconds_ > 0.0f) {
    reverseSeconds_ -= dt;
    Press(KeyCode::W, false);
    Press(KeyCode::S, true);
    Press(KeyCode::A, angle > 0.0f);
    Press(KeyCode::D, angle < 0.0f);
    return;
  }

  Press(KeyCode::D, angle > steerDeadband);
  Press(KeyCode::A, angle < -steerDeadband);

  // Slow for the bend coming up: the sharper it is, the slower, and from further out the faster
  // the bus goes.
  const float bend = BendAhead(NodeAhead(index_, 8.0f), 25.0f + 2.2f * ms);
  const float target = engine::Mathf::Lerp(cruiseKmh, cornerKmh, bend / 80.0f);
  const bool tooFast = kmh_ > target + 6.0f;
  Press(KeyCode::W, kmh_ < target && std::abs(angle) < 60.0f);
  // S at a standstill backs up, so only brake while rolling.
  Press(KeyCode::S, tooFast && kmh_ > 12.0f);

  if (held_[0] && kmh_ < 2.0f) {
    stuckSeconds_ += dt;
    if (stuckSeconds_ > 3.0f) {
      stuckSeconds_ = 0.0f;
      reverseSeconds_ = 2.0f;
      engine::Log::Info("KeyDriver: stuck, backing up");
    }
  } else {
    stuckSeconds_ = 0.0f;
  }
}

// `set static:KeyDriver.route PATH` puts a driver into the active scene; reading it gives the
// path of the road it follows, or "" when none drives.
void RegisterKeyDriverStatics() {
  engine::StaticMembers::Register(
      "KeyDriver.route",
      [](engine::World& world) {
        for (KeyDriver* driver : world.FindObjectsOfType<KeyDriver>())
          if (engine::Transform* road = driver->route.get()) return engine::Value(road->gameObject().Path());
        return engine::Value(std::string());
      },
      [](engine::World& world, const engine::Value& value) {
        const auto path = value.AsString();
        engine::SceneObject* road = path ? world.Find(*path) : nullptr;
        if (!road) return false;
        world.CreateObject("KeyDriver").AddComponent<KeyDriver>().route = &road->transform();
        return true;
      });
}

}  // namespace busgame_test

BUSGAME_REFLECT(busgame_test::KeyDriver) {
  using D = busgame_test::KeyDriver;
  type.Base<engine::Behaviour>()
      .Field("route", &D::route)
      .Field("cruiseKmh", &D::cruiseKmh)
      .Field("cornerKmh", &D::cornerKmh)
      .Field("steerDeadband", &D::steerDeadband)
      .Property("keyPresses", &D::keyPresses)
      .Property("measuredKmh", &D::measuredKmh)
      .Property("nodeIndex", &D::nodeIndex);
}
