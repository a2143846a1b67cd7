/*
 * Checks how WAV data becomes the mono float samples that the mixer uses. Most tests write a small
 * file to the temporary directory, load it and compare samples or length with values worked out
 * from the input. They cover mixing down, resampling, error messages and conversion put off until
 * first use. The last test walks the game's own sound files and limits their peak level.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

namespace {

using engine::AudioClip;

// Copies the number as it lies in memory. WAV fields are little-endian, so the result is right on
// a little-endian host.
void put32(std::ofstream& f, std::uint32_t v) {
    f.write(reinterpret_cast<const char*>(&v), 4);
}
void put16(std::ofstream& f, std::uint16_t v) {
    f.write(reinterpret_cast<const char*>(&v), 2);
}

// A 16-bit PCM WAV written byte by byte (little-endian host, as on every machine we build for).
std::filesystem::path writeWav(const std::string& name, int rate, int channels,
                               const std::vector<std::int16_t>& data) {
    // The process id keeps test processes running at the same time from overwriting each other's
    // files.
    const auto path = std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "-" + name);
    std::ofstream f(path, std::ios::binary);
    const auto bytes = static_cast<std::uint32_t>(data.size() * 2);
    f.write("RIFF", 4);
    // The RIFF size leaves out the first 8 bytes of the file. The header written here is 44 bytes,
    // so 36 of them count, plus the samples.
    put32(f, 36 + bytes);
    f.write("WAVEfmt ", 8);
    // The format chunk holds 16 bytes: format 1 for PCM, channels, rate, bytes per second, bytes
    // per frame and bits per sample. Their order is fixed by the file format.
    put32(f, 16);
    put16(f, 1);
    put16(f, static_cast<std::uint16_t>(channels));
    put32(f, static_cast<std::uint32_t>(rate));
    put32(f, static_cast<std::uint32_t>(rate * channels * 2));
    put16(f, static_cast<std::uint16_t>(channels * 2));
    put16(f, 16);
    f.write("data", 4);
    put32(f, bytes);
    // The stream is closed as the function returns, so the data has been written out by the time
    // the caller opens the path.
    f.write(reinterpret_cast<const char*>(data.data()), bytes);
    return path;
}

TEST(AudioClipLoading, StereoIsMixedDownToMono) {
    const auto path = writeWav("grip_stereo.wav", AudioClip::sampleRate, 2, {16384, 0, -16384, -16384});
    std::string error;
    auto clip = AudioClip::loadWav(path.string(), &error);
    ASSERT_TRUE(clip) << error;
    ASSERT_EQ(clip->samples.size(), 2u);
    // Full scale is 32768, so 16384 reads as 0.5, and averaged with a silent right channel it
    // gives 0.25. The second frame has -0.5 on both sides and keeps that value.
    EXPECT_NEAR(clip->samples[0], 0.25f, 1e-4f);
    EXPECT_NEAR(clip->samples[1], -0.5f, 1e-4f);
    std::filesystem::remove(path);
}

// At half the mixer's rate, 2205 frames last 0.1 s, and the length must survive the conversion.
// The constant level of 8192, or 0.25, makes each resampled value the same however neighbours are
// blended.
TEST(AudioClipLoading, OtherRatesAreResampledToTheMixerRate) {
    const auto path =
        writeWav("grip_rate.wav", AudioClip::sampleRate / 2, 1, std::vector<std::int16_t>(2205, 8192));
    std::string error;
    auto clip = AudioClip::loadWav(path.string(), &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_NEAR(clip->length(), 0.1, 1e-3);
    EXPECT_NEAR(clip->samples[100], 0.25f, 1e-4f);
    std::filesystem::remove(path);
}

TEST(AudioClipLoading, AMissingOrDamagedFileIsAnErrorNamingIt) {
    std::string error;
    EXPECT_FALSE(AudioClip::loadWav("/nonexistent/none.wav", &error));
    EXPECT_NE(error.find("none.wav"), std::string::npos);

    const auto path =
        std::filesystem::temp_directory_path() / ("grip_damaged_" + std::to_string(::getpid()) + ".wav");
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is loaded.
    std::ofstream(path) << "not a wav file at all";
    error.clear();
    EXPECT_FALSE(AudioClip::loadWav(path.string(), &error));
    EXPECT_NE(error.find(path.filename().string()), std::string::npos) << error;
    std::filesystem::remove(path);
}

// A scene's clip is checked as the scene loads and converted when it is first played or measured,
// to the same samples as a clip converted at once; a damaged file is refused at the check.
TEST(AudioClipLoading, AClipCheckedAtLoadIsConvertedWhenFirstUsed) {
    const auto path =
        writeWav("grip_later.wav", AudioClip::sampleRate / 2, 2, {16384, 0, -16384, -16384, 8192, 8192});
    // The temporary ifstream lives until the whole string has been built, so its buffer stays
    // valid while the iterators read it. The extra parentheses keep the line from being parsed as
    // a function declaration.
    std::string bytes((std::istreambuf_iterator<char>(std::ifstream(path, std::ios::binary).rdbuf())),
                      std::istreambuf_iterator<char>());
    // From here on the bytes in memory are the one source, so the later conversion can't depend on
    // the file.
    std::filesystem::remove(path);
    std::string error;
    auto now = AudioClip::fromWav(bytes, "now.wav", &error);
    auto later = AudioClip::checkWav(bytes, "later.wav", &error);
    ASSERT_TRUE(now && later) << error;
    // This has to come before length() is called, because measuring the clip is what fills the
    // samples.
    EXPECT_TRUE(later->samples.empty());
    EXPECT_DOUBLE_EQ(later->length(), now->length());
    // samples is a plain member and reading it converts nothing, so this comparison relies on the
    // length() call above.
    EXPECT_EQ(later->samples, now->samples);

    // Twenty bytes end right after the format chunk's own header, before its fields, so the check
    // must fail without reading further.
    EXPECT_FALSE(AudioClip::checkWav(bytes.substr(0, 20), "cut.wav", &error));
    EXPECT_NE(error.find("cut.wav: not a WAV file"), std::string::npos) << error;
}

// Every sound the game ships loads, and none reaches full scale: a clip made too loud is cut flat
// at its peaks, and sounds harsh wherever it plays.
TEST(AudioClipLoading, EveryGameSoundLoadsAndStaysBelowFullScale) {
    int seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(GRIP_ASSET_DIR) + "/audio")) {
        // Looks at the files directly in the folder, without going into subfolders, and passes
        // over other file types.
        if (entry.path().extension() != ".wav") continue;
        ++seen;
        const std::string name = entry.path().filename().string();
        std::string error;
        auto clip = AudioClip::loadWav(entry.path().string(), &error);
        ASSERT_TRUE(clip) << name << ": " << error;
        EXPECT_GT(clip->length(), 0.0) << name;
        float peak = 0.0f;
        for (float s : clip->samples)
            peak = std::max(peak, std::abs(s));
        EXPECT_LT(peak, 0.98f) << name << " reaches full scale";
    }
    // Without this the test would pass on a folder with no WAV files, having checked nothing.
    EXPECT_GT(seen, 0) << "no sounds found";
}

} // namespace
