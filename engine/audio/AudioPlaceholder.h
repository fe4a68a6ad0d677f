#pragma once
// Synthesised stand-ins for sounds and tracks that assets/ does not have, so every name the
// game plays sounds and has a length.
//
// Everything follows from a hash of the clip's name (the last part of its path), never from a
// random source, so a name always gives the same samples and the same length:
//   Effect  a single tone or chirp of 0.2 to 0.8 s (a sweep up or down, with a quick attack
//           and a decay to silence), a frequency between 300 and 1500 Hz;
//   Music   a loop of 20 to 60 whole seconds: a short pentatonic phrase over a bass note,
//           repeated; every note dies away inside its slot, so the loop point is silent.
// Samples are 16-bit mono at kPlaceholderRate, so a placeholder's length is exactly its sample
// count / kPlaceholderRate.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace eng {

inline constexpr int kPlaceholderRate = 22050;

// 32-bit FNV-1a of the name.
uint32_t AudioNameHash(std::string_view name);

// Sample frames of the placeholder for this name and kind.
int64_t PlaceholderSamples(std::string_view name, ClipKind kind);

// The placeholder's samples (16-bit mono at kPlaceholderRate).
std::vector<int16_t> PlaceholderPcm(std::string_view name, ClipKind kind);

// A complete RIFF/WAVE file holding 16-bit PCM, for devices that decode files and for tests.
std::string EncodeWav(const std::vector<int16_t>& samples, int frequency, int channels = 1);

} // namespace eng
