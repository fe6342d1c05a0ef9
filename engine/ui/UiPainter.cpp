/*
 * Turns boxes, sprites, partial fills and text into ImGui vertices, taking y-up screen pixels and
 * flipping them on the way in. Callers draw between BeginFrame and EndFrame: drawList_ is set only
 * there, and outside a frame the drawing methods return without output. Text goes through FontFor
 * and then LayOut, which leaves its result in lines_ for both measuring and drawing; a partial
 * fill ends as a cropped quad or as a fan handed to Polygon. The GL backend starts with the first
 * frame that has GL; without it the vertices are still built but not rendered.
 */
#include "engine/ui/UiPainter.h"

#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include <SDL.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>

#include "engine/assets/Texture.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/ui/OutlineLayer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTextureCache.h"

namespace engine {
namespace {

constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Baked sizes: each text draws with the smallest one at least as large (downscaling stays sharp).
constexpr float kBakedSizes[] = {20.0f, 40.0f, 80.0f};
// Text this large and up is outlined by four diagonal copies instead of eight (see DrawText).
constexpr float kDiagonalOutlineFrom = 24.0f;

// Latin, Latin-1, general punctuation (dashes, quotes, ellipsis), the euro and arrows.
const ImWchar kGlyphRanges[] = {0x0020, 0x00FF, 0x2010, 0x2027, 0x20AC, 0x20AC, 0x2190, 0x2193, 0};

// Clamps before scaling, because IM_COL32 packs the channels by shifting and a value over 255
// would spill into its neighbour. Rounds to nearest: 0.55 gives 140.25, so 140, and 1.2 gives 255.
ImU32 ToImColor(const Color& c) {
  auto channel = [](float v) { return static_cast<int>(std::lround(Mathf::Clamp01(v) * 255.0f)); };
  return IM_COL32(channel(c.r), channel(c.g), channel(c.b), channel(c.a));
}

}  // namespace

UiPainter::UiPainter()
    : textures_(std::make_unique<UiTextureCache>()), outline_(std::make_unique<OutlineLayer>()) {
  // The caller may have an ImGui context of its own, so it is remembered here and made current
  // again at the end.
  ImGuiContext* previous = ImGui::GetCurrentContext();
  context_ = ImGui::CreateContext();
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no imgui.ini next to the game
  io.LogFilename = nullptr;
  // Looked up first because ImGui asserts on a font file it cannot open. Both files must exist, so
  // that regular and bold text come from one family.
  hasDejaVu_ = std::filesystem::exists(kRegularFont) && std::filesystem::exists(kBoldFont);
  if (hasDejaVu_) {
    ImFontConfig config;
    config.OversampleH = 2;
    config.OversampleV = 1;
    for (bool bold : {false, true})
      for (float size : kBakedSizes) {
        // ImGui keeps the pointer to kGlyphRanges until the atlas is built, so that table must
        // have static lifetime.
        ImFont* font =
            io.Fonts->AddFontFromFileTTF(bold ? kBoldFont : kRegularFont, size, &config, kGlyphRanges);
        if (font) fonts_.push_back({font, size, bold});
      }
  }
  // Reached when the files are missing or when none of them loaded. FontFor relies on fonts_
  // holding at least one entry from here on.
  if (fonts_.empty()) {
    Log::Warning("UI: DejaVu Sans not found under /usr/share/fonts/truetype/dejavu; using the built-in font");
    ImFont* font = io.Fonts->AddFontDefault();
    fonts_.push_back({font, 13.0f, false});
    hasDejaVu_ = false;
  }
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  // Glyph sizes exist only once the atlas is built, so building it here lets MeasureText work
  // before the first frame.
  io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);  // builds the atlas without GL
  ImGui::SetCurrentContext(previous ? previous : context_);
}

