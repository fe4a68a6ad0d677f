#pragma once
// Compares a rendered frame with a checked-in reference picture, within a small tolerance.
//
// With the environment variable `updateVariable` set, the reference is rewritten from the
// frame and the test is skipped. On a mismatch the actual frame is written beside the test
// binary as `actualName`, where a developer finds it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/Image.h"

namespace rwtest {

struct ImageTolerance {
    int channel = 8;          // per-channel difference still counted as equal
    int maxDifferentPixels = 40;
};

// Returns false when the test should stop (reference rewritten or missing).
inline bool ExpectMatchesReference(const eng::Image& actual, const std::filesystem::path& reference,
                                   const char* updateVariable, const std::string& actualName,
                                   ImageTolerance tolerance = {}) {
    if (std::getenv(updateVariable)) {
        EXPECT_TRUE(eng::WritePng(reference, actual));
        return false;
    }
    auto expected = eng::LoadPng(reference);
    if (!expected) {
        ADD_FAILURE() << "missing reference " << reference;
        return false;
    }
    if (expected->width != actual.width || expected->height != actual.height) {
        ADD_FAILURE() << "reference " << reference << " is " << expected->width << "x" << expected->height
                      << ", the frame " << actual.width << "x" << actual.height;
        return false;
    }
    int different = 0;
    for (size_t i = 0; i < expected->pixels.size(); ++i) {
        const eng::Rgba& a = expected->pixels[i];
        const eng::Rgba& b = actual.pixels[i];
        const int d =
            std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
        different += d > tolerance.channel ? 1 : 0;
    }
    if (different > tolerance.maxDifferentPixels) {
        std::error_code ec;
        const std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
        const std::filesystem::path out = (ec ? std::filesystem::current_path() : folder) / actualName;
        eng::WritePng(out, actual);
        ADD_FAILURE() << different << " pixels differ from " << reference << "; the actual frame is in " << out;
    }
    return true;
}

} // namespace rwtest
