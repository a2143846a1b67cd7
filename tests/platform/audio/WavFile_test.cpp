/*
 * Builds small wav files in memory, byte by byte, and checks what the parser makes of them. The
 * helpers nest: le writes numbers, chunk wraps a body with its name and size, format builds the
 * format chunk, and riff puts the outer header around the chunks. One table holds files that must
 * parse to given samples, another holds files that must be refused with a given reason, and a last
 * test writes a file to disk and reads it back.
 */
#include "platform/audio/WavFile.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using engine::WavFile;

// Writes the lowest byte first, so le(0x4000, 2) gives 00 40. At most 4 bytes can be asked for,
// because shifting a 32-bit value by 32 or more is undefined.
std::string le(std::uint32_t v, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
    return out;
}

// The size field holds the length without the padding: a 3-byte body is recorded as 3 but takes 4
// bytes after the 8-byte chunk header.
std::string chunk(const std::string& id, const std::string& body) {
    std::string out = id + le(static_cast<std::uint32_t>(body.size()), 4) + body;
    if (body.size() % 2 == 1) out += '\0';
    return out;
}

// A format chunk: plain, or the extensible one naming the encoding in its sub-format.
std::string format(int encoding, int channels, int rate, int bits, bool extensible = false) {
    const int frameBytes = channels * bits / 8;
    std::string body = le(extensible ? 0xFFFE : static_cast<std::uint32_t>(encoding), 2) + le(channels, 2) +
                       le(rate, 4) + le(rate * frameBytes, 4) + le(frameBytes, 2) + le(bits, 2);
    // The 22 counts the bytes that follow it: 2 + 4 + 2 + 14. The tail is given its length because
    // it starts with a zero byte, where a plain C string would end.
    if (extensible)
        body += le(22, 2) + le(bits, 2) + le(3, 4) + le(encoding, 2) +
                std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    return chunk("fmt ", body);
}

// The outer size covers the four letters of WAVE as well as the chunks, but not the eight bytes
// before them.
std::string riff(const std::string& chunks) {
    return "RIFF" + le(static_cast<std::uint32_t>(4 + chunks.size()), 4) + "WAVE" + chunks;
}

std::string floatBytes(float f) {
    std::uint32_t raw;
    std::memcpy(&raw, &f, 4);
    return le(raw, 4);
}

// le takes 32 bits at a time, so the low half goes first to keep all eight bytes in little-endian
// order.
std::string doubleBytes(double d) {
    std::uint64_t raw;
    std::memcpy(&raw, &d, 8);
    return le(static_cast<std::uint32_t>(raw), 4) + le(static_cast<std::uint32_t>(raw >> 32), 4);
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores. Samples of several channels are interleaved.
struct Encoding {
    const char* name;
    std::string file;
    std::vector<float> samples;
};

class WavEncodings : public ::testing::TestWithParam<Encoding> {};

// Each uncompressed encoding reads as the same -1..1 samples; an unknown chunk before the data is
// skipped, and a data chunk of odd length is padded as the format asks.
TEST_P(WavEncodings, ReadAsSamplesOfMinusOneToOne) {
    std::string error;
    const auto wav = WavFile::parse(GetParam().file, &error);
    ASSERT_TRUE(wav) << error;
    EXPECT_EQ(wav->rate, 22050);
    ASSERT_EQ(wav->samples.size(), GetParam().samples.size());
    for (std::size_t i = 0; i < wav->samples.size(); ++i)
        EXPECT_NEAR(wav->samples[i], GetParam().samples[i], 1e-6f) << i;
}

// Integers are scaled by half their range: the byte 0xC0 is (192 - 128) / 128 = 0.5, and 0xC00000
// in 24 bits is -4194304 / 8388608 = -0.5. CutShort promises 100 data bytes and has 3, which is
// one 2-byte frame and a stray byte that is dropped.
INSTANTIATE_TEST_SUITE_P(
    Table, WavEncodings,
    ::testing::Values(
        Encoding{"Unsigned8",
                 riff(format(1, 1, 22050, 8) + chunk("data", std::string("\x80\xC0\x00", 3))),
                 {0.0f, 0.5f, -1.0f}},
        Encoding{"Pcm16Stereo",
                 riff(chunk("LIST", "info") + format(1, 2, 22050, 16) +
                      chunk("data", le(0x4000, 2) + le(0x8000, 2))),
                 {0.5f, -1.0f}},
        Encoding{"Pcm24", riff(format(1, 1, 22050, 24) + chunk("data", le(0xC00000, 3))), {-0.5f}},
        Encoding{"Pcm32", riff(format(1, 1, 22050, 32) + chunk("data", le(0x20000000, 4))), {0.25f}},
        Encoding{"Float32", riff(format(3, 1, 22050, 32) + chunk("data", floatBytes(-0.75f))), {-0.75f}},
        Encoding{"Float64", riff(format(3, 1, 22050, 64) + chunk("data", doubleBytes(0.125))), {0.125f}},
        Encoding{
            "ExtensiblePcm16", riff(format(1, 1, 22050, 16, true) + chunk("data", le(0xC000, 2))), {-0.5f}},
        // A file cut short in its data plays the whole frames it has.
        Encoding{"CutShort",
                 riff(format(1, 1, 22050, 16)).append("data" + le(100, 4) + le(0x4000, 2) + "\x01"),
                 {0.5f}}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadFile {
    const char* name;
    std::string file;
    const char* says;
};

class BadWavFiles : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadWavFiles, AreRefusedSayingWhy) {
    std::string error;
    EXPECT_FALSE(WavFile::parse(GetParam().file, &error));
    EXPECT_NE(error.find(GetParam().says), std::string::npos) << error;
}

// ShortFormat has no data chunk either, so its row also fixes that the format complaint is the one
// reported.
INSTANTIATE_TEST_SUITE_P(
    Table, BadWavFiles,
    ::testing::Values(BadFile{"NotRiff", "not a wav file at all", "no RIFF WAVE header"},
                      BadFile{"NoFormat", riff(chunk("data", le(0, 2))), "no format chunk"},
                      BadFile{"NoData", riff(format(1, 1, 22050, 16)), "no data chunk"},
                      BadFile{"ShortFormat", riff(chunk("fmt ", le(1, 2))), "format chunk is cut short"},
                      BadFile{"Compressed", riff(format(2, 1, 22050, 4) + chunk("data", "\x01\x02")),
                              "unsupported sample format (encoding 2"},
                      BadFile{"NoChannels", riff(format(1, 0, 22050, 16) + chunk("data", le(0, 2))),
                              "unsupported channel count 0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WavFileWriting, SixteenBitPcmReadsBackClamped) {
    WavFile out;
    out.channels = 2;
    out.rate = 44100;
    out.samples = {0.5f, -0.25f, 2.0f, -2.0f};
    const std::string path = ::testing::TempDir() + "gripline_wav_roundtrip.wav";
    std::string error;
    ASSERT_TRUE(out.write(path, &error)) << error;
    const auto in = WavFile::read(path, &error);
    // Removed before the result is checked, so a failed read does not leave the file behind.
    std::remove(path.c_str());
    ASSERT_TRUE(in) << error;
    EXPECT_EQ(in->channels, 2);
    EXPECT_EQ(in->rate, 44100);
    const std::vector<float> expected = {0.5f, -0.25f, 1.0f, -1.0f};
    ASSERT_EQ(in->samples.size(), expected.size());
    // 16-bit storage rounds the samples, so each may differ by one step of 1/32767.
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(in->samples[i], expected[i], 1.0f / 32767) << i;
}

} // namespace
