#pragma once
// The UI's drawing layer over Dear ImGui: it owns an ImGui context with DejaVu Sans and DejaVu
// Sans Bold baked at a few sizes, and draws boxes, sprites, fills and text into the background
// draw list in screen pixels (origin bottom left; ImGui's top-left origin stays inside).
// Building a frame needs no GL, so layout and drawing run the same in headless tests; only
// Present() needs a current GL context.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Image.h"

struct ImGuiContext;
struct ImFont;
struct ImDrawList;
struct ImVec2;

namespace engine {

class OutlineLayer;
class Texture;
class UiTextureCache;

struct TextStyle {
  float pixelSize = 32.0f;
  bool bold = false;
  int alignment = 0;  // TextAnchor
  bool wrap = true;
  float lineSpacing = 1.0f;
  Color color = Color::white();
  int effect = 0;  // TextEffect
  Color effectColor = Color::black();
  Vector2 effectOffset{2.0f, -2.0f};  // pixels, y up
};

class UiPainter {
 public:
  UiPainter();
  ~UiPainter();
  UiPainter(const UiPainter&) = delete;
  UiPainter& operator=(const UiPainter&) = delete;

  // Starts a frame of the given screen size; `gl` = a GL context is current and Present will run.
  void BeginFrame(Vector2 screenSize, float deltaTime, bool gl, Vector2 framebufferScale = {1.0f, 1.0f});
  // Ends the frame; draws it when the frame began with GL.
  void EndFrame();
  bool inFrame() const { return inFrame_; }

  void Image(const Rect& box, const Texture* sprite, const Color& color);
  // A rectangle's outline, `thickness` pixels wide, centred on the box's edge, its corners
  // rounded by `rounding` pixels.
  void Frame(const Rect& box, const Color& color, float thickness, float rounding = 0.0f);
  void FilledImage(const Rect& box, const Texture* sprite, const Color& color, FillMethod method, int origin,
                   bool clockwise, float amount);
  void DrawText(std::string_view text, const Rect& box, const TextStyle& style);
  // The largest size in [minPixels, maxPixels] whose wrapped text fits the box.
  float FitTextSize(std::string_view text, const Rect& box, const TextStyle& style, float minPixels,
                    float maxPixels);
  // Width and height of the laid-out block.
  Vector2 MeasureText(std::string_view text, float pixelSize, bool bold, float wrapWidth);

  // Turns everything drawn since `firstVertex` (a vertexMark()) by `degrees` counter-clockwise
  // about `center`, then moves it so that `center` lands on `moveTo` (screen pixels, y up).
  int vertexMark() const;
  void Rotate(int firstVertex, Vector2 center, float degrees, Vector2 moveTo);

  // Vertices drawn so far this frame, outline quads included (the UI pass's size; tests read it too).
  int vertexCount() const;
  // Outlined text is drawn in one pass (OutlineLayer) where GL can run its shader; off, or without
  // the shader, as blended copies of the text, the look the one pass matches.
  void set_onePassOutline(bool on) { onePassOutline_ = on; }
  bool outlinesInOnePass() const;
  // Whether the DejaVu fonts were found (ImGui's built-in font stands in otherwise).
  bool hasDejaVu() const { return hasDejaVu_; }
  ImGuiContext* context() const { return context_; }

 private:
  struct BakedFont {
    ImFont* font;
    float size;
    bool bold;
  };
  struct Line {
    const char* begin;
    const char* end;
    float width;
  };
  ImFont* FontFor(float pixelSize, bool bold) const;
  // Fills lines_ (kept between calls so that a frame of text allocates nothing).
  void LayOut(std::string_view text, ImFont* font, float pixelSize, float wrapWidth);
  void Polygon(const std::vector<Vector2>& fan, const Rect& uvBox, const Texture* sprite, const Color& color);
  void TexturedQuad(const Rect& box, Vector2 uvMin, Vector2 uvMax, const Texture* sprite, const Color& color);
  float ToImGuiY(float y) const { return screen_.y - y; }
  bool BindSprite(const Texture* sprite);
  // One laid-out line of text (TextEffect::Outline) with its outline under it.
  void OutlineLine(ImFont* font, const TextStyle& style, ImVec2 at, const char* begin, const char* end,
                   unsigned int effectColor, unsigned int mainColor);

  ImGuiContext* context_ = nullptr;
  std::vector<BakedFont> fonts_;
  bool hasDejaVu_ = false;
  std::vector<Line> lines_;
  std::vector<float> fillSteps_;
  std::vector<Vector2> fillFan_;
  bool glReady_ = false;  // the OpenGL backend is initialised
  bool frameHasGl_ = false;
  bool inFrame_ = false;
  bool onePassOutline_ = true;
  Vector2 screen_{1280, 720};
  ImDrawList* drawList_ = nullptr;
  std::unique_ptr<UiTextureCache> textures_;
  std::unique_ptr<OutlineLayer> outline_;
};

}  // namespace engine
