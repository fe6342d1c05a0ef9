#pragma once
// What a screenshot of the showcase scene must show, shared by the in-process offscreen test and
// the checker of the game's own `screenshot` output under Xvfb.
#include <cstdint>
#include <string>
#include <vector>

namespace engine::testing {

struct Shot {
  std::vector<std::uint8_t> rgba;
  int width = 0;
  int height = 0;
  bool bottomUp = false;  // GL rows come bottom first, PNG rows top first

  // Channel c (0 r, 1 g, 2 b) at x, y counted from the top left.
  int At(int x, int y, int c) const;
  bool Load(const std::string& pngFile);
};

// Empty when the shot looks right; otherwise one line per thing that is wrong.
std::vector<std::string> CheckShowcaseShot(const Shot& shot);

}  // namespace engine::testing
