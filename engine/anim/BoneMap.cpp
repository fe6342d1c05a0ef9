/*
 * Flattens a transform hierarchy into a depth-first list with each bone's local rest pose, plus an
 * index from name to list position. Lookups and pose methods work on that list, so bones added
 * under the root later are unknown to it.
 */
#include "engine/anim/BoneMap.h"

#include "engine/core/SceneObject.h"

namespace engine {

namespace {

void Walk(Transform& bone, std::vector<Transform*>& out) {
  out.push_back(&bone);
  for (std::size_t i = 0; i < bone.childCount(); ++i) Walk(bone.GetChild(i), out);
}

}  // namespace

BoneMap::BoneMap(Transform& root) {
  for (Transform* bone : Chain(root)) {
    // emplace leaves an existing entry alone, so a repeated name keeps its first bone; later ones
    // are still listed and restored.
    byName_.emplace(bone->gameObject().name(), bones_.size());
    bones_.push_back({Ref<Transform>(bone), bone->localPosition(), bone->localRotation()});
  }
}

Transform* BoneMap::Find(std::string_view name) const {
  const auto found = byName_.find(std::string(name));
  return found == byName_.end() ? nullptr : bones_[found->second].transform.get();
}

void BoneMap::CaptureRestPose() {
  for (Bone& bone : bones_) {
    if (const Transform* t = bone.transform.get()) {
      bone.restPosition = t->localPosition();
      bone.restRotation = t->localRotation();
    }
  }
}

void BoneMap::RestorePose() const {
  for (const Bone& bone : bones_) {
    Transform* t = bone.transform.get();
    if (!t) continue;
    // Skips the write for a bone already at rest.
    if (t->localPosition() != bone.restPosition) t->set_localPosition(bone.restPosition);
    if (t->localRotation() != bone.restRotation) t->set_localRotation(bone.restRotation);
  }
}

std::vector<Transform*> BoneMap::Chain(Transform& bone) {
  std::vector<Transform*> out;
  Walk(bone, out);
  return out;
}

void BoneMap::Chain(Transform& bone, std::vector<Transform*>& out) {
  out.clear();
  Walk(bone, out);
}

}  // namespace engine
