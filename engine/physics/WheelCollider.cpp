#include "engine/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/reflect/Reflect.h"

namespace engine {

namespace {

constexpr float kTwoPi = 6.28318530718f;
// Below this ground speed slips are measured against it instead, so that a wheel at rest does
// not divide by zero and a tiny creep does not read as a full slide.
constexpr float kSlipReferenceSpeed = 1.0f;
// Up to this speed a tyre holds like static friction: it cancels sliding up to its peak grip,
// which is what keeps a braked car parked on a slope and a car at rest from creeping.
constexpr float kStaticGripSpeed = 2.0f;
// The bump stop beyond full compression: this many times the spring rate.
constexpr float kBumpStopFactor = 10.0f;

float Sign(float v) {
  return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f);
}

}  // namespace

float WheelCollider::rpm() const {
  return angularVelocity_ * 60.0f / kTwoPi;
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
  if (!GetGroundContact(hit)) {
    hit = WheelHit{};
    return false;
  }
  hit.forwardDir = hitForward_;
  hit.sidewaysDir = hitSideways_;
  hit.force = hitForce_;
  return true;
}

bool WheelCollider::GetGroundContact(WheelContact& contact) const {
  if (!grounded_) {
    contact = WheelContact{};
    return false;
  }
  contact.point = hitPoint_;
  contact.normal = hitNormal_;
  contact.forwardSlip = forwardSlip_;
  contact.sidewaysSlip = sidewaysSlip_;
  contact.collider = hitCollider_.get();
  return true;
}

bool WheelCollider::GetGroundSlips(float& forwardSlip, float& sidewaysSlip) const {
  forwardSlip = grounded_ ? forwardSlip_ : 0.0f;
  sidewaysSlip = grounded_ ? sidewaysSlip_ : 0.0f;
  return grounded_;
}

RigidBody* WheelCollider::attachedRigidbody() const {
  return body_.Get(*this);
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
  const Transform& t = transform();
  const Vector3 mount = t.TransformPoint(center);
  const float extension = suspensionDistance - std::clamp(compression_, 0.0f, suspensionDistance);
  position = mount - t.up() * extension;
  rotation = t.rotation() * Quaternion::AngleAxis(steerAngle, Vector3::up()) *
             Quaternion::AngleAxis(spinDegrees_, Vector3::right());
}

void WheelCollider::OnEnable() {
  world().System<PhysicsWorld>().Register(*this);
}

void WheelCollider::OnDisable() {
  if (auto* physics = world().FindSystem<PhysicsWorld>()) physics->Unregister(*this);
  grounded_ = false;
}