UiPainter::~UiPainter() {
  // The backend's shutdown and GetIO act on the current context, which may be another one by now.
  ImGui::SetCurrentContext(context_);
  outline_->ReleaseGl(glReady_ && SDL_GL_GetCurrentContext());
  if (glReady_ && SDL_GL_GetCurrentContext()) {
    textures_->Clear();
    ImGui_ImplOpenGL3_Shutdown();
  } else if (glReady_) {
    // The GL context is gone and took the backend's GL objects with it; the backend's own
    // record (plain data, no destructor) is all that is left to free, without a GL call.
    ImGuiIO& io = ImGui::GetIO();
    ImGui::MemFree(io.BackendRendererUserData);
    io.BackendRendererUserData = nullptr;
    io.BackendRendererName = nullptr;
  }
  // The context goes last: the backend shutdown above still needs it.
  textures_.reset();
  ImGui::DestroyContext(context_);
}

// Keeps a best candidate while walking the baked sizes. For 32 pixels, 20 is taken first, 40
// replaces it for being large enough, and 80 loses for being larger than needed. For 100 nothing
// is large enough, so 80 wins and is scaled up.
ImFont* UiPainter::FontFor(float pixelSize, bool bold) const {
  const BakedFont* best = nullptr;
  for (const BakedFont& baked : fonts_) {
    // With the built-in font alone there is no bold face, so the weight is ignored rather than
    // leaving no match.
    if (baked.bold != bold && fonts_.size() > 1) continue;
    if (!best || (best->size < pixelSize && baked.size > best->size) ||
        (baked.size >= pixelSize && baked.size < best->size))
      best = &baked;
  }
  return best ? best->font : fonts_.front().font;
}

void UiPainter::BeginFrame(Vector2 screenSize, float deltaTime, bool gl, Vector2 framebufferScale) {
  ImGui::SetCurrentContext(context_);
  screen_ = screenSize;
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(screenSize.x, screenSize.y);
  io.DisplayFramebufferScale = ImVec2(framebufferScale.x, framebufferScale.y);
  // ImGui asserts on a time step that is not positive, which a first or repeated frame can have,
  // so such a step becomes a sixtieth of a second.
  io.DeltaTime = deltaTime > 0.0f ? deltaTime : 1.0f / 60.0f;
  frameHasGl_ = gl;
  // The backend needs a current GL context, which the constructor does not ask for, so it starts
  // here on the first frame that has one.
  if (gl && !glReady_) {
    glReady_ = ImGui_ImplOpenGL3_Init("#version 330 core");
    if (!glReady_) Log::Error("UI: the OpenGL backend failed to start; the UI is not drawn");
    if (glReady_) outline_->InitGl();
  }
  if (frameHasGl_ && glReady_) ImGui_ImplOpenGL3_NewFrame();
  ImGui::NewFrame();
  // Valid for this frame only, and fetched after NewFrame, which resets the list.
  drawList_ = ImGui::GetBackgroundDrawList();
  outline_->BeginFrame();
  inFrame_ = true;
}

void UiPainter::EndFrame() {
  if (!inFrame_) return;
  ImGui::SetCurrentContext(context_);
  // Called without GL too: ImGui expects each NewFrame to be closed before the next one.
  ImGui::Render();
  if (frameHasGl_ && glReady_) {
    // The outline callbacks sit inside the draw data and run during RenderDrawData, so their
    // vertices must be uploaded before it. Sweep waits until after it, since the draw data refers
    // to cached textures by GL name.
    outline_->Upload();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    textures_->Sweep();
  }
  inFrame_ = false;
  drawList_ = nullptr;
}

bool UiPainter::outlinesInOnePass() const {
  return onePassOutline_ && outline_->glReady();
}

// Zero outside a frame, so a caller that wants the frame's total must read it before EndFrame.
int UiPainter::vertexCount() const {
  return drawList_ ? drawList_->VtxBuffer.Size + outline_->vertexCount() : 0;
}

int UiPainter::vertexMark() const {
  // Leaves the outline's vertices out, because the mark is used as an index into the draw list's
  // own buffer.
  return drawList_ ? drawList_->VtxBuffer.Size : 0;
}

