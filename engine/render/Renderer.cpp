/*
 * Turns the registered renderables, cameras and lights into draw lists for a backend, frame by
 * frame. Render updates the static batches, orders the cameras by depth, draws one shadow map and
 * then lets the cameras cull, sort and submit their items. Hooks run in the middle of culling and
 * may disable objects or render another camera, so the lists are walked by index and checked
 * again, and each nesting depth has its own scratch lists. Counts gather in building_ and reach
 * stats_ at the end. EndFrame comes after Render, as it keeps and presents the finished picture.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/Light.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderable.h"
#include "engine/render/gl/GlBackend.h"
#include "engine/render/window/Window.h"

namespace engine {
namespace {

// Depths 0 to 3 are drawn and a fifth nested camera is refused, which puts an end to cameras that
// render each other from their hooks.
constexpr int kMaxNesting = 4;

// Fills the gap with the last element instead of shifting the rest, so the order of the list is
// not kept. An item that is not in the list is ignored.
template <class T>
void RemoveSwap(std::vector<T*>& list, T* item) {
  auto found = std::find(list.begin(), list.end(), item);
  if (found == list.end()) return;
  *found = list.back();
  list.pop_back();
}

bool InMask(int mask, int layer) {
  // Bit n of the mask stands for layer n. Masking with 31 keeps the shift below the width of the
  // integer, beyond which it would be undefined; layer 33 therefore tests bit 1.
  return (static_cast<unsigned>(mask) >> (layer & 31)) & 1u;
}

}  // namespace

// Starting with a NullBackend, and falling back to one later, keeps backend_ from being null, so
// the other methods call it without a check.
Renderer::Renderer(World& world) : world_(world), backend_(std::make_unique<NullBackend>()) {
  defaultMaterial_ = std::make_shared<Material>("Standard", Color{0.85f, 0.85f, 0.85f, 1.0f});
  defaultMaterial_->name = "Default-Material";
  pixelLightCount_ = quality_.pixelLightCount;
  renderables_.reserve(1024);
  cameras_.reserve(16);
  ordered_.reserve(16);
  casters_.reserve(1024);
}

Renderer::~Renderer() = default;

void Renderer::AttachWindow(Window* window) {
  window_ = window;
  if (window && window->hasGl()) {
    auto gl = std::make_unique<GlBackend>();
    // The new backend takes over only once it has started, and is then given the default particle
    // texture, which it has not seen yet.
    if (gl->Initialise()) {
      backend_ = std::move(gl);
      backend_->SetDefaultParticleTexture(particleTexture());
    } else {
      Log::Error("the OpenGL renderer could not start; drawing nothing");
      backend_ = std::make_unique<NullBackend>();
    }
    SetScreenSize(window->width(), window->height());
  } else {
    backend_ = std::make_unique<NullBackend>();
  }
}

void Renderer::UseBackend(std::unique_ptr<RenderBackend> backend) {
  backend_ = backend ? std::move(backend) : std::make_unique<NullBackend>();
}

bool Renderer::hasGpu() const {
  return backend_->drawsPixels();
}

bool Renderer::softwareRasteriser() const {
  return backend_->softwareRasteriser();
}

void Renderer::SetScreenSize(int width, int height) {
  // A window may report 0 by 0 while minimised; the backend then gets a frame of 1 by 1.
  screenWidth_ = std::max(width, 1);
  screenHeight_ = std::max(height, 1);
}

void Renderer::SetQuality(const QualitySettings& quality) {
  quality_ = quality;
  // GatherLights reads this copy and not quality_, so the two have to be set together.
  pixelLightCount_ = quality.pixelLightCount;
}

FontAtlas& Renderer::font() {
  if (!font_) font_ = std::make_unique<FontAtlas>();
  return *font_;
}

std::shared_ptr<Texture> Renderer::particleTexture() {
  if (!particleTexture_) {
    // A soft round puff: white, alpha falling off smoothly to the rim.
    constexpr int kSize = 32;
    particleTexture_ = std::make_shared<Texture>(kSize, kSize, Color::clear());
    particleTexture_->name = "Default-Particle";
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        // Maps texel centres to -1..1, so the puff is symmetric: x = 0 gives 0.5 / 32 * 2 - 1 =
        // -0.96875 and x = 31 gives +0.96875.
        const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2.0f - 1.0f;
        const float dy = (static_cast<float>(y) + 0.5f) / kSize * 2.0f - 1.0f;
        const float r = std::min(std::sqrt(dx * dx + dy * dy), 1.0f);
        // With t = 1 - r this is the smoothstep curve t * t * (3 - 2 * t). Halfway out, r = 0.5
        // gives 0.25 * 2 = 0.5, and the gain of 1.2 makes it 0.6; near the centre the gain passes
        // 1 and is clamped.
        const float a = (1.0f - r) * (1.0f - r) * (3.0f - 2.0f * (1.0f - r));
        particleTexture_->SetPixel(x, y, {1, 1, 1, std::clamp(a * 1.2f, 0.0f, 1.0f)});
      }
    particleTexture_->Apply();
  }
  return particleTexture_;
}

// ---- registration

void Renderer::Register(Renderable& r) {
  // An index of 0 or more means it is already in the list, so registering twice adds no second
  // entry.
  if (r.registration_ >= 0) return;
  r.registration_ = static_cast<int>(renderables_.size());
  renderables_.push_back(&r);
  if (r.isStatic) batcher_.MarkDirty();
}

void Renderer::Unregister(Renderable& r) {
  if (r.registration_ < 0) return;
  const auto at = static_cast<std::size_t>(r.registration_);
  // The last entry moves into the gap and must learn its new index, or its own removal would later
  // take out the wrong one. If r is itself the last, it is moved onto itself, which is why its
  // index becomes -1 only afterwards.
  renderables_[at] = renderables_.back();
  renderables_[at]->registration_ = static_cast<int>(at);
  renderables_.pop_back();
  r.registration_ = -1;
  // isStatic may have been cleared since the merge, so batched_ is tested too; otherwise the old
  // batch would go on drawing this object.
  if (r.isStatic || r.batched_) batcher_.MarkDirty();
  r.batched_ = false;
  r.visible_ = false;
}

void Renderer::Register(Camera& camera) {
  if (std::find(cameras_.begin(), cameras_.end(), &camera) == cameras_.end()) cameras_.push_back(&camera);
}

void Renderer::Unregister(Camera& camera) {
  auto found = std::find(cameras_.begin(), cameras_.end(), &camera);
  // Erasing keeps the order of the others, which decides who draws first among cameras of equal
  // depth.
  if (found != cameras_.end()) cameras_.erase(found);
  // Render may be walking ordered_ at this moment, so the entry is set to null, which the walk
  // skips, rather than erased, which would shift the rest. Clearing current_ tells a RenderCamera
  // in progress that its camera is gone.
  std::replace(ordered_.begin(), ordered_.end(), &camera, static_cast<Camera*>(nullptr));
  if (current_ == &camera) current_ = nullptr;
}

void Renderer::Register(Light& light) {
  if (std::find(lights_.begin(), lights_.end(), &light) == lights_.end()) lights_.push_back(&light);
}

void Renderer::Unregister(Light& light) {
  RemoveSwap(lights_, &light);
}

// ---- the frame

void Renderer::PollInput() {
  if (!window_) return;
  window_->PumpEvents();
  // Without OpenGL the size last given to SetScreenSize stays in force.
  if (window_->hasGl()) SetScreenSize(window_->width(), window_->height());
  if (window_->quitRequested()) world_.RequestQuit();
}

void Renderer::Render() {
  if (!world_.drawsScenes()) return;
  building_ = {};
  backend_->BeginFrame(screenWidth_, screenHeight_, quality_);
  // Cleared once for the whole frame, since the cameras only ever add to it: an object counts as
  // visible if at least one of them saw it.
  for (Renderable* r : renderables_) r->visible_ = false;
  // A static renderer's hooks decide whether it may be merged, so scan before batching.
  for (Renderable* r : renderables_)
    if (r->isStatic && r->scannedComponents_ != r->gameObject().components().size()) RunWillRenderHooks(*r);
  // Has to come before shadows and cameras, as both skip the merged renderables and draw the
  // batches in their place.
  batcher_.Update(renderables_);

  // The frame works on a copy, because hooks may register or remove cameras meanwhile. A camera
  // added by a hook joins this order in the next frame.
  ordered_.assign(cameras_.begin(), cameras_.end());
  // Insertion sort: stable, and unlike std::stable_sort it needs no scratch memory.
  for (std::size_t i = 1; i < ordered_.size(); ++i)
    for (std::size_t j = i; j > 0 && ordered_[j]->depth < ordered_[j - 1]->depth; --j)
      std::swap(ordered_[j], ordered_[j - 1]);
  // Keeps views from using last frame's map when RenderShadows returns early or is not called at
  // all.
  shadowsReady_ = false;
  for (Camera* c : ordered_) {
    if (c && !c->targetTexture) {
      // One map serves all views of the frame. It is fitted to the main camera, or to the first
      // one that draws to the screen if there is no main camera. If every camera has a target
      // texture, the frame has no shadows.
      RenderShadows(Camera::main(world_) ? *Camera::main(world_) : *c);
      break;
    }
  }
  for (std::size_t i = 0; i < ordered_.size(); ++i)
    if (Camera* c = ordered_[i]) RenderCamera(*c);
  backend_->FinishFrame();
  building_.drawCalls = backend_->drawCalls();
  building_.triangles = backend_->triangles();
  building_.staticBatches = static_cast<int>(batcher_.batches().size());
  // Until this copy, readers of stats_ see the counts of the last complete frame rather than
  // half-filled ones.
  stats_ = building_;
}

void Renderer::EndFrame() {
  // The copy must be taken before presenting, since the back buffer's contents are not guaranteed
  // after a swap.
  if (keepFrames_) backend_->BeforePresent();
  if (window_) window_->Present();
}

bool Renderer::Screenshot(const std::string& path) {
  if (!backend_->drawsPixels()) {
    Log::Error("screenshot '{}' needs a window with OpenGL; this run draws nothing", path);
    return false;
  }
  if (!keepFrames_) {
    Log::Error("screenshot '{}': frames are not kept (Renderer::set_keepFrames)", path);
    return false;
  }
  return backend_->Screenshot(path);
}

bool Renderer::ReadLastFrame(std::vector<std::uint8_t>& rgba, int& width, int& height) {
  return backend_->ReadLastFrame(rgba, width, height);
}

// ---- cameras

void Renderer::RenderCamera(Camera& camera) {
  if (nesting_ >= kMaxNesting) {
    Log::Warning("camera {} not rendered: cameras nest deeper than {}", camera.Describe(), kMaxNesting);
    return;
  }
  // Scratch lists are made on first reaching a depth and then reused. A nested camera gets its
  // own, so it cannot overwrite those its parent is still filling, and holding them by pointer
  // keeps the parent's reference valid when scratch_ grows.
  if (scratch_.size() <= static_cast<std::size_t>(nesting_)) {
    scratch_.push_back(std::make_unique<ViewScratch>());
    scratch_.back()->opaque.reserve(1024);
    scratch_.back()->transparent.reserve(256);
  }
  ViewScratch& scratch = *scratch_[static_cast<std::size_t>(nesting_)];
  // Put back on every way out: a render hook that throws part-way through a nested camera (a
  // reflection) must not leave the next frame nested or drawing for a camera that has finished.
  struct Restore {
    Renderer& r;
    Camera* previous;
    ~Restore() {
      r.current_ = previous;
      --r.nesting_;
    }
  } restore{*this, current_};
  ++nesting_;
  current_ = &camera;
  ++building_.cameras;

  const Matrix4x4 view = camera.worldToCameraMatrix();
  const Matrix4x4 projection = camera.projectionMatrix();
  // The product takes world space to clip space, so the planes come out in world space, where the
  // bounding boxes are.
  const Frustum frustum = Frustum::FromMatrix(projection * view);
  const Matrix4x4 cameraToWorld = view.inverse();
  const Vector3 eye = cameraToWorld.GetPosition();
  const Vector3 forward = Vector3::Normalize(cameraToWorld.MultiplyVector(Vector3::forward()));

  CollectVisible(camera, frustum, eye, forward, scratch);
  building_.visible += static_cast<int>(scratch.opaque.size() + scratch.transparent.size());

  // If a hook unregistered this camera, current_ no longer points to it and the half-collected
  // view is not drawn.
  if (backend_->drawsPixels() && current_ == &camera) {
    SortItems(scratch);
    ViewData data;
    data.view = view;
    data.projection = projection;
    data.position = eye;
    data.target = camera.targetTexture.get();
    data.viewport = camera.rect;
    data.clearFlags = camera.clearFlags;
    data.background = camera.backgroundColor;
    data.invertCulling = invertCulling_;
    data.orthographic = camera.orthographic;
    data.useShadows = shadowsReady_;
    data.shadowMatrix = shadowMatrix_;
    LightData lights;
    GatherLights(eye, lights);
    backend_->RenderView(data, lights, environment_, scratch.opaque, scratch.transparent);
  }
  if (camera.targetTexture) camera.targetTexture->MarkRendered();
}

// Scans the components for hooks only when their number has changed, and calls the hooks only
// while a camera is rendering. The cached answer spares a cast per component on objects that have
// none.
void Renderer::RunWillRenderHooks(Renderable& r) {
  const auto& components = r.gameObject().components();
  if (r.scannedComponents_ != components.size()) {
    r.scannedComponents_ = components.size();
    r.hasWillRenderHooks_ = false;
    for (const auto& c : components)
      if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && Has(b->hooks(), Hook::WillRenderObject))
        r.hasWillRenderHooks_ = true;
    // An object with hooks has to be drawn by itself, so one that is already merged forces the
    // batches to be rebuilt.
    if (r.hasWillRenderHooks_ && r.batched_) batcher_.MarkDirty();
    // Made static after it was enabled (builders set the flag on a renderer they have just added).
    if (!r.hasWillRenderHooks_ && r.isStatic && !r.batched_) batcher_.MarkDirty();
  }
  // Render also calls this before batching, when no camera is current; that call just refreshes
  // the cached scan.
  if (!r.hasWillRenderHooks_ || !current_) return;
  // Index loop: a hook may add components to this object.
  for (std::size_t i = 0; i < components.size(); ++i) {
    auto* b = dynamic_cast<Behaviour*>(components[i].get());
    // Checked at each turn, as an earlier hook may have disabled this component.
    if (!b || !Has(b->hooks(), Hook::WillRenderObject) || !b->isActiveAndEnabled()) continue;
    world_.RunHook(*b, Hook::WillRenderObject, [](Behaviour& target) { target.OnWillRenderObject(); });
  }
}

void Renderer::CollectVisible(Camera& camera, const Frustum& frustum, const Vector3& eye,
                              const Vector3& forward, ViewScratch& out) {
  out.opaque.clear();
  out.transparent.clear();
  // The size is read anew at each step and no iterator is held, because hooks may add or remove
  // renderables during the walk.
  for (std::size_t i = 0; i < renderables_.size(); ++i) {
    Renderable* r = renderables_[i];
    if (r->batched_ || !InMask(camera.cullingMask, r->gameObject().layer())) continue;
    const Mesh* mesh = r->DrawMesh();
    if (!mesh || mesh->vertices.empty()) continue;
    const Bounds box = r->bounds();
    if (!frustum.Intersects(box) || BeyondCullDistance(camera, r->gameObject().layer(), box, eye)) continue;
    // Set before the hooks run, so that if one disables the object, Unregister has the last word
    // and leaves the flag false.
    r->visible_ = true;
    RunWillRenderHooks(*r);
    // At i = 0 the unsigned decrement wraps around, and the loop's increment brings it back to 0.
    if (r->registration_ != static_cast<int>(i)) {
      // A hook disabled it; the renderable swapped into its place still needs a look.
      --i;
      continue;
    }
    if (current_ != &camera) break;  // the camera itself went away inside a hook
    // Asked for again because a hook may have changed the mesh. The box taken before the hooks
    // still serves for depth and shadows.
    const Mesh* drawn = r->DrawMesh();
    if (!drawn) continue;
    AddItems(*drawn, r->materials, r->DrawMatrix(), r->receiveShadows && MayBeShadowed(box),
             Vector3::Dot(box.center - eye, forward), out);
  }
  for (const StaticBatcher::Batch& b : batcher_.batches()) {
    if (!InMask(camera.cullingMask, b.layer) || !frustum.Intersects(b.bounds) ||
        BeyondCullDistance(camera, b.layer, b.bounds, eye))
      continue;
    DrawItem item;
    item.mesh = b.mesh.get();
    item.material = b.material ? b.material.get() : defaultMaterial_.get();
    // Batch vertices are already in world space, so no object matrix applies.
    item.model = Matrix4x4::identity();
    item.queue = item.material->EffectiveQueue();
    item.receiveShadows = b.receiveShadows && MayBeShadowed(b.bounds);
    // Depth is measured along the view direction and not as a straight distance: a centre 30 ahead
    // and 40 to the side has depth 30, not 50.
    item.depth = Vector3::Dot(b.bounds.center - eye, forward);
    item.frontToBack = true;
    out.opaque.push_back(item);
  }
}

bool Renderer::BeyondCullDistance(const Camera& camera, int layer, const Bounds& box, const Vector3& eye) const {
  const auto& distances = camera.layerCullDistances;
  // A layer without an entry, or with a distance of 0 or less, is never culled by distance.
  if (layer < 0 || static_cast<std::size_t>(layer) >= distances.size() || distances[layer] <= 0.0f) return false;
  // A layer distance of 200 with a lodBias of 0.5 reaches 100. Comparing squares, here against
  // 10000, avoids a square root.
  const float reach = distances[layer] * std::max(quality_.lodBias, 0.0f);
  return box.SqrDistance(eye) > reach * reach;
}

bool Renderer::MayBeShadowed(const Bounds& box) const {
  // Drawn without the shadow lookup, what lies outside the map costs a software rasteriser
  // nothing per pixel for shadows it could never get.
  return !shadowsReady_ || shadowVolume_.Intersects(box);
}

void Renderer::AddItems(const Mesh& mesh, const std::vector<std::shared_ptr<Material>>& materials,
                        const Matrix4x4& model, bool receiveShadows, float depth, ViewScratch& out) {
  // A mesh without a sub-mesh list is drawn as one piece, index 0. An empty sub-mesh is skipped
  // but still uses up its material slot. With 5 sub-meshes and 3 materials, sub-meshes 2, 3 and 4
  // share material 2.
  const std::size_t subMeshes = std::max<std::size_t>(mesh.subMeshes.size(), 1);
  for (std::size_t sub = 0; sub < subMeshes; ++sub) {
    if (sub < mesh.subMeshes.size() && mesh.subMeshes[sub].empty()) continue;
    const Material* material =
        materials.empty() ? nullptr : materials[std::min(sub, materials.size() - 1)].get();
    if (!material) material = defaultMaterial_.get();
    DrawItem item;
    item.mesh = &mesh;
    item.material = material;
    item.model = model;
    item.subMesh = static_cast<std::uint32_t>(sub);
    item.queue = material->EffectiveQueue();
    item.depth = depth;
    item.receiveShadows = receiveShadows;
    (item.queue >= Material::kQueueTransparent ? out.transparent : out.opaque).push_back(item);
  }
}

void Renderer::SortItems(ViewScratch& s) {
  // A rasteriser skips shading a pixel only when something nearer is already drawn there. So the
  // one-off meshes (the vehicles: near the camera and large on screen) go first, grouped by state
  // for instancing; then the static batches, each a mesh of its own, nearest first whatever
  // their material, so that nearer cells hide farther ones before those are shaded.
  std::sort(s.opaque.begin(), s.opaque.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    // The two flags differ here, so b.frontToBack being true means that a is a one-off mesh and
    // goes first.
    if (a.frontToBack != b.frontToBack) return b.frontToBack;
    if (a.frontToBack && a.depth != b.depth) return a.depth < b.depth;
    // The order of addresses means nothing in itself; it only brings items with the same material,
    // then the same mesh, next to each other.
    if (a.material != b.material) return a.material < b.material;
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    return a.subMesh < b.subMesh;
  });
  std::sort(s.transparent.begin(), s.transparent.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    // Farthest first within a queue, because blending needs whatever lies behind to be in the
    // picture already.
    return a.depth > b.depth;
  });
}

// ---- lights and shadows

Light* Renderer::Sun() const {
  // The brightest directional light is the sun. On equal intensity the one found first stays, and
  // without a directional light the result is null.
  Light* best = nullptr;
  for (Light* l : lights_)
    if (l->type == LightType::Directional && (!best || l->intensity > best->intensity)) best = l;
  return best;
}

void Renderer::GatherLights(const Vector3& eye, LightData& out) const {
  if (Light* sun = Sun()) {
    out.hasSun = true;
    out.sunDirection = sun->transform().forward();
    out.sunColor = sun->color;
    out.sunIntensity = sun->intensity;
    out.sunShadows = sun->shadows != LightShadows::None;
    out.shadowStrength = sun->shadowStrength;
  }
  // The nearest point lights, up to the pixel light budget.
  const int budget = std::min(pixelLightCount_, kMaxPointLights);
  // Runs parallel to the point light slots of out; only the first pointCount entries hold values.
  float distances[kMaxPointLights];
  for (Light* l : lights_) {
    if (l->type != LightType::Point || budget == 0) continue;
    const Vector3 p = l->transform().position();
    // Ranks a light by how far away its reach ends, not its centre: one 50 away with range 30
    // scores 20 and beats one 25 away with range 2, which scores 23.
    const float d = Vector3::Distance(p, eye) - l->range;
    int slot = out.pointCount;
    if (slot == budget) {
      // Once the budget is full, a nearer light replaces the farthest one chosen so far. With
      // scores 5 and 20 in two slots, a light scoring 12 takes the second, and one scoring 30 is
      // dropped.
      slot = static_cast<int>(std::max_element(distances, distances + budget) - distances);
      if (distances[slot] <= d) continue;
    } else {
      ++out.pointCount;
    }
    distances[slot] = d;
    out.pointPositionRange[slot] = ToVector4(p, std::max(l->range, 0.01f));
    out.pointColor[slot] = l->color * l->intensity;
  }
}

void Renderer::RenderShadows(Camera& camera) {
  Light* sun = Sun();
  // Returning here leaves shadowsReady_ false, so the views are drawn without a shadow lookup.
  if (!backend_->drawsPixels() || !quality_.shadows || !sun || sun->shadows == LightShadows::None ||
      quality_.shadowDistance <= 0.0f)
    return;
  // A sphere around the part of the view that gets shadows keeps the map's size constant as
  // the camera turns; snapping its centre to whole texels stops the edges from crawling.
  const float distance = std::min(quality_.shadowDistance, camera.farClipPlane);
  const float tanY = std::tan(camera.fieldOfView * Mathf::Deg2Rad * 0.5f);
  const float tanX = tanY * camera.aspect();
  const float half = distance * 0.5f;
  // The sphere is centred halfway along the shadowed distance and reaches the far corners of the
  // view. For a distance of 50, a 60 degree field of view and aspect 1, that is sqrt(25 * 25 + 50
  // * 50 * (1/3 + 1/3)), about 47.9.
  const float radius =
      camera.orthographic ? std::sqrt(half * half + 2.0f * camera.orthographicSize * camera.orthographicSize *
                                                        (1.0f + camera.aspect() * camera.aspect()))
                          : std::sqrt(half * half + distance * distance * (tanX * tanX + tanY * tanY));
  const Vector3 eye = camera.transform().position();
  Vector3 center = eye + camera.transform().forward() * half;
  // With the sun almost straight up or down, the usual up vector would be nearly parallel to its
  // direction and fix no rotation, so forward takes its place.
  const Quaternion rotation = Quaternion::LookRotation(
      sun->transform().forward(),
      std::fabs(sun->transform().forward().y) > 0.99f ? Vector3::forward() : Vector3::up());
  const Matrix4x4 atOrigin = Matrix4x4::WorldToCamera(Vector3::zero(), rotation);
  Vector3 local = atOrigin.MultiplyPoint3x4(center);
  // World size of one shadow texel: a radius of 47.9 on a 1024 map gives about 0.094. The floor of
  // 16 rules out a division by zero.
  const float texel =
      2.0f * radius /
      static_cast<float>(std::max(quality_.ShadowResolution(backend_->softwareRasteriser()), 16));
  // With a texel of 0.5, x = 3.7 snaps to 3.5. Only x and y are snapped, since z runs along the
  // light and does not shift the map sideways.
  local.x = std::floor(local.x / texel) * texel;
  local.y = std::floor(local.y / texel) * texel;
  center = atOrigin.inverse().MultiplyPoint3x4(local);
  const float reach = radius + 80.0f;  // tall casters up-sun of the view still cast into it
  const Matrix4x4 view = Matrix4x4::WorldToCamera(center - sun->transform().forward() * reach, rotation);
  // The light's viewpoint lies reach before the centre, so with a radius of 48 the sphere spans
  // depths 80 to 176 and the far plane, at 128 + 48, just encloses it.
  const Matrix4x4 projection = Matrix4x4::Ortho(-radius, radius, -radius, radius, 0.0f, reach + radius);
  const Matrix4x4 lightViewProjection = projection * view;
  const Frustum frustum = Frustum::FromMatrix(lightViewProjection);

  casters_.clear();
  for (Renderable* r : renderables_) {
    if (r->batched_ || !r->castShadows || !InMask(sun->cullingMask, r->gameObject().layer())) continue;
    const Mesh* mesh = r->DrawMesh();
    // Tested against the light's volume and not the camera's, as an object out of view can still
    // cast a shadow into it.
    if (!mesh || mesh->vertices.empty() || !frustum.Intersects(r->bounds())) continue;
    const Matrix4x4 model = r->DrawMatrix();
    const std::size_t subs = std::max<std::size_t>(mesh->subMeshes.size(), 1);
    for (std::size_t sub = 0; sub < subs; ++sub) {
      const Material* m = r->materials.empty() ? defaultMaterial_.get()
                                               : r->materials[std::min(sub, r->materials.size() - 1)].get();
      // See-through sub-meshes are left out one by one, so a mesh can still cast with its opaque
      // parts.
      if (m && m->IsTransparent()) continue;
      DrawItem item;
      item.mesh = mesh;
      item.material = m ? m : defaultMaterial_.get();
      item.model = model;
      item.subMesh = static_cast<std::uint32_t>(sub);
      casters_.push_back(item);
    }
  }
  for (const StaticBatcher::Batch& b : batcher_.batches()) {
    if (!b.castShadows || !InMask(sun->cullingMask, b.layer) || !frustum.Intersects(b.bounds)) continue;
    DrawItem item;
    item.mesh = b.mesh.get();
    item.material = b.material ? b.material.get() : defaultMaterial_.get();
    item.model = Matrix4x4::identity();
    casters_.push_back(item);
  }
  // Brings repeated meshes together, so that a backend can draw them as instances.
  std::sort(casters_.begin(), casters_.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    return a.subMesh < b.subMesh;
  });
  building_.shadowCasters = static_cast<int>(casters_.size());
  backend_->RenderShadowMap(lightViewProjection, casters_);
  // Clip space -1..1 to texture space 0..1.
  Matrix4x4 bias = Matrix4x4::identity();
  // Halving and adding a half turns -1 into 0, 0 into 0.5 and 1 into 1, for depth as well as for x
  // and y.
  bias(0, 0) = bias(1, 1) = bias(2, 2) = 0.5f;
  bias(0, 3) = bias(1, 3) = bias(2, 3) = 0.5f;
  shadowMatrix_ = bias * lightViewProjection;
  shadowVolume_ = frustum;
  // Set last, once the map, its matrix and its volume belong together; from here on MayBeShadowed
  // tests boxes against that volume.
  shadowsReady_ = true;
}

}  // namespace engine
