#pragma once
// Stored records: one declaration per record gives both its JSON writer and its reader.
//
//   struct DialoguesSavingData {
//       Consts::DialoguesNames dialogueName = {};
//       bool shown = false;
//       RW_FIELDS(dialogueName, shown)
//   };
//
// RW_FIELDS lists the stored members in declaration order; the JSON object has one member per
// field, under the field's name, in that order (write with nlohmann::ordered_json, which keeps
// insertion order). Enumerations are written as their integers; SerializableDictionary as its
// two lists; lists as arrays; nested records as objects; floats in their shortest form
// ("0.6", not "0.6000000238418579").
//
// Reading is tolerant, because saves outlive versions of the game:
//   - a member missing from the JSON (or null) keeps the value the record was built with;
//   - a member of an unexpected type keeps that value too, with a warning naming the member;
//   - members the record does not know are ignored;
//   - a nested record that is absent reads back as a default record, a list as an empty list;
//   - a number is only taken when the member's type holds it exactly: a number outside an
//     integer's range, a fraction for an integer, a number beyond a float's range, or a
//     boolean where a number belongs is of the wrong kind like a text would be (the member
//     keeps its value, with the warning). A list with one such element keeps its value whole.
//     Enumerations are checked against their underlying type, so an unknown member's number
//     still reads back as that number.
// Members not listed in RW_FIELDS are never stored.
//
// Writing: a float or double that has become infinite or NaN is stored as the largest finite
// value of its sign (a warning names the member), never as JSON null: null would read back as
// the member's default, silently. The player keeps a huge value, which the game's own limits
// then clamp, rather than losing the value without a word.

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Log.h"

// --- A for-each over up to 256 macro arguments.
#define RW_PARENS ()
#define RW_EXPAND(...) RW_EXPAND4(RW_EXPAND4(RW_EXPAND4(RW_EXPAND4(__VA_ARGS__))))
#define RW_EXPAND4(...) RW_EXPAND3(RW_EXPAND3(RW_EXPAND3(RW_EXPAND3(__VA_ARGS__))))
#define RW_EXPAND3(...) RW_EXPAND2(RW_EXPAND2(RW_EXPAND2(RW_EXPAND2(__VA_ARGS__))))
#define RW_EXPAND2(...) RW_EXPAND1(RW_EXPAND1(RW_EXPAND1(RW_EXPAND1(__VA_ARGS__))))
#define RW_EXPAND1(...) __VA_ARGS__
#define RW_FOR_EACH(macro, ...) __VA_OPT__(RW_EXPAND(RW_FOR_EACH_HELPER(macro, __VA_ARGS__)))
#define RW_FOR_EACH_HELPER(macro, a1, ...) macro(a1) __VA_OPT__(RW_FOR_EACH_AGAIN RW_PARENS(macro, __VA_ARGS__))
#define RW_FOR_EACH_AGAIN() RW_FOR_EACH_HELPER

#define RW_FIELD_VISIT(field) rwVisitor(#field, field);

#define RW_FIELDS(...)                                                                                       \
    template <typename RwVisitor>                                                                            \
    void VisitFields(RwVisitor& rwVisitor) {                                                                 \
        RW_FOR_EACH(RW_FIELD_VISIT, __VA_ARGS__)                                                             \
    }                                                                                                        \
    template <typename RwVisitor>                                                                            \
    void VisitFields(RwVisitor& rwVisitor) const {                                                           \
        RW_FOR_EACH(RW_FIELD_VISIT, __VA_ARGS__)                                                             \
    }