// Splits the body's weight over its wheels so that, at rest, the loads balance about the centre
// of mass: the smallest set of masses whose sum is the body's mass and whose moments about the
// centre of mass cancel (a least-norm solution; negative shares are dropped).
void WheelCollider::UpdateSprungMass(RigidBody& body) {
  PhysicsWorld& physics = world().System<PhysicsWorld>();
  const std::uint64_t step = physics.stepCount();
  if (sprungStep_ == step && sprungBody_ == &body) return;
  // The body's wheels, in hierarchy order, found again only when the wheel set or the hierarchy
  // may have changed.
  std::vector<WheelCollider*>& wheels = sprungScratch_.wheels;
  const std::uint64_t hierarchy = world().hierarchyVersion();
  const bool listStands = sprungScratch_.version == physics.wheelSetVersion() &&
                          sprungScratch_.hierarchy == hierarchy && sprungScratch_.body == &body;
  if (!listStands) {
    body.gameObject().GetComponentsInChildren(wheels);
    std::erase_if(wheels, [&](const WheelCollider* w) { return w->attachedRigidbody() != &body; });
    sprungScratch_.version = physics.wheelSetVersion();
    sprungScratch_.hierarchy = hierarchy;
    sprungScratch_.body = &body;
  }
  listCheckedStep_ = step;
  const std::size_t n = wheels.size();
  if (n == 0) return;
  const Transform& bt = body.transform();
  const Vector3 com = body.centerOfMass();
  std::vector<float>& x = sprungScratch_.x;
  std::vector<float>& z = sprungScratch_.z;
  std::vector<float>& m = sprungScratch_.m;
  x.assign(n, 0.0f);
  z.assign(n, 0.0f);
  m.assign(n, body.mass / static_cast<float>(n));
  for (std::size_t i = 0; i < n; ++i) {
    const Vector3 local =
        bt.InverseTransformPoint(wheels[i]->transform().TransformPoint(wheels[i]->center)) - com;
    x[i] = local.x;
    z[i] = local.z;
  }
  // Normal equations (A A^T) y = b with A rows [1], [x], [z]; m = A^T y.
  double s = static_cast<double>(n), sx = 0, sz = 0, sxx = 0, szz = 0, sxz = 0;
  for (std::size_t i = 0; i < n; ++i) {
    sx += x[i];
    sz += z[i];
    sxx += x[i] * x[i];
    szz += z[i] * z[i];
    sxz += x[i] * z[i];
  }
  const double M = body.mass;
  const double det3 = s * (sxx * szz - sxz * sxz) - sx * (sx * szz - sxz * sz) + sz * (sx * sxz - sxx * sz);
  bool solved = false;
  if (std::abs(det3) > 1e-9) {
    // y = (AA^T)^-1 (M, 0, 0): the first column of the inverse times M.
    const double y0 = (sxx * szz - sxz * sxz) / det3 * M;
    const double y1 = -(sx * szz - sz * sxz) / det3 * M;
    const double y2 = (sx * sxz - sz * sxx) / det3 * M;
    for (std::size_t i = 0; i < n; ++i) m[i] = static_cast<float>(y0 + y1 * x[i] + y2 * z[i]);
    solved = true;
  } else {
    // Wheels in a line (a bike): balance along the line only.
    const bool alongZ = szz - sz * sz / s >= sxx - sx * sx / s;
    const double sa = alongZ ? sz : sx, saa = alongZ ? szz : sxx;
    const double det2 = s * saa - sa * sa;
    if (std::abs(det2) > 1e-9) {
      const double y0 = saa / det2 * M, y1 = -sa / det2 * M;
      for (std::size_t i = 0; i < n; ++i) m[i] = static_cast<float>(y0 + y1 * (alongZ ? z[i] : x[i]));
      solved = true;
    }
  }
  if (solved) {
    float total = 0;
    for (float& v : m) total += (v = std::max(v, 0.0f));
    if (total > 0)
      for (float& v : m) v *= body.mass / total;
  }
  for (std::size_t i = 0; i < n; ++i) {
    wheels[i]->sprungMass_ = m[i];
    wheels[i]->wheelCount_ = static_cast<int>(n);
    wheels[i]->sprungStep_ = step;
    wheels[i]->sprungBody_ = &body;
  }
}

// The ground under the wheel this step. The first of a body's wheels to simulate casts the rays
// of all of them at once (they see the same scene: a wheel only adds forces), and each reads its
// own; a wheel left out of that casts alone.
std::optional<RaycastHit> WheelCollider::GroundHit(const RigidBody& body, PhysicsWorld& physics,
                                                   const Vector3& mount, const Vector3& up) {
  const std::uint64_t step = physics.stepCount();
  if (groundStep_ != step || groundBody_ != &body) CastGroundRays(body, physics);
  if (groundStep_ == step && groundBody_ == &body) return groundHit_;
  RaycastOptions ray;
  ray.maxDistance = suspensionDistance + radius;
  ray.layerMask = world().layers().CollisionMask(body.gameObject().layer());
  ray.triggers = QueryTriggerInteraction::Ignore;
  ray.ignoreBody = &body;
  return physics.RaycastInStep(mount, -up, ray);
}

void WheelCollider::CastGroundRays(const RigidBody& body, PhysicsWorld& physics) {
  constexpr std::size_t kMaxWheels = 16;
  const std::uint64_t step = physics.stepCount();
  // Only a list checked this step can be trusted to hold live wheels of this body.
  const std::vector<WheelCollider*>& wheels = sprungScratch_.wheels;
  if (listCheckedStep_ != step || sprungScratch_.body != &body || wheels.size() > kMaxWheels) return;
  PhysicsWorld::BatchRay rays[kMaxWheels];
  std::optional<RaycastHit> hits[kMaxWheels];
  for (std::size_t i = 0; i < wheels.size(); ++i) {
    const Transform& t = wheels[i]->transform();
    rays[i] = {t.TransformPoint(wheels[i]->center), -t.up(), wheels[i]->suspensionDistance + wheels[i]->radius};
  }
  RaycastOptions options;
  options.layerMask = world().layers().CollisionMask(body.gameObject().layer());
  options.triggers = QueryTriggerInteraction::Ignore;
  options.ignoreBody = &body;
  physics.RaycastBatchInStep(rays, wheels.size(), options, hits, &sprungScratch_.ground);
  for (std::size_t i = 0; i < wheels.size(); ++i) {
    wheels[i]->groundHit_ = hits[i];
    wheels[i]->groundStep_ = step;
    wheels[i]->groundBody_ = &body;
  }
}

