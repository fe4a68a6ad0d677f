/*
 * Copies each submitted draw list and tallies its commands by kind in place of drawing them, with
 * the kind picked at compile time inside std::visit.
 */
#include "engine/render/HeadlessRenderer.h"

#include <type_traits>

namespace eng {

void HeadlessRenderer::Render(const DrawList& list, Color clearColor) {
    _last = list;
    _clearColor = clearColor;
    // The per-kind counts start afresh each frame, while _frames and _totalCommands keep adding
    // up; a command of another kind shows in the total alone.
    _counts = {};
    for (const DrawCommand& command : list.commands()) {
        std::visit(
            [this](const auto& c) {
                using T = std::decay_t<decltype(c)>;
                if constexpr (std::is_same_v<T, QuadCommand>) {
                    ++_counts.quads;
                } else if constexpr (std::is_same_v<T, FillRectCommand>) {
                    ++_counts.fills;
                } else if constexpr (std::is_same_v<T, TextCommand>) {
                    ++_counts.texts;
                } else if constexpr (std::is_same_v<T, PushClipCommand>) {
                    ++_counts.clips;
                }
            },
            command);
    }
    ++_frames;
    _totalCommands += static_cast<long long>(list.size());
}

} // namespace eng
