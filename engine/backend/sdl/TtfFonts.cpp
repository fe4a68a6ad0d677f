#include "engine/backend/sdl/TtfFonts.h"

#include <SDL_ttf.h>
#include <cmath>
#include <filesystem>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace eng {

namespace {

int PixelSize(float size) {
    return std::max(1, static_cast<int>(std::lround(size)));
}

} // namespace

TtfFonts::TtfFonts() {
    if (TTF_Init() != 0) {
        Log::Error(Cat("SDL_ttf could not start (", TTF_GetError(), "); text uses the bitmap font"));
        return;
    }
    _started = true;
    _defaultFile = FileFor(DefaultFont);
    _available = !_defaultFile.empty();
    if (!_available) {
        Log::Error(Cat("Font '", DefaultFont, "' not found in assets/Fonts or ", SystemFolder,
                       "; text uses the bitmap font"));
    }
}

TtfFonts::~TtfFonts() {
    for (auto& [key, font] : _open) {
        if (font) {
            TTF_CloseFont(font);
        }
    }
    _open.clear();
    if (_started) {
        TTF_Quit();
    }
}

std::string TtfFonts::FileFor(std::string_view name) const {
    const std::string asset = Cat("Fonts/", name, ".ttf");
    if (Assets::Exists(asset)) {
        if (auto path = Assets::ResolvePath(asset)) {
            return path->string();
        }
    }
    // The name becomes part of a file path: keep it to one plain file name.
    if (name.find('/') == std::string_view::npos && name.find("..") == std::string_view::npos) {
        const std::filesystem::path system = std::filesystem::path(SystemFolder) / Cat(name, ".ttf");
        std::error_code ec;
        if (std::filesystem::is_regular_file(system, ec)) {
            return system.string();
        }
    }
    return {};
}

TTF_Font* TtfFonts::Get(std::string_view name, float size) const {
    if (!_available) {
        return nullptr;
    }
    if (name.empty()) {
        name = DefaultFont;
    }
    auto file = _files.find(name);
    if (file == _files.end()) {
        std::string found = FileFor(name);
        if (found.empty()) {
            Log::Warning(Cat("Font '", name, "' not found, using ", DefaultFont));
            found = _defaultFile;
        }
        file = _files.emplace(std::string(name), std::move(found)).first;
    }
    const auto key = std::make_pair(file->second, PixelSize(size));
    auto open = _open.find(key);
    if (open == _open.end()) {
        TTF_Font* font = TTF_OpenFont(key.first.c_str(), key.second);
        if (!font) {
            Log::Error(Cat("Font '", key.first, "' could not be opened: ", TTF_GetError()));
        }
        open = _open.emplace(key, font).first; // a failure is remembered too: logged once
    }
    return open->second;
}

float TtfFonts::MeasureWidth(std::string_view font, float size, std::string_view text) const {
    TTF_Font* f = Get(font, size);
    if (!f) {
        return _fallback.MeasureWidth(font, size, text);
    }
    if (text.empty()) {
        return 0;
    }
    int w = 0, h = 0;
    const std::string s(text); // SDL_ttf wants a terminated string
    if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) {
        return _fallback.MeasureWidth(font, size, text);
    }
    return static_cast<float>(w);
}

float TtfFonts::LineHeight(std::string_view font, float size) const {
    TTF_Font* f = Get(font, size);
    return f ? static_cast<float>(TTF_FontLineSkip(f)) : _fallback.LineHeight(font, size);
}

} // namespace eng
