// The text codec of stored records (local save, cloud records, service codes). Decoding is
// strict, so whatever it accepts is canonical: Base64 that decodes encodes back to the same
// text, and a decoded record text survives another trip through the codec unchanged.

#include <cstddef>
#include <cstdint>
#include <string>

#include "profile/GZipHelper.h"
#include "tests/fuzz/FuzzSupport.h"

using rw::profile::CodecError;
using rw::profile::GZipHelper;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rwfuzz::Setup();
    const std::string_view input = rwfuzz::Text(data, size);
    try {
        const std::string bytes = GZipHelper::Base64Decode(input);
        if (GZipHelper::Base64Encode(bytes) != input) {
            rwfuzz::Broken("accepted Base64 does not encode back to itself");
        }
    } catch (const CodecError&) {
    }
    std::string text;
    try {
        text = GZipHelper::Decompress(input);
    } catch (const CodecError&) {
        return 0;
    }
    if (text.size() > static_cast<size_t>(GZipHelper::MaxCount)) {
        rwfuzz::Broken("a decoded text is larger than the codec allows");
    }
    if (GZipHelper::Decompress(GZipHelper::Compress(text)) != text) {
        rwfuzz::Broken("a decoded text does not survive another trip through the codec");
    }
    return 0;
}
