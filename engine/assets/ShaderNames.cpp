/*
 * Tells whether a material's shader name is one the renderer knows, by comparing it, case
 * included, with a short fixed list and then with one open-ended prefix.
 */
#include "engine/assets/ShaderNames.h"

namespace engine {

bool IsBuiltInShader(std::string_view name) {
  static constexpr std::string_view kNames[] = {"Standard",
                                                "Diffuse",
                                                "Legacy Shaders/Diffuse",
                                                "Unlit",
                                                "Unlit/Color",
                                                "Unlit/Texture",
                                                "Transparent/Diffuse",
                                                "Particles",
                                                "Decal/VertexAlpha",
                                                "Reflective",
                                                "Text"};
  for (std::string_view known : kNames)
    if (name == known) return true;
  // Accepts a whole family without checking the rest: "Particles/Glow" passes, and so does
  // "Particles/" alone, while "particles/Glow" does not.
  return name.starts_with("Particles/");
}

}  // namespace engine
