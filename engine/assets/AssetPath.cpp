/*
 * Resolves an asset name against a root in two passes: first the text of the name is checked, then
 * the resolved path is compared with the resolved root.
 */
#include "engine/assets/AssetPath.h"

#include <system_error>

namespace engine {

std::optional<std::filesystem::path> ConfinedPath(const std::filesystem::path& root,
                                                  std::string_view relative) {
  namespace fs = std::filesystem;
  if (relative.empty() || relative.find('\0') != std::string_view::npos) return std::nullopt;
  const fs::path rel(relative);
  if (rel.is_absolute() || rel.has_root_name() || rel.has_root_directory()) return std::nullopt;
  for (const auto& part : rel)
    if (part == "..") return std::nullopt;
  std::error_code ec;
  const fs::path base = fs::weakly_canonical(root, ec);
  if (ec) return std::nullopt;
  const fs::path full = fs::weakly_canonical(base / rel, ec);
  if (ec) return std::nullopt;
  // A link inside the root may still point elsewhere.
  auto mismatch = std::mismatch(base.begin(), base.end(), full.begin(), full.end());
  // The comparison runs part by part, so with base /data/assets a result under /data/assets2
  // differs at the last part and is refused.
  if (mismatch.first != base.end()) return std::nullopt;
  return full;
}

}  // namespace engine
