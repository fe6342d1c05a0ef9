#pragma once
// The shader names a material may give; the renderer draws any other name as "Standard".
#include <string_view>

namespace engine {

bool IsBuiltInShader(std::string_view name);

}  // namespace engine
