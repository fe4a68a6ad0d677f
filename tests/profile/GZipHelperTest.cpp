#include "profile/GZipHelper.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {

using rw::profile::CodecError;
using rw::profile::GZipHelper;

// The raw payload (count + gzip bytes) behind a stored text.
std::string PayloadOf(const std::string& text) {
    return GZipHelper::Base64Decode(GZipHelper::Compress(text));
}

std::string WithCount(std::string payload, int32_t count) {
    auto raw = static_cast<uint32_t>(count);
    for (int i = 0; i < 4; ++i) {
        payload[static_cast<size_t>(i)] = static_cast<char>((raw >> (8 * i)) & 0xff);
    }
    return payload;
}

std::string Stored(const std::string& payload) {
    return GZipHelper::Base64Encode(payload);
}

TEST(GZipHelper, CountIsTheUtf8ByteCountLittleEndianBeforeAGzipMember) {
    std::string abc = PayloadOf("abc");
    ASSERT_GE(abc.size(), 4u + 18u);
    EXPECT_EQ(abc.substr(0, 4), std::string("\x03\x00\x00\x00", 4));
    EXPECT_EQ(static_cast<unsigned char>(abc[4]), 0x1f);
    EXPECT_EQ(static_cast<unsigned char>(abc[5]), 0x8b);
    EXPECT_EQ(static_cast<unsigned char>(abc[6]), 8); // deflate

    // "é" is one character of two UTF-8 bytes.
    EXPECT_EQ(PayloadOf("\xc3\xa9").substr(0, 4), std::string("\x02\x00\x00\x00", 4));
    // 300 bytes: the count spans two bytes.
    EXPECT_EQ(PayloadOf(std::string(300, 'x')).substr(0, 4), std::string("\x2c\x01\x00\x00", 4));
}

TEST(GZipHelper, StoredTextIsPlainBase64WithPadding) {
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},        {"f", "Zg=="},        {"fo", "Zm8="},
        {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"foobar", "Zm9vYmFy"},
    };
    for (auto [bytes, text] : vectors) {
        EXPECT_EQ(GZipHelper::Base64Encode(bytes), text);
        EXPECT_EQ(GZipHelper::Base64Decode(text), bytes);
    }
    std::string all;
    for (int i = 0; i < 256; ++i) {
        all.push_back(static_cast<char>(i));
    }
    std::string encoded = GZipHelper::Base64Encode(all);
    EXPECT_EQ(encoded.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    EXPECT_EQ(GZipHelper::Base64Decode(encoded), all);
    EXPECT_EQ(GZipHelper::Compress(std::string(5000, 'a')).find('\n'), std::string::npos);
}

TEST(GZipHelper, RoundTripsEmptySmallUnicodeAndLargeTexts) {
    // Large: incompressible bytes over several output blocks, so the growing buffer is exercised.
    std::mt19937 random(7);
    std::string large;
    for (int i = 0; i < 300'000; ++i) {
        large.push_back(static_cast<char>(' ' + random() % 90));
    }
    const std::string texts[] = {
        "",
        "abc",
        "{\"Name\":\"Zo\xc3\xab\",\"Rune\":\"\xe1\x9a\xb1\",\"Emoji\":\"\xf0\x9f\x8f\xb0\"}",
        std::string(1'000'000, '{'),
        large,
    };
    for (const auto& text : texts) {
        EXPECT_EQ(GZipHelper::Decompress(GZipHelper::Compress(text)), text) << "length " << text.size();
    }
    std::string out = "untouched";
    GZipHelper::Compress("abc", out);
    GZipHelper::Decompress(out, out);
    EXPECT_EQ(out, "abc");
}

TEST(GZipHelper, ReadsTextsOfAnotherGzipWriter) {
    // Written by a different gzip implementation (header time 0, other OS byte).
    EXPECT_EQ(GZipHelper::Decompress("DwAAAB+LCAAAAAAAAgOrVvJLzE1VslKKyj+8WqkWAFfU7xUPAAAA"),
              "{\"Name\":\"Zo\xc3\xab\"}");
}

TEST(GZipHelper, ImpossibleCountsAreRefusedBeforeAllocating) {
    const std::string good = PayloadOf("abc");
    // Negative and over the cap: refused outright. Within the cap but more than the stream
    // holds: refused when the stream ends, the buffer never grown past the bytes that came.
    for (int32_t count : {-1, INT32_MIN, GZipHelper::MaxCount + 1, INT32_MAX, GZipHelper::MaxCount, 4}) {
        EXPECT_THROW(GZipHelper::Decompress(Stored(WithCount(good, count))), CodecError) << count;
    }
    EXPECT_THROW(GZipHelper::Decompress(Stored(good.substr(0, 3))), CodecError);
    EXPECT_THROW(GZipHelper::Decompress(""), CodecError);
    EXPECT_THROW(GZipHelper::Compress(std::string(static_cast<size_t>(GZipHelper::MaxCount) + 1, ' ')),
                 CodecError);
}

TEST(GZipHelper, DamagedStreamsAreUnreadable) {
    std::string text = "{\"Name\":\"Player\",\"Gold\":1200,\"Quests\":[1,2,3,4,5,6,7,8,9]}";
    const std::string good = PayloadOf(text);
    const size_t trailer = good.size() - 8; // CRC32 then ISIZE
    struct Case {
        const char* what;
        std::string payload;
    };
    auto flip = [&](size_t at) {
        std::string p = good;
        p[at] = static_cast<char>(p[at] ^ 0x5a);
        return p;
    };
    const Case cases[] = {
        {"cut in the middle of the data", good.substr(0, 4 + (good.size() - 4) / 2)},
        {"trailer missing", good.substr(0, trailer)},
        {"last trailer byte missing", good.substr(0, good.size() - 1)},
        {"header only", good.substr(0, 14)},
        {"no gzip bytes", good.substr(0, 4)},
        {"CRC corrupted", flip(trailer)},
        {"length field corrupted", flip(good.size() - 1)},
        {"not gzip", WithCount(std::string(4, '\0') + std::string(40, 'z'), 3)},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(GZipHelper::Decompress(Stored(c.payload)), CodecError) << c.what;
    }
    // Bytes after the member are not part of it and are ignored.
    EXPECT_EQ(GZipHelper::Decompress(Stored(good + "junk")), text);
}

TEST(GZipHelper, StreamLongerThanTheCountIsCutAtTheCount) {
    EXPECT_EQ(GZipHelper::Decompress(Stored(WithCount(PayloadOf("abcdef"), 3))), "abc");
    EXPECT_EQ(GZipHelper::Decompress(Stored(WithCount(PayloadOf("abcdef"), 0))), "");
    std::string big(200'000, 'q');
    EXPECT_EQ(GZipHelper::Decompress(Stored(WithCount(PayloadOf(big), 70'000))), std::string(70'000, 'q'));
}

TEST(GZipHelper, BadBase64IsUnreadable) {
    const std::string good = GZipHelper::Compress("abc");
    const std::string cases[] = {
        good.substr(0, good.size() - 1), // length not a multiple of 4
        "AB!D" + good,                   // character outside the alphabet
        good.substr(0, 4) + "-_AA" + good.substr(8),
        good + "\n",
        "A===", // padding too long
        "AB=C", // padding before data
        "AB==AAAA",
        "AB==", // bits under the padding
        "ABC=",
        "====",
    };
    for (const auto& text : cases) {
        EXPECT_THROW(GZipHelper::Decompress(text), CodecError) << text;
    }
}

} // namespace
