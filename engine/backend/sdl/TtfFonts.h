#pragma once
// TrueType fonts for the window, through SDL2_ttf, and the font metrics the UI lays text out
// with while the window runs.
//
// A font name ("" is the default, "DejaVuSans") is looked up as "Fonts/<name>.ttf" in the
// asset store, then in the system's font table (SystemFonts): DejaVu (Debian's
// fonts-dejavu-core) for Latin, Greek and Cyrillic, and the faces of Noto Sans CJK
// (fonts-noto-cjk) for Japanese, Korean and Chinese, which share one collection file and
// differ by face index. Which name a label uses is the game's choice per language. An unknown
// name uses the default font and logs one warning; with no default font either, one error is
// logged and the fonts report unavailable, so text falls back to the bitmap font.
// Fonts are opened once per (file, face, pixel size); sizes round to whole pixels.
//
// Missing glyphs: no single font covers every script, and a player's name may mix them. A
// text is cut into runs of characters that one font provides, trying the label's font first
// and then the fallback chain (DejaVu Sans, then Noto Sans CJK); a character no font has stays
// with the label's font (which draws its missing-glyph box). MeasureWidth and RenderBlended
// both work on these runs, so layout and drawing agree.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/render/FontMetrics.h"

typedef struct _TTF_Font TTF_Font;
struct SDL_Surface;

namespace eng {

class TtfFonts : public IFontMetrics {
public:
    static constexpr std::string_view DefaultFont = "DejaVuSans";
    static constexpr const char* SystemFolder = "/usr/share/fonts/truetype/dejavu/";

    // A font installed by the system's packages.
    struct SystemFont {
        std::string_view name;
        std::string_view file;
        long face;
    };
    static constexpr const char* NotoCjkFile = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
    static constexpr SystemFont SystemFonts[] = {
        {"NotoSansCJK", NotoCjkFile, 0}, // Japanese
        {"NotoSansCJK-JP", NotoCjkFile, 0}, {"NotoSansCJK-KR", NotoCjkFile, 1},
        {"NotoSansCJK-SC", NotoCjkFile, 2}, {"NotoSansCJK-TC", NotoCjkFile, 3},
    };
    // Tried in order after the label's own font for a character it lacks.
    static constexpr std::string_view FallbackChain[] = {"DejaVuSans", "NotoSansCJK"};

    TtfFonts();
    ~TtfFonts() override;
    TtfFonts(const TtfFonts&) = delete;
    TtfFonts& operator=(const TtfFonts&) = delete;

    // False when SDL_ttf did not start or no default font exists.
    bool available() const { return _available; }
    // Null when unavailable.
    TTF_Font* Get(std::string_view name, float size) const;

    // One line in white on a transparent surface, each run in the font that has its glyphs;
    // null when unavailable or the line is empty. The caller frees the surface.
    SDL_Surface* RenderBlended(std::string_view name, float size, std::string_view text) const;

    float MeasureWidth(std::string_view font, float size, std::string_view text) const override;
    float LineHeight(std::string_view font, float size) const override;

private:
    struct FontFile {
        std::string path;
        long face = 0;
    };
    struct Run {
        TTF_Font* font;
        std::string text;
    };

    FontFile FileFor(std::string_view name) const;
    TTF_Font* Open(const FontFile& file, float size) const;
    // Font files of the fallback chain that exist, resolved once.
    const std::vector<FontFile>& Fallbacks() const;
    std::vector<Run> Runs(TTF_Font* primary, float size, std::string_view text) const;

    bool _started = false;
    bool _available = false;
    FontFile _defaultFile;
    mutable std::map<std::string, FontFile, std::less<>> _files; // name -> file
    mutable std::map<std::tuple<std::string, long, int>, TTF_Font*> _open;
    mutable std::unique_ptr<std::vector<FontFile>> _fallbacks;
    HeadlessFontMetrics _fallback;
};

} // namespace eng
