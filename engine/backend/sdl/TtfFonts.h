#pragma once
// TrueType fonts for the window, through SDL2_ttf, and the font metrics the UI lays text out
// with while the window runs.
//
// A font name ("" is the default, "DejaVuSans") is looked up as "Fonts/<name>.ttf" in the
// asset store, then in the system's DejaVu folder (Debian's fonts-dejavu-core). An unknown
// name uses the default font and logs one warning; with no default font either, one error
// is logged and the fonts report unavailable, so text falls back to the bitmap font.
// Fonts are opened once per (file, pixel size); sizes round to whole pixels.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/render/FontMetrics.h"

typedef struct _TTF_Font TTF_Font;

namespace eng {

class TtfFonts : public IFontMetrics {
public:
    static constexpr std::string_view DefaultFont = "DejaVuSans";
    static constexpr const char* SystemFolder = "/usr/share/fonts/truetype/dejavu/";

    TtfFonts();
    ~TtfFonts() override;
    TtfFonts(const TtfFonts&) = delete;
    TtfFonts& operator=(const TtfFonts&) = delete;

    // False when SDL_ttf did not start or no default font exists.
    bool available() const { return _available; }
    // Null when unavailable.
    TTF_Font* Get(std::string_view name, float size) const;

    float MeasureWidth(std::string_view font, float size, std::string_view text) const override;
    float LineHeight(std::string_view font, float size) const override;

private:
    std::string FileFor(std::string_view name) const;

    bool _started = false;
    bool _available = false;
    std::string _defaultFile;
    mutable std::map<std::string, std::string, std::less<>> _files; // name -> file
    mutable std::map<std::pair<std::string, int>, TTF_Font*> _open;
    HeadlessFontMetrics _fallback;
};

} // namespace eng
