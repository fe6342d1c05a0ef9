#pragma once
// How a surface is drawn: a shader by name ("Standard", "Unlit", "Transparent/Diffuse", ...),
// a colour, a main texture, named texture slots ("_ReflectionTex") and named numbers. Materials
// are shared assets: changing one changes every renderer that uses it.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/Texture.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

class Material {
 public:
  // Render queues: opaque geometry first, then alpha-tested, then transparent back to front.
  static constexpr int kQueueGeometry = 2000;
  static constexpr int kQueueAlphaTest = 2450;
  static constexpr int kQueueTransparent = 3000;
  // renderQueue == kQueueFromShader takes the shader's own queue.
  static constexpr int kQueueFromShader = -1;

  Material() = default;
  explicit Material(std::string shaderName, const Color& color = Color::white())
      : shader(std::move(shaderName)), color(color) {}

  std::string name;
  std::string shader = "Standard";
  Color color = Color::white();
  std::shared_ptr<Texture> mainTexture;
  Vector2 mainTextureScale{1.0f, 1.0f};
  Vector2 mainTextureOffset{0.0f, 0.0f};
  int renderQueue = kQueueFromShader;

  // Slot "_MainTex" is mainTexture, "_Color" is color.
  void SetTexture(std::string_view slot, std::shared_ptr<Texture> texture);
  std::shared_ptr<Texture> GetTexture(std::string_view slot) const;
  // Declares a slot without a texture yet, so that HasProperty finds it (a reflective surface
  // declares "_ReflectionTex" before anything renders into it).
  void DeclareTexture(std::string_view slot);
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name, float fallback = 0.0f) const;
  void SetColor(std::string_view name, const Color& value);
  Color GetColor(std::string_view name, const Color& fallback = Color::white()) const;
  bool HasProperty(std::string_view name) const;
  // Anything besides shader, colour, main texture and queue: named slots, numbers or colours.
  bool HasNamedProperties() const { return !textures_.empty() || !floats_.empty() || !colors_.empty(); }

  const std::map<std::string, std::shared_ptr<Texture>, std::less<>>& textures() const { return textures_; }
  // The queue this material draws in: its own, or the shader's when it has none.
  int EffectiveQueue() const;
  bool IsTransparent() const { return EffectiveQueue() >= kQueueTransparent; }
  // Shaders that blend: drawn after the opaque pass, sorted back to front.
  static bool ShaderIsTransparent(std::string_view shader);

 private:
  std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, Color, std::less<>> colors_;
};

}  // namespace engine
