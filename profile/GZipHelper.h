#pragma once
// The text codec of every stored record (the local save, the cloud records, whole saves moved
// by the service codes):
//
//   UTF-8 text (N bytes) -> one gzip member (deflate, default level)
//   -> payload: N as a signed 32-bit little-endian integer, then the gzip bytes
//   -> standard Base64 ('+' '/', '=' padding, no line breaks).
//
// Decoding is strict because the text comes from storage and from the network:
//   - Base64 with a character outside the alphabet, a length that is not a multiple of 4,
//     misplaced padding or non-zero bits under the padding is unreadable;
//   - a count below 0 or above MaxCount is unreadable, checked before anything is allocated;
//   - the output buffer grows as bytes arrive and never beyond the count, so a lying count
//     cannot make us reserve memory the stream does not fill;
//   - a stream that ends (or runs out of input) before the count is reached is unreadable:
//     the text is never padded with zero bytes;
//   - a stream that ends exactly at the count has its CRC and length checked by zlib;
//   - a stream longer than the count is cut at the count without being decompressed further,
//     so its CRC cannot be checked; the record reader then sees the cut text. Bytes after the
//     gzip member are ignored.
// Every failure is raised as CodecError; the codec keeps no state and is safe on any thread.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace rw::profile {

// Text that cannot be encoded or decoded; what() says why.
class CodecError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class GZipHelper {
public:
    // The largest text the codec writes or reads: far above any profile, small enough that a
    // damaged count cannot exhaust a phone's memory.
    static constexpr int32_t MaxCount = 64 * 1024 * 1024;

    // Text (UTF-8) to stored text. Throws CodecError for a text over MaxCount bytes, which
    // Decompress would refuse, or when zlib fails.
    static std::string Compress(std::string_view text);
    // Stored text back to the UTF-8 text. Throws CodecError when the text is unreadable.
    static std::string Decompress(std::string_view text);

    // The out-parameter forms; `result` is only changed on success.
    static void Compress(std::string_view text, std::string& result) { result = Compress(text); }
    static void Decompress(std::string_view text, std::string& result) { result = Decompress(text); }

    // Standard Base64 with padding and without line breaks; Base64Decode is as strict as above.
    static std::string Base64Encode(std::string_view bytes);
    static std::string Base64Decode(std::string_view text);
};

} // namespace rw::profile