// Works on finished vertices, so the drawing methods need know nothing of angles. With center and
// moveTo both at (100, 100) and 90 degrees, a vertex at (110, 100) has dx 10 and dy 0 and lands on
// (100, 110). The mark must come from the same frame.
void UiPainter::Rotate(int firstVertex, Vector2 center, float degrees, Vector2 moveTo) {
  if (!drawList_) return;
  const float radians = degrees * Mathf::Deg2Rad;
  const float c = std::cos(radians), s = std::sin(radians);
  // ImGui's y runs down, so turn in y-up screen pixels.
  auto turn = [&](float& x, float& y) {
    const float dx = x - center.x, dy = ToImGuiY(y) - center.y;
    x = moveTo.x + dx * c - dy * s;
    y = ToImGuiY(moveTo.y + dx * s + dy * c);
  };
  for (int i = firstVertex; i < drawList_->VtxBuffer.Size; ++i)
    turn(drawList_->VtxBuffer[i].pos.x, drawList_->VtxBuffer[i].pos.y);
  outline_->Rotate(firstVertex, turn);
}

// On true the sprite's texture is pushed and the caller must call PopTextureID; on false nothing
// was pushed, and the callers draw the shape in plain colour instead.
bool UiPainter::BindSprite(const Texture* sprite) {
  if (!sprite || !frameHasGl_ || !glReady_ || sprite->isRenderTexture()) return false;
  const unsigned int name = textures_->Get(*sprite);
  if (name == 0) return false;
  drawList_->PushTextureID(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(name)));
  return true;
}

void UiPainter::TexturedQuad(const Rect& box, Vector2 uvMin, Vector2 uvMax, const Texture* sprite,
                             const Color& color) {
  if (!drawList_ || box.width <= 0 || box.height <= 0) return;
  // The box's top edge is its larger y but ImGui's smaller one: on a 720-pixel screen, a box at y
  // 100 with height 50 runs from 570 down to 620.
  const ImVec2 topLeft(box.x, ToImGuiY(box.y + box.height));
  const ImVec2 bottomRight(box.x + box.width, ToImGuiY(box.y));
  if (BindSprite(sprite)) {
    // Sprite rows run top first, so v = 0 is the top edge.
    drawList_->AddImage(drawList_->_TextureIdStack.back(), topLeft, bottomRight,
                        ImVec2(uvMin.x, 1.0f - uvMax.y), ImVec2(uvMax.x, 1.0f - uvMin.y), ToImColor(color));
    drawList_->PopTextureID();
  } else {
    drawList_->AddRectFilled(topLeft, bottomRight, ToImColor(color));
  }
}

void UiPainter::Image(const Rect& box, const Texture* sprite, const Color& color) {
  TexturedQuad(box, {0, 0}, {1, 1}, sprite, color);
}

void UiPainter::Frame(const Rect& box, const Color& color, float thickness, float rounding) {
  if (!drawList_) return;
  drawList_->AddRect(ImVec2(box.x, ToImGuiY(box.y + box.height)), ImVec2(box.x + box.width, ToImGuiY(box.y)),
                     ToImColor(color), rounding, 0, thickness);
}

