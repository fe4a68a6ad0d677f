#pragma once
// Writes one record to an XML file and reads it back: XMLSaver<T>::Save(record, file) and
// XMLSaver<T>::Load(file). Any type the field visitation knows works: a record with RW_FIELDS,
// a list (std::vector, std::array), a SerializableDictionary, a text, a bool, a number or an
// enumeration (stored as its integer), nested freely. Nothing of the player's profile is saved
// this way; the profile has its own save format.
//
// The file: the root element is T's XmlName when the record declares one
// (`static constexpr std::string_view XmlName = "ShapeList";`), else "Record"; each field is a
// child element named after the field; list entries are "item" elements; a dictionary holds a
// "keys" and a "values" list. Floats are written in their shortest round-tripping form.
// Reading: a field absent from the file keeps the value the record was built with, elements the
// record does not know are ignored; a value that does not parse, a fixed-size list of another
// length, or a root element of another name (a file of another type) is a failure.
//
// File names are used unchanged, relative to the working directory; callers pass explicit
// file paths of their own, never a name assembled from outside input.
//
// Failures: a failure to save is logged as SerializeFailedText + reason and then thrown to the
// caller as XMLSaverError; a failure to load likewise with DeserializeFailedText. A file that
// does not exist is no failure: Load answers none and logs nothing. Save replaces the file's
// whole content.
//
// There is deliberately no binary counterpart that rebuilds objects of whatever type a file
// names: reading a file must never choose which type gets created, so a loader always names
// the one type T it expects.

#include <array>
#include <charconv>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/Record.h"
#include "core/SerializableDictionary.h"

