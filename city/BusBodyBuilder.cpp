#include "city/BusBodyBuilder.h"

#include <vector>

#include "city/GeneratedMesh.h"
#include "engine/math/Matrix4x4.h"
#include "engine/reflect/Reflect.h"

using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {
enum Slot { kBody = 0, kGlass = 1, kTrim = 2, kLight = 3, kTailLight = 4 };

// The measures every part is placed by: half width, sill and roof height, roof bevel, back and front.
struct BodyFrame {
  float hw, y0, y1, r, zb, zf;
};

BodyFrame Frame(const BusBodyBuilder& bus) {
  return {bus.width * 0.5f, bus.groundClearance, bus.groundClearance + bus.height,
          bus.roofRounding, -bus.length * 0.5f,  bus.length * 0.5f};
}
}  // namespace

void BusBodyBuilder::OnCreate() {
  city::MeshBuilder b(5);
  AddShell(b);
  AddGlass(b);
  AddTrimAndLights(b);
  city::MeshLook look;
  look.materials = {bodyMaterial, glassMaterial, trimMaterial, lightMaterial, tailLightMaterial};
  look.isStatic = false;
  city::AttachGeneratedMesh(gameObject(), b, look, false);
}

void BusBodyBuilder::AddShell(city::MeshBuilder& b) const {
  const auto [hw, y0, y1, r, zb, zf] = Frame(*this);
  // The cross-section, right side up from the sill, over the roof and down the left side.
  const std::vector<Vector2> section = {
      {hw, 0}, {hw, height - r}, {hw - r, height}, {-(hw - r), height}, {-hw, height - r}, {-hw, 0}};
  auto v = [&](float y) { return y / height; };
  // Bindings are captured by copy: not every compiler lets a lambda refer to them directly.
  auto u = [&, zb = zb](float z) { return (z - zb) / length; };
  // Sides and roof: one strip per edge of the section, from the back to the front.
  for (std::size_t i = 0; i + 1 < section.size(); ++i) {
    const Vector2 a = section[i], c = section[i + 1];
    const Vector3 a0{a.x, y0 + a.y, zb}, c0{c.x, y0 + c.y, zb};
    const Vector3 a1{a.x, y0 + a.y, zf - (a.y > height * 0.5f ? noseTaper : 0.0f)};
    const Vector3 c1{c.x, y0 + c.y, zf - (c.y > height * 0.5f ? noseTaper : 0.0f)};
    const Vector3 out{(a.x + c.x) * 0.5f, (a.y + c.y) * 0.5f - height * 0.4f, 0};
    b.Quad(kBody, a0, c0, c1, a1, {u(zb), v(a.y)}, {u(zb), v(c.y)}, {u(a1.z), v(c.y)}, {u(a1.z), v(a.y)},
           out);
  }
  // Floor pan.
  b.Quad(kTrim, {hw, y0, zb}, {-hw, y0, zb}, {-hw, y0, zf}, {hw, y0, zf}, {0, 0}, {1, 0}, {1, 1}, {0, 1},
         Vector3::down());
  // Front and back faces: the section as a fan, the front leaning back above half height.
  for (int end = 0; end < 2; ++end) {
    const bool front = end == 1;
    const Vector3 facing{0, 0, front ? 1.0f : -1.0f};
    auto at = [&, y0 = y0, zb = zb, zf = zf](const Vector2& p) {
      const float z = front ? zf - (p.y > height * 0.5f ? noseTaper : 0.0f) : zb;
      return Vector3{p.x, y0 + p.y, z};
    };
    const Vector3 mid{0, y0 + height * 0.5f, front ? zf - noseTaper * 0.5f * height / (height - r) : zb};
    for (std::size_t i = 0; i + 1 < section.size(); ++i)
      b.Triangle(kBody, mid, at(section[i]), at(section[i + 1]), {0.5f, 0.5f}, {0, 0}, {1, 1}, facing);
    b.Triangle(kBody, mid, at(section.back()), at(section.front()), {0.5f, 0.5f}, {0, 0}, {1, 1}, facing);
  }
}

