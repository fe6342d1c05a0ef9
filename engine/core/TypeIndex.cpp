/*
 * Files each component in a bucket for its concrete type, and caches for each query the buckets
 * that match. Add and Remove keep buckets and serials in step, while BucketsFor rebuilds a query's
 * list when new types have appeared.
 */
#include "engine/core/TypeIndex.h"

#include <algorithm>

#include "engine/core/Component.h"

namespace engine {

void TypeIndex::Add(Component& component) {
  const std::uint64_t serial = nextSerial_++;
  serials_[&component] = serial;
  auto [at, isNew] = buckets_.try_emplace(std::type_index(typeid(component)));
  // Makes the cached queries stale, since the new type may match them.
  if (isNew) ++typesVersion_;
  at->second.push_back({&component, serial});
}

// Must run before the component's destructor, because typeid needs its full dynamic type to pick
// the bucket.
void TypeIndex::Remove(Component& component) {
  auto found = serials_.find(&component);
  if (found == serials_.end()) return;
  const std::uint64_t serial = found->second;
  serials_.erase(found);
  Bucket& bucket = buckets_[std::type_index(typeid(component))];
  // Serials grow along a bucket, so the entry is found by binary search.
  auto at = std::lower_bound(bucket.begin(), bucket.end(), serial,
                             [](const Entry& e, std::uint64_t s) { return e.serial < s; });
  if (at != bucket.end() && at->component == &component) bucket.erase(at);
}

const std::vector<const TypeIndex::Bucket*>& TypeIndex::BucketsFor(
    std::type_index query, const std::function<bool(Component*)>& matches) {
  Query& cached = queries_[query];
  if (cached.version == typesVersion_) return cached.buckets;
  cached.buckets.clear();
  bool undecided = false;
  for (auto& [type, bucket] : buckets_) {
    auto verdict = cached.verdicts.find(&bucket);
    if (verdict == cached.verdicts.end()) {
      if (bucket.empty()) {
        undecided = true;  // no member to test yet: ask again next time
        continue;
      }
      verdict = cached.verdicts.emplace(&bucket, matches(bucket.front().component)).first;
    }
    if (verdict->second) cached.buckets.push_back(&bucket);
  }
  // typesVersion_ starts at 1 and grows, so 0 never matches it and the next call rebuilds.
  cached.version = undecided ? 0 : typesVersion_;
  return cached.buckets;
}

}  // namespace engine
