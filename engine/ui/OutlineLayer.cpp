/*
 * Collects one enlarged quad per glyph while the UI is being built and draws them from callbacks
 * inside ImGui's own rendering. A frame starts with BeginFrame; each line is then PlaceBefore, its
 * text, AddLine; Upload follows before ImGui renders. A callback finds its line only by counting
 * through lines_, so each PlaceBefore needs its AddLine, in the order in which the callbacks will
 * run.
 */
#include "engine/ui/OutlineLayer.h"

#include <imgui.h>

#include <cstddef>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Maps ImGui pixels, y down, to clip space, y up: on an 800x600 display with origin 0, the point
// (400, 0) becomes (0, 1), the middle of the top edge.
const char* kVertexSource = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec4 aBox;
layout(location = 3) in vec4 aUv;
layout(location = 4) in vec4 aColor;
uniform vec2 uOrigin;
uniform vec2 uSize;
out vec2 vLocal;
flat out vec4 vBox;
flat out vec4 vUv;
flat out vec4 vColor;
void main() {
  vLocal = aLocal;
  vBox = aBox;
  vUv = aUv;
  vColor = aColor;
  vec2 p = (aPosition - uOrigin) / uSize;
  gl_Position = vec4(p.x * 2.0 - 1.0, 1.0 - p.y * 2.0, 0.0, 1.0);
}
)";

// Copy() is what one blended copy of the glyph, moved by `offset`, would put on this pixel: its
// alpha where the moved quad covers the pixel, read as the copy's own quad would read it.
const char* kFragmentSource = R"(
in vec2 vLocal;
flat in vec4 vBox;
flat in vec4 vUv;
flat in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uAtlas;
float Copy(vec2 offset) {
  vec2 q = vLocal - offset;
  vec2 inside = step(vec2(0.0), q) * (vec2(1.0) - step(vBox.xy, q));
  float a = textureLod(uAtlas, mix(vUv.xy, vUv.zw, q / vBox.xy), 0.0).a;
  return 1.0 - vColor.a * a * inside.x * inside.y;
}
void main() {
  vec2 d = vBox.zw;
  float clear = Copy(-d) * Copy(vec2(d.x, -d.y)) * Copy(vec2(-d.x, d.y)) * Copy(d);
#ifdef RING_OF_EIGHT
  clear *= Copy(vec2(-d.x, 0.0)) * Copy(vec2(d.x, 0.0)) * Copy(vec2(0.0, -d.y)) * Copy(vec2(0.0, d.y));
#endif
  fragColor = vec4(vColor.rgb, 1.0 - clear);
}
)";

}  // namespace

OutlineLayer::~OutlineLayer() {
  // No GL context is assumed here, so GL objects still held are forgotten. To free them, call
  // ReleaseGl(true) earlier, while the context is current.
  ReleaseGl(false);
}

void OutlineLayer::BeginFrame() {
  vertices_.clear();
  glyphs_.clear();
  lines_.clear();
  nextLine_ = 0;
}

void OutlineLayer::PlaceBefore(ImDrawList& list) {
  list.AddCallback(&OutlineLayer::DrawCallback, this);
  // DrawNext leaves its own program, vertex array and scissor set; this makes ImGui's backend
  // restore its state before the text is drawn.
  list.AddCallback(ImDrawCallback_ResetRenderState, nullptr);
}

void OutlineLayer::AddLine(const ImDrawList& list, int firstVertex, Vector2 step, bool diagonal,
                           std::uint32_t color) {
  Line line{vertices_.size(), 0, diagonal};
  // ImGui writes each glyph as a quad: top left, top right, bottom right, bottom left.
  for (int i = firstVertex; i + 3 < list.VtxBuffer.Size; i += 4) {
    // The corners are read as an upright box, so any rotation of the text must come after AddLine.
    const ImDrawVert& topLeft = list.VtxBuffer[i];
    const ImDrawVert& bottomRight = list.VtxBuffer[i + 2];
    const float w = bottomRight.pos.x - topLeft.pos.x, h = bottomRight.pos.y - topLeft.pos.y;
    // The shader divides by the glyph's size, so empty quads are left out.
    if (w <= 0.0f || h <= 0.0f) continue;
    glyphs_.push_back({i, vertices_.size()});
    auto corner = [&](float localX, float localY) {
      // Rotate changes only the position. The local coordinates stay unturned, so the shader goes
      // on reading the glyph upright.
      vertices_.push_back({topLeft.pos.x + localX, topLeft.pos.y + localY, localX, localY, w, h, step.x,
                           step.y, topLeft.uv.x, topLeft.uv.y, bottomRight.uv.x, bottomRight.uv.y, color});
    };
    // A 10x16 glyph with a step of 2 gets a quad from -2 to 12 across and -2 to 18 down, just
    // enough for its shifted copies. The atlas rectangle is not enlarged.
    const float left = -step.x, top = -step.y, right = w + step.x, bottom = h + step.y;
    // Two triangles sharing a diagonal. Their number of corners must match kVerticesPerGlyph,
    // which Rotate uses to walk a glyph.
    corner(left, top);
    corner(right, top);
    corner(right, bottom);
    corner(left, top);
    corner(right, bottom);
    corner(left, bottom);
  }
  line.count = vertices_.size() - line.first;
  // Stored even when it has no glyphs, because its callback is already in the list and will take
  // one entry.
  lines_.push_back(line);
}

