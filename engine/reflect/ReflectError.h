#pragma once
// The error raised while reading or writing reflected data: a field that does not exist, a value
// of the wrong kind, a reference that names nothing. It carries the member path inside the
// component ("racerRanks[2].raceCompletion") so that loaders can add the file and object.
#include <exception>
#include <string>
#include <string_view>

namespace engine {

class ReflectError : public std::exception {
 public:
  explicit ReflectError(std::string reason, std::string path = {});

  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& reason() const { return reason_; }
  const std::string& path() const { return path_; }

  // The same error one level further out: "[2]" inside "racerRanks" reads "racerRanks[2]".
  ReflectError Within(std::string_view outer) const;

 private:
  std::string reason_;
  std::string path_;
  std::string message_;
};

}  // namespace engine
