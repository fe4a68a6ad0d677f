/*
 * Checks clips, placeholders and sources without any sound hardware. The helpers at the top
 * assemble just enough of a WAV, Ogg or MP3 file for its length to be read, and the tests write
 * those bytes under a temporary asset root. Playback goes from an AudioSource to a
 * NullAudioDevice, which logs each request and advances only when Step runs a frame. Tests
 * therefore compare what the source reports with what the device recorded. The installed device
 * and the asset root are global, so the fixture sets and resets both.
 */
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioPlaceholder.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Assets.h"
#include "tests/support/Harness.h"
#include "tests/support/TestFiles.h"

namespace {

namespace fs = std::filesystem;
using eng::AudioRecord;
using Kind = eng::AudioRecord::Kind;

// --- Hand-made file bodies: only the headers a length reader looks at are real.

std::string Le(uint64_t v, int bytes) {
    // Lowest byte first, as WAV and Ogg headers store numbers: Le(48000, 4) gives 80 BB 00 00. At
    // most 8 bytes may be asked for, because a shift of 64 or more is undefined.
    std::string s;
    for (int i = 0; i < bytes; ++i) {
        s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
    return s;
}

std::string Be32(uint32_t v) {
    // Highest byte first, as the Xing header wants it: 500 gives 00 00 01 F4. The braces build the
    // string from exactly four characters, so zero bytes are kept.
    return {static_cast<char>(v >> 24), static_cast<char>((v >> 16) & 0xFF),
            static_cast<char>((v >> 8) & 0xFF), static_cast<char>(v & 0xFF)};
}

std::string OggPage(uint64_t granule, uint32_t serial, uint32_t sequence, const std::string& payload) {
    // Builds a page with a single segment: 28 header bytes, then the payload. The payload must
    // stay below 255 bytes, since its length is one byte and 255 would mean that the packet goes
    // on in another segment.
    std::string page = "OggS";
    page += '\0';                                // version
    page += static_cast<char>(sequence ? 0 : 2); // first page begins the stream
    // Granule position, stream serial, page sequence and checksum. The checksum stays zero, so
    // these pages suit only a reader that does not verify it.
    page += Le(granule, 8) + Le(serial, 4) + Le(sequence, 4) + Le(0, 4);
    page += static_cast<char>(1);
    page += static_cast<char>(payload.size());
    return page + payload;
}

std::string VorbisFile(int rate, int channels, uint64_t lastGranule) {
    // The length 7 is given with the literal to cover the type byte and "vorbis". With the fields
    // behind it the identification header comes to 30 bytes. The clip length follows from the
    // granule: 88200 at 44100 Hz is 2 s.
    std::string id = std::string("\x01vorbis", 7) + Le(0, 4) + static_cast<char>(channels) + Le(rate, 4) +
                     std::string(14, '\0');
    // The last page carries no packet end (granule -1), so the reader must look one page back.
    return OggPage(0, 77, 0, id) + OggPage(lastGranule / 2, 77, 1, "a") + OggPage(lastGranule, 77, 2, "b") +
           OggPage(~uint64_t{0}, 77, 3, "c");
}

std::string OpusFile(int channels, int preSkip, uint64_t lastGranule) {
    // Opus counts granules at 48 kHz, and the pre-skip samples are not heard. A last granule of
    // 48312 with a pre-skip of 312 leaves 48000 samples, which is 1 s.
    std::string head = std::string("OpusHead") + '\x01' + static_cast<char>(channels) + Le(preSkip, 2) +
                       Le(48000, 4) + std::string(3, '\0');
    return OggPage(0, 5, 0, head) + OggPage(lastGranule, 5, 1, "x");
}

// MPEG-1 layer III, 128 kbit/s, 44.1 kHz, stereo: 417-byte frames of 1152 samples.
std::string Mp3Frame(bool xing = false, uint32_t xingFrames = 0) {
    std::string frame = "\xFF\xFB\x90";
    // The fourth header byte is zero and has to be appended by itself, because a literal assigned
    // to a string stops at the first NUL.
    frame += '\0';
    // 144 * 128000 / 44100 is 417.96, cut to 417. A wrong size would put the next frame's header
    // where the reader does not expect it.
    frame.resize(417, '\0');
    if (xing) {
        // In an MPEG-1 stereo frame the tag sits behind 4 header bytes and 32 bytes of side
        // information, hence 36. The flag value 1 says that a frame count follows. Replacing 12
        // bytes with 12 keeps the frame at 417.
        frame.replace(36, 12, "Xing" + Be32(1) + Be32(xingFrames));
    }
    return frame;
}

// MPEG-2 layer III, 64 kbit/s, 22.05 kHz, mono: 208-byte frames of 576 samples.
std::string Mpeg2Frame() {
    std::string frame = "\xFF\xF3\x80\xC0";
    // Half the samples per frame halve the factor: 72 * 64000 / 22050 is 208.98, cut to 208.
    frame.resize(208, '\0');
    return frame;
}

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        out += s;
    }
    return out;
}

