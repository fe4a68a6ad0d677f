#pragma once
// Audio clips: sounds and music tracks addressed by their asset path without the extension
// ("music/Track_map" finds "music/Track_map.ogg"; ".ogg", ".wav" and ".mp3" are tried in that
// order). A clip is metadata only: its name, its file and its length. Devices decode the file
// (or synthesise a placeholder's samples) when they first play it, so a machine without audio
// never reads a sample.
//
// Lengths are read from the file's headers here, not by a device, so the silent device and the
// real one report the same length for every clip: WAV from its data chunk, Ogg Vorbis and Opus
// from the last page's granule position, MP3 from its Xing/Info/VBRI header or by walking its
// frames. A file whose length cannot be read logs one error and plays as a placeholder.
//
// Placeholders stand in for names the game uses but assets/ lacks. The caller decides which
// names deserve one (LoadOrPlaceholder); Load alone reports a missing clip as nullptr, quietly,
// so the caller can word the failure. Placeholder samples are synthesised from the clip's name
// (see AudioPlaceholder.h): the same name always gives the same samples and length.
//
// Clips are cached by path for the current asset root (a new root starts a new cache). A clip
// is immutable and shared; its id is unique in the process, for devices' decoded caches.
// Main thread only.

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class ClipKind {
    Effect, // a short tone or chirp
    Music,  // a loopable pattern
};

class AudioClip {
public:
    // The last part of the path, without extension: "Sounds/button_click" -> "button_click".
    const std::string& name() const { return _name; }
    // The asset path it was loaded by (without extension).
    const std::string& path() const { return _path; }
    // The file on disk; empty for a placeholder.
    const std::filesystem::path& file() const { return _file; }
    bool isPlaceholder() const { return _file.empty(); }
    ClipKind kind() const { return _kind; }

    int frequency() const { return _frequency; } // sample frames per second
    int channels() const { return _channels; }
    int64_t samples() const { return _samples; } // sample frames
    // Seconds: samples / frequency.
    float length() const;
    double exactLength() const;

    uint64_t id() const { return _id; }

    // A clip with these properties, outside the store (devices and tests).
    static std::shared_ptr<const AudioClip> Make(std::string path, std::filesystem::path file, ClipKind kind,
                                                 int frequency, int channels, int64_t samples);

private:
    AudioClip() = default;

    std::string _name;
    std::string _path;
    std::filesystem::path _file;
    ClipKind _kind = ClipKind::Effect;
    int _frequency = 0;
    int _channels = 0;
    int64_t _samples = 0;
    uint64_t _id = 0;
};

using ClipPtr = std::shared_ptr<const AudioClip>;

class AudioClips {
public:
    // "Audio clip could not be read, using a placeholder: <file>" (error)
    static constexpr std::string_view UnreadableText = "Audio clip could not be read, using a placeholder: ";
    static constexpr std::array<std::string_view, 3> Extensions = {".ogg", ".wav", ".mp3"};

    // The clip at this asset path, or nullptr (without a log line) when no file is there.
    // A path may carry one of the extensions itself. An unreadable file plays as a placeholder
    // of the given kind.
    static ClipPtr Load(std::string_view path, ClipKind kind = ClipKind::Effect);
    // The clip at this path, or a placeholder of that kind when no file is there.
    static ClipPtr LoadOrPlaceholder(std::string_view path, ClipKind kind);
    // A placeholder for the path, without looking on disk.
    static ClipPtr Placeholder(std::string_view path, ClipKind kind);
    // Every clip in the folder and its sub-folders (files with one of the extensions), sorted by
    // path; an absent folder gives an empty list without a log line.
    static std::vector<ClipPtr> LoadFolder(std::string_view folder);

    static void ClearCache();
};

} // namespace eng
