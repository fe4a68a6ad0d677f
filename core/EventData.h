#pragma once
// The payload of an event: a dictionary from text keys to values, created by the raiser and
// shared (EventDataPtr) by every handler of the raise and by anyone who keeps it afterwards.
//
// Keys are compared exactly and case-sensitively ("Type" and "type" are two entries); entries
// keep the order in which they were first set. Use the constants of core/EventKeys.h for keys.
//
// A value (EventValue) is one of: absent, a 32-bit int, a float, a bool, an enumeration value
// (it keeps its enumeration's type and reads back as that enumeration or as its integer), a
// text, an eng::Vec3, or an object reference (ObjectRef). Reads are typed: Get<float> of an int
// throws, and an enumeration value never equals a plain int. A handler that reads a key the
// payload lacks, or reads it with another type, gets an EventDataError.
//
// References never dangle: an engine object (component or game object) is held by id and
// reads as nullptr once it has been swept; any other data is held by shared ownership.
//
//   auto data = std::make_shared<EventData>("OnOpenFormNeededEvent");
//   data->Set(EventKeys::form, FORM_ID::SHOP_WINDOW).Set(EventKeys::tab, "gold");
//   ...
//   if (ob && ob->Has(EventKeys::tab)) { std::string tab = ob->Get<std::string>(EventKeys::tab); }

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "core/TypeTraits.h"
#include <variant>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace rw::core {

class EventData;
using EventDataPtr = std::shared_ptr<EventData>;

// A bad read of a payload: a missing key, or a value of another type than asked for.
class EventDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An engine object by id, tied to the engine run it came from, so that an id kept past the end
// of its engine (tests build one per case) can never resolve to another run's object.
struct EngineObjectId {
    eng::ObjectId id;
    uint64_t engineSerial = 0;

    // The null id when the object is null or not registered with the running engine.
    static EngineObjectId Of(const eng::Object* object);
    eng::Object* Resolve() const;
    bool IsNull() const { return id.IsNull(); }
    bool operator==(const EngineObjectId&) const = default;
};

// The identity of one enumeration type, shared by all of its values.
struct EnumType {
    const std::type_info& type;
    std::string (*text)(int32_t value);
};

namespace detail {
template <typename E>
concept Enumeration = std::is_enum_v<E>;
template <typename T>
concept EngineObject = std::derived_from<std::remove_cv_t<T>, eng::Object>;
// Pointees that are neither engine objects nor characters (texts have their own constructor).
template <typename T>
concept OtherPointee = !EngineObject<T> && !std::is_same_v<std::remove_cv_t<T>, char>;

// Unqualified on purpose: an EnumName overload declared beside the enum is found by ADL.
template <typename E>
concept HasEnumText = requires(E e) {
    { EnumName(e) } -> std::convertible_to<std::string>;
};


template <typename E> std::string EnumText(int32_t value) {
    if constexpr (HasEnumText<E>) {
        return std::string(EnumName(static_cast<E>(value)));
    } else {
        return std::to_string(value);
    }
}
} // namespace detail

// An enumeration value with its type. Its text (Log) is the member name when the enumeration's
// namespace offers EnumName(E), else its integer.
struct EnumValue {
    const EnumType* type = nullptr;
    int32_t value = 0;

    template <detail::Enumeration E> static EnumValue Of(E e) {
        static_assert(sizeof(E) <= sizeof(int32_t), "payload enumerations are stored as 32-bit integers");
        return {TypeOf<E>(), static_cast<int32_t>(e)};
    }
    template <typename E> static const EnumType* TypeOf() {
        static const EnumType type{typeid(E), &detail::EnumText<E>};
        return &type;
    }
    bool operator==(const EnumValue&) const = default;
};

// A reference to a live object: an engine object held weakly by id, or other data held by
// shared ownership (a list, an action to run, a board). Equal by identity.
class ObjectRef {
public:
    ObjectRef() = default;
    explicit ObjectRef(const eng::Object* object) : _object(EngineObjectId::Of(object)) {}
    template <typename T>
    explicit ObjectRef(std::shared_ptr<T> shared)
        : _shared(std::const_pointer_cast<std::remove_cv_t<T>>(std::move(shared))),
          _sharedType(_shared ? &typeid(T) : nullptr) {}

    bool IsNull() const { return _object.IsNull() && !_shared; }
    bool IsEngineObject() const { return !_object.IsNull(); }
    // The engine object while it lives; nullptr once swept (or for shared data).
    eng::Object* Object() const { return _object.Resolve(); }
    // The shared data when it is a T; nullptr otherwise.
    template <typename T> std::shared_ptr<T> Shared() const {
        if (!_shared || *_sharedType != typeid(T)) {
            return nullptr;
        }
        return std::static_pointer_cast<T>(_shared);
    }
    const std::type_info* SharedType() const { return _sharedType; }

    bool operator==(const ObjectRef& other) const {
        return _object == other._object && _shared == other._shared;
    }
    std::string ToString() const;

private:
    EngineObjectId _object;
    std::shared_ptr<void> _shared;
    const std::type_info* _sharedType = nullptr;
};

class EventValue {
public:
    using Storage =
        std::variant<std::monostate, int32_t, float, bool, EnumValue, std::string, eng::Vec3, ObjectRef>;

