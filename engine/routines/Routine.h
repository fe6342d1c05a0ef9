#pragma once
// Routines: C++20 coroutines that a behaviour runs across frames.
//
//   Routine Countdown(float seconds) {
//     co_await WaitSeconds{seconds};   // scaled time: time scale 0 holds it
//     ...
//   }
//   StartRoutine(Countdown(3.0f));
//
// Awaiting another Routine runs it to its end before going on.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

struct WaitSeconds {
  float seconds;
};
struct WaitRealtime {
  float seconds;
};
struct NextFrame {};
struct WaitUntil {
  std::function<bool()> predicate;
};

class Routine;
class RoutineScheduler;

// Coroutine frames: those of routines that a behaviour starts on itself come from its world's
// scheduler, which keeps freed frames for the next routine (`pool` null: the plain heap).
void* AllocateRoutineFrame(RoutineScheduler* pool, std::size_t size);
void FreeRoutineFrame(void* frame) noexcept;

// What a suspended routine is waiting for; the scheduler turns seconds into deadlines.
struct RoutineWait {
  enum class Kind { None, NextFrame, Scaled, Realtime, Until, Child } kind = Kind::None;
  float seconds = 0;
  std::function<bool()> predicate;
  std::coroutine_handle<> child;  // for Kind::Child, owned by the scheduler once awaited
};

class [[nodiscard]] Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    std::exception_ptr error;

    // A member routine of a behaviour (its first argument is the behaviour) takes its frame from
    // the behaviour's world, so that starting routines in a steady frame allocates nothing.
    template <class Self, class... Args>
    requires requires(Self& self) { self.world().routines(); }
    static void* operator new(std::size_t size, Self& self, Args&...) {
      return AllocateRoutineFrame(&self.world().routines(), size);
    }
    static void* operator new(std::size_t size) { return AllocateRoutineFrame(nullptr, size); }
    static void operator delete(void* frame) noexcept { FreeRoutineFrame(frame); }

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    std::suspend_always await_transform(WaitSeconds w) {
      wait = {RoutineWait::Kind::Scaled, w.seconds, {}, {}};
      return {};
    }
    std::suspend_always await_transform(WaitRealtime w) {
      wait = {RoutineWait::Kind::Realtime, w.seconds, {}, {}};
      return {};
    }
    std::suspend_always await_transform(NextFrame) {
      wait = {RoutineWait::Kind::NextFrame, 0, {}, {}};
      return {};
    }
    std::suspend_always await_transform(WaitUntil w) {
      wait = {RoutineWait::Kind::Until, 0, std::move(w.predicate), {}};
      return {};
    }
    std::suspend_always await_transform(Routine child);
  };

  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle handle) : handle_(handle) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Routine() { Reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  // Gives up ownership of the coroutine frame to the scheduler.
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

inline std::suspend_always Routine::promise_type::await_transform(Routine child) {
  wait = {RoutineWait::Kind::Child, 0, {}, child.Release()};
  return {};
}

// Names one started routine so that it can be stopped.
struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

}  // namespace engine