class AudioTest : public rwtest::EngineTest {
protected:
    void SetUp() override {
        // The base class goes first: the temp folder used below comes from it.
        EngineTest::SetUp();
        device = std::make_shared<eng::NullAudioDevice>();
        eng::Audio::SetDevice(device);
        _savedRoot = eng::Assets::Root();
        root = temp->path() / "assets";
        fs::create_directories(root);
        eng::Assets::SetRoot(root);
    }
    void TearDown() override {
        // The device is uninstalled while sources may still exist. They keep the device they were
        // made on, and the fixture's own pointer holds it alive until the engine has been torn
        // down.
        eng::Audio::SetDevice(nullptr);
        eng::Assets::SetRoot(_savedRoot);
        EngineTest::TearDown();
    }

    // The returned source belongs to its game object, so tests get rid of it through the engine
    // and never delete it.
    eng::AudioSource* MakeSource(const char* name = "source") {
        return engine().CreateGameObject(name)->AddComponent<eng::AudioSource>();
    }
    // A clip of the given seconds at 1 kHz, outside the store.
    static eng::ClipPtr Clip(const char* name, double seconds) {
        // At 1000 Hz one sample is one millisecond, so 1.5 s becomes 1500 samples. Rounding keeps
        // a product just below a whole number from losing a sample.
        return eng::AudioClip::Make(name, {}, eng::ClipKind::Effect, 1000, 1,
                                    static_cast<int64_t>(std::lround(seconds * 1000)));
    }

    std::shared_ptr<eng::NullAudioDevice> device;
    fs::path root;

private:
    fs::path _savedRoot;
};

