/*
 * Turns field values into scene JSON and Value and back, without templates, so that the class
 * templates in the header add little more than the type and the casts. Reading checks the kind of
 * the JSON first and throws ReflectError on a mismatch, while the Set functions answer false.
 * Vectors, quaternions and colours pass through one four-float array, enums through int64, and
 * references and assets through the JsonReader or JsonWriter handed in. Records hand each field to
 * its own FieldType, and an error gains the field's key on its way out.
 */
#include "engine/reflect/FieldTypes.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <system_error>

#include "engine/reflect/TypeRegistry.h"

namespace engine::detail {

// Asks the registry on each call and keeps nothing, so an enum registered after its FieldType was
// created is still found.
const EnumInfo* LookupEnum(std::type_index type) {
  return TypeRegistry::Instance().FindEnum(type);
}
const TypeInfo* LookupType(std::type_index type) {
  return TypeRegistry::Instance().Find(type);
}

// Scalars carry their JSON text, as in: a float (3.5). Lists and objects are named by kind alone,
// so a message stays short however much they hold.
std::string DescribeJson(const nlohmann::json& json) {
  switch (json.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::boolean:
      return "a bool (" + json.dump() + ")";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
      return "an int (" + json.dump() + ")";
    case nlohmann::json::value_t::number_float:
      return "a float (" + json.dump() + ")";
    case nlohmann::json::value_t::string:
      return "a string (" + json.dump() + ")";
    case nlohmann::json::value_t::array:
      return "a list";
    case nlohmann::json::value_t::object:
      return "an object";
    default:
      return "something else";
  }
}

void ThrowExpected(const std::string& expected, const nlohmann::json& found) {
  throw ReflectError("expected " + expected + ", found " + DescribeJson(found));
}

// 3 and 3.0 both give 3, while 3.5 fails as a float that is not whole. An integer that is too
// large gets a message of its own, because its kind is right and only its size is wrong.
int JsonToInt(const nlohmann::json& j, const std::string& expected) {
  // A number beyond the int range is refused rather than wrapped into some other number.
  constexpr double kLowest = std::numeric_limits<int>::min();
  constexpr double kHighest = std::numeric_limits<int>::max();
  if (j.is_number_integer()) {
    // Unsigned values are compared as uint64, since the largest of them would turn negative in an
    // int64. 3000000000 is above 2147483647 and falls through to the throw.
    if (j.is_number_unsigned()) {
      if (j.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
        return j.get<int>();
    } else if (const auto wide = j.get<std::int64_t>(); wide >= kLowest && wide <= kHighest) {
      return static_cast<int>(wide);
    }
    throw ReflectError("expected " + expected + ", found " + j.dump() + ", which is out of the int range");
  }
  if (j.is_number_float()) {
    double d = j.get<double>();
    // NaN fails the floor comparison and infinity fails the range test, so the cast only sees
    // values that an int can hold.
    if (std::floor(d) == d && d >= kLowest && d <= kHighest) return static_cast<int>(d);
  }
  ThrowExpected(expected, j);
}

// For 0.1f the text is "0.1" and the result the double 0.1, where a plain cast would give
// 0.10000000149011612.
double FloatToJson(float value) {
  if (!std::isfinite(value)) return static_cast<double>(value);
  // The float's shortest text read back as a double. to_chars / from_chars keep this cheap:
  // cloning a tree writes every float of it.
  char text[32];
  const auto written = std::to_chars(std::begin(text), std::end(text), value);
  // The plain cast stays as the result if either text conversion fails.
  double result = static_cast<double>(value);
  if (written.ec == std::errc()) std::from_chars(std::begin(text), written.ptr, result);
  return result;
}

// Integers are numbers too, so 2 in a file reads as 2.0f.
float JsonToFloat(const nlohmann::json& j, const std::string& expected) {
  if (!j.is_number()) ThrowExpected(expected, j);
  return j.get<float>();
}

void BoolType::FromJson(void* v, const nlohmann::json& j, JsonReader&) const {
  // Numbers do not count as bools: 0 or 1 throws, and the field keeps its content.
  if (!j.is_boolean()) ThrowExpected(Describe(), j);
  *static_cast<bool*>(v) = j.get<bool>();
}
// Value's own As functions decide what converts. An empty result returns before the field is
// written; the int, float and string versions below work the same way.
bool BoolType::Set(void* v, const Value& n) const {
  auto b = n.AsBool();
  if (!b) return false;
  *static_cast<bool*>(v) = *b;
  return true;
}

void IntType::FromJson(void* v, const nlohmann::json& j, JsonReader&) const {
  *static_cast<int*>(v) = JsonToInt(j, Describe());
}
bool IntType::Set(void* v, const Value& n) const {
  auto i = n.AsInt();
  if (!i) return false;
  *static_cast<int*>(v) = *i;
  return true;
}

void FloatType::FromJson(void* v, const nlohmann::json& j, JsonReader&) const {
  *static_cast<float*>(v) = JsonToFloat(j, Describe());
}
bool FloatType::Set(void* v, const Value& n) const {
  auto f = n.AsFloat();
  if (!f) return false;
  *static_cast<float*>(v) = *f;
  return true;
}

void StringType::FromJson(void* v, const nlohmann::json& j, JsonReader&) const {
  if (!j.is_string()) ThrowExpected(Describe(), j);
  *static_cast<std::string*>(v) = j.get<std::string>();
}
bool StringType::Set(void* v, const Value& n) const {
  auto s = n.AsString();
  if (!s) return false;
  *static_cast<std::string*>(v) = std::move(*s);
  return true;
}

// ---- vectors
std::array<float, 4> Components(const Vector2& v) {
  return {v.x, v.y, 0, 0};
}
std::array<float, 4> Components(const Vector3& v) {
  return {v.x, v.y, v.z, 0};
}
std::array<float, 4> Components(const Vector4& v) {
  return {v.x, v.y, v.z, v.w};
}
std::array<float, 4> Components(const Quaternion& v) {
  return {v.x, v.y, v.z, v.w};
}
std::array<float, 4> Components(const Color& v) {
  return {v.r, v.g, v.b, v.a};
}
void FromComponents(Vector2& v, const std::array<float, 4>& c) {
  v = Vector2{c[0], c[1]};
}
void FromComponents(Vector3& v, const std::array<float, 4>& c) {
  v = Vector3{c[0], c[1], c[2]};
}
void FromComponents(Vector4& v, const std::array<float, 4>& c) {
  v = Vector4{c[0], c[1], c[2], c[3]};
}
void FromComponents(Quaternion& v, const std::array<float, 4>& c) {
  v.x = c[0];
  v.y = c[1];
  v.z = c[2];
  v.w = c[3];
}
void FromComponents(Color& v, const std::array<float, 4>& c) {
  v = Color{c[0], c[1], c[2], c[3]};
}

// Fills a copy of the defaults, so a bad element throws before the caller has changed anything.
// With minimum 3, count 4 and defaults {0, 0, 0, 1}, the array [0.5, 0.5, 0.5] gives {0.5, 0.5,
// 0.5, 1}. The count must not exceed 4, the size of the result.
std::array<float, 4> JsonToComponents(const nlohmann::json& j, std::size_t minimum, std::size_t count,
                                      std::array<float, 4> defaults, const std::string& expected) {
  if (!j.is_array() || j.size() < minimum || j.size() > count) ThrowExpected(expected, j);
  std::array<float, 4> out = defaults;
  for (std::size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) ThrowExpected(expected, j);
    out[i] = j[i].get<float>();
  }
  return out;
}

nlohmann::json ComponentsToJson(const std::array<float, 4>& c, std::size_t count) {
  nlohmann::json out = nlohmann::json::array();
  for (std::size_t i = 0; i < count; ++i) out.push_back(FloatToJson(c[i]));
  return out;
}

// Accepts the field's own type, and also a Vector4 for a Quaternion or Color and a Vector3 for a
// Color. The caller must pass in the field's current components, because the Vector3 case leaves
// c[3] alone. On false, c is unchanged.
bool SetVectorFromValue(FieldType::Kind kind, std::array<float, 4>& c, const Value& n) {
  using Kind = FieldType::Kind;
  if (const auto* v = n.get_if<Vector2>(); v && kind == Kind::Vector2) {
    c = Components(*v);
    return true;
  }
  if (const auto* v = n.get_if<Vector3>()) {
    if (kind == Kind::Vector3) {
      c = Components(*v);
      return true;
    }
    if (kind == Kind::Color) {  // (r, g, b) keeps alpha
      c[0] = v->x;
      c[1] = v->y;
      c[2] = v->z;
      return true;
    }
  }
  if (const auto* v = n.get_if<Vector4>();
      v && (kind == Kind::Vector4 || kind == Kind::Quaternion || kind == Kind::Color)) {
    c = Components(*v);
    return true;
  }
  if (const auto* v = n.get_if<Quaternion>(); v && kind == Kind::Quaternion) {
    c = Components(*v);
    return true;
  }
  if (const auto* v = n.get_if<Color>(); v && kind == Kind::Color) {
    c = Components(*v);
    return true;
  }
  return false;
}

// ---- Value fields: bool, number, string, reference
nlohmann::json ValueType::ToJson(const void* v, JsonWriter& writer) const {
  const Value& value = *static_cast<const Value*>(v);
  if (auto b = value.get_if<bool>()) return *b;
  if (auto i = value.get_if<int>()) return *i;
  if (auto f = value.get_if<float>()) return FloatToJson(*f);
  if (auto s = value.get_if<std::string>()) return *s;
  // Written as a name where there is one, which FromJson reads back as a string; setting an enum
  // field from that string looks the name up again.
  if (auto e = value.get_if<EnumValue>()) return EnumToJson(e->type, e->value);
  if (auto r = value.get_if<Ref<Object>>()) return ReferenceToJson(r->get(), writer);
  if (auto x = value.get_if<Vector2>()) return ComponentsToJson(Components(*x), 2);
  if (auto x = value.get_if<Vector3>()) return ComponentsToJson(Components(*x), 3);
  if (auto x = value.get_if<Vector4>()) return ComponentsToJson(Components(*x), 4);
  // Four numbers come back from JSON as a Vector4, which SetVectorFromValue accepts for quaternion
  // and colour fields.
  if (auto x = value.get_if<Quaternion>()) return ComponentsToJson(Components(*x), 4);
  if (auto x = value.get_if<Color>()) return ComponentsToJson(Components(*x), 4);
  return nullptr;
}

// The JSON alone picks the type: 2 gives an int, 2.0 a float, [1, 2, 3] a Vector3. The integer
// test has to come before is_number, which is true of integers as well.
void ValueType::FromJson(void* v, const nlohmann::json& j, JsonReader& reader) const {
  Value& value = *static_cast<Value*>(v);
  if (j.is_null())
    value = Value();
  else if (j.is_boolean())
    value = Value(j.get<bool>());
  else if (j.is_number_integer())
    value = Value(j.get<int>());
  else if (j.is_number())
    value = Value(j.get<float>());
  else if (j.is_string())
    value = Value(j.get<std::string>());
  else if (j.is_object() && (j.contains("ref") || j.contains("external")))
    value = Value(ReferenceFromJson(j, reader, Describe()));
  else if (j.is_array() && j.size() >= 2 && j.size() <= 4) {
    // The size is already known to fit, so only an element that is not a number can throw here.
    auto c = JsonToComponents(j, 2, 4, {0, 0, 0, 0}, Describe());
    if (j.size() == 2)
      value = Value(Vector2{c[0], c[1]});
    else if (j.size() == 3)
      value = Value(Vector3{c[0], c[1], c[2]});
    else
      value = Value(Vector4{c[0], c[1], c[2], c[3]});
  } else {
    ThrowExpected(Describe(), j);
  }
}

// ---- enums
nlohmann::json EnumToJson(const EnumInfo* info, std::int64_t value) {
  if (info)
    if (const std::string* name = info->NameOf(value)) return *name;
  // A value without a name, or one whose enum has no table, is written as its number.
  return value;
}

std::int64_t EnumFromJson(const EnumInfo* info, std::type_index type, const nlohmann::json& j) {
  if (!info) throw ReflectError("the enum " + ReadableTypeName(type) + " is not registered");
  if (!j.is_string()) ThrowExpected("a value name of " + info->name(), j);
  auto value = info->ValueOf(j.get<std::string>());
  if (!value) {
    std::string names;
    // Collects the valid names for the message, with a comma before each but the first, as in:
    // 'Onn' is not a value of Mode (Off, On).
    for (const auto& [v, n] : info->values()) names += (names.empty() ? "" : ", ") + n;
    throw ReflectError("'" + j.get<std::string>() + "' is not a value of " + info->name() + " (" + names +
                       ")");
  }
  return *value;
}

// An EnumValue must belong to this same table, and a string must be one of its names. An int is
// taken as it is, whether or not the table names it.
std::optional<std::int64_t> EnumFromValue(const EnumInfo* info, const Value& v) {
  if (!info) return std::nullopt;
  if (const auto* e = v.get_if<EnumValue>(); e && e->type == info) return e->value;
  if (const auto* s = v.get_if<std::string>()) return info->ValueOf(*s);
  if (const auto* i = v.get_if<int>()) return *i;
  return std::nullopt;
}

// ---- records
nlohmann::json RecordToJson(const TypeInfo* info, std::type_index, const void* v, JsonWriter& writer) {
  nlohmann::json out = nlohmann::json::object();
  if (!info) return out;
  info->ForEachField(v, [&](const Field& field, const void* owner) {
    field.Read(owner, [&](const void* value) { out[field.name()] = field.type().ToJson(value, writer); });
  });
  return out;
}

// Follows the keys of the JSON, not the fields of the record: a field that is left out keeps its
// content. Fields are written one by one, so those before a failing key have already changed when
// the error leaves.
void RecordFromJson(const TypeInfo* info, std::type_index, void* v, const nlohmann::json& j,
                    JsonReader& reader) {
  if (!info) throw ReflectError("a record type is not registered");
  if (!j.is_object()) ThrowExpected("a " + info->name() + " object", j);
  for (auto it = j.begin(); it != j.end(); ++it) {
    void* owner = v;
    const Field* field = info->FindField(it.key(), owner);
    if (!field) throw ReflectError("unknown field '" + it.key() + "' of " + info->name());
    // Thrown outside the try below, so the key is given to the error directly.
    if (field->readOnly()) throw ReflectError("the field is read-only", it.key());
    try {
      field->Write(owner, [&](void* value) { field->type().FromJson(value, it.value(), reader); });
    } catch (const ReflectError& e) {
      // Each level adds its own key: a failure in element 2 of a list field passes through
      // Within("[2]") and then Within with the field's name.
      throw e.Within(it.key());
    }
  }
}

// ---- references
std::string DescribeReferenceTarget(const std::type_info& type) {
  if (type == typeid(Object)) return "an object";
  if (type == typeid(SceneObject)) return "a scene object";
  return "a " + ReadableTypeName(type);
}

nlohmann::json ReferenceToJson(const Object* target, JsonWriter& writer) {
  if (!target) return nullptr;
  return writer.Reference(*target);
}

Object* ReferenceFromJson(const nlohmann::json& j, JsonReader& reader, const std::string& expected) {
  // Null is refused as well; RefType deals with it before calling, and ValueType calls only for
  // objects with one of these keys.
  if (!j.is_object() || !(j.contains("ref") || j.contains("external")))
    ThrowExpected(expected + " ({\"ref\": \"/Path\"})", j);
  Object* found = reader.ResolveReference(j);
  // Throwing here lets callers use the result without a null test.
  if (!found) throw ReflectError("the reference " + j.dump() + " resolves to nothing");
  return found;
}

// ---- assets
std::string DescribeAsset(const std::type_info& type) {
  return "a " + ReadableTypeName(type) + " asset";
}

nlohmann::json AssetToJson(std::type_index type, const std::shared_ptr<void>& asset, JsonWriter& writer) {
  // JsonWriter::Asset expects a non-null asset, so an empty pointer becomes null here, and
  // AssetFromJson reads that back as empty.
  if (!asset) return nullptr;
  return writer.Asset(type, asset);
}

std::shared_ptr<void> AssetFromJson(std::type_index type, const nlohmann::json& j, JsonReader& reader) {
  if (j.is_null()) return nullptr;
  if (!j.is_object() || !(j.contains("asset") || j.contains("template") || j.contains("external")))
    ThrowExpected("an asset ({\"asset\": \"folder/name\"})", j);
  auto asset = reader.LoadAsset(type, j);
  if (!asset) throw ReflectError("the asset " + j.dump() + " does not exist or cannot be loaded");
  return asset;
}

}  // namespace engine::detail
