/*
 * Draws a developer window in ImGui: frame timing, render counters, the object tree of the world's
 * scenes and the fields of one selected object. Draw first hands the pointer state to ImGui, then
 * Tree recurses through the objects and stores a clicked one in selected_. Inspector runs after
 * the tree, so a click shows its object in the same frame.
 */
#include "engine/ui/DevOverlay.h"

#include <imgui.h>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Renderer.h"

namespace engine {

void DevOverlay::Draw(const Input& input) {
  ImGuiIO& io = ImGui::GetIO();
  const Vector2 mouse = input.mousePosition();
  // Input measures y from the bottom and ImGui from the top: in a window 1080 high, a mouse y of
  // 1000 becomes 80.
  io.MousePos = ImVec2(mouse.x, static_cast<float>(input.screenHeight()) - mouse.y);
  io.MouseDown[0] = input.GetMouseButton(0);
  io.MouseWheel = input.mouseScrollDelta().y;

  const float frameMs = world_.time().unscaledDeltaTime() * 1000.0f;
  // Zero marks the first frame, which is taken as it is. After that each frame counts for a tenth:
  // at a steady 16 ms, one 36 ms frame moves the reading to 18 ms.
  smoothedFrameMs_ = smoothedFrameMs_ == 0.0f ? frameMs : smoothedFrameMs_ * 0.9f + frameMs * 0.1f;

  ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(420, 520), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowBgAlpha(0.8f);
  if (ImGui::Begin("Developer (F1)")) {
    ImGui::Text("frame %.2f ms (%.0f fps)  time scale %.2f  frame %llu", static_cast<double>(smoothedFrameMs_),
                smoothedFrameMs_ > 0.0f ? 1000.0 / static_cast<double>(smoothedFrameMs_) : 0.0,
                static_cast<double>(world_.time().timeScale()),
                static_cast<unsigned long long>(world_.time().frameCount()));
    if (const Renderer* renderer = world_.FindSystem<Renderer>()) {
      const RenderStats& stats = renderer->stats();
      ImGui::Text("%d cameras  %d draws  %lld triangles  %d shadow casters", stats.cameras, stats.drawCalls,
                  static_cast<long long>(stats.triangles), stats.shadowCasters);
    }
    if (ImGui::CollapsingHeader("Scenes", ImGuiTreeNodeFlags_DefaultOpen)) {
      for (const auto& scene : world_.scenes()) {
        // The scene's address serves as the ImGui id, so scenes with equal names stay apart. A
        // closed node pushes nothing, hence no TreePop on this path.
        if (!ImGui::TreeNode(scene.get(), "%s", scene->name().c_str())) continue;
        for (const auto& root : scene->roots()) Tree(*root);
        ImGui::TreePop();
      }
    }
    if (SceneObject* selected = selected_.get()) {
      if (ImGui::CollapsingHeader("Inspector", ImGuiTreeNodeFlags_DefaultOpen)) Inspector(*selected);
    }
  }
  // ImGui wants End after every Begin, even when Begin returned false for a collapsed window.
  ImGui::End();
}

void DevOverlay::Tree(SceneObject& object) {
  ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow;
  if (object.children().empty()) flags |= ImGuiTreeNodeFlags_Leaf;
  if (selected_.get() == &object) flags |= ImGuiTreeNodeFlags_Selected;
  if (!object.activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.6f, 0.6f, 0.6f, 1.0f));
  const bool open = ImGui::TreeNodeEx(&object, flags, "%s", object.name().c_str());
  // Popped before the children are drawn, so that each child picks its own colour and the early
  // return below leaves the style stack balanced.
  if (!object.activeInHierarchy()) ImGui::PopStyleColor();
  // IsItemClicked refers to the last item submitted, so this must come before the children are
  // drawn.
  if (ImGui::IsItemClicked()) selected_ = Ref<SceneObject>(&object);
  if (!open) return;
  for (const auto& child : object.children()) Tree(*child);
  ImGui::TreePop();
}

void DevOverlay::Inspector(SceneObject& object) {
  ImGui::Text("%s  tag %s  layer %d  %s", object.Path().c_str(), object.tag().c_str(), object.layer(),
              object.activeInHierarchy() ? "active" : "inactive");
  const TypeRegistry& registry = TypeRegistry::Instance();
  for (const auto& component : object.components()) {
    const TypeInfo* type = registry.TypeOf(*component);
    // A component whose type is not registered is listed under its TypeName, without fields.
    const std::string title = type ? type->name() : component->TypeName();
    if (!ImGui::TreeNode(component.get(), "%s", title.c_str())) continue;
    if (type) {
      // Field getters take an untyped owner pointer, so the component is first converted through
      // its own TypeInfo.
      const void* self = type->Cast(*component);
      type->ForEachField(self, [](const Field& field, const void* owner) {
        const Value value = field.Get(owner);
        const std::string text = value.isNone() ? std::string("...") : value.ToString();
        ImGui::Text("%s = %s", field.name().c_str(), text.c_str());
      });
    }
    ImGui::TreePop();
  }
}

}  // namespace engine