TEST_F(AudioTest, PlaceholdersAreDeterministicPerNameWithExactLengths) {
    struct Case {
        const char* name;
        eng::ClipKind kind;
    };
    const Case cases[] = {
        {"button_click", eng::ClipKind::Effect},
        {"rockpile_pickaxe01", eng::ClipKind::Effect},
        {"rewarding chime 28", eng::ClipKind::Effect},
        {"Track_map", eng::ClipKind::Music},
        {"Track_1", eng::ClipKind::Music},
        {"RW_intro", eng::ClipKind::Music},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto pcm = eng::PlaceholderPcm(c.name, c.kind);
        // The same name gives the same samples, and the folder is not part of the name: a
        // scene sound and a Sounds/ entry sound alike.
        EXPECT_EQ(pcm, eng::PlaceholderPcm(std::string("Sounds/") + c.name, c.kind));
        // PlaceholderSamples states the length separately from the generator, and the clip below
        // is checked against the same number, so the two must never drift apart.
        ASSERT_EQ(static_cast<int64_t>(pcm.size()), eng::PlaceholderSamples(c.name, c.kind));
        const double seconds = static_cast<double>(pcm.size()) / eng::kPlaceholderRate;
        if (c.kind == eng::ClipKind::Effect) {
            EXPECT_GE(seconds, 0.2);
            EXPECT_LE(seconds, 0.8);
        } else {
            EXPECT_GE(seconds, 20.0);
            EXPECT_LE(seconds, 60.0);
            EXPECT_EQ(pcm.size() % eng::kPlaceholderRate, 0u) << "a music loop lasts whole seconds";
            // The loop point is quiet: nothing is cut off where the track starts again.
            for (size_t i = pcm.size() - 20; i < pcm.size(); ++i) {
                EXPECT_LT(std::abs(pcm[i]), 200) << i;
            }
        }
        int peak = 0;
        for (int16_t v : pcm) {
            // The peak is taken in int, where the magnitude of -32768 fits; such a sample would
            // give 32768 and fail the clipping check.
            peak = std::max(peak, std::abs(static_cast<int>(v)));
        }
        EXPECT_GT(peak, 2000) << "audible";
        EXPECT_LT(peak, 32767) << "not clipped";

        // The asset root is an empty folder here, so no file can answer and the clip has to be a
        // placeholder. Its name drops the "Sounds/" folder.
        auto clip = eng::AudioClips::LoadOrPlaceholder(std::string("Sounds/") + c.name, c.kind);
        ASSERT_TRUE(clip);
        EXPECT_TRUE(clip->isPlaceholder());
        EXPECT_EQ(clip->name(), c.name);
        EXPECT_EQ(clip->samples(), static_cast<int64_t>(pcm.size()));
        EXPECT_DOUBLE_EQ(clip->exactLength(), seconds);
    }
    EXPECT_NE(eng::PlaceholderPcm("bomb", eng::ClipKind::Effect),
              eng::PlaceholderPcm("tornado", eng::ClipKind::Effect));
    // A missing clip is only a placeholder when asked for one, and says nothing either way.
    EXPECT_EQ(eng::AudioClips::Load("Sounds/nothing_here"), nullptr);
}

