#pragma once
// Position, rotation and scale of a scene object, local to its parent, with the world pose derived
// on demand and cached until something above changes.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Transform final : public Component {
 public:
  // World pose.
  Vector3 position() const;
  void set_position(const Vector3& world);
  Quaternion rotation() const;
  void set_rotation(const Quaternion& world);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void set_eulerAngles(const Vector3& degrees) { set_rotation(Quaternion::Euler(degrees)); }
  Vector3 lossyScale() const;
  void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);

  // Pose relative to the parent.
  const Vector3& localPosition() const { return localPosition_; }
  void set_localPosition(const Vector3& local);
  const Quaternion& localRotation() const { return localRotation_; }
  void set_localRotation(const Quaternion& local);
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void set_localEulerAngles(const Vector3& degrees) { set_localRotation(Quaternion::Euler(degrees)); }
  const Vector3& localScale() const { return localScale_; }
  void set_localScale(const Vector3& scale);

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  void set_forward(const Vector3& direction) { set_rotation(Quaternion::LookRotation(direction)); }

  const Matrix4x4& localToWorldMatrix() const;
  // Inverted once per pose change and kept: wheels, drivers and wheel meshes ask for it often.
  const Matrix4x4& worldToLocalMatrix() const;

  Vector3 TransformPoint(const Vector3& local) const;
  Vector3 InverseTransformPoint(const Vector3& world) const;
  Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }
  Vector3 InverseTransformDirection(const Vector3& world) const;
  Vector3 TransformVector(const Vector3& local) const;
  Vector3 InverseTransformVector(const Vector3& world) const;

  enum class Space { Self, World };
  void Rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);
  void Rotate(const Vector3& axis, float degrees, Space relativeTo = Space::Self);
  void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
  void Translate(const Vector3& offset, Space relativeTo = Space::Self);
  void LookAt(const Vector3& worldPoint, const Vector3& worldUp = Vector3::up());
  void LookAt(const Transform& target, const Vector3& worldUp = Vector3::up()) {
    LookAt(target.position(), worldUp);
  }

  ~Transform() override;

  // Hierarchy, in sibling order.
  Transform* parent() const { return parent_; }
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform& root() const;
  std::size_t childCount() const;
  Transform& GetChild(std::size_t index) const;
  Transform* Find(std::string_view nameOrPath) const;
  bool IsChildOf(const Transform& ancestor) const;
  std::size_t GetSiblingIndex() const;
  void SetSiblingIndex(std::size_t index);

  // Differs from any earlier answer whenever this transform's world pose may have changed since
  // (also through a parent), so that physics and rendering can tell which poses to pick up.
  // Reading it brings the world pose up to date: a parent that moves again before anyone looks
  // need not walk a subtree whose poses are stale already.
  std::uint64_t poseVersion() const {
    if (dirty_) UpdateWorld();
    return poseVersion_;
  }
  // Systems that mirror this pose (physics colliders and bodies) watch it: only a watched pose
  // that moves counts as a scene change for them, so moving a marker or a camera costs them nothing.
  void WatchPose(bool watch) {
    poseWatchers_ += watch ? 1 : -1;
    poseWatcher_ = poseWatchers_ > 0 && attached() ? &world() : nullptr;
  }

 private:
  friend class World;
  void MarkDirty();
  void NotePoseChange();
  // Keeps the parent's list of clean children right when this transform leaves or joins it.
  void LeaveCleanList() const;
  void JoinCleanList() const;
  void DirtyChildren();
  void UpdateWorld() const;
  // Moves this transform's link from its parent's child list to `parent`'s (null: none).
  void Relink(Transform* parent);

  // What the dirty walk touches on every node comes first, together, behind the component's own
  // fields: a moved bus marks its whole hierarchy each step, and with many buses each line it
  // touches is a miss.
  // The hierarchy as the pose walks see it: the world-pose update and the dirty walk follow these
  // links without a detour through the scene objects, whose lines a frame need not touch then.
  // Children are linked newest first; the scene object keeps the sibling order.
  Transform* parent_ = nullptr;
  Transform* firstChild_ = nullptr;
  Transform* nextSibling_ = nullptr;
  World* poseWatcher_ = nullptr;  // told of every move while watched (null: not watched)
  std::uint64_t poseVersion_ = 1;
  // The children whose world pose is up to date, linked through nextClean_ (a transform is in
  // its parent's list exactly while it is clean): the dirty walk visits only these, so children
  // nobody reads (idle effects under a wheel, a dirty subtree) are not visited at every move.
  mutable Transform* firstClean_ = nullptr;
  mutable Transform* nextClean_ = nullptr;
  int poseWatchers_ = 0;
  mutable bool dirty_ = true;

  Vector3 localPosition_{0, 0, 0};
  Quaternion localRotation_ = Quaternion::identity();
  Vector3 localScale_{1, 1, 1};

  mutable Vector3 worldPosition_{0, 0, 0};
  mutable Quaternion worldRotation_ = Quaternion::identity();
  mutable Matrix4x4 localToWorld_ = Matrix4x4::identity();
  mutable bool inverseFresh_ = false;  // worldToLocal_ inverts the current localToWorld_
  mutable Matrix4x4 worldToLocal_ = Matrix4x4::identity();
};

}  // namespace engine
