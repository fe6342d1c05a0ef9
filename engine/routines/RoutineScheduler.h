#pragma once
// Runs the routines and delayed calls of one world, once a frame after the update hooks.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ObjectId.h"
#include "engine/routines/Routine.h"

namespace engine {

class Behaviour;
class Time;

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Time& time) : time_(time) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the routine at once up to its first wait; it is owned by `owner` from then on.
  RoutineHandle Start(Behaviour& owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAllOf(const Behaviour& owner);

  void Invoke(Behaviour& owner, std::string_view operation, float delay, float interval);
  void CancelInvoke(const Behaviour& owner, std::string_view operation);  // empty: all of them
  bool IsInvoking(const Behaviour& owner, std::string_view operation) const;

  // Resumes every routine whose wait is over, then fires the delayed calls that are due.
  void Tick();

  std::size_t runningCount() const { return running_.size(); }

  // Frames for routines (AllocateRoutineFrame): freed frames wait here for the next of their size.
  void* AllocateFrame(std::size_t sizeClass);
  void KeepFrame(void* block, std::size_t sizeClass);

 private:
  // What a tick asks of every routine comes first (whether it is due, whether its owner lives),
  // so that a routine still waiting costs one read of this record: neither its owner nor its
  // coroutine frame is touched until it resumes.
  struct Running {
    bool finished = false;
    bool resuming = false;
    RoutineWait::Kind wait = RoutineWait::Kind::None;  // the innermost frame's, as it suspended
    std::uint64_t readyFrame = 0;  // NextFrame and zero waits: not before this tick
    double deadline = 0;           // Scaled / Realtime
    Behaviour* owner = nullptr;
    ObjectId ownerId;
    const ObjectRegistry* registry = nullptr;  // the owner's, for the liveness check
    std::uint64_t id = 0;
    std::vector<std::coroutine_handle<Routine::promise_type>> stack;  // innermost last
  };
  struct Invocation {
    std::uint64_t id;
    Behaviour* owner;
    ObjectId ownerId;
    const ObjectRegistry* registry;
    std::string operation;
    double due;
    float interval;  // < 0: once
    bool cancelled = false;
  };

  // Resumes the innermost frame and follows child routines and finished frames until the
  // routine waits again or ends.
  void Advance(Running& running);
  bool Ready(const Running& running) const;
  // Asks the owner's registry, not the owner, so that a check touches no behaviour.
  static bool OwnerAlive(const ObjectRegistry* registry, const Behaviour* owner, ObjectId id);
  void Destroy(Running& running);

  // Moves the finished routines of `list` to the spares, keeping the order of the others.
  void DropFinished(std::vector<std::unique_ptr<Running>>& list);

  const Time& time_;
  std::vector<std::vector<void*>> spareFrames_;         // by size class
  std::vector<std::unique_ptr<Running>> spareRunning_;  // finished, for the next Start
  std::string callOperation_, callLabel_;               // the delayed call being made
  std::vector<std::unique_ptr<Running>> running_;
  std::vector<std::unique_ptr<Running>> startedDuringTick_;
  std::vector<Invocation> invocations_;
  std::uint64_t nextId_ = 1;
  std::uint64_t tick_ = 0;
  bool ticking_ = false;
};

}  // namespace engine