TEST_F(AudioTest, ClipLengthsComeFromTheFileHeaders) {
    struct Case {
        const char* file;
        std::string bytes;
        int frequency;
        int channels;
        double seconds;
    };
    // The tag header gives its body size in the last byte, 0x14 = 20, and 20 zero bytes follow. A
    // reader has to skip all 30 bytes to reach the first frame. The explicit length 10 keeps the
    // zeros inside the literal.
    const std::string id3 = std::string("ID3\x03\x00\x00\x00\x00\x00\x14", 10) + std::string(20, '\0');
    // Expected lengths follow from the contents. Stereo WAV: 8000 values over 2 channels are 4000
    // frames, 1 s at 4000 Hz. Plain MP3: frames are counted, 10 * 1152 / 44100 = 0.26 s. Xing: the
    // stated 500 frames win over the three present, about 13.06 s.
    const Case cases[] = {
        {"a/wav_mono.wav", eng::EncodeWav(std::vector<int16_t>(3000, 100), 2000), 2000, 1, 1.5},
        {"a/wav_stereo.wav", eng::EncodeWav(std::vector<int16_t>(8000, 7), 4000, 2), 4000, 2, 1.0},
        {"a/vorbis.ogg", VorbisFile(44100, 2, 88200), 44100, 2, 2.0},
        {"a/opus.ogg", OpusFile(1, 312, 48000 + 312), 48000, 1, 1.0},
        {"a/frames.mp3", Repeat(Mp3Frame(), 10), 44100, 2, 10 * 1152 / 44100.0},
        {"a/tagged.mp3", id3 + Repeat(Mp3Frame(), 3), 44100, 2, 3 * 1152 / 44100.0},
        {"a/xing.mp3", Mp3Frame(true, 500) + Repeat(Mp3Frame(), 2), 44100, 2, 500 * 1152 / 44100.0},
        {"a/mpeg2.mp3", Repeat(Mpeg2Frame(), 7), 22050, 1, 7 * 576 / 22050.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        rwtest::WriteFile(root / c.file, c.bytes);
        std::string path = c.file;
        // Cuts four characters, which fits the cases because each extension is a dot and three
        // letters.
        path.resize(path.size() - 4); // addressed without the extension
        auto clip = eng::AudioClips::Load(path);
        ASSERT_TRUE(clip);
        EXPECT_FALSE(clip->isPlaceholder());
        EXPECT_EQ(clip->frequency(), c.frequency);
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_NEAR(clip->exactLength(), c.seconds, 1e-9);
        EXPECT_EQ(eng::AudioClips::Load(c.file), clip) << "with its extension: the same cached clip";
    }
    // .ogg is tried before .wav.
    rwtest::WriteFile(root / "b/both.wav", eng::EncodeWav(std::vector<int16_t>(100, 0), 100));
    // The length shows which file was chosen: the WAV holds 100 samples at 100 Hz, 1 s, and the
    // Ogg 3000 at 1000 Hz, 3 s.
    rwtest::WriteFile(root / "b/both.ogg", VorbisFile(1000, 1, 3000));
    EXPECT_NEAR(eng::AudioClips::Load("b/both")->exactLength(), 3.0, 1e-9);

    // A damaged file is reported once and still plays, as a placeholder.
    log.ExpectError(std::string(eng::AudioClips::UnreadableText) + "b/broken.wav");
    rwtest::WriteFile(root / "b/broken.wav", "RIFF-not-really");
    auto broken = eng::AudioClips::Load("b/broken", eng::ClipKind::Music);
    ASSERT_TRUE(broken);
    EXPECT_TRUE(broken->isPlaceholder());
    EXPECT_EQ(broken->samples(), eng::PlaceholderSamples("broken", eng::ClipKind::Music));
    // A second load of the damaged file must not report it again, so the count below stays at 1.
    eng::AudioClips::Load("b/broken");
    EXPECT_EQ(log.Count("b/broken.wav"), 1);

    const auto folder = eng::AudioClips::LoadFolder("a");
    // One clip for each case written above, in sorted order with "a/frames" first and without
    // extensions. A further case under a/ changes the count, and one that sorts before "frames"
    // changes the first entry.
    ASSERT_EQ(folder.size(), 8u);
    EXPECT_EQ(folder.front()->path(), "a/frames");
    EXPECT_TRUE(eng::AudioClips::LoadFolder("no_such_folder").empty());

    // A folder of the root that is a link to another place still loads under the root's paths.
    std::filesystem::create_directory_symlink(root / "a", root / "linked");
    const auto linked = eng::AudioClips::LoadFolder("linked");
    ASSERT_FALSE(linked.empty());
    EXPECT_EQ(linked.front()->path(), "linked/frames");
}

TEST_F(AudioTest, NullDeviceKeepsTimeByTheFrameClockAndRecordsRequests) {
    auto* source = MakeSource();
    source->SetClip(Clip("one", 1.5));
    source->SetVolume(0.7f);
    source->Play();
    // Four quarters make exactly 1 s. The step has to stay within maximumDeltaTime, because the
    // engine clamps longer frames and the sums would come out short.
    Step(4, 0.25f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 1.0f);
    // Reaches 1.5 s, the very end of the clip; that already counts as finished, and the position
    // returns to zero.
    Step(2, 0.25f);
    EXPECT_FALSE(source->isPlaying()) << "a clip without loop runs out";
    EXPECT_EQ(source->time(), 0.0f);

    source->SetLoop(true);
    source->Play();
    Step(7, 0.25f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.25f) << "1.75 s into a looping 1.5 s clip";

    source->Pause();
    Step(4, 0.25f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.25f);
    source->UnPause();
    Step(1, 0.25f);
    EXPECT_FLOAT_EQ(source->time(), 0.5f);

    // The application's pause holds playback without the source knowing.
    device->SetApplicationPaused(true);
    Step(8, 0.25f);
    // Eight frames passed and the position did not move. Unlike Pause, this leaves no record, as
    // the list below shows.
    EXPECT_FLOAT_EQ(source->time(), 0.5f);
    device->SetApplicationPaused(false);
    Step(1, 0.25f);
    EXPECT_FLOAT_EQ(source->time(), 0.75f);

    source->Stop();
    EXPECT_FALSE(source->isPlaying());

    std::vector<std::string> seen;
    for (const AudioRecord& r : device->records()) {
        seen.push_back(std::string(eng::AudioRecordKindName(r.kind)) + " " + r.clip);
        // Both plays use the same voice: the source keeps it after a clip has run out.
        EXPECT_EQ(r.voice, source->voice());
        EXPECT_FLOAT_EQ(r.volume, 0.7f);
    }
    // The first clip ending by itself adds no Stop; only requests made through the source appear.
    EXPECT_EQ(seen,
              (std::vector<std::string>{"Play one", "Play one", "Pause one", "Resume one", "Stop one"}));
    const auto plays = device->RecordsOf(Kind::Play);
    EXPECT_FALSE(plays[0].loop);
    EXPECT_TRUE(plays[1].loop);
    EXPECT_DOUBLE_EQ(plays[0].time, 0.0);
    // A record carries the device's time at the request: the second Play came after six frames of
    // 0.25 s.
    EXPECT_DOUBLE_EQ(plays[1].time, 1.5);
}

TEST_F(AudioTest, OneShotsLayerOnTheSourceAndFollowItsVolume) {
    auto* source = MakeSource("Sound Emitter");
    source->SetVolume(0.5f);
    source->PlayOneShot(Clip("short", 0.5), 0.5f);
    source->PlayOneShot(Clip("long", 2.0));
    EXPECT_FALSE(source->isPlaying()) << "one-shots are not the main clip";
    EXPECT_EQ(device->OneShotsPlaying(source->voice()), (std::vector<std::string>{"short", "long"}));
    const auto shots = device->RecordsOf(Kind::OneShot);
    ASSERT_EQ(shots.size(), 2u);
    // A one-shot sounds at source volume times its own scale, 0.5 * 0.5 = 0.25. The second gave no
    // scale and gets the source's 0.5.
    EXPECT_FLOAT_EQ(shots[0].volume, 0.25f);
    EXPECT_FLOAT_EQ(shots[1].volume, 0.5f);

    source->SetVolume(0.2f);
    EXPECT_FLOAT_EQ(device->Volume(source->voice()), 0.2f) << "sounding one-shots follow the source";
    // 0.75 s later the 0.5 s shot has run out, while the 2 s shot still sounds.
    Step(3, 0.25f);
    EXPECT_EQ(device->OneShotsPlaying(source->voice()), (std::vector<std::string>{"long"}));
    source->Stop();
    EXPECT_TRUE(device->OneShotsPlaying(source->voice()).empty()) << "stopping cuts every one-shot";
}

TEST_F(AudioTest, SourceLifetimeAndClipChanges) {
    auto* source = MakeSource();
    source->SetLoop(true);
    source->SetClip(Clip("first", 3));
    source->Play();
    source->SetClip(Clip("second", 3));
    EXPECT_FALSE(source->isPlaying()) << "a new clip stops the old one";
    // Changing the clip goes to the device as an ordinary Stop, not as a silent swap.
    EXPECT_EQ(device->RecordsOf(Kind::Stop).size(), 1u);
    source->Play();
    source->Play(); // starts again from the beginning
    EXPECT_EQ(device->RecordsOf(Kind::Play).back().clip, "second");

    source->SetEnabled(false);
    EXPECT_EQ(device->VoiceCount(), 0u) << "a disabled source lets its voice go";
    source->Play();
    EXPECT_EQ(device->VoiceCount(), 0u) << "and plays nothing";
    source->SetEnabled(true);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    // Disabling gave up the voice, so this one was acquired after enabling again and must carry
    // the source's volume.
    EXPECT_FLOAT_EQ(device->Volume(source->voice()), 1.0f);

    // A source made on one device keeps it when another is installed, until it is gone.
    eng::Audio::SetDevice(nullptr);
    // Installing null selects the built-in null device instead of leaving none. The cast makes
    // both addresses pointers to the same interface type.
    EXPECT_EQ(&eng::Audio::Device(), static_cast<eng::IAudioDevice*>(&eng::Audio::DefaultNullDevice()));
    EXPECT_TRUE(source->isPlaying());
    engine().Destroy(&source->gameObject());
    // Destruction happens at the end of a frame, so the voice is only released after this step.
    Step();
    EXPECT_EQ(device->VoiceCount(), 0u);
}

} // namespace