void UiPainter::Polygon(const std::vector<Vector2>& fan, const Rect& uvBox, const Texture* sprite,
                        const Color& color) {
  if (!drawList_ || fan.size() < 3) return;
  const bool textured = BindSprite(sprite);
  // Without a sprite the font atlas stays bound, and its white pixel makes the fan come out in the
  // plain vertex colour.
  const ImVec2 white = ImGui::GetFontTexUvWhitePixel();
  const int triangles = static_cast<int>(fan.size()) - 2;
  drawList_->PrimReserve(triangles * 3, static_cast<int>(fan.size()));
  // Read after PrimReserve, which may start a new vertex offset and reset the counter, and before
  // PrimWriteVtx, which advances it.
  const ImDrawIdx base = static_cast<ImDrawIdx>(drawList_->_VtxCurrentIdx);
  const ImU32 col = ToImColor(color);
  for (const Vector2& p : fan) {
    ImVec2 uv = white;
    if (textured && uvBox.width > 0 && uvBox.height > 0)
      uv = ImVec2((p.x - uvBox.x) / uvBox.width, 1.0f - (p.y - uvBox.y) / uvBox.height);
    drawList_->PrimWriteVtx(ImVec2(p.x, ToImGuiY(p.y)), uv, col);
  }
  // Each triangle shares the first point: five points give three triangles, 0-1-2, 0-2-3 and
  // 0-3-4. The writes must match the counts reserved above.
  for (int i = 0; i < triangles; ++i) {
    drawList_->PrimWriteIdx(base);
    drawList_->PrimWriteIdx(static_cast<ImDrawIdx>(base + i + 1));
    drawList_->PrimWriteIdx(static_cast<ImDrawIdx>(base + i + 2));
  }
  if (textured) drawList_->PopTextureID();
}

