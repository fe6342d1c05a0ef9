/*
 * Replaces the global operator new and delete with versions built on malloc and free, and counts
 * the requests that pass through. While tracing is on, the counting step also writes the caller's
 * stack to stderr. The count and the switch are atomics shared by the threads, whereas the guard
 * against nested tracing belongs to each thread.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include <execinfo.h>

namespace {
std::atomic<std::uint64_t> allocations{0};
std::atomic<bool> tracing{false};
thread_local bool insideTrace = false;

void Count() {
  allocations.fetch_add(1, std::memory_order_relaxed);
  // backtrace may itself allocate and come back here through operator new; the guard stops that
  // recursion, though the nested request is still counted.
  if (!tracing.load(std::memory_order_relaxed) || insideTrace) return;
  insideTrace = true;
  void* frames[24];
  const int n = backtrace(frames, 24);
  backtrace_symbols_fd(frames, n, 2);
  insideTrace = false;
}
}  // namespace

namespace bench {
std::uint64_t AllocationCount() {
  return allocations.load(std::memory_order_relaxed);
}
void TraceAllocations(bool on) {
  tracing.store(on);
}
}  // namespace bench

void* operator new(std::size_t size) {
  Count();
  // malloc(0) may return null, which would look like a failure, so an empty request asks for one
  // byte.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  // Forwarding leaves the counting to the single-object form; a Count() here would count arrays
  // twice.
  return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  Count();
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
