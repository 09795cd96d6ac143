#pragma once
// Definitions read from data by declaration: one list of fields per definition struct (its JSON
// key, the member it fills, the sane range of a number), read by one reader and checked by one
// validate step. A key that is missing keeps the definition's default; a key the list does not
// know, a value of the wrong type and a number that cannot be held are errors at the value's JSON
// path, as the library's own type errors are.
//
//   const auto kFields = std::make_tuple(
//       platform::data::required("name", &BikeDef::name),
//       platform::data::field("price", &BikeDef::price, {0, 1'000'000}),
//       platform::data::field("color", &BikeDef::color, {0, 1}));
//   BikeDef bike = kBikeDefaults;
//   platform::data::readFields(json, bike, kFields, [](const BikeDef& b) { validate(b); });
//
// Numbers are read as doubles and converted only once they fit, so a huge value in a file is an
// error, never undefined behaviour.

#include <cassert>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>

#include <fmt/format.h>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace platform::data {

/// The sane values of a number (each component of a vector), both ends included.
struct Range {
    double min = -std::numeric_limits<double>::max();
    double max = std::numeric_limits<double>::max();
    bool holds(double v) const { return v >= min && v <= max; }
};

/// A definition that breaks a rule: `key` names the field it is about ("" for the whole
/// definition). readFields reports it at that key's JSON path.
struct FieldFault : std::runtime_error {
    FieldFault(std::string fieldKey, const std::string& what)
        : std::runtime_error(what), key(std::move(fieldKey)) {}
    std::string key;
};

/// One field of definition `Def`: its key, the member it fills and, for numbers, their range.
/// `read` reads a nested value (a list, an object of its own); plain values (text, flag, number,
/// [x, y, z]) are read by their type.
template <class Def, class T>
struct Field {
    const char* key;
    T Def::*member;
    Range range{};
    bool required = false;
    void (*read)(const nlohmann::json&, T&) = nullptr;
};

/// A field that may be left out (the definition's default applies).
template <class Def, class T>
constexpr Field<Def, T> field(const char* key, T Def::*member, Range range = {}) {
    return {key, member, range, false, nullptr};
}
/// A field every definition must give.
template <class Def, class T>
constexpr Field<Def, T> required(const char* key, T Def::*member, Range range = {}) {
    return {key, member, range, true, nullptr};
}
/// A field read by its own reader (which checks what it reads).
template <class Def, class T>
constexpr Field<Def, T> nested(const char* key, T Def::*member,
                               void (*read)(const nlohmann::json&, T&), bool isRequired) {
    return {key, member, Range{}, isRequired, read};
}

namespace detail {

[[noreturn]] inline void typeFault(const nlohmann::json& j, const std::string& what) {
    throw nlohmann::json::type_error::create(302, what, &j);
}

inline double numberOf(const nlohmann::json& j) {
    if (!j.is_number()) typeFault(j, std::string("type must be number, but is ") + j.type_name());
    const double v = j.get<double>();
    if (!std::isfinite(v)) typeFault(j, "the number is out of range");
    return v;
}

inline void readValue(const nlohmann::json& j, std::string& out) {
    if (!j.is_string()) typeFault(j, std::string("type must be string, but is ") + j.type_name());
    out = j.get<std::string>();
}
inline void readValue(const nlohmann::json& j, bool& out) {
    if (!j.is_boolean()) typeFault(j, std::string("type must be boolean, but is ") + j.type_name());
    out = j.get<bool>();
}
inline void readValue(const nlohmann::json& j, float& out) {
    const double v = numberOf(j);
    if (std::abs(v) > std::numeric_limits<float>::max())
        typeFault(j, fmt::format("{} is too large a number", v));
    out = static_cast<float>(v);
}
inline void readValue(const nlohmann::json& j, double& out) {
    out = numberOf(j);
}
inline void readValue(const nlohmann::json& j, int& out) {
    const double v = numberOf(j);
    if (std::floor(v) != v) typeFault(j, fmt::format("{} is not a whole number", v));
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        typeFault(j, fmt::format("{} is too large a whole number", v));
    out = static_cast<int>(v);
}
inline void readValue(const nlohmann::json& j, glm::vec3& out) {
    if (!j.is_array() || j.size() != 3) typeFault(j, "expected [x, y, z]");
    for (int i = 0; i < 3; ++i) readValue(j.at(static_cast<std::size_t>(i)), out[i]);
}

template <class T>
bool inRange(const T& value, Range range) {
    if constexpr (std::is_same_v<T, glm::vec3>)
        return range.holds(value.x) && range.holds(value.y) && range.holds(value.z);
    else if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
        return range.holds(static_cast<double>(value));
    else
        return true;
}

inline std::string describe(Range r) {
    return fmt::format("must be from {} to {}", r.min, r.max);
}

template <class Def, class... T, class F>
void eachField(const std::tuple<Field<Def, T>...>& fields, F&& f) {
    std::apply([&](const auto&... each) { (f(each), ...); }, fields);
}

template <class Def, class... T>
bool knows(const std::tuple<Field<Def, T>...>& fields, const std::string& key) {
    bool found = false;
    eachField(fields, [&](const auto& f) { found = found || key == f.key; });
    return found;
}

}  // namespace detail

/// Throws FieldFault for the first number of `def` outside its field's range.
template <class Def, class... T>
void checkRanges(const Def& def, const std::tuple<Field<Def, T>...>& fields) {
    detail::eachField(fields, [&](const auto& f) {
        if (!detail::inRange(def.*(f.member), f.range))
            throw FieldFault(f.key, std::string(f.key) + " " + detail::describe(f.range));
    });
}

/// Reads `object` into `def` through `fields`, then runs `validate(def)` (which throws
/// FieldFault; checkRanges is the usual first step). Every fault becomes a JSON error at the
/// path of the value it is about, the object's own path for a missing key.
template <class Def, class... T, class Validate>
void readFields(const nlohmann::json& object, Def& def, const std::tuple<Field<Def, T>...>& fields,
                Validate&& validate) {
    if (!object.is_object())
        detail::typeFault(object, std::string("type must be object, but is ") + object.type_name());
    for (auto it = object.begin(); it != object.end(); ++it)
        if (!detail::knows(fields, it.key()))
            throw nlohmann::json::other_error::create(501, "unknown key '" + it.key() + "'", &*it);
    detail::eachField(fields, [&](const auto& f) {
        const auto it = object.find(f.key);
        if (it == object.end()) {
            if (f.required)
                throw nlohmann::json::out_of_range::create(
                    403, std::string("key '") + f.key + "' not found", &object);
            return;
        }
        auto& member = def.*(f.member);
        if constexpr (requires { detail::readValue(*it, member); }) {
            if (!f.read) {
                detail::readValue(*it, member);
                return;
            }
        }
        assert(f.read && "a field of this type needs its own reader");
        f.read(*it, member);
    });
    try {
        validate(def);
    } catch (const FieldFault& fault) {
        const auto it = fault.key.empty() ? object.end() : object.find(fault.key);
        throw nlohmann::json::other_error::create(501, fault.what(),
                                                  it == object.end() ? &object : &*it);
    }
}

}  // namespace platform::data