// What one step of a grounded wheel carries from its suspension step to its tyre and brake steps.
struct WheelCollider::ContactStep {
  float h = 0.0f;
  RigidBody* body = nullptr;
  btRigidBody* simulated = nullptr;
  Vector3 gravity;
  Vector3 up;
  float inertia = 0.0f;
  float omega = 0.0f;  // the wheel's spin, worked on by each step in turn
  float brakeStep = 0.0f;
  // ---- from the suspension
  Vector3 contact;
  Vector3 slideVelocity;
  float load = 0.0f;
  // ---- the tyre's frame on the ground and its speeds there
  Vector3 normal, forward, sideways;
  float vLong = 0.0f, vLat = 0.0f;
  float reference = 0.0f;
  float lowSpeed = 0.0f;
  float slipAngle = 0.0f;
  float longitudinalMass = 0.0f;
  float gravityLong = 0.0f;
  // ---- the tyre's answer
  float lateralForce = 0.0f;
  float longitudinalForce = 0.0f;
};

void WheelCollider::SimulateStep(float h) {
  RigidBody* body = attachedRigidbody();
  if (body != lastBody_) {
    lastBody_ = body;
    world().System<PhysicsWorld>().WheelSetChanged();
  }
  if (!body || !body->isActiveAndEnabled() || h <= 0.0f) {
    grounded_ = false;
    return;
  }
  PhysicsWorld& physics = world().System<PhysicsWorld>();
  UpdateSprungMass(*body);

  ContactStep s;
  s.h = h;
  s.body = body;
  const Transform& t = transform();
  s.up = t.up();
  const Vector3 mount = t.TransformPoint(center);
  s.inertia = std::max(0.5f * mass * radius * radius, 1e-4f);

  const std::optional<RaycastHit> ground = GroundHit(*body, physics, mount, s.up);

  // Free spin from the motor and bearing drag; the brake and the road come below.
  s.omega = angularVelocity_ + h * (motorTorque - wheelDampingRate * angularVelocity_) / s.inertia;
  s.brakeStep = h * std::max(0.0f, brakeTorque) / s.inertia;

  if (!ground) {
    grounded_ = false;
    compression_ = 0.0f;
    hitCollider_ = nullptr;
    const float omega = std::abs(s.omega) <= s.brakeStep ? 0.0f : s.omega - Sign(s.omega) * s.brakeStep;
    angularVelocity_ = omega;
    spinDegrees_ = Mathf::Repeat(spinDegrees_ + omega * h * 57.2957795f, 360.0f);
    return;
  }

  // A parked body sleeps until something drives it; its wheels keep their last contact.
  const bool inputsChanged = brakeTorque != lastBrakeTorque_ || steerAngle != lastSteerAngle_;
  lastBrakeTorque_ = brakeTorque;
  lastSteerAngle_ = steerAngle;
  if (body->IsSleeping()) {
    if (motorTorque == 0.0f && !inputsChanged) {
      grounded_ = true;
      hitCollider_ = ground->collider;
      angularVelocity_ = 0.0f;
      return;
    }
    body->WakeUp();
  }

  s.gravity = physics.gravity();
  SuspensionStep(s, *ground);
  TyreStep(s, *ground);
  BrakeLockStep(s);
  ApplyTyreForces(s, *ground);
}

