#include "ShotCheck.h"

#include <stb_image.h>

#include <fmt/format.h>
#include <algorithm>
#include <set>

namespace engine::testing {
namespace {

// The showcase panel is laid out on a 1920x1080 canvas; shots of any 16:9 size scale it evenly.
struct Box {
  float x0, y0, x1, y1;  // canvas units from the top left
};
constexpr Box kPanelBlank{540, 420, 660, 450};  // right of the slider caption: bare panel
constexpr Box kTitle{68, 64, 340, 140};         // "Showcase", white with a dark outline
constexpr Box kSky{880, 0, 1080, 60};           // above the street, between the houses

struct Counts {
  int pixels = 0, white = 0, panel = 0, skyish = 0;
};

Counts Measure(const Shot& shot, const Box& box) {
  const float s = static_cast<float>(shot.width) / 1920.0f;
  Counts c;
  const int x0 = static_cast<int>(box.x0 * s), x1 = static_cast<int>(box.x1 * s);
  const int y0 = static_cast<int>(box.y0 * s), y1 = static_cast<int>(box.y1 * s);
  for (int y = std::max(y0, 0); y < std::min(y1, shot.height); ++y)
    for (int x = std::max(x0, 0); x < std::min(x1, shot.width); ++x) {
      const int r = shot.At(x, y, 0), g = shot.At(x, y, 1), b = shot.At(x, y, 2);
      ++c.pixels;
      if (r > 215 && g > 215 && b > 215) ++c.white;
      // ~80 % of (0.07, 0.09, 0.13) over whatever is behind: dark, blue-grey, never bright.
      if (r < 90 && g < 95 && b < 110 && b >= r) ++c.panel;
      if (b > r + 15 && b > 150) ++c.skyish;
    }
  return c;
}

}  // namespace

int Shot::At(int x, int y, int c) const {
  const int row = bottomUp ? height - 1 - y : y;
  return rgba[(static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
               static_cast<std::size_t>(x)) *
                  4 +
              static_cast<std::size_t>(c)];
}

bool Shot::Load(const std::string& pngFile) {
  int channels = 0;
  stbi_uc* data = stbi_load(pngFile.c_str(), &width, &height, &channels, 4);
  if (!data) return false;
  rgba.assign(data, data + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  stbi_image_free(data);
  bottomUp = false;
  return true;
}

std::vector<std::string> CheckShowcaseShot(const Shot& shot) {
  std::vector<std::string> problems;
  if (shot.width <= 0 || shot.height <= 0 ||
      shot.rgba.size() < static_cast<std::size_t>(shot.width * shot.height * 4))
    return {"the shot has no pixels"};

  // Not blank: a lit scene has many distinct colours (sampled on a coarse grid).
  std::set<int> colours;
  for (int y = 0; y < shot.height; y += 7)
    for (int x = 0; x < shot.width; x += 7)
      colours.insert((shot.At(x, y, 0) >> 3) << 10 | (shot.At(x, y, 1) >> 3) << 5 | (shot.At(x, y, 2) >> 3));
  if (colours.size() < 200)
    problems.push_back(fmt::format("nearly blank: only {} distinct colours", colours.size()));

  const Counts panel = Measure(shot, kPanelBlank);
  if (panel.panel < panel.pixels * 9 / 10)
    problems.push_back(
        fmt::format("the panel is not there: {} of {} pixels have its colour", panel.panel, panel.pixels));

  const Counts title = Measure(shot, kTitle);
  if (title.white < title.pixels / 20)
    problems.push_back(fmt::format("no title text: {} of {} pixels are white", title.white, title.pixels));
  if (title.panel < title.pixels / 3)
    problems.push_back(
        fmt::format("the title is not on the dark panel ({} of {} pixels)", title.panel, title.pixels));

  const Counts sky = Measure(shot, kSky);
  if (sky.skyish < sky.pixels * 9 / 10)
    problems.push_back(fmt::format("no blue sky at the top right: {} of {} pixels", sky.skyish, sky.pixels));
  return problems;
}

}  // namespace engine::testing