void BusBodyBuilder::AddGlass(city::MeshBuilder& b) const {
  const auto [hw, y0, y1, r, zb, zf] = Frame(*this);
  // Glass: side windows in a band just proud of the body, split by pillars; windscreen and rear.
  const float inset = 0.02f;
  const float wy0 = y0 + windowBottom, wy1 = y0 + windowTop;
  const int panes = static_cast<int>(length / 1.9f);
  const float paneStart = zb + 0.5f, paneEnd = zf - 1.1f;
  const float paneLength = (paneEnd - paneStart) / static_cast<float>(std::max(1, panes));
  for (int side = -1; side <= 1; side += 2) {
    const float x = static_cast<float>(side) * (hw + inset);
    const Vector3 out{static_cast<float>(side), 0, 0};
    for (int p = 0; p < panes; ++p) {
      const float z0 = paneStart + paneLength * static_cast<float>(p) + 0.08f;
      const float z1 = z0 + paneLength - 0.16f;
      b.Quad(kGlass, {x, wy0, z0}, {x, wy1, z0}, {x, wy1, z1}, {x, wy0, z1}, {0, 0}, {0, 1}, {1, 1}, {1, 0},
             out, false);
    }
    // The driver's door window and the front door.
    b.Quad(kGlass, {x, y0 + 0.3f, zf - 1.0f}, {x, wy1, zf - 1.0f}, {x, wy1, zf - 0.35f},
           {x, y0 + 0.3f, zf - 0.35f}, {0, 0}, {0, 1}, {1, 1}, {1, 0}, out, false);
  }
  {
    // Windscreen on the leaning upper front, from just under half height to near the roof.
    const float yA = y0 + height * 0.5f + 0.02f, yB = y1 - r - 0.05f;
    const float zA = zf - noseTaper * (yA - y0) / (height - r) + inset;
    const float zB = zf - noseTaper * (yB - y0) / (height - r) + inset;
    const float wx = hw - 0.12f;
    b.Quad(kGlass, {-wx, yA, zA}, {wx, yA, zA}, {wx, yB, zB}, {-wx, yB, zB}, {0, 0}, {1, 0}, {1, 1}, {0, 1},
           {0, 0.3f, 1}, false);
    const float rz = zb - inset;
    b.Quad(kGlass, {-wx, wy0, rz}, {-wx, wy1, rz}, {wx, wy1, rz}, {wx, wy0, rz}, {0, 0}, {0, 1}, {1, 1},
           {1, 0}, {0, 0, -1}, false);
  }
}

void BusBodyBuilder::AddTrimAndLights(city::MeshBuilder& b) const {
  const auto [hw, y0, y1, r, zb, zf] = Frame(*this);
  // Trim: bumpers and side skirts.
  const auto box = [&](int slot, const Vector3& centre, const Vector3& size) {
    b.Box(slot, Matrix4x4::TRS(centre, Quaternion::identity(), Vector3::one()), size, 0.0f, false);
  };
  box(kTrim, {0, y0 + 0.18f, zf + 0.08f}, {width + 0.04f, 0.36f, 0.2f});
  box(kTrim, {0, y0 + 0.18f, zb - 0.08f}, {width + 0.04f, 0.36f, 0.2f});
  box(kTrim, {hw + 0.01f, y0 + 0.12f, 0}, {0.06f, 0.24f, length - 0.4f});
  box(kTrim, {-hw - 0.01f, y0 + 0.12f, 0}, {0.06f, 0.24f, length - 0.4f});
  // Destination sign over the windscreen.
  box(kTrim, {0, y1 - r - 0.02f, zf - noseTaper + 0.03f}, {width - 0.5f, 0.28f, 0.04f});
  // Lights: head lights at the front corners, tail lights at the back.
  for (int side = -1; side <= 1; side += 2) {
    const float x = static_cast<float>(side) * (hw - 0.35f);
    box(kLight, {x, y0 + 0.55f, zf + 0.02f}, {0.4f, 0.2f, 0.06f});
    box(kTailLight, {x, y0 + 0.7f, zb - 0.02f}, {0.3f, 0.35f, 0.06f});
  }
}

BUSGAME_REFLECT(BusBodyBuilder) {
  type.Base<engine::Behaviour>()
      .Field("length", &BusBodyBuilder::length)
      .Field("width", &BusBodyBuilder::width)
      .Field("height", &BusBodyBuilder::height)
      .Field("groundClearance", &BusBodyBuilder::groundClearance)
      .Field("roofRounding", &BusBodyBuilder::roofRounding)
      .Field("windowBottom", &BusBodyBuilder::windowBottom)
      .Field("windowTop", &BusBodyBuilder::windowTop)
      .Field("noseTaper", &BusBodyBuilder::noseTaper)
      .Field("bodyMaterial", &BusBodyBuilder::bodyMaterial)
      .Field("glassMaterial", &BusBodyBuilder::glassMaterial)
      .Field("trimMaterial", &BusBodyBuilder::trimMaterial)
      .Field("lightMaterial", &BusBodyBuilder::lightMaterial)
      .Field("tailLightMaterial", &BusBodyBuilder::tailLightMaterial);
}
