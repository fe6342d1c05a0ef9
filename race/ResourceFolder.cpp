/*
 * Looks up registered texts and templates by path, once IsConfinedPath has accepted it. A refused
 * path is logged, while an unregistered one comes back empty without a log.
 */
#include "race/ResourceFolder.h"

#include "engine/core/Log.h"

namespace Kestrel {

bool ResourceFolder::IsConfinedPath(const std::string& path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
  std::size_t start = 0;
  // The bound includes size() so that a trailing separator is caught: "a/" reaches start 2 with an
  // empty part and is refused.
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(start, end - start);
    if (part.empty() || part.front() == '.') return false;
    start = end + 1;
  }
  return true;
}

std::optional<std::string> ResourceFolder::LoadText(const std::string& path) const {
  if (!IsConfinedPath(path)) {
    engine::Log::Error("Resource path '{}' leaves the resource folder; nothing loaded", path);
    return std::nullopt;
  }
  auto found = texts_.find(path);
  if (found == texts_.end()) return std::nullopt;
  return found->second;
}

TemplateHandle ResourceFolder::LoadTemplate(const std::string& path) const {
  if (!IsConfinedPath(path)) {
    engine::Log::Error("Resource path '{}' leaves the resource folder; nothing loaded", path);
    return nullptr;
  }
  auto found = templates_.find(path);
  return found == templates_.end() ? nullptr : found->second;
}

}  // namespace Kestrel
