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
//   - a nested record that is absent reads back as a default record, a list as an empty list.
// Members not listed in RW_FIELDS are never stored.

#include <charconv>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>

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

template <typename Json>
struct RecordWriter {
    Json& json;
    template <typename F>
    void operator()(const char* name, const F& field) {
        json[name] = field;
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
            it->get_to(value);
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
        json = rw::core::ShortestFloat(value);
    }
    template <typename Json>
    static void from_json(const Json& json, float& value) {
        value = static_cast<float>(json.template get<double>());
    }
};

} // namespace nlohmann
