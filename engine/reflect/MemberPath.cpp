/*
 * Splits a member path into tokens and follows them from an object through fields, list elements,
 * records and references until the last token is read or written. Target handles objects, InField
 * opens a field for reading or writing, and Value_ handles the value inside it; the three call
 * each other, each passing on the tokens still to be used. The walker carries the new value and
 * the result, so a failure at any depth leaves its message there and returns false up the chain.
 */
#include "engine/reflect/MemberPath.h"

#include <charconv>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/ReflectError.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {

// Tokenize rejects empty member names, which leaves an empty name free to mark an index token.
struct Token {
  std::string name;  // empty for an index
  std::size_t index = 0;
};

// Turns "racerRanks[0].raceCompletion" into the name "racerRanks", the index 0 and the name
// "raceCompletion". The dot after a name or a bracket is consumed together with that token.
bool Tokenize(std::string_view path, std::vector<Token>& out, std::string& error) {
  std::size_t i = 0;
  while (i < path.size()) {
    if (path[i] == '[') {
      auto close = path.find(']', i);
      if (close == std::string_view::npos) {
        error = "missing ']' in '" + std::string(path) + "'";
        return false;
      }
      std::string_view digits = path.substr(i + 1, close - i - 1);
      Token t;
      auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), t.index);
      // The whole text between the brackets must be a number: "[]" and "[-1]" fail to parse,
      // "[1x]" stops before the end, and a number too large for size_t is reported through ec.
      if (ec != std::errc() || end != digits.data() + digits.size() || digits.empty()) {
        error = "bad index '" + std::string(digits) + "' in '" + std::string(path) + "'";
        return false;
      }
      out.push_back(t);
      i = close + 1;
      if (i < path.size() && path[i] == '.') ++i;
      continue;
    }
    std::size_t end = path.find_first_of(".[", i);
    if (end == std::string_view::npos) end = path.size();
    // Reached when a dot stands where a name should start, as in ".a" or at the second dot of
    // "a..b".
    if (end == i) {
      error = "empty member name in '" + std::string(path) + "'";
      return false;
    }
    out.push_back(Token{std::string(path.substr(i, end - i)), 0});
    i = end;
    if (i < path.size() && path[i] == '.') ++i;
  }
  if (out.empty()) {
    error = "empty member path";
    return false;
  }
  return true;
}

struct Walker {
  const Value* newValue = nullptr;  // null: read
  MemberAccess result;

  bool Fail(std::string message) {
    result.error = std::move(message);
    return false;
  }

  // Resolves the front token against an object. Registered fields are tried before the built-in
  // "gameObject" and "transform" and before component names, so a field with the same name wins.
  // With no tokens left the object itself is the result.
  bool Target(Object* target, std::span<const Token> tokens) {
    if (tokens.empty()) return Terminal(Value(target));
    const Token& t = tokens.front();
    if (t.name.empty()) return Fail("an object cannot be indexed");
    if (auto* component = dynamic_cast<Component*>(target)) {
      const TypeInfo* type = TypeRegistry::Instance().TypeOf(*component);
      if (type) {
        void* owner = type->Cast(*component);
        if (const Field* field = type->FindField(t.name, owner)) return InField(*field, owner, tokens);
      }
      if (t.name == "gameObject") return Target(&component->gameObject(), tokens.subspan(1));
      if (t.name == "transform") return Target(&component->transform(), tokens.subspan(1));
      return Fail("no member '" + t.name + "' on " + component->Describe());
    }
    if (auto* object = dynamic_cast<SceneObject*>(target)) {
      const TypeInfo* type = TypeRegistry::Instance().Find<SceneObject>();
      void* owner = object;
      if (type)
        if (const Field* field = type->FindField(t.name, owner)) return InField(*field, owner, tokens);
      if (t.name == "transform") return Target(&object->transform(), tokens.subspan(1));
      // The component is found by type name and the walk goes on from it, so "RaceManager.speed"
      // on a scene object looks for "speed" among that component's members.
      if (Component* component = FindComponentByTypeName(*object, t.name))
        return Target(component, tokens.subspan(1));
      return Fail("no member or component '" + t.name + "' on '" + object->Path() + "'");
    }
    return Fail("the reference names nothing");
  }