namespace rw::profile {

class XMLSaverError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace xmlsaver {

inline constexpr std::string_view SerializeFailedText = "Failed to serialize. Reason: ";
inline constexpr std::string_view DeserializeFailedText = "Failed to deserialize. Reason: ";
inline constexpr const char* ItemElement = "item";

template <typename T> struct IsVector : std::false_type {};
template <typename T, typename A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <typename T> struct IsStdArray : std::false_type {};
template <typename T, size_t N> struct IsStdArray<std::array<T, N>> : std::true_type {};
template <typename T> struct IsDictionary : std::false_type {};
template <typename K, typename V>
struct IsDictionary<rw::core::SerializableDictionary<K, V>> : std::true_type {};

template <typename T>
concept HasXmlName = requires {
    { T::XmlName } -> std::convertible_to<std::string_view>;
};

template <typename T> std::string RootName() {
    if constexpr (HasXmlName<T>) {
        return std::string(T::XmlName);
    } else {
        return "Record";
    }
}

// Scalars to and from text; the path names the element for failure messages.
std::string FormatFloat(double value, bool single);
[[noreturn]] void Fail(const std::string& path, std::string_view what);
std::string_view TrimmedText(pugi::xml_node node);

template <typename T> void Write(pugi::xml_node node, const T& value);
template <typename T> void Read(pugi::xml_node node, T& value, const std::string& path);

struct FieldWriter {
    pugi::xml_node node;
    template <typename F> void operator()(const char* name, const F& field) {
        Write(node.append_child(name), field);
    }
};

struct FieldReader {
    pugi::xml_node node;
    const std::string& path;
    template <typename F> void operator()(const char* name, F& field) {
        pugi::xml_node child = node.child(name);
        if (child) {
            Read(child, field, path + "/" + name);
        }
    }
};

template <typename T> void Write(pugi::xml_node node, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        node.text().set(value ? "true" : "false");
    } else if constexpr (std::is_enum_v<T>) {
        Write(node, static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_floating_point_v<T>) {
        node.text().set(FormatFloat(static_cast<double>(value), std::is_same_v<T, float>).c_str());
    } else if constexpr (std::is_integral_v<T>) {
        node.text().set(std::to_string(value).c_str());
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        node.text().set(std::string(std::string_view(value)).c_str());
    } else if constexpr (IsDictionary<T>::value) {
        Write(node.append_child("keys"), value.Keys());
        Write(node.append_child("values"), value.Values());
    } else if constexpr (IsVector<T>::value || IsStdArray<T>::value) {
        for (const auto& entry : value) {
            using Entry = std::remove_cvref_t<decltype(entry)>;
            Write(node.append_child(ItemElement), static_cast<const Entry&>(entry));
        }
    } else if constexpr (rw::core::IsRecord<T>) {
        FieldWriter writer{node};
        value.VisitFields(writer);
    } else {
        static_assert(sizeof(T) == 0, "XMLSaver cannot store this type");
    }
}

template <typename N> N ParseNumber(pugi::xml_node node, const std::string& path) {
    std::string_view text = TrimmedText(node);
    N value{};
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size()) {
        Fail(path, "is not a number: '" + std::string(text) + "'");
    }
    return value;
}

template <typename T> void Read(pugi::xml_node node, T& value, const std::string& path) {
    if constexpr (std::is_same_v<T, bool>) {
        std::string_view text = TrimmedText(node);
        if (text == "true") {
            value = true;
        } else if (text == "false") {
            value = false;
        } else {
            Fail(path, "is not true or false: '" + std::string(text) + "'");
        }
    } else if constexpr (std::is_enum_v<T>) {
        value = static_cast<T>(ParseNumber<std::underlying_type_t<T>>(node, path));
    } else if constexpr (std::is_arithmetic_v<T>) {
        value = ParseNumber<T>(node, path);
    } else if constexpr (std::is_same_v<T, std::string>) {
        value = node.text().get();
    } else if constexpr (IsDictionary<T>::value) {
        std::vector<typename T::KeyType> keys;
        std::vector<typename T::ValueType> values;
        Read(node.child("keys"), keys, path + "/keys");
        Read(node.child("values"), values, path + "/values");
        if (keys.size() != values.size()) {
            Fail(path, "has " + std::to_string(keys.size()) + " keys and " + std::to_string(values.size()) +
                           " values");
        }
        value = T(std::move(keys), std::move(values));
    } else if constexpr (IsVector<T>::value) {
        T entries;
        size_t index = 0;
        for (pugi::xml_node child : node.children(ItemElement)) {
            typename T::value_type entry{};
            Read(child, entry, path + "[" + std::to_string(index++) + "]");
            entries.push_back(std::move(entry));
        }
        value = std::move(entries);
    } else if constexpr (IsStdArray<T>::value) {
        size_t index = 0;
        for (pugi::xml_node child : node.children(ItemElement)) {
            if (index == value.size()) {
                Fail(path, "has more than " + std::to_string(value.size()) + " entries");
            }
            Read(child, value[index], path + "[" + std::to_string(index) + "]");
            ++index;
        }
        if (index != value.size()) {
            Fail(path, "has " + std::to_string(index) + " entries, not " + std::to_string(value.size()));
        }
    } else if constexpr (rw::core::IsRecord<T>) {
        FieldReader reader{node, path};
        value.VisitFields(reader);
    } else {
        static_assert(sizeof(T) == 0, "XMLSaver cannot read this type");
    }
}

// The file's document, or null when the file does not exist; throws XMLSaverError (logged)
// when it exists but cannot be read as XML.
std::unique_ptr<pugi::xml_document> LoadDocument(const std::filesystem::path& file);
// Replaces the file's content through a temporary file beside it, so that a failed write never
// leaves half a file; throws XMLSaverError (logged) when the file cannot be written.
void SaveDocument(const pugi::xml_document& doc, const std::filesystem::path& file);
[[noreturn]] void ThrowLoadFailure(const std::string& reason);

} // namespace xmlsaver

template <typename T> class XMLSaver {
public:
    static void Save(const T& value, const std::filesystem::path& file) {
        pugi::xml_document doc;
        xmlsaver::Write(doc.append_child(xmlsaver::RootName<T>().c_str()), value);
        xmlsaver::SaveDocument(doc, file);
    }

    static std::optional<T> Load(const std::filesystem::path& file) {
        std::unique_ptr<pugi::xml_document> doc = xmlsaver::LoadDocument(file);
        if (!doc) {
            return std::nullopt;
        }
        const std::string rootName = xmlsaver::RootName<T>();
        pugi::xml_node root = doc->document_element();
        if (rootName != root.name()) {
            xmlsaver::ThrowLoadFailure("the file holds a '" + std::string(root.name()) + "', not a '" +
                                       rootName + "'");
        }
        try {
            T value{};
            xmlsaver::Read(root, value, rootName);
            return value;
        } catch (const XMLSaverError& e) {
            xmlsaver::ThrowLoadFailure(e.what());
        }
    }
};

} // namespace rw::profile
