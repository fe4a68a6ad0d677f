/*
 * Does the file, text and error work behind the XMLSaver templates: it loads and stores whole
 * documents, trims element text and formats floats. Failures while reading values take two steps:
 * Fail throws the element path and reason without logging, then XMLSaver::Load catches that and
 * passes it to ThrowLoadFailure, which adds the prefix, logs it and throws again. One bad value
 * therefore gives one log line.
 */
#include "profile/XmlSaver.h"

#include <cctype>
#include <cmath>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"

namespace rw::profile::xmlsaver {

namespace {

// Keeps a text that is only white space (a stored text of spaces) and every line ending as
// written, so a text reads back exactly.
constexpr unsigned ParseOptions = (pugi::parse_default | pugi::parse_ws_pcdata_single) & ~pugi::parse_eol;

[[noreturn]] void ThrowSaveFailure(const std::string& reason) {
    eng::Log::Error(eng::Cat(SerializeFailedText, reason));
    throw XMLSaverError(eng::Cat(SerializeFailedText, reason));
}

} // namespace

std::string FormatFloat(double value, bool single) {
    char buffer[64];
    // Narrowing comes first because the shortest form depends on the type: 0.1f prints as 0.1, but
    // widened to double it would print as 0.10000000149011612.
    auto result = single ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value))
                         : std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

void Fail(const std::string& path, std::string_view what) {
    throw XMLSaverError(eng::Cat(path, " ", what));
}

// The view points into the document's own text, so it must not outlive the document or a change to
// the node; blank text gives an empty view.
std::string_view TrimmedText(pugi::xml_node node) {
    std::string_view text = node.text().get();
    // The cast matters because isspace is undefined for negative values, which UTF-8 bytes can be
    // where char is signed.
    auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

void ThrowLoadFailure(const std::string& reason) {
    eng::Log::Error(eng::Cat(DeserializeFailedText, reason));
    throw XMLSaverError(eng::Cat(DeserializeFailedText, reason));
}

std::unique_ptr<pugi::xml_document> LoadDocument(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        return nullptr;
    }
    auto doc = std::make_unique<pugi::xml_document>();
    pugi::xml_parse_result result = doc->load_file(file.c_str(), ParseOptions);
    if (!result) {
        ThrowLoadFailure(eng::Cat(file.string(), ": ", result.description(), " at offset ", result.offset));
    }
    return doc;
}

void SaveDocument(const pugi::xml_document& doc, const std::filesystem::path& file) {
    // Checked before the suffix is added, since an empty name would otherwise become a file called
    // ".tmp".
    if (file.empty()) {
        ThrowSaveFailure("no file name");
    }
    std::filesystem::path temporary = file;
    // Appends to the full name, so a.xml becomes a.xml.tmp in the same directory and the rename
    // stays within one file system.
    temporary += ".tmp";
    if (!doc.save_file(temporary.c_str(), "  ", pugi::format_default, pugi::encoding_utf8)) {
        // A failed cleanup is dropped so that the write failure stays the reported reason.
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        ThrowSaveFailure(eng::Cat(file.string(), " could not be written"));
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        ThrowSaveFailure(eng::Cat(file.string(), " could not be replaced: ", ec.message()));
    }
}

} // namespace rw::profile::xmlsaver
