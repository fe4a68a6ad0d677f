/*
 * Resolves font names to files, opens them through SDL_ttf, and measures or rasterises one line of
 * text with them. Get turns a name into a file and, through Open, into a font at a whole pixel
 * size; Runs then splits the text between that font and the fallbacks, and MeasureWidth and
 * RenderBlended both work from the result. The lookups are const yet fill mutable maps without a
 * lock, so one object must not be shared between threads. Without a usable font, measuring goes to
 * the headless metrics and rendering returns null.
 */
#include "engine/backend/sdl/TtfFonts.h"

#include <SDL_ttf.h>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace eng {

namespace {

int PixelSize(float size) {
    return std::max(1, static_cast<int>(std::lround(size)));
}

bool IsRegularFile(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// Decodes one UTF-8 character at `at` and advances past it; a malformed byte reads as itself
// so that a broken name still draws (as a missing glyph) instead of swallowing the rest.
Uint32 NextCodepoint(std::string_view text, size_t& at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    size_t length = lead < 0x80           ? 1
                    : (lead >> 5) == 0x6  ? 2
                    : (lead >> 4) == 0xE  ? 3
                    : (lead >> 3) == 0x1E ? 4
                                          : 0;
    // A stray continuation byte such as 0x82 has length 0, and a sequence cut off by the end of
    // the text would read past it. Both consume a single byte, so the caller's loop still
    // advances.
    if (length == 0 || at + length > text.size()) {
        ++at;
        return lead;
    }
    // The mask strips the length bits from the lead byte. For E2 82 AC, 0xE2 & 0x0F is 2; the next
    // bytes add 0x02 and 0x2C, giving 0x20AC.
    Uint32 cp = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            ++at;
            return lead;
        }
        cp = (cp << 6) | (byte(at + i) & 0x3F);
    }
    at += length;
    return cp;
}

} // namespace

TtfFonts::TtfFonts() {
    if (TTF_Init() != 0) {
        Log::Error(Cat("SDL_ttf could not start (", TTF_GetError(), "); text uses the bitmap font"));
        return;
    }
    _started = true;
    _defaultFile = FileFor(DefaultFont);
    // Only the file's presence is tested here. Opening it can still fail later, so callers of Get
    // check for null even when this is true.
    _available = !_defaultFile.path.empty();
    if (!_available) {
        Log::Error(Cat("Font '", DefaultFont, "' not found in assets/Fonts or ", SystemFolder,
                       "; text uses the bitmap font"));
    }
}

TtfFonts::~TtfFonts() {
    for (auto& [key, font] : _open) {
        // Failed opens are kept as null entries. The fonts must be closed before TTF_Quit, which
        // shuts down the library they depend on.
        if (font) {
            TTF_CloseFont(font);
        }
    }
    _open.clear();
    if (_started) {
        TTF_Quit();
    }
}

TtfFonts::FontFile TtfFonts::FileFor(std::string_view name) const {
    const std::string asset = Cat("Fonts/", name, ".ttf");
    // Exists probes without a warning; ResolvePath alone would log one for each name found only
    // among the system's fonts.
    if (Assets::Exists(asset)) {
        if (auto path = Assets::ResolvePath(asset)) {
            return {path->string(), 0};
        }
    }
    for (const SystemFont& font : SystemFonts) {
        if (font.name == name && IsRegularFile(font.file)) {
            return {std::string(font.file), font.face};
        }
    }
    // The name becomes part of a file path: keep it to one plain file name.
    if (name.find('/') == std::string_view::npos && name.find("..") == std::string_view::npos) {
        const std::filesystem::path system = std::filesystem::path(SystemFolder) / Cat(name, ".ttf");
        if (IsRegularFile(system)) {
            return {system.string(), 0};
        }
    }
    return {};
}

TTF_Font* TtfFonts::Open(const FontFile& file, float size) const {
    // The key holds the rounded size, and the same value is used to open the font, so sizes that
    // round alike reuse one font. The map keeps ownership: the pointer stays valid until the
    // destructor, and callers must not close it.
    const auto key = std::make_tuple(file.path, file.face, PixelSize(size));
    auto open = _open.find(key);
    if (open == _open.end()) {
        TTF_Font* font = TTF_OpenFontIndex(file.path.c_str(), std::get<2>(key), file.face);
        if (!font) {
            Log::Error(Cat("Font '", file.path, "' could not be opened: ", TTF_GetError()));
        }
        open = _open.emplace(key, font).first; // a failure is remembered too: logged once
    }
    return open->second;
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
        FontFile found = FileFor(name);
        if (found.path.empty()) {
            Log::Warning(Cat("Font '", name, "' not found, using ", DefaultFont));
            // The default file is stored under the unknown name, so later requests hit the map and
            // the warning is not repeated.
            found = _defaultFile;
        }
        file = _files.emplace(std::string(name), std::move(found)).first;
    }
    return Open(file->second, size);
}

const std::vector<TtfFonts::FontFile>& TtfFonts::Fallbacks() const {
    // A null pointer means the chain has not been resolved yet; an empty vector means it was and
    // nothing was found, so the disk is not searched again.
    if (!_fallbacks) {
        // A fallback that is not installed is skipped quietly: only the label's own font is
        // worth a warning.
        _fallbacks = std::make_unique<std::vector<FontFile>>();
        for (std::string_view name : FallbackChain) {
            FontFile file = FileFor(name);
            if (!file.path.empty()) {
                _fallbacks->push_back(std::move(file));
            }
        }
    }
    return *_fallbacks;
}

