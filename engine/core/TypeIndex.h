#pragma once
// Every live component, bucketed by concrete type in creation order, so that "all components of
// type T" is a walk over the few buckets whose type derives from T, never a scan of the world.
#include <cstdint>
#include <functional>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;

class TypeIndex {
 public:
  struct Entry {
    Component* component;
    std::uint64_t serial;  // creation order across buckets
  };
  using Bucket = std::vector<Entry>;

  void Add(Component& component);
  void Remove(Component& component);

  // Buckets whose type passes `matches` (tested on one member), cached per query type until a new
  // concrete type appears.
  const std::vector<const Bucket*>& BucketsFor(std::type_index query,
                                               const std::function<bool(Component*)>& matches);

  // Calls `visit` on every indexed component of the matching buckets in creation order.
  template <class Visit>
  void ForEach(std::type_index query, const std::function<bool(Component*)>& matches, Visit&& visit) {
    const auto& buckets = BucketsFor(query, matches);
    if (buckets.size() == 1) {
      for (const Entry& e : *buckets[0]) visit(e.component);
      return;
    }
    if (buckets.empty()) return;
    // Merge by creation serial across the buckets.
    std::vector<std::size_t> at(buckets.size(), 0);
    for (;;) {
      std::size_t best = buckets.size();
      for (std::size_t b = 0; b < buckets.size(); ++b)
        if (at[b] < buckets[b]->size() &&
            (best == buckets.size() || (*buckets[b])[at[b]].serial < (*buckets[best])[at[best]].serial))
          best = b;
      if (best == buckets.size()) return;
      visit((*buckets[best])[at[best]++].component);
    }
  }

 private:
  struct Query {
    std::uint64_t version = 0;  // typesVersion_ when built; 0 = rebuild on next use
    std::vector<const Bucket*> buckets;
    std::unordered_map<const Bucket*, bool> verdicts;  // a type's answer never changes
  };
  std::unordered_map<std::type_index, Bucket> buckets_;
  std::unordered_map<std::type_index, Query> queries_;
  std::uint64_t nextSerial_ = 1;
  std::uint64_t typesVersion_ = 1;  // bumped when a new concrete type appears
  std::unordered_map<const Component*, std::uint64_t> serials_;
};

}  // namespace engine