bool OutlineLayer::InitGl() {
  if (glReady_) return true;
  // GLSL wants #version ahead of the other code, so the fragment source carries none and the
  // define goes in between.
  const std::string eight = std::string("#version 330 core\n#define RING_OF_EIGHT\n") + kFragmentSource;
  const std::string four = std::string("#version 330 core\n") + kFragmentSource;
  ring_ = std::make_unique<gl::GlProgram>();
  diagonal_ = std::make_unique<gl::GlProgram>();
  if (!ring_->Build("TextOutline", kVertexSource, eight.c_str()) ||
      !diagonal_->Build("TextOutlineDiagonal", kVertexSource, four.c_str())) {
    Log::Error("UI: the one-pass text outline shader failed to build; outlines are drawn as copies");
    ring_.reset();
    diagonal_.reset();
    return false;
  }
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  auto attribute = [&](GLuint index, GLint size, GLenum type, bool normalise, std::size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, type, normalise ? GL_TRUE : GL_FALSE, stride,
                          reinterpret_cast<void*>(offset));
  };
  attribute(0, 2, GL_FLOAT, false, offsetof(Vertex, x));
  attribute(1, 2, GL_FLOAT, false, offsetof(Vertex, localX));
  // Four floats starting at `width` also cover the step, and the next attribute covers u0 to v1,
  // so the order of Vertex's fields matters.
  attribute(2, 4, GL_FLOAT, false, offsetof(Vertex, width));
  attribute(3, 4, GL_FLOAT, false, offsetof(Vertex, u0));
  // The packed colour is read as four bytes, normalised so that 255 becomes 1.0.
  attribute(4, 4, GL_UNSIGNED_BYTE, true, offsetof(Vertex, color));
  glBindVertexArray(0);
  glReady_ = true;
  return true;
}

void OutlineLayer::Upload() {
  nextLine_ = 0;
  if (vertices_.empty() || !glReady_) return;
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const std::size_t bytes = vertices_.size() * sizeof(Vertex);
  if (bytes > vboBytes_) {
    // Doubling avoids a new allocation for each small growth: a frame of 1000 bytes reserves 2000.
    // The old contents are lost, which is fine as the whole frame is uploaded again.
    vboBytes_ = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboBytes_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
}

void OutlineLayer::DrawCallback(const ImDrawList*, const ImDrawCmd* cmd) {
  static_cast<OutlineLayer*>(cmd->UserCallbackData)->DrawNext(*cmd);
}

void OutlineLayer::DrawNext(const ImDrawCmd& cmd) {
  if (nextLine_ >= lines_.size()) return;
  // Advanced before the early returns, so a line that is empty or clipped away does not shift the
  // lines after it.
  const Line& line = lines_[nextLine_++];
  if (line.count == 0 || !glReady_) return;
  const ImDrawData* data = ImGui::GetDrawData();
  // ImGui sets the scissor per draw of its own; a callback sets its own.
  const ImVec2 scale = data->FramebufferScale;
  const float fbHeight = data->DisplaySize.y * scale.y;
  const ImVec4& clip = cmd.ClipRect;
  const float x0 = (clip.x - data->DisplayPos.x) * scale.x, y0 = (clip.y - data->DisplayPos.y) * scale.y;
  const float x1 = (clip.z - data->DisplayPos.x) * scale.x, y1 = (clip.w - data->DisplayPos.y) * scale.y;
  if (x1 <= x0 || y1 <= y0) return;
  // glScissor counts from the bottom: with a framebuffer 1080 high, a clip from y 100 to 130
  // starts at 950 and is 30 high.
  glScissor(static_cast<GLint>(x0), static_cast<GLint>(fbHeight - y1), static_cast<GLsizei>(x1 - x0),
            static_cast<GLsizei>(y1 - y0));
  gl::GlProgram& program = line.diagonal ? *diagonal_ : *ring_;
  glUseProgram(program.id());
  glUniform2f(program.Uniform("uOrigin"), data->DisplayPos.x, data->DisplayPos.y);
  glUniform2f(program.Uniform("uSize"), data->DisplaySize.x, data->DisplaySize.y);
  glUniform1i(program.Uniform("uAtlas"), 0);
  glActiveTexture(GL_TEXTURE0);
  // The command carries the texture that was current in the list when the callback was added, so
  // the font atlas must be current at PlaceBefore.
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<std::intptr_t>(cmd.TextureId)));
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, static_cast<GLint>(line.first), static_cast<GLsizei>(line.count));
}

void OutlineLayer::ReleaseGl(bool contextAlive) {
  for (auto* program : {&ring_, &diagonal_}) {
    if (*program && !contextAlive) (*program)->Abandon();
    program->reset();
  }
  if (contextAlive && vbo_) glDeleteBuffers(1, &vbo_);
  if (contextAlive && vao_) glDeleteVertexArrays(1, &vao_);
  vao_ = vbo_ = 0;
  // Zeroing the size and the ready flag lets InitGl start again in a new context and makes the
  // next Upload allocate storage.
  vboBytes_ = 0;
  glReady_ = false;
}

}  // namespace engine
