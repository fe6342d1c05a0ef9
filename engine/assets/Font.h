#pragma once
// A font file by path; text rendering opens it.
#include <string>

namespace engine {

struct Font {
  std::string name;  // "fonts/DejaVuSans"
  std::string path;  // the file on disk
};

}  // namespace engine
