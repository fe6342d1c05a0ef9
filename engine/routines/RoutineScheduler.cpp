/*
 * Runs coroutines for behaviours across frames and calls named operations after a delay. Start
 * resumes a routine at once through Advance, which notes what it waits for; Tick later resumes
 * those that are Ready and then makes the delayed calls that are due. Stopping or cancelling marks
 * an entry, and the lists are compacted where no loop is walking them. Coroutine frames and
 * Running records are kept as spares for reuse, so a pooled frame has to be freed while its
 * scheduler still exists.
 */
#include "engine/routines/RoutineScheduler.h"

#include <algorithm>
#include <cstddef>
#include <new>

#include "engine/core/Behaviour.h"
#include "engine/core/Operations.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// In front of every routine frame: where it goes back to when freed.
struct alignas(std::max_align_t) FrameHeader {
  RoutineScheduler* pool;
  std::size_t sizeClass;
};
constexpr std::size_t kFrameGranule = 64;

}  // namespace

void* AllocateRoutineFrame(RoutineScheduler* pool, std::size_t size) {
  // Rounds header plus frame up to whole granules: with a 16-byte header, a 200-byte frame gives
  // (200 + 16 + 63) / 64 = 4, a block of 256 bytes.
  const std::size_t sizeClass = (size + sizeof(FrameHeader) + kFrameGranule - 1) / kFrameGranule;
  void* block = pool ? pool->AllocateFrame(sizeClass) : ::operator new(sizeClass* kFrameGranule);
  auto* header = new (block) FrameHeader{pool, sizeClass};
  return header + 1;
}

void FreeRoutineFrame(void* frame) noexcept {
  FrameHeader* header = static_cast<FrameHeader*>(frame) - 1;
  RoutineScheduler* pool = header->pool;
  const std::size_t sizeClass = header->sizeClass;
  header->~FrameHeader();
  if (pool)
    pool->KeepFrame(header, sizeClass);
  else
    ::operator delete(header);
}

void* RoutineScheduler::AllocateFrame(std::size_t sizeClass) {
  if (sizeClass < spareFrames_.size() && !spareFrames_[sizeClass].empty()) {
    void* block = spareFrames_[sizeClass].back();
    spareFrames_[sizeClass].pop_back();
    return block;
  }
  return ::operator new(sizeClass* kFrameGranule);
}

void RoutineScheduler::KeepFrame(void* block, std::size_t sizeClass) {
  if (sizeClass >= spareFrames_.size()) spareFrames_.resize(sizeClass + 1);
  std::vector<void*>& spares = spareFrames_[sizeClass];
  if (spares.capacity() == 0) spares.reserve(64);
  spares.push_back(block);
}

RoutineScheduler::~RoutineScheduler() {
  // The routines go first: their pooled frames pass through KeepFrame into spareFrames_, which the
  // last loop then gives back to the heap.
  for (auto& running : running_) Destroy(*running);
  for (auto& running : startedDuringTick_) Destroy(*running);
  for (auto& frames : spareFrames_)
    for (void* block : frames) ::operator delete(block);
}

void RoutineScheduler::DropFinished(std::vector<std::unique_ptr<Running>>& list) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    // For [A, B, C] with B finished, A stays put, B goes to the spares, C moves to slot 1 and the
    // list shrinks to 2. The index test avoids moving an entry onto itself.
    if (list[i]->finished)
      spareRunning_.push_back(std::move(list[i]));
    else if (kept++ != i)
      list[kept - 1] = std::move(list[i]);
  }
  list.resize(kept);
}

void RoutineScheduler::Destroy(Running& running) {
  // Set even when the frames cannot go yet: Advance sees the flag after resume returns and calls
  // Destroy again, by then with resuming cleared.
  running.finished = true;
  // A routine that stops itself (deactivating its own object) is mid-step: its frames are freed
  // once the step returns.
  if (running.resuming) return;
  for (auto handle : running.stack)
    if (handle) handle.destroy();
  running.stack.clear();
}

bool RoutineScheduler::OwnerAlive(const ObjectRegistry* registry, const Behaviour* owner, ObjectId id) {
  // The id was read from this owner, so while it is alive its slot holds this owner.
  return owner && registry && registry->Alive(id);
}

RoutineHandle RoutineScheduler::Start(Behaviour& owner, Routine routine) {
  if (!routine.valid()) return {};
  std::unique_ptr<Running> running;
  if (spareRunning_.empty()) {
    running = std::make_unique<Running>();
  } else {
    running = std::move(spareRunning_.back());
    spareRunning_.pop_back();
    auto stack = std::move(running->stack);  // keeps its storage
    stack.clear();
    *running = Running{};
    running->stack = std::move(stack);
  }
  // Ids start at 1 and are not reused, so a handle kept after its routine ended matches nothing,
  // and 0 stays free for the empty handle.
  running->id = nextId_++;
  running->owner = &owner;
  running->ownerId = owner.id();
  running->registry = owner.registry().get();
  running->stack.push_back(routine.Release());
  // The record lives behind a unique_ptr, so this reference holds even if Advance starts further
  // routines and the vector reallocates. While Tick runs, the record goes to the second list, so
  // that running_ does not grow under its loop.
  Running& ref = *running;
  (ticking_ ? startedDuringTick_ : running_).push_back(std::move(running));
  Advance(ref);
  return {ref.id};
}

