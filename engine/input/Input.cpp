/*
 * Collects device changes between frames and turns them into one frame's state. The Feed methods
 * record raw keys, pointer, scroll and fingers, and PollInput then derives held, down and up keys,
 * mouse movement, touches and ramped axes from them. Pad axes and the connected flag skip that
 * step and can be read as soon as they are fed. Named reads find their bindings through byName_,
 * whose indices also address axisValues_, so the map must be replaced through SetMap alone.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputScript.h"
#include "engine/input/SdlInputBackend.h"
#include "engine/math/Mathf.h"

namespace engine {

// The default map goes in at once, so named reads work before a project file is loaded.
Input::Input(World& world) : world_(world), script_(std::make_unique<InputScript>(*this)) {
  SetMap(InputMap::Default());
}

// Defined here because the header only forward-declares InputScript and SdlInputBackend, and
// unique_ptr needs the complete types to delete them.
Input::~Input() = default;

// Folds every out-of-range code into slot 0. FeedKey refuses that slot and UpdateKeys starts at 1,
// so it stays false and such a key reads as not pressed.
int Input::Index(KeyCode key) {
  const int index = static_cast<int>(key);
  return index > 0 && index < kKeyCodeCount ? index : 0;
}

// byName_ and axisValues_ both depend on positions in map_.bindings, so all three change together.
// Ramps restart at 0 and unknown names may be reported again, while scripted axis values stay.
void Input::SetMap(InputMap map) {
  map_ = std::move(map);
  byName_.clear();
  for (int i = 0; i < static_cast<int>(map_.bindings.size()); ++i)
    byName_[map_.bindings[static_cast<std::size_t>(i)].name].push_back(i);
  axisValues_.assign(map_.bindings.size(), 0.0f);
  reportedUnknown_.clear();
}

void Input::LoadMapFromProjectFile(const std::string& path) {
  std::ifstream file(path);
  if (!file) {
    SetMap(InputMap::Default());
    return;
  }
  // With exceptions turned off, broken JSON comes back as a discarded value, which the test below
  // has to catch before looking for the section.
  nlohmann::json project = nlohmann::json::parse(file, nullptr, false);
  // No section, or an empty one, means the bindings the game ships with.
  if (project.is_discarded() || !project.is_object() || !project.contains("input") ||
      (project.at("input").is_object() && project.at("input").empty())) {
    if (project.is_discarded()) Log::Error("input map: {} is not valid JSON; using the default map", path);
    SetMap(InputMap::Default());
    return;
  }
  auto map = InputMap::FromJson(project.at("input"), path);
  if (!map) Log::Error("input map: the \"input\" section of {} is unusable; using the default map", path);
  SetMap(map ? std::move(*map) : InputMap::Default());
}

// A zero or negative size is ignored as a whole, so the last good width and height stay paired.
void Input::SetScreenSize(int width, int height) {
  if (width > 0 && height > 0) {
    screenWidth_ = width;
    screenHeight_ = height;
  }
}

// ---- feeds

void Input::FeedKey(KeyCode key, bool down) {
  const int i = Index(key);
  if (i == 0) return;
  // Only a change against raw_ makes an edge, so repeated down events for a held key do not press
  // it again.
  if (down && !raw_[i]) pressed_[i] = true;
  if (!down && raw_[i]) released_[i] = true;
  raw_[i] = down;
}

void Input::FeedMousePosition(Vector2 position) {
  rawMousePosition_ = position;
}

void Input::FeedMouseButton(int button, bool down) {
  if (button >= 0 && button <= 6) FeedKey(MouseButtonKey(button), down);
}

void Input::FeedScroll(float amount) {
  // Adds up, since several wheel events may arrive before one poll: 1 and 1 read as 2.
  scrollPending_ += amount;
}

void Input::FeedGamepadConnected(bool connected) {
  gamepadConnected_ = connected;
  // Losing the pad centres its axes and releases its buttons, or a stick or button held at that
  // moment would stay on. Buttons that were not down get no release edge.
  if (!connected) {
    gamepadAxes_.fill(0.0f);
    for (int b = 0; b < static_cast<int>(GamepadButton::Count); ++b)
      FeedGamepadButton(static_cast<GamepadButton>(b), false);
  }
}

void Input::FeedGamepadAxis(GamepadAxis axis, float value) {
  const int i = static_cast<int>(axis);
  if (i >= 0 && i < static_cast<int>(GamepadAxis::Count)) gamepadAxes_[static_cast<std::size_t>(i)] = value;
}

void Input::FeedGamepadButton(GamepadButton button, bool down) {
  const int b = static_cast<int>(button);
  if (b < 0 || b >= kJoystickButtonCount) return;
  // Both key codes of the button get the same edges, so a binding may name either one;
  // GetGamepadButton reads the second.
  FeedKey(JoystickButton(b), down);
  FeedKey(Joystick1Button(b), down);
}

void Input::FeedTouch(int fingerId, Vector2 position, TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began:
      // Replaces any record with this id. lastPolled starts at the landing point.
      fingers_[fingerId] = Finger{position, position, true, false, false};
      break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
      if (auto found = fingers_.find(fingerId); found != fingers_.end()) found->second.position = position;
      break;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
      if (auto found = fingers_.find(fingerId); found != fingers_.end()) {
        found->second.position = position;
        // The record is only marked here; UpdateTouches reports the final phase for one frame and
        // then erases it.
        found->second.ended = true;
        found->second.canceled = phase == TouchPhase::Canceled;
      }
      break;
  }
}

void Input::HandleSdlEvent(const SDL_Event& event) {
  // The backend is made on the first event, so a run that gets no SDL events never creates one.
  if (!sdl_) sdl_ = std::make_unique<SdlInputBackend>(*this);
  sdl_->HandleEvent(event);
}

// ---- the frame

void Input::PollInput() {
  // Taps of the previous frame are released before the new ones move into the list. A tap fed
  // before poll 1 is therefore down and held in poll 1 and up in poll 2.
  for (KeyCode key : releaseAtNextPoll_) FeedKey(key, false);
  releaseAtNextPoll_ = std::move(tapsThisFrame_);
  // A moved-from vector has no guaranteed content, so it is emptied explicitly.
  tapsThisFrame_.clear();

  UpdateKeys();
  // Must run before mousePosition_ is overwritten. All moves since the last poll merge into one
  // delta.
  mouseDelta_ = rawMousePosition_ - mousePosition_;
  mousePosition_ = rawMousePosition_;
  scrollThisFrame_ = scrollPending_;
  scrollPending_ = 0.0f;
  UpdateTouches();
  // Axes come last because they read held_, mouseDelta_ and scrollThisFrame_ of this same frame.
  UpdateAxes(world_.time().unscaledDeltaTime());
}

// Turns the collected edges into this frame's key state. A key that went up and down again between
// polls, ending pressed, reads held, down and up all in one frame.
void Input::UpdateKeys() {
  anyKeyDown_ = false;
  for (int i = 1; i < kKeyCodeCount; ++i) {
    // A press and release between two polls is down and held for this frame, up the next.
    const bool quickTap = pressed_[i] && !raw_[i];
    held_[i] = raw_[i] || pressed_[i];
    down_[i] = pressed_[i];
    up_[i] = released_[i] && !quickTap;
    anyKeyDown_ = anyKeyDown_ || down_[i];
    pressed_[i] = false;
    // Carries a quick tap's release over. Pressed and released before poll 1, the key has down and
    // held true and up false there; in poll 2 only up is true.
    released_[i] = quickTap;
  }
}

// Rebuilds the list from fingers_, so touches are ordered by finger id, not by landing time, and
// an index may mean another finger next frame.
void Input::UpdateTouches() {
  touches_.clear();
  for (auto it = fingers_.begin(); it != fingers_.end();) {
    Finger& finger = it->second;
    Touch touch;
    touch.fingerId = it->first;
    touch.position = finger.position;
    touch.deltaPosition = finger.position - finger.lastPolled;
    bool erase = false;
    if (finger.began) {
      touch.phase = TouchPhase::Began;
      // A finger that lands at (10, 10) and slides to (14, 10) before the poll begins at (14, 10)
      // with no movement; later deltas count from there.
      touch.deltaPosition = Vector2::zero();
      finger.began = false;  // an end in the same frame shows next frame
    } else if (finger.ended) {
      touch.phase = finger.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
      erase = true;
    } else {
      touch.phase = touch.deltaPosition == Vector2::zero() ? TouchPhase::Stationary : TouchPhase::Moved;
    }
    finger.lastPolled = finger.position;
    touches_.push_back(touch);
    it = erase ? fingers_.erase(it) : std::next(it);
  }
}

// Opposite keys cancel to 0, and holding both positive keys still gives 1, so the result is -1, 0
// or 1.
float Input::BindingTarget(const AxisBinding& binding) const {
  float target = 0.0f;
  if (GetKey(binding.positive) || GetKey(binding.altPositive)) target += 1.0f;
  if (GetKey(binding.negative) || GetKey(binding.altNegative)) target -= 1.0f;
  return target;
}

float Input::BindingRaw(const AxisBinding& binding) const {
  switch (binding.source) {
    case AxisSource::Keys:
      return BindingTarget(binding);
    case AxisSource::Mouse: {
      const float delta = binding.mouseAxis == MouseAxis::X   ? mouseDelta_.x
                          : binding.mouseAxis == MouseAxis::Y ? mouseDelta_.y
                                                              : scrollThisFrame_;
      // Not multiplied by the frame time: the delta is already the whole movement since the last
      // poll.
      return delta * binding.sensitivity;
    }
    case AxisSource::Gamepad: {
      float value = 0.0f;
      if (binding.gamepadAxis == GamepadAxisSource::Triggers) {
        // With left at 0.25 and right at 1 this gives 0.75.
        value = GetGamepadAxis(GamepadAxis::TriggerRight) - GetGamepadAxis(GamepadAxis::TriggerLeft);
      } else {
        // The cast needs the first six names of GamepadAxisSource and GamepadAxis to keep the same
        // order.
        value = GetGamepadAxis(static_cast<GamepadAxis>(static_cast<int>(binding.gamepadAxis)));
      }
      const float magnitude = std::fabs(value);
      if (magnitude < binding.dead) return 0.0f;
      // Rescaled past the dead zone so the stick still reaches full travel smoothly.
      const float live = binding.dead < 1.0f ? (magnitude - binding.dead) / (1.0f - binding.dead) : 0.0f;
      // With dead 0.2, a value of -0.6 gives (0.6 - 0.2) / 0.8 = 0.5, so -0.5 times the
      // sensitivity. The cap at 1 applies before scaling, so a sensitivity above 1 can exceed it.
      return std::copysign(Mathf::Min(live, 1.0f), value) * binding.sensitivity;
    }
  }
  return 0.0f;
}

// Key bindings ramp from their stored value; pad and mouse bindings take their current reading.
// With sensitivity 3 and dt 0.1, a held key gives 0.3, 0.6, 0.9, then 1.
void Input::UpdateAxes(float dt) {
  for (std::size_t i = 0; i < map_.bindings.size(); ++i) {
    const AxisBinding& binding = map_.bindings[i];
    if (binding.source != AxisSource::Keys) {
      axisValues_[i] = BindingRaw(binding);
      continue;
    }
    float value = axisValues_[i];
    const float target = BindingTarget(binding);
    if (target != 0.0f) {
      // At 0.6 with the opposite key pressed, sensitivity 3 and dt 0.1, snapping gives -0.3 this
      // frame; without it the value would only fall to 0.3.
      if (binding.snap && value * target < 0.0f) value = 0.0f;
      value = Mathf::MoveTowards(value, target, binding.sensitivity * dt);
    } else {
      value = Mathf::MoveTowards(value, 0.0f, binding.gravity * dt);
    }
    axisValues_[i] = value;
  }
}

// ---- reading

bool Input::GetKey(KeyCode key) const {
  return held_[static_cast<std::size_t>(Index(key))];
}
bool Input::GetKeyDown(KeyCode key) const {
  return down_[static_cast<std::size_t>(Index(key))];
}
bool Input::GetKeyUp(KeyCode key) const {
  return up_[static_cast<std::size_t>(Index(key))];
}

bool Input::anyKey() const {
  return std::any_of(held_.begin() + 1, held_.end(), [](bool held) { return held; });
}
bool Input::anyKeyDown() const {
  // Stored at the poll, so UseButtonDown does not change it.
  return anyKeyDown_;
}

// Returns the last fed value without a dead zone.
float Input::GetGamepadAxis(GamepadAxis axis) const {
  const int i = static_cast<int>(axis);
  if (i < 0 || i >= static_cast<int>(GamepadAxis::Count)) return 0.0f;
  return gamepadAxes_[static_cast<std::size_t>(i)];
}

bool Input::GetGamepadButton(GamepadButton button) const {
  return GetKey(Joystick1Button(static_cast<int>(button)));
}

// A list that is found has at least one index. The pointer holds until the next SetMap.
const std::vector<int>* Input::BindingsNamed(std::string_view name) const {
  auto found = byName_.find(name);
  return found == byName_.end() ? nullptr : &found->second;
}

void Input::ReportUnknown(std::string_view name) const {
  // The lookup by view comes first so that repeated reads of an unknown name build no string.
  if (reportedUnknown_.find(name) == reportedUnknown_.end() && reportedUnknown_.emplace(name).second)
    Log::Error("Input axis or button '{}' is not set up in the input map", name);
}

// The strongest of the axis's bindings (after each one's dead zone or raw value, and its invert),
// where a scripted value counts as one more binding.
float Input::StrongestBinding(std::string_view name, bool raw) const {
  const auto* indices = BindingsNamed(name);
  auto scripted = scriptedAxes_.find(name);
  if (!indices && scripted == scriptedAxes_.end()) {
    ReportUnknown(name);
    return 0.0f;
  }
  float best = scripted != scriptedAxes_.end() ? scripted->second : 0.0f;
  if (indices) {
    for (int i : *indices) {
      const AxisBinding& binding = map_.bindings[static_cast<std::size_t>(i)];
      float value;
      if (raw) {
        value = BindingRaw(binding);
      } else {
        value = axisValues_[static_cast<std::size_t>(i)];
        // Pad bindings had their dead zone applied in BindingRaw, so only ramped keys are cut
        // here.
        if (binding.source == AxisSource::Keys && std::fabs(value) < binding.dead) value = 0.0f;
      }
      if (binding.invert) value = -value;
      // Ties keep the earlier value: a scripted 1 against a key at -1 reads 1.
      if (std::fabs(value) > std::fabs(best)) best = value;
    }
  }
  return best;
}

float Input::GetAxis(std::string_view name) const { return StrongestBinding(name, false); }

float Input::GetAxisRaw(std::string_view name) const { return StrongestBinding(name, true); }

// Only the positive keys make a button; negative keys and pad or mouse axes do not count. The
// member pointer lets held, down and up share this check.
bool Input::BindingHeld(const AxisBinding& binding, bool (Input::*test)(KeyCode) const) const {
  return binding.source == AxisSource::Keys &&
         ((binding.positive != KeyCode::None && (this->*test)(binding.positive)) ||
          (binding.altPositive != KeyCode::None && (this->*test)(binding.altPositive)));
}

// A name that has only pad or mouse bindings is known, so it reads false without an error.
bool Input::AnyBindingHeld(std::string_view name, bool (Input::*test)(KeyCode) const) const {
  const auto* indices = BindingsNamed(name);
  if (!indices) {
    ReportUnknown(name);
    return false;
  }
  return std::any_of(indices->begin(), indices->end(), [&](int i) {
    return BindingHeld(map_.bindings[static_cast<std::size_t>(i)], test);
  });
}

bool Input::GetButton(std::string_view name) const { return AnyBindingHeld(name, &Input::GetKey); }
bool Input::GetButtonDown(std::string_view name) const { return AnyBindingHeld(name, &Input::GetKeyDown); }
bool Input::GetButtonUp(std::string_view name) const { return AnyBindingHeld(name, &Input::GetKeyUp); }

// Clears the edge per key, so other buttons bound to the same key lose this press too. The next
// UpdateKeys writes down_ afresh, which ends the effect.
void Input::UseButtonDown(std::string_view name) {
  const auto* indices = BindingsNamed(name);
  if (!indices) return;
  for (int i : *indices) {
    const AxisBinding& binding = map_.bindings[static_cast<std::size_t>(i)];
    if (binding.source != AxisSource::Keys) continue;
    for (KeyCode key : {binding.positive, binding.altPositive})
      if (key != KeyCode::None) down_[static_cast<std::size_t>(Index(key))] = false;
  }
}

Touch Input::GetTouch(int index) const {
  if (index < 0 || index >= touchCount()) {
    Log::Error("Input.GetTouch({}) is out of range: {} touches this frame", index, touchCount());
    return Touch{};
  }
  return touches_[static_cast<std::size_t>(index)];
}

}  // namespace engine
