/*
 * Stores a material's properties by name, with "_MainTex" and "_Color" going to public fields and
 * other names to maps. The texture and colour setters and getters make the same split, so a value
 * lives in one place however it is reached. The draw queue is worked out on request from the
 * explicit queue or the shader name.
 */
#include "engine/assets/Material.h"

namespace engine {

void Material::SetTexture(std::string_view slot, std::shared_ptr<Texture> texture) {
  if (slot == "_MainTex") {
    mainTexture = std::move(texture);
    return;
  }
  // The maps compare with std::less<>, so the lookup needs no temporary string; one is built only
  // for a new key.
  auto found = textures_.find(slot);
  if (found != textures_.end())
    found->second = std::move(texture);
  else
    textures_.emplace(std::string(slot), std::move(texture));
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view slot) const {
  if (slot == "_MainTex") return mainTexture;
  auto found = textures_.find(slot);
  return found == textures_.end() ? nullptr : found->second;
}

void Material::DeclareTexture(std::string_view slot) {
  // A slot that already holds a texture keeps it.
  if (slot != "_MainTex" && textures_.find(slot) == textures_.end())
    textures_.emplace(std::string(slot), nullptr);
}

void Material::SetFloat(std::string_view name, float value) {
  auto found = floats_.find(name);
  if (found != floats_.end())
    found->second = value;
  else
    floats_.emplace(std::string(name), value);
}

float Material::GetFloat(std::string_view name, float fallback) const {
  auto found = floats_.find(name);
  return found == floats_.end() ? fallback : found->second;
}

void Material::SetColor(std::string_view name, const Color& value) {
  if (name == "_Color") {
    color = value;
    return;
  }
  auto found = colors_.find(name);
  if (found != colors_.end())
    found->second = value;
  else
    colors_.emplace(std::string(name), value);
}

Color Material::GetColor(std::string_view name, const Color& fallback) const {
  if (name == "_Color") return color;
  auto found = colors_.find(name);
  return found == colors_.end() ? fallback : found->second;
}

bool Material::HasProperty(std::string_view name) const {
  if (name == "_MainTex" || name == "_Color") return true;
  // A slot declared with a null texture counts as present.
  return textures_.count(name) > 0 || floats_.count(name) > 0 || colors_.count(name) > 0 ||
         (name == "_ReflectionTex" && shader == "Reflective");
}

bool Material::ShaderIsTransparent(std::string_view s) {
  return s == "Transparent/Diffuse" || s == "Particles" || s == "Decal/VertexAlpha" || s == "Text" ||
         s.rfind("Transparent/", 0) == 0 || s.rfind("Particles/", 0) == 0;
}

int Material::EffectiveQueue() const {
  // An explicit queue wins over the shader: 2450 on "Transparent/Diffuse" returns 2450, so
  // IsTransparent is false.
  if (renderQueue != kQueueFromShader) return renderQueue;
  return ShaderIsTransparent(shader) ? kQueueTransparent : kQueueGeometry;
}

}  // namespace engine