void WheelCollider::SuspensionStep(ContactStep& s, const RaycastHit& ground) {
  const float h = s.h;
  grounded_ = true;
  compression_ = suspensionDistance + radius - ground.distance;
  s.contact = ground.point;
  const Vector3 pointVelocity = s.body->GetPointVelocity(s.contact);
  Vector3 groundVelocity = Vector3::zero();
  if (ground.rigidbody) groundVelocity = ground.rigidbody->GetPointVelocity(s.contact);
  s.slideVelocity = pointVelocity - groundVelocity;
  const float compressionSpeed = -Vector3::Dot(s.slideVelocity, s.up);

  const float gravityAlongUp = std::max(0.0f, -Vector3::Dot(s.gravity, s.up));
  const float restCompression =
      (1.0f - std::clamp(suspensionSpring.targetPosition, 0.0f, 1.0f)) * suspensionDistance;
  // The sprung weight is carried at the target position; the spring and damper act about it.
  // They are integrated implicitly (the force they will exert at the end of the step, with the
  // wheel's share of the body as the moving mass), so stiff springs and strong dampers settle
  // at a 0.02 s step where an explicit force would overshoot and shake the body apart.
  const float spring = std::max(0.0f, suspensionSpring.spring);
  const float damper = std::max(0.0f, suspensionSpring.damper);
  float stiffness = spring;
  float damping = damper;
  float springForce = spring * (compression_ - restCompression);
  if (compression_ > suspensionDistance) {
    // The bump stop beyond full compression: much stiffer, and damped only on the way in.
    stiffness += kBumpStopFactor * spring;
    springForce += kBumpStopFactor * spring * (compression_ - suspensionDistance);
    if (compressionSpeed > 0.0f) damping += damper;
  }
  const float sprung = std::max(sprungMass_, 1e-3f);
  const float implicitScale = 1.0f + (h * damping + h * h * stiffness) / sprung;
  float load = sprungMass_ * gravityAlongUp +
               (springForce + (damping + h * stiffness) * compressionSpeed) / implicitScale;
  s.load = std::max(0.0f, load);
}

// The mass this wheel moves when it pushes along the ground in `direction`: its share of the
// body, less what turns the body instead of moving it (a push at the contact patch, below the
// centre of mass, also rolls and yaws the body). Every wheel pushes at once, so the turning
// part counts once per wheel; without it, the wheels together overshoot and the body rocks.
float WheelCollider::PushedMass(const ContactStep& s, const Vector3& direction) const {
  const float massShare = std::max(sprungMass_, 1e-3f);
  if (!s.simulated) return massShare;
  const btVector3 arm = ToBt(s.contact) - s.simulated->getCenterOfMassPosition();
  const btVector3 turn = arm.cross(ToBt(direction));
  const float turning = turn.dot(s.simulated->getInvInertiaTensorWorld() * turn);
  return 1.0f / (1.0f / massShare + static_cast<float>(std::max(1, wheelCount_)) * turning);
}

float WheelCollider::ForwardGrip(const ContactStep& s, float slip) const {
  return std::max(forwardFriction.Evaluate(slip), forwardFriction.extremumValue * s.lowSpeed) *
         forwardFriction.stiffness * s.load;
}

void WheelCollider::TyreStep(ContactStep& s, const RaycastHit& ground) {
  const float h = s.h;
  const Transform& t = transform();
  s.normal = ground.normal;
  const Vector3 heading = Quaternion::AngleAxis(steerAngle, s.up) * t.forward();
  Vector3 forward = Vector3::ProjectOnPlane(heading, s.normal);
  if (forward.sqrMagnitude() < 1e-8f) forward = Vector3::ProjectOnPlane(t.forward(), s.normal);
  s.forward = forward.normalized();
  s.sideways = Vector3::Cross(s.normal, s.forward).normalized();
  s.vLong = Vector3::Dot(s.slideVelocity, s.forward);
  s.vLat = Vector3::Dot(s.slideVelocity, s.sideways);
  const float speed = std::sqrt(s.vLong * s.vLong + s.vLat * s.vLat);
  s.simulated = s.body->body();
  const float lateralMass = PushedMass(s, s.sideways);
  s.longitudinalMass = PushedMass(s, s.forward);
  // Gravity acts on the body within this step too: holding still means cancelling it as well,
  // or a parked car would creep downhill by a step's worth of gravity every step.
  s.gravityLong = Vector3::Dot(s.gravity, s.forward) * h;
  const float gravityLat = Vector3::Dot(s.gravity, s.sideways) * h;
  s.lowSpeed = std::clamp(1.0f - speed / kStaticGripSpeed, 0.0f, 1.0f);
  s.reference = std::max(std::abs(s.vLong), kSlipReferenceSpeed);

  // Sideways: cancel the slide within the step, up to the grip the slip angle allows.
  s.slipAngle = std::atan2(s.vLat, s.reference);
  const float sideGrip =
      std::max(sidewaysFriction.Evaluate(s.slipAngle), sidewaysFriction.extremumValue * s.lowSpeed) *
      sidewaysFriction.stiffness * s.load;
  const float lateralForce = -(s.vLat + gravityLat) * lateralMass / h;
  s.lateralForce = std::clamp(lateralForce, -sideGrip, sideGrip);
}