void RoutineScheduler::Advance(Running& running) {
  World& world = running.owner->world();
  while (!running.stack.empty() && !running.finished) {
    auto handle = running.stack.back();
    running.resuming = true;
    // A coroutine that throws stores the exception in its promise and resume returns normally;
    // rethrowing it here hands it to Guard along with the owner.
    world.Guard(running.owner, "a routine", [&] {
      handle.resume();
      if (handle.promise().error) std::rethrow_exception(handle.promise().error);
    });
    running.resuming = false;
    if (running.finished) {  // stopped from inside its own step
      Destroy(running);
      return;
    }
    if (handle.done() || handle.promise().error) {
      // A routine that threw ends as well; its caller goes on.
      handle.destroy();
      running.stack.pop_back();
      if (running.stack.empty()) {
        running.finished = true;
        return;
      }
      continue;  // the awaiting routine resumes in the same frame
    }
    RoutineWait& wait = handle.promise().wait;
    switch (wait.kind) {
      // The child's handle goes on top of the stack and is resumed at once, in this same call.
      // With [parent, child] on the stack, the wait recorded below is the child's.
      case RoutineWait::Kind::Child:
        running.stack.push_back(std::coroutine_handle<Routine::promise_type>::from_address(wait.child.address()));
        wait.kind = RoutineWait::Kind::None;
        continue;
      case RoutineWait::Kind::Scaled:
        running.deadline = time_.timeAsDouble() + wait.seconds;
        break;
      case RoutineWait::Kind::Realtime:
        running.deadline = time_.unscaledTimeAsDouble() + wait.seconds;
        break;
      default:
        break;
    }
    // Every wait lasts at least until the next tick.
    running.wait = wait.kind;
    // A routine started between ticks with tick_ at 7 gets 8, and the next Tick counts up to 8
    // before it asks Ready; one that suspends during tick 8 gets 9.
    running.readyFrame = tick_ + 1;
    return;
  }
}

bool RoutineScheduler::Ready(const Running& running) const {
  if (tick_ < running.readyFrame) return false;
  switch (running.wait) {
    case RoutineWait::Kind::Scaled: return time_.timeAsDouble() + 1e-9 >= running.deadline;
    case RoutineWait::Kind::Realtime: return time_.unscaledTimeAsDouble() + 1e-9 >= running.deadline;
    case RoutineWait::Kind::Until: {
      // The predicate stays in the promise, so this kind of wait reads the coroutine frame at each
      // check; an empty predicate counts as fulfilled.
      const RoutineWait& wait = running.stack.back().promise().wait;
      return !wait.predicate || wait.predicate();
    }
    default: return true;
  }
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  for (auto* list : {&running_, &startedDuringTick_})
    for (auto& running : *list)
      if (running->id == handle.id && !running->finished) Destroy(*running);
}

void RoutineScheduler::StopAllOf(const Behaviour& owner) {
  for (auto* list : {&running_, &startedDuringTick_})
    for (auto& running : *list)
      if (running->owner == &owner && !running->finished) Destroy(*running);
  // During a tick the records have to stay in place, since Tick holds an index into running_; it
  // drops the finished ones itself at the end.
  if (!ticking_) DropFinished(running_);
}

void RoutineScheduler::Invoke(Behaviour& owner, std::string_view operation, float delay, float interval) {
  invocations_.push_back(
      {nextId_++, &owner, owner.id(), owner.registry().get(), std::string(operation), time_.timeAsDouble() + std::max(0.0f, delay), interval});
}

void RoutineScheduler::CancelInvoke(const Behaviour& owner, std::string_view operation) {
  // Entries are marked and not erased, because a delayed call may cancel others during Tick's
  // walk, where erasing would shift the indices.
  for (auto& invocation : invocations_)
    if (invocation.owner == &owner && (operation.empty() || invocation.operation == operation))
      invocation.cancelled = true;
}

bool RoutineScheduler::IsInvoking(const Behaviour& owner, std::string_view operation) const {
  return std::any_of(invocations_.begin(), invocations_.end(), [&](const Invocation& i) {
    return !i.cancelled && i.owner == &owner && (operation.empty() || i.operation == operation);
  });
}

void RoutineScheduler::Tick() {
  ++tick_;
  ticking_ = true;
  for (std::size_t i = 0; i < running_.size(); ++i) {
    Running& running = *running_[i];
    if (running.finished) continue;
    if (!OwnerAlive(running.registry, running.owner, running.ownerId)) {
      Destroy(running);
      continue;
    }
    if (Ready(running)) Advance(running);
  }
  ticking_ = false;
  DropFinished(running_);
  DropFinished(startedDuringTick_);
  for (auto& started : startedDuringTick_) running_.push_back(std::move(started));
  startedDuringTick_.clear();

  // Delayed calls: a call may add or cancel others, so walk by index over the ones present now.
  const std::size_t count = invocations_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (invocations_[i].cancelled) continue;
    if (!OwnerAlive(invocations_[i].registry, invocations_[i].owner, invocations_[i].ownerId)) {
      invocations_[i].cancelled = true;
      continue;
    }
    if (time_.timeAsDouble() + 1e-9 < invocations_[i].due) continue;
    Behaviour* owner = invocations_[i].owner;
    // A copy: the call may add invocations and move the list (kept storage, no allocation).
    callOperation_.assign(invocations_[i].operation);
    callLabel_.assign("a delayed call of ").append(callOperation_);
    // Settled before the call is made, so that a cancel from inside it stands. Adding to the old
    // due time keeps the beat: due 2.0 with interval 0.5, reached at 2.1, gives 2.5. A late entry
    // fires once per tick until it has caught up, and the floor of 1e-4 keeps an interval of 0
    // moving forward.
    if (invocations_[i].interval >= 0)
      invocations_[i].due += std::max(invocations_[i].interval, 1e-4f);
    else
      invocations_[i].cancelled = true;
    owner->world().Guard(owner, callLabel_, [&] { CallOperation(*owner, callOperation_); });
  }
  invocations_.erase(std::remove_if(invocations_.begin(), invocations_.end(), [](const auto& i) { return i.cancelled; }),
                     invocations_.end());
}

}  // namespace engine