  // Opens the field and hands its value to Value_ with the remaining tokens. Writing into a nested
  // record must go through Write at each level, because a property passes out a copy and stores it
  // through its setter afterwards. A reference in mid-path is only read, so a read-only reference
  // can still lead to a writable member.
  bool InField(const Field& field, void* owner, std::span<const Token> tokens) {
    auto rest = tokens.subspan(1);
    bool ok = false;
    // Only the last step writes; a reference on the way is followed, not stored.
    const bool writesHere = newValue && (field.type().kind() != FieldType::Kind::Reference || rest.empty());
    try {
      if (writesHere) {
        if (field.readOnly()) return Fail("'" + field.name() + "' is read-only");
        field.Write(owner, [&](void* value) { ok = Value_(field.type(), value, rest, field.name()); });
      } else {
        field.Read(owner, [&](const void* value) {
          // The const_cast only fits Value_'s signature. In this branch there is either no new
          // value, or the field is a reference that is followed to another object, so nothing is
          // written through this pointer.
          ok = Value_(field.type(), const_cast<void*>(value), rest, field.name());
        });
      }
    } catch (const std::exception& e) {
      // Getters, setters and conversions may throw; the exception becomes the error text of the
      // result instead of leaving GetMember or SetMember.
      return Fail(e.what());
    }
    return ok;
  }

  bool Terminal(const Value& current) {
    if (newValue) return Fail("cannot set an object reference itself here");
    result.value = current;
    return true;
  }

  // Uses up index tokens itself, but passes a name token on unconsumed to InField or Target, which
  // look it up. The text in `where` grows with each index, such as "grid[1][2]", for use in
  // messages.
  bool Value_(const FieldType& type, void* value, std::span<const Token> tokens, const std::string& where) {
    if (tokens.empty()) {
      if (!newValue) {
        result.value = type.Get(value);
        return true;
      }
      if (!type.Set(value, *newValue))
        return Fail("'" + where + "' is " + type.Describe() + ", not " + newValue->KindName());
      return true;
    }
    const Token& t = tokens.front();
    if (t.name.empty()) {
      if (type.kind() != FieldType::Kind::List) return Fail("'" + where + "' is not a list");
      bool ok = false;
      const std::string inner = where + "[" + std::to_string(t.index) + "]";
      const bool found =
          newValue
              ? type.WriteElement(value, t.index,
                                  [&](void* e) { ok = Value_(*type.element(), e, tokens.subspan(1), inner); })
              : type.ReadElement(value, t.index, [&](const void* e) {
                  ok = Value_(*type.element(), const_cast<void*>(e), tokens.subspan(1), inner);
                });
      // Two failures are kept apart: `found` is false when the list has no such element, while
      // `ok` is false when a deeper step failed and has already left its own message.
      if (!found)
        return Fail("index " + std::to_string(t.index) + " is out of range for '" + where + "' of " +
                    std::to_string(type.Size(value)) + " elements");
      return ok;
    }
    if (type.kind() == FieldType::Kind::Record) {
      const TypeInfo* record = type.record();
      if (!record) return Fail("'" + where + "' has an unregistered record type");
      void* owner = value;
      const Field* field = record->FindField(t.name, owner);
      if (!field) return Fail("no member '" + t.name + "' on " + record->name());
      return InField(*field, owner, tokens);
    }
    if (type.kind() == FieldType::Kind::Reference) {
      Object* target = type.Target(value);
      if (!target) return Fail("'" + where + "' is null");
      return Target(target, tokens);
    }
    return Fail("'" + where + "' (" + type.Describe() + ") has no member '" + t.name + "'");
  }
};

MemberAccess Run(Object& target, std::string_view path, const Value* newValue) {
  Walker walker;
  walker.newValue = newValue;
  std::vector<Token> tokens;
  if (!Tokenize(path, tokens, walker.result.error)) return walker.result;
  // The tokens stay in this vector for the whole walk, since the walker holds only spans over
  // them.
  walker.result.ok = walker.Target(&target, tokens);
  return walker.result;
}

}  // namespace

MemberAccess GetMember(Object& target, std::string_view path) {
  return Run(target, path, nullptr);
}
MemberAccess SetMember(Object& target, std::string_view path, const Value& value) {
  return Run(target, path, &value);
}

Component* FindComponentByTypeName(const SceneObject& object, std::string_view typeName) {
  const TypeInfo* wanted = TypeRegistry::Instance().FindByName(typeName);
  if (!wanted) return nullptr;
  for (const auto& component : object.components()) {
    const TypeInfo* type = TypeRegistry::Instance().TypeOf(*component);
    // Components whose type is not registered are skipped.
    if (type && type->IsA(*wanted)) return component.get();
  }
  return nullptr;
}

}  // namespace engine
