#pragma once
// Reading a sound file's length from its headers, without decoding it (see AudioClip.h).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace eng {

struct AudioFileInfo {
    int frequency = 0; // sample frames per second
    int channels = 0;
    int64_t samples = 0; // sample frames
};

// nullopt when the file is missing, not one of WAV, Ogg (Vorbis or Opus) or MP3, or damaged.
// The format is recognised from the bytes, not from the extension.
std::optional<AudioFileInfo> ReadAudioFileInfo(const std::filesystem::path& file);
std::optional<AudioFileInfo> ReadAudioInfo(std::string_view bytes);

} // namespace eng
