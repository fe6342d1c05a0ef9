/*
 * Turns a string into a mesh of textured quads, one per visible glyph, and rebuilds it only when
 * needed. DrawMesh compares the public fields with the copies kept from the last build and calls
 * Rebuild on a difference. Rebuild lays out in pixels, then aligns and scales in place, so LayOut
 * must fill the vertices and lines before Align reads them.
 */
#include "engine/render/TextMesh.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/Renderer.h"

namespace engine {

TextMesh::TextMesh() {
  mesh_ = std::make_shared<Mesh>();
  mesh_->name = "Text";
  // StaticBatcher skips dynamic meshes, so text on a static object still draws from this mesh and
  // can change.
  mesh_->dynamic = true;
  castShadows = false;
  receiveShadows = false;
}

const Mesh* TextMesh::DrawMesh() const {
  // A negative built size means that nothing has been laid out yet.
  if (builtText_ != text || builtFontSize_ != fontSize || builtCharacterSize_ != characterSize ||
      builtLineSpacing_ != lineSpacing || builtAnchor_ != anchor || builtAlignment_ != alignment ||
      builtColor_ != color || builtFontSize_ < 0)
    Rebuild();
  return text.empty() ? nullptr : mesh_.get();
}

Bounds TextMesh::localBounds() const {
  // Called only for its rebuild; the result is ignored because it is null for empty text.
  DrawMesh();
  return mesh_->bounds();
}

Bounds TextMesh::laidOutBounds() const {
  if (builtFontSize_ < 0) Rebuild();
  return mesh_->bounds().Transformed(DrawMatrix());
}

void TextMesh::Rebuild() const {
  // These copies must cover every field DrawMesh compares: one left out here would differ on each
  // draw and force a layout every time.
  builtText_ = text;
  builtFontSize_ = fontSize;
  builtCharacterSize_ = characterSize;
  builtLineSpacing_ = lineSpacing;
  builtAnchor_ = anchor;
  builtAlignment_ = alignment;
  builtColor_ = color;

  FontAtlas& font = world().System<Renderer>().font();
  EnsureMaterial(font);
  Mesh& m = *mesh_;
  m.vertices.clear();
  m.uv.clear();
  m.colors.clear();
  m.normals.clear();
  m.triangles().clear();
  const Vector2 size = LayOut(font, m);
  // With characterSize 1, fontSize 20 and a pixelHeight of 40 this gives 1 * 20 / 10 / 40 = 0.05
  // metres per pixel.
  const float metresPerPixel =
      characterSize * static_cast<float>(fontSize > 0 ? fontSize : 10) / 10.0f / font.pixelHeight();
  Align(size, metresPerPixel, m);
  m.colors.assign(m.vertices.size(), color);
  m.normals.assign(m.vertices.size(), Vector3::back());
  m.MarkChanged();
}

void TextMesh::EnsureMaterial(FontAtlas& font) const {
  // A material already in the first slot wins, so the atlas texture is set only on the fallback
  // made here.
  if (!materials.empty() && materials[0]) return;
  auto* self = const_cast<TextMesh*>(this);
  if (!self->material_) {
    self->material_ = std::make_shared<Material>("Text");
    self->material_->name = "Font Material";
    self->material_->mainTexture = font.texture();
  }
  self->set_material(self->material_);
}

Vector2 TextMesh::LayOut(FontAtlas& font, Mesh& m) const {
  // In pixels, y down, one line at a time.
  auto& tris = m.triangles();
  const float lineStep = font.lineHeight() * lineSpacing;
  std::vector<Line>& lines = lines_;
  lines.clear();
  float penX = 0, penY = font.ascent(), widest = 0;
  lines.push_back({0, 0});
  std::size_t at = 0;
  while (at < text.size()) {
    const char32_t c = FontAtlas::NextCodePoint(text, at);
    if (c == U'\n') {
      lines.back().width = penX;
      widest = std::max(widest, penX);
      penX = 0;
      penY += lineStep;
      // An empty line shares its first vertex with the line after it, which gives Align an empty
      // range.
      lines.push_back({m.vertices.size(), 0});
      continue;
    }
    const FontAtlas::Glyph& g = font.glyph(c);
    // A glyph without area, such as a space, adds no quad but still advances the pen.
    if (g.size.x > 0 && g.size.y > 0) {
      const auto base = static_cast<std::uint32_t>(m.vertices.size());
      const float x0 = penX + g.offset.x, y0 = penY + g.offset.y;
      const float x1 = x0 + g.size.x, y1 = y0 + g.size.y;
      // Local y runs up, so pixel y is negated.
      m.vertices.push_back({x0, -y1, 0});
      m.vertices.push_back({x0, -y0, 0});
      m.vertices.push_back({x1, -y0, 0});
      m.vertices.push_back({x1, -y1, 0});
      m.uv.push_back({g.uvMin.x, g.uvMax.y});
      m.uv.push_back({g.uvMin.x, g.uvMin.y});
      m.uv.push_back({g.uvMax.x, g.uvMin.y});
      m.uv.push_back({g.uvMax.x, g.uvMax.y});
      // Clockwise seen from -z.
      tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    penX += g.advance;
  }
  lines.back().width = penX;
  widest = std::max(widest, penX);
  // Three lines with a step and line height of 20 give 2 * 20 + 20 = 60; the ascent cancels out.
  return {widest, penY - font.ascent() + font.lineHeight()};
}

void TextMesh::Align(const Vector2& size, float metresPerPixel, Mesh& m) const {
  // Lines align inside the widest one; the block sits on its anchor.
  const float widest = size.x, height = size.y;
  // Relies on TextAnchor listing rows of three from the top: LowerCenter is 7, so column 1 and row
  // 2.
  const int column = static_cast<int>(anchor) % 3, row = static_cast<int>(anchor) / 3;
  const float anchorX = column == 0 ? 0 : column == 1 ? widest * 0.5f : widest;
  const float anchorY = row == 0 ? 0 : row == 1 ? height * 0.5f : height;
  const std::vector<Line>& lines = lines_;
  for (std::size_t l = 0; l < lines.size(); ++l) {
    const std::size_t end = l + 1 < lines.size() ? lines[l + 1].firstVertex : m.vertices.size();
    const float slack = widest - lines[l].width;
    const float shift = alignment == TextAlignment::Left     ? 0
                        : alignment == TextAlignment::Center ? slack * 0.5f
                                                             : slack;
    for (std::size_t v = lines[l].firstVertex; v < end; ++v) {
      m.vertices[v].x = (m.vertices[v].x + shift - anchorX) * metresPerPixel;
      // The block hangs from y = 0 down to -height, so adding the full height puts a lower anchor
      // on its bottom edge.
      m.vertices[v].y = (m.vertices[v].y + anchorY) * metresPerPixel;
    }
  }
}

}  // namespace engine

BUSGAME_REFLECT_ENUM(engine::TextAlignment) {
  e.Value(engine::TextAlignment::Left, "Left")
      .Value(engine::TextAlignment::Center, "Center")
      .Value(engine::TextAlignment::Right, "Right");
}
BUSGAME_REFLECT(engine::TextMesh) {
  using engine::TextMesh;
  // The built copies and lines stay out, since a rebuild derives them from these fields.
  type.Base<engine::Renderable>()
      .Field("text", &TextMesh::text)
      .Field("fontSize", &TextMesh::fontSize)
      .Field("characterSize", &TextMesh::characterSize)
      .Field("lineSpacing", &TextMesh::lineSpacing)
      .Field("anchor", &TextMesh::anchor)
      .Field("alignment", &TextMesh::alignment)
      .Field("color", &TextMesh::color);
}
