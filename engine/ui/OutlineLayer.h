#pragma once
// Outlined text in one pass. The outline was drawn as eight (or four) blended copies of each line
// around the text, each a full shading and blending pass over its glyphs, which made it the larger
// part of what the HUD cost a software rasteriser. Here each glyph gets one quad, grown by the
// outline's reach, whose shader reads the glyph atlas where each copy would have been and
// composites them: alpha = 1 - prod(1 - a_i), the same pixels as the copies blended one by one.
// The text itself is still drawn by ImGui, over its outline.
//
// The quads live in a vertex buffer of our own and are drawn by an ImGui draw callback placed
// before each line's text, so that they keep their place among everything else the UI draws.
// Building a frame needs no GL (headless tests build and measure it too); only the callbacks do.
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/render/gl/GlProgram.h"

struct ImDrawList;
struct ImDrawCmd;

namespace engine {

class OutlineLayer {
 public:
  OutlineLayer() = default;
  ~OutlineLayer();
  OutlineLayer(const OutlineLayer&) = delete;
  OutlineLayer& operator=(const OutlineLayer&) = delete;

  // Builds the shaders and buffers (GL context current); false, logged, when they cannot be.
  bool InitGl();
  bool glReady() const { return glReady_; }
  // Frees the GL objects (with the context current), or forgets them (the context is gone).
  void ReleaseGl(bool contextAlive);

  // Forgets last frame's quads.
  void BeginFrame();
  // Places the callback that will draw the next line's outline into `list`; the line's text goes
  // into `list` after it, and AddLine() then reads its glyphs.
  void PlaceBefore(ImDrawList& list);
  // The outline of the glyphs ImGui wrote into `list` from vertex `firstVertex` on (four per
  // glyph): copies at (+-step.x, +-step.y) screen pixels, the straight ones too unless `diagonal`.
  void AddLine(const ImDrawList& list, int firstVertex, Vector2 step, bool diagonal, std::uint32_t color);
  // Uploads this frame's quads; call with the GL context current, before ImGui renders the frame.
  void Upload();

  int vertexCount() const { return static_cast<int>(vertices_.size()); }
  // Turns the quads made from ImGui vertices at or after `firstImGuiVertex` as UiPainter::Rotate
  // turns those vertices: `turn` maps a point in ImGui's pixels to its new place.
  template <typename Turn>
  void Rotate(int firstImGuiVertex, Turn&& turn) {
    for (std::size_t g = glyphs_.size(); g-- > 0 && glyphs_[g].imguiVertex >= firstImGuiVertex;)
      for (std::size_t v = glyphs_[g].first; v < glyphs_[g].first + kVerticesPerGlyph; ++v)
        turn(vertices_[v].x, vertices_[v].y);
  }

 private:
  struct Vertex {
    float x, y;            // screen pixels, y down (ImGui's space)
    float localX, localY;  // pixels from the glyph's own top-left corner
    float width, height;   // the glyph's quad
    float stepX, stepY;    // the copies' offset
    float u0, v0, u1, v1;  // the glyph's atlas rectangle
    std::uint32_t color;   // the outline colour, ImGui's packing
  };
  struct Glyph {
    int imguiVertex;  // the glyph's first vertex in ImGui's list
    std::size_t first;
  };
  struct Line {
    std::size_t first, count;  // vertices
    bool diagonal;
  };
  static constexpr std::size_t kVerticesPerGlyph = 6;

  static void DrawCallback(const ImDrawList* list, const ImDrawCmd* cmd);
  void DrawNext(const ImDrawCmd& cmd);

  std::vector<Vertex> vertices_;
  std::vector<Glyph> glyphs_;
  std::vector<Line> lines_;
  std::size_t nextLine_ = 0;  // the line the next callback draws
  bool glReady_ = false;
  GLuint vao_ = 0, vbo_ = 0;
  std::size_t vboBytes_ = 0;
  std::unique_ptr<gl::GlProgram> ring_;      // eight copies
  std::unique_ptr<gl::GlProgram> diagonal_;  // the four diagonal ones
};

}  // namespace engine
