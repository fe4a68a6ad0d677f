/*
 * Measures text and breaks it into lines on top of two virtual calls, one for the width of a
 * string and one for the line height. Measure takes its lines from BreakLines, so the measured
 * size and the broken lines agree for the same arguments. Text is walked in whole UTF-8 sequences,
 * with a malformed byte taken as one character. The metrics in use sit in one process-wide
 * pointer, with the headless ones standing in while it is null.
 */
#include "engine/render/FontMetrics.h"

#include <algorithm>

namespace eng {

namespace {

// Length of the UTF-8 sequence that starts with this byte; 1 for a stray byte.
size_t SequenceLength(std::string_view text, size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // The lead byte's high bits give the length: 0xC3 shifted right by 5 is 0x6, so two bytes. The
    // result is at least 1, which keeps the loops that step by it moving.
    size_t n = lead < 0x80           ? 1
               : (lead >> 5) == 0x6  ? 2
               : (lead >> 4) == 0xE  ? 3
               : (lead >> 3) == 0x1E ? 4
                                     : 1;
    // A sequence cut off by the end of the text counts as a single byte, so callers never step
    // past the end.
    if (at + n > text.size()) {
        return 1;
    }
    for (size_t i = 1; i < n; ++i) {
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) {
            return 1;
        }
    }
    return n;
}

std::shared_ptr<IFontMetrics>& Installed() {
    static std::shared_ptr<IFontMetrics> installed;
    return installed;
}

} // namespace

size_t Utf8Length(std::string_view text) {
    size_t count = 0;
    for (size_t i = 0; i < text.size(); i += SequenceLength(text, i)) {
        ++count;
    }
    return count;
}

std::vector<TextLine> IFontMetrics::BreakLines(std::string_view font, float size, std::string_view text,
                                               float maxWidth) const {
    std::vector<TextLine> lines;
    auto emit = [&](std::string_view line) {
        // The width is taken from the final piece, after spaces at the break are gone, so
        // alignment can rely on it.
        lines.push_back({std::string(line), MeasureWidth(font, size, line)});
    };
    size_t paragraphStart = 0;
    while (true) {
        size_t paragraphEnd = text.find('\n', paragraphStart);
        std::string_view paragraph = text.substr(paragraphStart, paragraphEnd == std::string_view::npos
                                                                     ? std::string_view::npos
                                                                     : paragraphEnd - paragraphStart);
        // Text with \r\n line ends would otherwise carry the \r into the line and its width.
        if (!paragraph.empty() && paragraph.back() == '\r') {
            paragraph.remove_suffix(1);
        }
        if (maxWidth <= 0 || MeasureWidth(font, size, paragraph) <= maxWidth) {
            emit(paragraph);
        } else {
            // Greedy: grow the line one character at a time, remembering the last space.
            while (!paragraph.empty()) {
                size_t end = 0; // bytes that fit
                size_t lastSpace = std::string_view::npos;
                size_t i = 0;
                while (i < paragraph.size()) {
                    const size_t next = i + SequenceLength(paragraph, i);
                    // The whole prefix is measured each time, so metrics whose widths depend on
                    // neighbouring characters still fit. The end > 0 test lets the first character
                    // through even when it is too wide; without it nothing would be consumed and
                    // the outer loop would not end.
                    if (MeasureWidth(font, size, paragraph.substr(0, next)) > maxWidth && end > 0) {
                        break;
                    }
                    if (paragraph[i] == ' ') {
                        lastSpace = i;
                    }
                    end = next;
                    i = next;
                }
                if (end >= paragraph.size()) {
                    emit(paragraph);
                    break;
                }
                // The character that overflowed may itself be a space, and then the whole word
                // before it fits. With headless metrics at size 10 and maxWidth 30, five
                // characters take 27.5, so "hello world" breaks at index 5 into "hello" and
                // "world".
                if (paragraph[end] == ' ') {
                    lastSpace = end;
                }
                // A space at index 0 is no break point, as it would give an empty line; the text
                // is then cut at end.
                if (lastSpace != std::string_view::npos && lastSpace > 0) {
                    // Spaces at a break belong to neither line: they would shift aligned text.
                    std::string_view line = paragraph.substr(0, lastSpace);
                    while (line.size() > 1 && line.back() == ' ') {
                        line.remove_suffix(1);
                    }
                    emit(line);
                    paragraph.remove_prefix(lastSpace + 1);
                } else {
                    emit(paragraph.substr(0, end));
                    paragraph.remove_prefix(end);
                }
                // Only the rest after a break loses its leading spaces; a paragraph's own indent
                // stays. If nothing remains, no empty line follows.
                while (!paragraph.empty() && paragraph.front() == ' ') {
                    paragraph.remove_prefix(1);
                }
            }
        }
        // Checked after the emit, so empty text gives one empty line and "a\n" gives "a" and an
        // empty line.
        if (paragraphEnd == std::string_view::npos) {
            break;
        }
        paragraphStart = paragraphEnd + 1;
    }
    return lines;
}

Vec2 IFontMetrics::Measure(std::string_view font, float size, std::string_view text, float maxWidth,
                           float lineSpacing) const {
    const auto lines = BreakLines(font, size, text, maxWidth);
    float width = 0;
    for (const TextLine& line : lines) {
        width = std::max(width, line.width);
    }
    return {width, static_cast<float>(lines.size()) * LineHeight(font, size) * lineSpacing};
}

float HeadlessFontMetrics::MeasureWidth(std::string_view, float size, std::string_view text) const {
    // Code points are counted, not bytes: a two-byte character at size 10 is still 5.5 wide.
    return static_cast<float>(Utf8Length(text)) * kAdvance * size;
}

float HeadlessFontMetrics::LineHeight(std::string_view, float size) const {
    return kLineHeight * size;
}

// Fetch this again after Set instead of keeping the reference, since Set may release the metrics
// it points to.
const IFontMetrics& FontMetrics::Current() {
    static const HeadlessFontMetrics headless;
    const auto& installed = Installed();
    if (installed) {
        return *installed;
    }
    return headless;
}

void FontMetrics::Set(std::shared_ptr<IFontMetrics> metrics) {
    Installed() = std::move(metrics);
}

} // namespace eng
