/*
 * Refuses a JSON text that nests too deep by scanning its brackets before the parser builds any
 * tree, and reports that and malformed text alike as a discarded value.
 */
#include "engine/core/OutsideJson.h"

#include "engine/core/Log.h"

namespace eng {

bool OutsideJson::DeeperThan(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            // The character after a backslash is passed over, so an escaped quote doesn't end the
            // string, while a quote after an escaped backslash does.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            break;
        case '[':
        case '{':
            // With maxDepth 1, "[1]" passes and "[[" stops at its second bracket.
            if (++depth > maxDepth) {
                return true;
            }
            break;
        case ']':
        case '}':
            // An unbalanced closer is the parser's to refuse; it never lowers the count below 0.
            if (depth > 0) {
                --depth;
            }
            break;
        default:
            break;
        }
    }
    return false;
}

nlohmann::json OutsideJson::Parse(std::string_view text, std::string* why, int maxDepth) {
    if (DeeperThan(text, maxDepth)) {
        if (why) {
            *why = Cat("nested deeper than ", maxDepth, " levels");
        }
        return nlohmann::json(nlohmann::json::value_t::discarded);
    }
    // The last argument turns parse exceptions off, so malformed text yields a discarded value
    // instead.
    return nlohmann::json::parse(text, nullptr, false);
}

} // namespace eng