// Each byte of the text lands in exactly one run, in order. If the primary font lacks two CJK
// characters that a fallback has, "Hi " followed by them gives two runs: "Hi " in the primary
// font, then both characters in the fallback. A leading blank has no run to join and starts one in
// the primary font.
std::vector<TtfFonts::Run> TtfFonts::Runs(TTF_Font* primary, float size, std::string_view text) const {
    std::vector<Run> runs;
    size_t at = 0;
    while (at < text.size()) {
        const size_t begin = at;
        const Uint32 cp = NextCodepoint(text, at);
        TTF_Font* font = primary;
        // Controls and blanks take the run they are in, so a space does not split a word run.
        const bool neutral = cp <= 0x20 || cp == 0x200B;
        if (!neutral && !TTF_GlyphIsProvided32(primary, cp)) {
            for (const FontFile& file : Fallbacks()) {
                TTF_Font* candidate = Open(file, size);
                if (candidate && TTF_GlyphIsProvided32(candidate, cp)) {
                    font = candidate;
                    break;
                }
            }
        }
        if (neutral && !runs.empty()) {
            font = runs.back().font;
        }
        if (runs.empty() || runs.back().font != font) {
            runs.push_back({font, {}});
        }
        // The source bytes are copied rather than the decoded character, so a malformed byte
        // reaches SDL_ttf unchanged.
        runs.back().text.append(text.substr(begin, at - begin));
    }
    return runs;
}

SDL_Surface* TtfFonts::RenderBlended(std::string_view name, float size, std::string_view text) const {
    TTF_Font* primary = Get(name, size);
    if (!primary || text.empty()) {
        return nullptr;
    }
    const SDL_Color white{255, 255, 255, 255};
    const std::vector<Run> runs = Runs(primary, size, text);
    if (runs.size() == 1) {
        return TTF_RenderUTF8_Blended(runs[0].font, runs[0].text.c_str(), white);
    }
    // Runs share one baseline: each is lowered by how much less its font rises above it.
    int ascent = 0;
    int descent = 0;
    for (const Run& run : runs) {
        ascent = std::max(ascent, TTF_FontAscent(run.font));
        // SDL_ttf reports descent as a negative number, hence the sign change. With ascents 15 and
        // 18 and descents -4 and -5, the line is 18 + 5 = 23 high and the first run starts 3
        // pixels down.
        descent = std::max(descent, -TTF_FontDescent(run.font));
    }
    std::vector<std::pair<SDL_Surface*, int>> pieces; // surface, top
    int width = 0;
    int height = ascent + descent;
    for (const Run& run : runs) {
        SDL_Surface* piece = TTF_RenderUTF8_Blended(run.font, run.text.c_str(), white);
        const int top = ascent - TTF_FontAscent(run.font);
        pieces.emplace_back(piece, top);
        if (piece) {
            width += piece->w;
            // A rendered piece may be taller than its font's ascent and descent suggest; growing
            // the line keeps its bottom rows from being cut off.
            height = std::max(height, top + piece->h);
        }
    }
    SDL_Surface* line =
        SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), height, 32, SDL_PIXELFORMAT_RGBA32);
    if (line) {
        // Blank pixels are white with zero alpha, so smoothing at glyph edges does not mix in
        // black when the picture is scaled.
        SDL_FillRect(line, nullptr, SDL_MapRGBA(line->format, 255, 255, 255, 0));
    }
    int x = 0;
    // The loop runs even when the line surface could not be created, because each piece still has
    // to be freed. A run that failed to render is skipped and takes no width.
    for (auto [piece, top] : pieces) {
        if (!piece) {
            continue;
        }
        if (line) {
            // Copy, not blend: the line starts transparent and a run's alpha is its coverage.
            SDL_SetSurfaceBlendMode(piece, SDL_BLENDMODE_NONE);
            SDL_Rect to{x, top, piece->w, piece->h};
            SDL_BlitSurface(piece, nullptr, line, &to);
        }
        x += piece->w;
        SDL_FreeSurface(piece);
    }
    return line;
}

float TtfFonts::MeasureWidth(std::string_view font, float size, std::string_view text) const {
    TTF_Font* f = Get(font, size);
    if (!f) {
        return _fallback.MeasureWidth(font, size, text);
    }
    if (text.empty()) {
        return 0;
    }
    int total = 0;
    for (const Run& run : Runs(f, size, text)) {
        int w = 0, h = 0;
        if (TTF_SizeUTF8(run.font, run.text.c_str(), &w, &h) != 0) {
            // One failed run sends the whole text to the fallback metrics, so the result never
            // adds widths from two different measures.
            return _fallback.MeasureWidth(font, size, text);
        }
        total += w;
    }
    return static_cast<float>(total);
}

// The height comes from the named font alone; characters drawn from fallback fonts do not change
// the line spacing.
float TtfFonts::LineHeight(std::string_view font, float size) const {
    TTF_Font* f = Get(font, size);
    return f ? static_cast<float>(TTF_FontLineSkip(f)) : _fallback.LineHeight(font, size);
}

} // namespace eng
