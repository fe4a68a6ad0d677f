/*
 * Implements the payload's storage, its text forms and its read errors. EventData is a small
 * vector searched in order. Its log line asks each EventValue for its text, which in turn asks
 * ObjectRef for references, and those resolve engine objects by id at that moment. The typed reads
 * in the header end in the two Throw methods here when a key is missing or holds another type.
 */
#include "core/EventData.h"

#include <charconv>
#include <cstdio>

#include "core/Singleton.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace rw::core {

EngineObjectId EngineObjectId::Of(const eng::Object* object) {
    if (!object || object->GetObjectId().IsNull() || !eng::Engine::HasCurrent()) {
        return {};
    }
    return {object->GetObjectId(), eng::Engine::Current().Serial()};
}

// An id is looked up only in the engine run that issued it. One taken under serial 1 gives nullptr
// while serial 2 is running, even if that engine uses the same id.
eng::Object* EngineObjectId::Resolve() const {
    if (id.IsNull() || !eng::Engine::HasCurrent() || eng::Engine::Current().Serial() != engineSerial) {
        return nullptr;
    }
    return eng::Engine::Current().Resolve(id);
}

std::string ObjectRef::ToString() const {
    if (_shared) {
        // _sharedType is set whenever _shared is, so it can be dereferenced here.
        return ShortTypeName(_sharedType->name());
    }
    eng::Object* object = Object();
    // A swept object resolves to nullptr, dynamic_cast passes that through, and the text ends up
    // as "null".
    if (auto* gameObject = dynamic_cast<eng::GameObject*>(object)) {
        return gameObject->name();
    }
    if (auto* component = dynamic_cast<eng::Component*>(object)) {
        return component->name() + " (" + ShortTypeName(typeid(*component).name()) + ")";
    }
    return "null";
}

namespace {

// std::to_chars writes the shortest text that reads back as the same float, whatever the locale:
// 0.1f gives "0.1" and 1.0f gives "1". It adds no terminator, hence the string built from the
// range.
std::string FloatText(float v) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return ec == std::errc{} ? std::string(buffer, end) : std::to_string(v);
}

std::string VectorText(const eng::Vec3& v) {
    char buffer[96];
    // Two decimals per part, so (1.5, 0, -2) prints as "(1.50, 0.00, -2.00)". Very large
    // components are cut off at the buffer's end.
    std::snprintf(buffer, sizeof buffer, "(%.2f, %.2f, %.2f)", static_cast<double>(v.x),
                  static_cast<double>(v.y), static_cast<double>(v.z));
    return buffer;
}

} // namespace

std::string EventValue::ToString() const {
    struct Visitor {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(int32_t v) const { return std::to_string(v); }
        std::string operator()(float v) const { return FloatText(v); }
        std::string operator()(bool v) const { return v ? "True" : "False"; }
        // The type pointer is not null here, because EventValue stores an EnumValue only through
        // EnumValue::Of.
        std::string operator()(const EnumValue& v) const { return v.type->text(v.value); }
        std::string operator()(const std::string& v) const { return v; }
        std::string operator()(const eng::Vec3& v) const { return VectorText(v); }
        std::string operator()(const ObjectRef& v) const { return v.ToString(); }
    };
    return std::visit(Visitor{}, _v);
}

std::string EventValue::KindName() const {
    struct Visitor {
        std::string operator()(std::monostate) const { return "no value"; }
        std::string operator()(int32_t) const { return "int"; }
        std::string operator()(float) const { return "float"; }
        std::string operator()(bool) const { return "bool"; }
        std::string operator()(const EnumValue& v) const { return ShortTypeName(v.type->type.name()); }
        std::string operator()(const std::string&) const { return "text"; }
        std::string operator()(const eng::Vec3&) const { return "vector"; }
        std::string operator()(const ObjectRef& v) const {
            // Null references are stored as absent, so one that is not an engine object has shared
            // data and a type to name. A swept object still counts as an engine object, since its
            // id remains.
            return v.IsEngineObject() ? "engine object" : ShortTypeName(v.SharedType()->name());
        }
    };
    return std::visit(Visitor{}, _v);
}

EventData::EventData(std::string eventId) {
    Set(EventIdKey, std::move(eventId));
}

// Replacing a value keeps the entry's place: setting a, b and then a again leaves the order a, b.
EventData& EventData::Set(std::string_view key, EventValue value) {
    for (auto& [k, v] : _data) {
        if (k == key) {
            v = std::move(value);
            return *this;
        }
    }
    _data.emplace_back(std::string(key), std::move(value));
    return *this;
}

const EventValue* EventData::Find(std::string_view key) const {
    for (const auto& [k, v] : _data) {
        if (k == key) {
            return &v;
        }
    }
    return nullptr;
}

bool EventData::Has(std::string_view key) const {
    return Find(key) != nullptr;
}

bool EventData::ContainsValue(const EventValue& value) const {
    for (const auto& entry : _data) {
        // The variant compares the kind first, so an int 1 does not match a float 1.0, while an
        // absent value matches any entry set to absent.
        if (entry.second == value) {
            return true;
        }
    }
    return false;
}

std::string EventData::LogLine() const {
    const EventValue* id = Find(EventIdKey);
    std::string line = "Event: " + (id ? id->ToString() : std::string()) + "(";
    for (size_t i = 0; i < _data.size(); ++i) {
        if (_data[i].first == EventIdKey) {
            continue;
        }
        line += _data[i].first + ":" + _data[i].second.ToString();
        // The separator relies on the id not being last when other entries exist. The constructor
        // puts it first and Set never moves it, so id "OnOpen" with tab "gold" and n 3 gives
        // "Event: OnOpen(tab:gold n:3)".
        if (i + 1 < _data.size()) {
            line += " ";
        }
    }
    return line + ")";
}

void EventData::Log() const {
    eng::Log::Info(LogLine());
}

void EventData::ThrowMissing(std::string_view key) const {
    const EventValue* id = Find(EventIdKey);
    throw EventDataError(
        eng::Cat("event ", id ? id->ToString() : std::string(), ": the payload has no key '", key, "'"));
}

// Names the kind actually held: reading an int under key n as a float reports that key 'n' holds
// int.
void EventData::ThrowWrongType(std::string_view key, const EventValue& value) const {
    const EventValue* id = Find(EventIdKey);
    throw EventDataError(eng::Cat("event ", id ? id->ToString() : std::string(), ": key '", key, "' holds ",
                                  value.KindName(), ", not the type it was read as"));
}

} // namespace rw::core
