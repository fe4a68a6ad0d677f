#pragma once
// What a sprite renderer draws with beyond its sprite and colour: a shader name and named float
// values, as a material asset holds them. Renderers hold it by shared pointer, so whoever animates
// a material's values changes every renderer given that material and nothing else.
//
// The sprite renderers know one shader besides the plain one: ClipAreaShader draws only the part
// of the sprite inside the texture window "_MinX".."_MaxX" by "_MinY".."_MaxY" (fractions of the
// texture's width and height, rows counted from the top, as the sprite's rect is); a value not
// set leaves that side open. Any other shader name draws the sprite as it is.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

class Material {
public:
    static constexpr std::string_view ClipAreaShader = "Sprites/ClipArea";

    explicit Material(std::string shaderName) : shader(std::move(shaderName)) {}

    std::string shader;

    float GetFloat(std::string_view name, float fallback = 0) const {
        for (const auto& [key, value] : _values) {
            if (key == name) {
                return value;
            }
        }
        return fallback;
    }
    void SetFloat(std::string_view name, float value) {
        for (auto& [key, held] : _values) {
            if (key == name) {
                held = value;
                return;
            }
        }
        _values.emplace_back(std::string(name), value);
    }

private:
    // A handful of values: a list is quicker to walk than a map to hash.
    std::vector<std::pair<std::string, float>> _values;
};

} // namespace eng