namespace rw::core {

struct FieldProbe {
    template <typename F>
    void operator()(const char*, const F&) {}
};

template <typename T>
concept IsRecord = requires(const T& t, FieldProbe& probe) { t.VisitFields(probe); };

// The largest finite value of the sign for a value that is not finite; the value otherwise.
template <typename F>
    requires std::is_floating_point_v<F>
F FiniteForStorage(F value) {
    if (std::isfinite(value)) {
        return value;
    }
    return std::copysign(std::numeric_limits<F>::max(), value);
}

namespace detail {

template <typename T> struct IsStdVector : std::false_type {};
template <typename T, typename A> struct IsStdVector<std::vector<T, A>> : std::true_type {};
template <typename T> struct IsStdArray : std::false_type {};
template <typename T, size_t N> struct IsStdArray<std::array<T, N>> : std::true_type {};
template <typename T> struct IsStdSet : std::false_type {};
template <typename T, typename C, typename A> struct IsStdSet<std::set<T, C, A>> : std::true_type {};
template <typename T> struct IsTextKeyedMap : std::false_type {};
template <typename V, typename C, typename A>
struct IsTextKeyedMap<std::map<std::string, V, C, A>> : std::true_type {};

template <typename Json> [[noreturn]] void WrongKind(const Json& json, const char* expected) {
    throw typename Json::type_error(Json::type_error::create(
        302, std::string("type must be ") + expected + ", but is " + json.type_name(), &json));
}

template <typename Json> [[noreturn]] void OutOfRange(const Json& json, const char* type) {
    throw typename Json::out_of_range(
        Json::out_of_range::create(406, "the number " + json.dump() + " does not fit " + type, &json));
}

} // namespace detail

// Reads a stored value into `out`, checking every number on the way down through lists, sets,
// text-keyed maps and fixed-size lists; anything else (texts, records, dictionaries) is read
// by its own reader. Throws on a value of the wrong kind or out of range; `out` may then be
// half-written, so callers read into a copy.
template <typename Json, typename T> void ReadStored(const Json& json, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!json.is_boolean()) {
            detail::WrongKind(json, "boolean");
        }
        out = json.template get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        ReadStored(json, raw);
        out = static_cast<T>(raw);
    } else if constexpr (std::is_integral_v<T>) {
        using Limits = std::numeric_limits<T>;
        if (json.is_number_unsigned()) {
            const auto value = json.template get<uint64_t>();
            if (value > static_cast<uint64_t>(Limits::max())) {
                detail::OutOfRange(json, "an integer member");
            }
            out = static_cast<T>(value);
        } else if (json.is_number_integer()) {
            const auto value = json.template get<int64_t>();
            if (value < static_cast<int64_t>(Limits::min()) ||
                (value > 0 && static_cast<uint64_t>(value) > static_cast<uint64_t>(Limits::max()))) {
                detail::OutOfRange(json, "an integer member");
            }
            out = static_cast<T>(value);
        } else if (json.is_number_float()) {
            // "1e3" is an integer written with an exponent; "2.5" is no integer at all.
            const double value = json.template get<double>();
            const double bound = std::ldexp(1.0, Limits::digits); // exclusive: 2^31 for int
            const double lowest = Limits::is_signed ? -bound : 0.0;
            if (!(value >= lowest && value < bound)) {
                detail::OutOfRange(json, "an integer member");
            }
            if (value != std::trunc(value)) {
                detail::WrongKind(json, "an integer");
            }
            out = static_cast<T>(value);
        } else {
            detail::WrongKind(json, "number");
        }
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!json.is_number()) {
            detail::WrongKind(json, "number");
        }
        const double value = json.template get<double>();
        using Limits = std::numeric_limits<T>;
        bool fits = std::isfinite(value);
        if constexpr (sizeof(T) < sizeof(double)) {
            // Up to half a step past the largest float still rounds to it: the shortest text of
            // the largest float ("3.4028235e+38") is a little above it as a double.
            const double limit = static_cast<double>(Limits::max()) +
                                 std::ldexp(1.0, Limits::max_exponent - Limits::digits - 1);
            fits = fits && std::fabs(value) < limit;
        }
        if (!fits) {
            detail::OutOfRange(json, "a floating-point member");
        }
        out = static_cast<T>(value);
    } else if constexpr (detail::IsStdVector<T>::value || detail::IsStdSet<T>::value) {
        if (!json.is_array()) {
            detail::WrongKind(json, "array");
        }
        T items;
        for (const auto& element : json) {
            typename T::value_type item{};
            ReadStored(element, item);
            if constexpr (detail::IsStdSet<T>::value) {
                items.insert(std::move(item));
            } else {
                items.push_back(std::move(item));
            }
        }
        out = std::move(items);
    } else if constexpr (detail::IsStdArray<T>::value) {
        if (!json.is_array()) {
            detail::WrongKind(json, "array");
        }
        for (size_t i = 0; i < out.size(); ++i) {
            ReadStored(json.at(i), out[i]);
        }
    } else if constexpr (detail::IsTextKeyedMap<T>::value) {
        if (!json.is_object()) {
            detail::WrongKind(json, "object");
        }
        T items;
        for (auto it = json.begin(); it != json.end(); ++it) {
            typename T::mapped_type item{};
            ReadStored(it.value(), item);
            items.emplace(it.key(), std::move(item));
        }
        out = std::move(items);
    } else {
        json.get_to(out);
    }
}

template <typename Json>
struct RecordWriter {
    Json& json;
    template <typename F>
    void operator()(const char* name, const F& field) {
        if constexpr (std::is_floating_point_v<F>) {
            if (!std::isfinite(field)) {
                eng::Log::Warning(std::string("Stored member '") + name +
                                  "' is not a finite number and is stored as the largest finite value");
            }
            json[name] = FiniteForStorage(field);
        } else {
            json[name] = field;
        }
    }
};

template <typename Json>
struct RecordReader {
    const Json& json;
    template <typename F>
    void operator()(const char* name, F& field) {
        auto it = json.find(name);
        if (it == json.end() || it->is_null()) {
            return;
        }
        try {
            // Read into a copy so that a failure half-way leaves the field as it was.
            F value = field;
            ReadStored(*it, value);
            field = std::move(value);
        } catch (const std::exception& e) {
            eng::Log::Warning(std::string("Stored member '") + name + "' could not be read and keeps its default: " +
                              e.what());
        }
    }
};

// The text of a float in its shortest round-tripping form, as a double with that value.
inline double ShortestFloat(float value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    double out = value;
    std::from_chars(buffer, result.ptr, out);
    return out;
}

} // namespace rw::core

namespace nlohmann {

template <typename T>
    requires rw::core::IsRecord<T>
struct adl_serializer<T, void> {
    template <typename Json>
    static void to_json(Json& json, const T& record) {
        json = Json::object();
        rw::core::RecordWriter<Json> writer{json};
        record.VisitFields(writer);
    }
    template <typename Json>
    static void from_json(const Json& json, T& record) {
        if (!json.is_object()) {
            throw typename Json::other_error(Json::other_error::create(501, "a stored record must be an object", &json));
        }
        rw::core::RecordReader<Json> reader{json};
        record.VisitFields(reader);
    }
};

// Floats are stored in their shortest form, so 0.6f reads "0.6" in a save.
template <>
struct adl_serializer<float, void> {
    template <typename Json>
    static void to_json(Json& json, float value) {
        json = rw::core::ShortestFloat(rw::core::FiniteForStorage(value));
    }
    template <typename Json>
    static void from_json(const Json& json, float& value) {
        rw::core::ReadStored(json, value);
    }
};

} // namespace nlohmann
