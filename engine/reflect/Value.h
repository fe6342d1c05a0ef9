#pragma once
// A single reflected value as automation scripts and UI bindings see it: printed in the automation
// format, parsed from script text, converted to the kind a field or operation wants.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/Object.h"
#include "engine/core/Operations.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

class EnumInfo;

// The int a float holds when it is a whole number inside the int range; nothing otherwise
// (a cast would be undefined for 1e10 or NaN).
std::optional<int> WholeFloatToInt(float value);

struct EnumValue {
  const EnumInfo* type = nullptr;
  std::int64_t value = 0;
  bool operator==(const EnumValue& other) const { return type == other.type && value == other.value; }
};

class Value {
 public:
  using Storage = std::variant<std::monostate, bool, int, float, std::string, Vector2, Vector3, Vector4,
                               Quaternion, Color, EnumValue, Ref<Object>>;

  Value() = default;
  Value(bool v) : data_(v) {}
  Value(int v) : data_(v) {}
  Value(float v) : data_(v) {}
  Value(const char* v) : data_(std::string(v)) {}
  Value(std::string v) : data_(std::move(v)) {}
  Value(std::string_view v) : data_(std::string(v)) {}
  Value(const Vector2& v) : data_(v) {}
  Value(const Vector3& v) : data_(v) {}
  Value(const Vector4& v) : data_(v) {}
  Value(const Quaternion& v) : data_(v) {}
  Value(const Color& v) : data_(v) {}
  Value(EnumValue v) : data_(v) {}
  Value(Ref<Object> v) : data_(std::move(v)) {}
  Value(Object* v) : data_(Ref<Object>(v)) {}

  const Storage& data() const { return data_; }
  bool isNone() const { return std::holds_alternative<std::monostate>(data_); }
  template <class T>
  bool is() const {
    return std::holds_alternative<T>(data_);
  }
  template <class T>
  const T* get_if() const {
    return std::get_if<T>(&data_);
  }

  // Loose conversions used when a value meets the field or argument it is meant for.
  std::optional<bool> AsBool() const;
  std::optional<int> AsInt() const;      // ints, and floats that are whole numbers
  std::optional<float> AsFloat() const;  // floats and ints
  std::optional<std::string> AsString() const;
  // A live object reference; null for none, a null reference or any other kind.
  Object* AsObject() const;
  bool isReference() const { return is<Ref<Object>>(); }

  // Automation format: 12, 0.25, "text", true, Gold, (1, 2, 3), /Root/Child or null.
  std::string ToString() const;
  // The kind in words, for error messages: "an int", "a string".
  std::string KindName() const;

  // Reads script text: true/false, null, integers, floats, "quoted strings", (x, y[, z[, w]]);
  // any other bare word is a string (an enum value name, a path).
  static Value Parse(std::string_view text);

  CallArg ToCallArg() const;
  static Value FromCallArg(const CallArg& arg);

  // Same kind and equal content (references: same live target).
  bool operator==(const Value& other) const;

 private:
  Storage data_;
};

}  // namespace engine
