#pragma once
// The benches measure on the largest shipped level: the worst case the game loads.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

namespace rwbench {

// The text of the largest map under assets/Levels, or empty when there is none.
inline std::string LargestShippedLevelText() {
    const std::filesystem::path levels = std::filesystem::path(RUNEWICK_SOURCE_ASSETS) / "Levels";
    std::filesystem::path largestPath;
    uintmax_t largest = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(levels, error)) {
        if (entry.path().extension() == ".tmx" && entry.file_size() > largest) {
            largest = entry.file_size();
            largestPath = entry.path();
        }
    }
    if (largestPath.empty()) {
        return {};
    }
    std::ifstream in(largestPath, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

} // namespace rwbench
