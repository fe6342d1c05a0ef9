/*
 * Derives world poses on demand: setters store local values and mark the transform dirty, and the
 * next read of a world value runs UpdateWorld, which brings the parents up to date first. A clean
 * child sits in its parent's clean list, and MarkDirty follows these lists to reach the
 * descendants that were read since they last moved. The links between transforms mirror the
 * ownership held by the scene objects, so SetParent changes both. It must leave the clean list
 * before the parent pointer changes, because the list is found through that pointer.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

void Transform::UpdateWorld() const {
  if (!dirty_) return;
  const Transform* parentTransform = parent();
  const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
  if (parentTransform) {
    // Asking the parent for its matrix cleans the parent first, so a chain of dirty ancestors is
    // updated from the top down.
    localToWorld_ = parentTransform->localToWorldMatrix() * local;
    worldRotation_ = (parentTransform->rotation() * localRotation_).normalized();
    worldPosition_ = parentTransform->localToWorldMatrix().MultiplyPoint3x4(localPosition_);
  } else {
    localToWorld_ = local;
    worldRotation_ = localRotation_;
    worldPosition_ = localPosition_;
  }
  dirty_ = false;
  if (parentTransform) {
    // A dirty transform is in no list, so it can be pushed at the head without looking for an
    // earlier entry.
    nextClean_ = parentTransform->firstClean_;
    parentTransform->firstClean_ = const_cast<Transform*>(this);
  }
  // The inverse waits for worldToLocalMatrix, so a pose that nobody inverts does not pay for it.
  inverseFresh_ = false;
}

// The current parent and dirty flag decide whether there is a list to search, so this has to run
// before either is changed.
void Transform::LeaveCleanList() const {
  const Transform* p = parent();
  if (!p || dirty_) return;
  // Tolerates a transform that has left already (destruction follows the world's own leave).
  for (Transform** at = &p->firstClean_; *at; at = &(*at)->nextClean_) {
    if (*at != this) continue;
    *at = nextClean_;
    nextClean_ = nullptr;
    return;
  }
}

// A clean transform missing from its parent's list would not be reached when that parent moves,
// and would go on returning an old world pose.
void Transform::JoinCleanList() const {
  const Transform* p = parent();
  if (!p || dirty_) return;
  nextClean_ = p->firstClean_;
  p->firstClean_ = const_cast<Transform*>(this);
}

void Transform::MarkDirty() {
  const bool wasDirty = dirty_;
  // Comes before the flag is set, since LeaveCleanList does nothing for a dirty transform.
  LeaveCleanList();
  NotePoseChange();
  // A dirty transform's subtree is dirty already (a child is cleaned only after its parent), and
  // each of those poses changed version when it turned dirty, after anyone last read it.
  if (!wasDirty) DirtyChildren();
}

void Transform::NotePoseChange() {
  dirty_ = true;
  ++poseVersion_;
  if (poseWatcher_) poseWatcher_->NoteSceneChange();
}

// Empties the list as it walks, because a dirty child may not stay in it. With two wheels of which
// one was read since the last move, just that one is visited. The next link is read before it is
// cleared.
void Transform::DirtyChildren() {
  Transform* t = firstClean_;
  firstClean_ = nullptr;
  while (t) {
    Transform* next = t->nextClean_;
    t->nextClean_ = nullptr;
    t->NotePoseChange();
    t->DirtyChildren();
    t = next;
  }
}

Transform::~Transform() {
  // Has to precede Relink, which clears the parent pointer that leads to the clean list.
  LeaveCleanList();
  Relink(nullptr);
}

void Transform::Relink(Transform* parent) {
  if (parent_) {
    // Walks the links themselves rather than the nodes, so removing the first child needs no
    // special case.
    Transform** at = &parent_->firstChild_;
    while (*at != this) at = &(*at)->nextSibling_;
    *at = nextSibling_;
    nextSibling_ = nullptr;
  }
  parent_ = parent;
  if (parent_) {
    nextSibling_ = parent_->firstChild_;
    parent_->firstChild_ = this;
  }
}

Vector3 Transform::position() const {
  UpdateWorld();
  return worldPosition_;
}

Quaternion Transform::rotation() const {
  UpdateWorld();
  return worldRotation_;
}

const Matrix4x4& Transform::localToWorldMatrix() const {
  UpdateWorld();
  return localToWorld_;
}

const Matrix4x4& Transform::worldToLocalMatrix() const {
  // Comes before the test below, because updating the pose is what marks the old inverse as stale.
  UpdateWorld();
  if (!inverseFresh_) {
    worldToLocal_ = localToWorld_.inverse();
    inverseFresh_ = true;
  }
  return worldToLocal_;
}

// The world point is taken into the parent's space: under an unrotated, unscaled parent at (10, 0,
// 0), world (12, 0, 0) is stored as local (2, 0, 0).
void Transform::set_position(const Vector3& world) {
  const Transform* p = parent();
  set_localPosition(p ? p->InverseTransformPoint(world) : world);
}

void Transform::set_rotation(const Quaternion& world) {
  const Transform* p = parent();
  // World rotation is parent times local, so the parent's inverse goes on the left. With the
  // parent at 90 degrees and a world value of 120 about the same axis, the local turn is 30.
  set_localRotation(p ? (Quaternion::Inverse(p->rotation()) * world).normalized() : world);
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
  // The same local pose as set_rotation then set_position (the parent is untouched by either),
  // with one walk over the children instead of two: physics and wheel meshes move every step.
  const Transform* p = parent();
  localRotation_ = p ? (Quaternion::Inverse(p->rotation()) * rotation).normalized() : rotation;
  localPosition_ = p ? p->InverseTransformPoint(position) : position;
  MarkDirty();
}

// Multiplies the scales axis by axis up the chain and ignores rotation, so it is approximate when
// a rotated child sits under an unevenly scaled parent.
Vector3 Transform::lossyScale() const {
  const Transform* p = parent();
  if (!p) return localScale_;
  const Vector3 ps = p->lossyScale();
  return {ps.x * localScale_.x, ps.y * localScale_.y, ps.z * localScale_.z};
}

void Transform::set_localPosition(const Vector3& local) {
  localPosition_ = local;
  MarkDirty();
}

void Transform::set_localRotation(const Quaternion& local) {
  localRotation_ = local;
  MarkDirty();
}

void Transform::set_localScale(const Vector3& scale) {
  localScale_ = scale;
  MarkDirty();
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
  return localToWorldMatrix().MultiplyPoint3x4(local);
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
  return worldToLocalMatrix().MultiplyPoint3x4(world);
}

// Uses the rotation alone, so the length is kept; InverseTransformVector goes through the matrix
// and also undoes scale.
Vector3 Transform::InverseTransformDirection(const Vector3& world) const {
  return Quaternion::Inverse(rotation()) * world;
}

Vector3 Transform::TransformVector(const Vector3& local) const {
  return localToWorldMatrix().MultiplyVector(local);
}

Vector3 Transform::InverseTransformVector(const Vector3& world) const {
  return worldToLocalMatrix().MultiplyVector(world);
}

void Transform::Rotate(const Vector3& eulerDegrees, Space relativeTo) {
  const Quaternion delta = Quaternion::Euler(eulerDegrees);
  // A turn about the object's own axes multiplies on the right of the local rotation, one about
  // the world axes on the left of the world rotation. Normalizing stops rounding errors from
  // building up over many turns.
  if (relativeTo == Space::Self)
    set_localRotation((localRotation_ * delta).normalized());
  else
    set_rotation((delta * rotation()).normalized());
}

void Transform::Rotate(const Vector3& axis, float degrees, Space relativeTo) {
  const Quaternion delta = Quaternion::AngleAxis(degrees, axis);
  if (relativeTo == Space::Self)
    set_localRotation((localRotation_ * delta).normalized());
  else
    set_rotation((delta * rotation()).normalized());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
  const Quaternion delta = Quaternion::AngleAxis(degrees, axis);
  // Taken before the move, as it is the arm that gets turned: from (1, 0, 0), 180 degrees about y
  // around the origin leads to (-1, 0, 0).
  const Vector3 offset = position() - point;
  set_position(point + delta * offset);
  set_rotation((delta * rotation()).normalized());
}

void Transform::Translate(const Vector3& offset, Space relativeTo) {
  set_position(position() + (relativeTo == Space::Self ? TransformDirection(offset) : offset));
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
  const Vector3 direction = worldPoint - position();
  // The limit is on the squared length, so a target closer than 1e-6 gives no usable direction and
  // the rotation stays.
  if (direction.sqrMagnitude() < 1e-12f) return;
  set_rotation(Quaternion::LookRotation(direction, worldUp));
}

Transform& Transform::root() const {
  const SceneObject* at = &gameObject();
  while (at->parent()) at = at->parent();
  return at->transform();
}

std::size_t Transform::childCount() const { return gameObject().childCount(); }

Transform& Transform::GetChild(std::size_t index) const { return gameObject().child(index).transform(); }

Transform* Transform::Find(std::string_view nameOrPath) const {
  SceneObject* found = gameObject().Find(nameOrPath);
  return found ? &found->transform() : nullptr;
}

// The walk starts at this transform, so it counts as a child of itself; SetParent relies on that
// to refuse a transform as its own parent.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* at = this; at; at = at->parent())
    if (at == &ancestor) return true;
  return false;
}

std::size_t Transform::GetSiblingIndex() const { return gameObject().siblingIndex(); }

void Transform::SetSiblingIndex(std::size_t index) {
  SceneObject& self = gameObject();
  auto& list = self.parent_ ? self.parent_->children_ : self.scene_->roots_;
  auto at = std::find_if(list.begin(), list.end(), [&](const auto& o) { return o.get() == &self; });
  if (at == list.end()) return;
  auto owned = std::move(*at);
  list.erase(at);
  // The index counts positions after removal: moving A to 2 in A, B, C gives B, C, A. Larger
  // values mean the end.
  index = std::min(index, list.size());
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), std::move(owned));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  SceneObject& self = gameObject();
  SceneObject* target = newParent ? &newParent->gameObject() : nullptr;
  if (target == self.parent_) return;
  if (newParent && newParent->IsChildOf(*this)) {
    Log::Error("'{}' cannot become a child of its own descendant '{}'", self.Path(), target->Path());
    return;
  }
  // The world pose is read while the old parent is still linked; afterwards it would be computed
  // from the new one.
  const Vector3 worldPos = position();
  const Quaternion worldRot = rotation();
  const Vector3 worldScale = lossyScale();

  auto& from = self.parent_ ? self.parent_->children_ : self.scene_->roots_;
  auto at = std::find_if(from.begin(), from.end(), [&](const auto& o) { return o.get() == &self; });
  // Holds the object while it is in neither list, so erasing the emptied slot does not destroy it.
  std::unique_ptr<SceneObject> owned = std::move(*at);
  LeaveCleanList();
  from.erase(at);

  Scene* scene = target ? target->scene_ : self.scene_;
  if (!target && !scene) scene = &self.world().activeScene();
  self.parent_ = target;
  Relink(newParent);
  self.world().NoteHierarchyChange();
  (target ? target->children_ : scene->roots_).push_back(std::move(owned));
  // Reading position() above left this transform clean, so it belongs in the new parent's list
  // until MarkDirty takes it out again.
  JoinCleanList();
  if (scene != self.scene_) self.SetSceneRecursive(scene);

  if (worldPositionStays) {
    localPosition_ = newParent ? newParent->InverseTransformPoint(worldPos) : worldPos;
    localRotation_ = newParent ? (Quaternion::Inverse(newParent->rotation()) * worldRot).normalized() : worldRot;
    if (newParent) {
      const Vector3 ps = newParent->lossyScale();
      // A parent scale of zero cannot be divided out, so the world value is kept: 6 under 2
      // becomes 3, 6 under 0 stays 6.
      auto divide = [](float a, float b) { return b != 0 ? a / b : a; };
      localScale_ = {divide(worldScale.x, ps.x), divide(worldScale.y, ps.y), divide(worldScale.z, ps.z)};
    } else {
      localScale_ = worldScale;
    }
  }
  // Needed even when the local values were kept, since the same local pose means another world
  // pose under the new parent.
  MarkDirty();
  // Comes last because it can run hooks, which should find the links and the pose settled.
  self.RefreshActivation();
}

}  // namespace engine