void WheelCollider::BrakeLockStep(ContactStep& s) const {
  const float h = s.h;
  // Forward: first see whether the brake can hold the wheel still against the road.
  const float lockForce = -(s.vLong + s.gravityLong) * s.longitudinalMass / h;
  const float lockedGrip = ForwardGrip(s, s.vLong / s.reference);
  const float heldForce = std::clamp(lockForce, -lockedGrip, lockedGrip);
  const float holdTorque = std::abs(s.omega * s.inertia / h - heldForce * radius);
  if (brakeTorque > 0.0f && holdTorque <= brakeTorque) {
    s.omega = 0.0f;
    s.longitudinalForce = heldForce;
    return;
  }
  s.omega = std::abs(s.omega) <= s.brakeStep ? 0.0f : s.omega - Sign(s.omega) * s.brakeStep;
  const float slipSpeed = s.omega * radius - s.vLong;
  // The force that would bring rim and road to the same speed within the step, shared between
  // the wheel's inertia and the body's.
  const float matchForce = slipSpeed / (h * (1.0f / s.longitudinalMass + radius * radius / s.inertia));
  const float grip = ForwardGrip(s, slipSpeed / s.reference);
  s.longitudinalForce = std::clamp(matchForce, -grip, grip);
  s.omega -= h * s.longitudinalForce * radius / s.inertia;
}

void WheelCollider::ApplyTyreForces(ContactStep& s, const RaycastHit& ground) {
  float longitudinalForce = s.longitudinalForce;
  float lateralForce = s.lateralForce;
  // The tyre cannot give more than its peak grip in all directions together.
  const float peak = std::max(forwardFriction.extremumValue * forwardFriction.stiffness,
                              sidewaysFriction.extremumValue * sidewaysFriction.stiffness) *
                     s.load;
  const float combined = std::sqrt(longitudinalForce * longitudinalForce + lateralForce * lateralForce);
  if (combined > peak && combined > 0.0f) {
    longitudinalForce *= peak / combined;
    lateralForce *= peak / combined;
  }

  const Vector3 force = s.up * s.load + s.forward * longitudinalForce + s.sideways * lateralForce;
  if (s.simulated)
    s.simulated->applyForce(ToBt(force), ToBt(s.contact) - s.simulated->getWorldTransform().getOrigin());
  if (ground.rigidbody && !ground.rigidbody->isKinematic())
    ground.rigidbody->AddForceAtPosition(-force, s.contact);

  angularVelocity_ = s.omega;
  spinDegrees_ = Mathf::Repeat(spinDegrees_ + s.omega * s.h * 57.2957795f, 360.0f);

  hitPoint_ = s.contact;
  hitNormal_ = s.normal;
  hitForward_ = s.forward;
  hitSideways_ = s.sideways;
  hitForce_ = s.load;
  forwardSlip_ = (s.omega * radius - s.vLong) / s.reference;
  sidewaysSlip_ = s.slipAngle;
  hitCollider_ = ground.collider;
}

}  // namespace engine

BUSGAME_REFLECT(engine::WheelCollider) {
  using engine::WheelCollider;
  type.Base<engine::Behaviour>()
      .Field("center", &WheelCollider::center)
      .Field("radius", &WheelCollider::radius)
      .Field("suspensionDistance", &WheelCollider::suspensionDistance)
      .Field("suspensionSpring", &WheelCollider::suspensionSpring)
      .Field("mass", &WheelCollider::mass)
      .Field("wheelDampingRate", &WheelCollider::wheelDampingRate)
      .Field("forwardFriction", &WheelCollider::forwardFriction)
      .Field("sidewaysFriction", &WheelCollider::sidewaysFriction)
      .Field("motorTorque", &WheelCollider::motorTorque)
      .Field("brakeTorque", &WheelCollider::brakeTorque)
      .Field("steerAngle", &WheelCollider::steerAngle)
      .Property("rpm", &WheelCollider::rpm)
      .Property("isGrounded", &WheelCollider::isGrounded)
      .Property("sprungMass", &WheelCollider::sprungMass)
      .Property("compression", &WheelCollider::compression)
      .Property("attachedRigidbody",
                [](const WheelCollider& c) { return engine::Ref<engine::RigidBody>(c.attachedRigidbody()); });
}
