#include "engine/math/Vector3.h"

namespace engine {

namespace {

// Any unit vector at right angles to the unit vector v.
Vector3 AnyPerpendicular(const Vector3& v) {
  const Vector3 helper = Mathf::Abs(v.x) < 0.9f ? Vector3::right() : Vector3::up();
  return Vector3::Normalize(Vector3::Cross(v, helper));
}

}  // namespace

Vector3 Vector3::SlerpUnclamped(const Vector3& a, const Vector3& b, float t) {
  const float lengthA = a.magnitude();
  const float lengthB = b.magnitude();
  if (lengthA < 1e-6f || lengthB < 1e-6f) return LerpUnclamped(a, b, t);
  const Vector3 dirA = a / lengthA;
  const Vector3 dirB = b / lengthB;
  const float cosine = Mathf::Clamp(Dot(dirA, dirB), -1.0f, 1.0f);
  const float angle = std::acos(cosine);
  const float length = Mathf::LerpUnclamped(lengthA, lengthB, t);
  if (angle < 1e-5f) return Normalize(LerpUnclamped(dirA, dirB, t)) * length;
  // The unit vector in the plane of a and b, at right angles to a, on b's side.
  Vector3 towardsB = dirB - dirA * cosine;
  towardsB = towardsB.sqrMagnitude() > 1e-12f ? Normalize(towardsB) : AnyPerpendicular(dirA);
  const float turned = angle * t;
  return (dirA * std::cos(turned) + towardsB * std::sin(turned)) * length;
}

Vector3 Vector3::Slerp(const Vector3& a, const Vector3& b, float t) {
  return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
  smoothTime = Mathf::Max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  // maxSpeed limits the whole vector, so a diagonal approach is no faster than a straight one.
  Vector3 change = current - target;
  const float maxChange = maxSpeed * smoothTime;
  const float sqrDistance = change.sqrMagnitude();
  if (sqrDistance > maxChange * maxChange) change = change / std::sqrt(sqrDistance) * maxChange;
  const Vector3 limitedTarget = current - change;
  const Vector3 temp = (velocity + change * omega) * deltaTime;
  velocity = (velocity - temp * omega) * decay;
  Vector3 output = limitedTarget + (change + temp) * decay;
  // Passing the target stops the spring on it.
  if (Dot(target - current, output - target) > 0.0f) {
    output = target;
    velocity = zero();
  }
  return output;
}

}  // namespace engine