void UiPainter::FilledImage(const Rect& box, const Texture* sprite, const Color& color, FillMethod method,
                            int origin, bool clockwise, float amount) {
  amount = Mathf::Clamp01(amount);
  if (amount <= 0.0f || box.width <= 0 || box.height <= 0) return;
  // Crops the texture along with the box, so the image is uncovered, not squeezed. A 200-pixel box
  // at 0.25 from the right draws its last 50 pixels with u from 0.75 to 1.
  if (method == FillMethod::Horizontal) {
    const float w = box.width * amount;
    const bool fromRight = origin == 1;
    const Rect part{fromRight ? box.x + box.width - w : box.x, box.y, w, box.height};
    TexturedQuad(part, {fromRight ? 1.0f - amount : 0.0f, 0.0f}, {fromRight ? 1.0f : amount, 1.0f}, sprite,
                 color);
    return;
  }
  if (method == FillMethod::Vertical) {
    const float h = box.height * amount;
    const bool fromTop = origin == 1;
    const Rect part{box.x, fromTop ? box.y + box.height - h : box.y, box.width, h};
    TexturedQuad(part, {0.0f, fromTop ? 1.0f - amount : 0.0f}, {1.0f, fromTop ? 1.0f : amount}, sprite,
                 color);
    return;
  }
  // Radial360: a fan from the centre through the box edge, exact at the corners because the
  // boundary between two consecutive corner angles is one straight edge.
  const Vector2 centre = box.center();
  const float halfW = box.width * 0.5f, halfH = box.height * 0.5f;
  constexpr float kStartAngles[] = {-90.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
  const float start = kStartAngles[std::clamp(origin, 0, 3)] * Mathf::Deg2Rad;
  const float sweep = amount * 2.0f * Mathf::PI;
  const float sign = clockwise ? -1.0f : 1.0f;
  const float cornerAngle = std::atan2(halfH, halfW);
  const float corners[] = {cornerAngle, Mathf::PI - cornerAngle, Mathf::PI + cornerAngle,
                           2.0f * Mathf::PI - cornerAngle};
  std::vector<float>& steps = fillSteps_;
  steps.assign(1, 0.0f);
  for (float corner : corners) {
    // How far along the sweep this corner lies.
    float along = std::fmod(sign * (corner - start), 2.0f * Mathf::PI);
    // fmod keeps the sign of its first operand, so a negative result is brought into one full
    // turn. On a square box filling clockwise from the top, the corner at 45 degrees lies 45
    // along, while the one at 135 gives -45 and becomes 315.
    if (along < 0) along += 2.0f * Mathf::PI;
    if (along > 0.0f && along < sweep) steps.push_back(along);
  }
  steps.push_back(sweep);
  // The corners were added in angle order, not sweep order, and the fan needs its edge points in
  // sweep order. A quarter of that square gives 0, 45 and 90 degrees.
  std::sort(steps.begin(), steps.end());
  steps.erase(std::unique(steps.begin(), steps.end()), steps.end());
  std::vector<Vector2>& fan = fillFan_;
  fan.assign(1, centre);
  for (float along : steps) {
    const float angle = start + sign * along;
    const float c = std::cos(angle), s = std::sin(angle);
    // The ray leaves the box at whichever side it meets first. Near an axis one divisor is almost
    // zero, so that side is ruled out with FLT_MAX.
    const float reach = std::min(std::fabs(c) > 1e-6f ? halfW / std::fabs(c) : FLT_MAX,
                                 std::fabs(s) > 1e-6f ? halfH / std::fabs(s) : FLT_MAX);
    fan.push_back({centre.x + c * reach, centre.y + s * reach});
  }
  Polygon(fan, box, sprite, color);
}

// The lines point into the text, so it must outlive their use, and the next call overwrites them.
// Blank lines count: "A\n" gives two lines, the second one empty.
void UiPainter::LayOut(std::string_view text, ImFont* font, float pixelSize, float wrapWidth) {
  std::vector<Line>& lines = lines_;
  lines.clear();
  const float scale = pixelSize / font->FontSize;
  const char* cursor = text.data();
  const char* end = text.data() + text.size();
  while (cursor <= end) {
    const char* lineEnd = std::find(cursor, end, '\n');
    const char* piece = cursor;
    do {
      const char* pieceEnd = lineEnd;
      if (wrapWidth > 0.0f) {
        pieceEnd = font->CalcWordWrapPositionA(scale, piece, lineEnd, wrapWidth);
        if (pieceEnd == piece && piece < lineEnd) ++pieceEnd;  // a glyph wider than the box still shows
      }
      // Spaces at a line's end are left out of its width, or centred and right-aligned lines would
      // sit too far left.
      const char* trimmed = pieceEnd;
      while (trimmed > piece && trimmed[-1] == ' ') --trimmed;
      const float width = font->CalcTextSizeA(pixelSize, FLT_MAX, 0.0f, piece, trimmed).x;
      lines.push_back({piece, trimmed, width});
      piece = pieceEnd;
      while (piece < lineEnd && *piece == ' ') ++piece;
    } while (piece < lineEnd);
    if (lineEnd == end) break;
    cursor = lineEnd + 1;
  }
}

// The height leaves line spacing out: three lines at 20 pixels measure 60. This refills lines_, so
// it must not be called while DrawText is walking them.
Vector2 UiPainter::MeasureText(std::string_view text, float pixelSize, bool bold, float wrapWidth) {
  ImGui::SetCurrentContext(context_);
  ImFont* font = FontFor(pixelSize, bold);
  LayOut(text, font, pixelSize, wrapWidth);
  const auto& lines = lines_;
  float width = 0.0f;
  for (const Line& line : lines) width = std::max(width, line.width);
  return {width, pixelSize * static_cast<float>(lines.size())};
}

// Steps down a pixel at a time, laying the text out again at each size because the line breaks
// move with it. The lower bound is returned unmeasured, so text may still overflow there; a
// minimum above the maximum returns the maximum.
float UiPainter::FitTextSize(std::string_view text, const Rect& box, const TextStyle& style, float minPixels,
                             float maxPixels) {
  float size = std::max(maxPixels, 1.0f);
  const float floor = std::max(std::min(minPixels, size), 1.0f);
  for (; size > floor; size -= 1.0f) {
    const Vector2 block = MeasureText(text, size, style.bold, style.wrap ? box.width : 0.0f);
    if (block.x <= box.width + 0.5f && block.y * style.lineSpacing <= box.height + 0.5f) return size;
  }
  return floor;
}

void UiPainter::OutlineLine(ImFont* font, const TextStyle& style, ImVec2 at, const char* begin,
                            const char* end, unsigned int effectColor, unsigned int mainColor) {
  // Copies of the line around it. Large type, whose strokes are several pixels wide, gets the four
  // diagonal ones only: each straight edge is still ringed by two of them. Small type gets all
  // eight: with four, a one-pixel dot would show four corners of outline instead of a ring.
  const float dx = std::max(std::fabs(style.effectOffset.x), 1.0f);
  // Only the offset's magnitude counts, as the outline surrounds the text. At least one pixel
  // keeps the copies from hiding under the text.
  const float dy = std::max(std::fabs(style.effectOffset.y), 1.0f);
  const bool diagonalOnly = style.pixelSize >= kDiagonalOutlineFrom;
  const bool copies = frameHasGl_ && !outlinesInOnePass();
  if (copies) {
    // No one-pass shader: the copies, each a draw of its own.
    for (int ox = -1; ox <= 1; ++ox)
      for (int oy = -1; oy <= 1; ++oy)
        if (diagonalOnly ? ox != 0 && oy != 0 : ox != 0 || oy != 0)
          drawList_->AddText(font, style.pixelSize,
                             ImVec2(at.x + static_cast<float>(ox) * dx, at.y + static_cast<float>(oy) * dy),
                             effectColor, begin, end);
  } else {
    // The outline's quads are made from the text's own glyphs, so the callback that draws them
    // goes in first and the text after it.
    outline_->PlaceBefore(*drawList_);
  }
  // AddLine takes the glyph quads from this index on, so nothing else may be drawn between here
  // and that call.
  const int first = drawList_->VtxBuffer.Size;
  drawList_->AddText(font, style.pixelSize, at, mainColor, begin, end);
  if (!copies) outline_->AddLine(*drawList_, first, {dx, dy}, diagonalOnly, effectColor);
}

void UiPainter::DrawText(std::string_view text, const Rect& box, const TextStyle& style) {
  if (!drawList_ || text.empty() || style.pixelSize <= 0.0f) return;
  ImFont* font = FontFor(style.pixelSize, style.bold);
  LayOut(text, font, style.pixelSize, style.wrap ? box.width : 0.0f);
  const auto& lines = lines_;
  const float lineHeight = style.pixelSize * style.lineSpacing;
  const float blockHeight = lineHeight * static_cast<float>(lines.size());
  // The nine anchors run row by row: 5 gives column 2 and row 1, the right end of the middle row.
  const int column = style.alignment % 3;  // left, centre, right
  const int row = style.alignment / 3;     // upper, middle, lower
  const float boxTop = ToImGuiY(box.y + box.height);
  float top = row == 0   ? boxTop
              : row == 1 ? boxTop + (box.height - blockHeight) * 0.5f
                         : boxTop + box.height - blockHeight;
  const auto effect = static_cast<TextEffect>(style.effect);
  const ImU32 mainColor = ToImColor(style.color);
  const ImU32 effectColor = ToImColor(style.effectColor);
  for (const Line& line : lines) {
    const float x = column == 0   ? box.x
                    : column == 1 ? box.x + (box.width - line.width) * 0.5f
                                  : box.x + box.width - line.width;
    // Whole pixels keep glyphs sharp. Only the drawn position is rounded; top keeps its fraction,
    // so the error does not build up over many lines.
    const ImVec2 at(std::round(x), std::round(top));
    if (line.end > line.begin) {
      if (effect == TextEffect::Outline) {
        OutlineLine(font, style, at, line.begin, line.end, effectColor, mainColor);
      } else {
        if (effect == TextEffect::Shadow)
          drawList_->AddText(font, style.pixelSize,
                             ImVec2(at.x + style.effectOffset.x, at.y - style.effectOffset.y), effectColor,
                             line.begin, line.end);
        drawList_->AddText(font, style.pixelSize, at, mainColor, line.begin, line.end);
      }
    }
    // Outside the test above, so that an empty line still takes up its height.
    top += lineHeight;
  }
}

}  // namespace engine
