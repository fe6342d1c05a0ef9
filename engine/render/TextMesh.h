#pragma once
// Text standing in the world (speed and gear read-outs, labels), in the object's local xy plane
// and readable from the -z side, drawn from the renderer's font atlas with the "Text" shader.
// One line of height characterSize * fontSize / 10 metres (fontSize 0 counts as 10).
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderable.h"
#include "engine/render/TextAnchor.h"

namespace engine {

class FontAtlas;

enum class TextAlignment { Left, Center, Right };

class TextMesh : public Renderable {
 public:
  TextMesh();

  std::string text;
  int fontSize = 0;
  float characterSize = 1.0f;
  float lineSpacing = 1.0f;
  TextAnchor anchor = TextAnchor::MiddleCenter;
  TextAlignment alignment = TextAlignment::Center;
  Color color = Color::white();

  const Mesh* DrawMesh() const override;
  // The local box of the laid-out text (for tests and layout).
  Bounds localBounds() const;
  // The world box of the text as it was last laid out, laid out now only if it never was: for
  // what looks at a label every frame without changing it (a layout is dear, and a changed colour
  // or text is laid out again anyway when it is drawn).
  Bounds laidOutBounds() const;

 private:
  void Rebuild() const;
  // The font material, unless one was given.
  void EnsureMaterial(FontAtlas& font) const;
  // Lays the glyphs out in pixels (y down) into `m` and the lines; returns the block's size.
  Vector2 LayOut(FontAtlas& font, Mesh& m) const;
  // Aligns the lines inside the block, puts the block on its anchor and scales it to metres.
  void Align(const Vector2& size, float metresPerPixel, Mesh& m) const;

  std::shared_ptr<Mesh> mesh_;
  std::shared_ptr<Material> material_;
  // What the mesh was built from; any change rebuilds it on the next draw.
  // The lines of the last layout, kept so that changing text (a speed read-out) allocates nothing.
  struct Line {
    std::size_t firstVertex;
    float width;
  };
  mutable std::vector<Line> lines_;
  mutable std::string builtText_;
  mutable int builtFontSize_ = -1;
  mutable float builtCharacterSize_ = 0, builtLineSpacing_ = 0;
  mutable TextAnchor builtAnchor_ = TextAnchor::MiddleCenter;
  mutable TextAlignment builtAlignment_ = TextAlignment::Center;
  mutable Color builtColor_;
};

}  // namespace engine