    EventValue() = default;
    EventValue(std::nullptr_t) {}
    EventValue(int32_t v) : _v(v) {}
    EventValue(float v) : _v(v) {}
    EventValue(bool v) : _v(v) {}
    EventValue(std::string v) : _v(std::move(v)) {}
    EventValue(std::string_view v) : _v(std::string(v)) {}
    EventValue(const char* v) {
        if (v) {
            _v = std::string(v);
        }
    }
    EventValue(eng::Vec3 v) : _v(v) {}
    EventValue(ObjectRef v) {
        if (!v.IsNull()) {
            _v = std::move(v);
        }
    }
    template <detail::Enumeration E> EventValue(E v) : _v(EnumValue::Of(v)) {}
    template <detail::EngineObject T> EventValue(T* object) : EventValue(ObjectRef(object)) {}
    template <typename T> EventValue(std::shared_ptr<T> shared) : EventValue(ObjectRef(std::move(shared))) {}
    // A pointer to anything else would silently become a bool: share it instead.
    template <detail::OtherPointee T> EventValue(T*) = delete;

    bool IsAbsent() const { return std::holds_alternative<std::monostate>(_v); }
    const Storage& storage() const { return _v; }

    // The value as T, or nothing when it is not a T. int also reads an enumeration value; an
    // enumeration reads only a value of itself. T* (an engine type) and std::shared_ptr<T> read
    // object references and read an absent value as nullptr; T* is nullptr once its object is gone.
    template <typename T> std::optional<T> TryAs() const;

    // Its text: what Log prints, and what handlers parse back (bools are "True" and "False").
    std::string ToString() const;
    // The kind of value, for error messages.
    std::string KindName() const;

    bool operator==(const EventValue&) const = default;

private:
    Storage _v;
};

class EventData {
public:
    static constexpr std::string_view EventIdKey = "EventId";
    using Entry = std::pair<std::string, EventValue>;

    // Stores eventId under EventIdKey; raisers pass the event's name.
    explicit EventData(std::string eventId);

    // Sets or replaces the value of key; a new key goes to the end. Returns *this for chaining.
    EventData& Set(std::string_view key, EventValue value);
    bool Has(std::string_view key) const;
    // The value of key, or nullptr; valid until the next Set on this payload.
    const EventValue* Find(std::string_view key) const;
    // Throws EventDataError when key is missing or holds no T (see EventValue::TryAs).
    template <typename T> T Get(std::string_view key) const;
    // True when some entry, under any key (the id included), equals value in type and content.
    bool ContainsValue(const EventValue& value) const;

    const std::vector<Entry>& Data() const { return _data; }

    // One info line: "Event: <id>(key:value key:value)".
    void Log() const;
    std::string LogLine() const;

private:
    [[noreturn]] void ThrowMissing(std::string_view key) const;
    [[noreturn]] void ThrowWrongType(std::string_view key, const EventValue& value) const;

    std::vector<Entry> _data;
};

// --- implementation of the templates

template <typename T> std::optional<T> EventValue::TryAs() const {
    if constexpr (std::is_same_v<T, int32_t>) {
        if (auto* i = std::get_if<int32_t>(&_v)) {
            return *i;
        }
        if (auto* e = std::get_if<EnumValue>(&_v)) {
            return e->value;
        }
        return std::nullopt;
    } else if constexpr (std::is_enum_v<T>) {
        auto* e = std::get_if<EnumValue>(&_v);
        if (e && e->type == EnumValue::TypeOf<T>()) {
            return static_cast<T>(e->value);
        }
        return std::nullopt;
    } else if constexpr (std::is_pointer_v<T>) {
        using U = std::remove_pointer_t<T>;
        static_assert(detail::EngineObject<U>,
                      "only engine objects are read as pointers; read other data as std::shared_ptr<T>");
        if (IsAbsent()) {
            return T{nullptr};
        }
        auto* ref = std::get_if<ObjectRef>(&_v);
        if (!ref || !ref->IsEngineObject()) {
            return std::nullopt;
        }
        eng::Object* object = ref->Object();
        if (!object) {
            return T{nullptr};
        }
        if (auto* typed = dynamic_cast<T>(object)) {
            return typed;
        }
        return std::nullopt;
    } else if constexpr (detail::IsSharedPtr<T>::value) {
        if (IsAbsent()) {
            return T{};
        }
        auto* ref = std::get_if<ObjectRef>(&_v);
        if (!ref) {
            return std::nullopt;
        }
        if (auto shared = ref->Shared<typename T::element_type>()) {
            return shared;
        }
        return std::nullopt;
    } else {
        static_assert(std::is_same_v<T, float> || std::is_same_v<T, bool> || std::is_same_v<T, std::string> ||
                          std::is_same_v<T, eng::Vec3> || std::is_same_v<T, ObjectRef>,
                      "a payload value reads as int, float, bool, an enumeration, std::string, eng::Vec3, "
                      "ObjectRef, an engine object pointer or std::shared_ptr<T>");
        if (auto* v = std::get_if<T>(&_v)) {
            return *v;
        }
        return std::nullopt;
    }
}

template <typename T> T EventData::Get(std::string_view key) const {
    const EventValue* value = Find(key);
    if (!value) {
        ThrowMissing(key);
    }
    if (auto typed = value->TryAs<T>()) {
        return *std::move(typed);
    }
    ThrowWrongType(key, *value);
}

} // namespace rw::core
