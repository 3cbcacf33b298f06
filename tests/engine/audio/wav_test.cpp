/*
 * Checks the WAV decoder against files made in memory. Whole clips go through encodeWav and back,
 * while other sample formats and faulty headers are made by patching the header that encodeWav
 * writes for an empty clip. Decoding always yields 16-bit samples or an error that names the file
 * and the reason.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "engine/audio/wav.hpp"

namespace engine {
namespace {

std::vector<std::uint8_t> bytesOf(const AudioClip& c) { return encodeWav(c); }

// A header for `bits`-bit samples with the given format code and channels.
std::vector<std::uint8_t> wav(std::uint16_t format, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                              std::vector<std::uint8_t> data) {
    AudioClip c;
    c.channels = channels;
    c.sampleRate = static_cast<int>(rate);
    // The fields patched below are little-endian and only their low byte is written, so format,
    // bits, block size and data length must stay under 256. The RIFF size and byte rate keep the
    // values of the empty clip.
    auto out = encodeWav(c);  // 44-byte header with an empty data chunk
    out[20] = static_cast<std::uint8_t>(format);
    out[34] = static_cast<std::uint8_t>(bits);
    std::uint16_t align = static_cast<std::uint16_t>(channels * bits / 8);
    out[32] = static_cast<std::uint8_t>(align);
    out[40] = static_cast<std::uint8_t>(data.size());
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

TEST(Wav, SixteenBitStereoRoundTrips) {
    AudioClip c;
    c.sampleRate = 22050;
    c.channels = 2;
    c.samples = {0, -32768, 32767, 12, -7, 300};
    auto r = decodeWav(bytesOf(c), "x.wav");
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(r.value().samples, c.samples);
    EXPECT_EQ(r.value().channels, 2);
    EXPECT_EQ(r.value().sampleRate, 22050);
    // Length counts sample frames, not single values: six values in two channels are three frames.
    EXPECT_NEAR(r.value().length(), 3.0 / 22050, 1e-9);
}

TEST(Wav, OtherSampleWidthsBecomeSixteenBits) {
    float half = 0.5f;
    std::vector<std::uint8_t> f(4);
    // Copies the float in host byte order, which matches the file's little-endian layout on a
    // little-endian machine.
    std::memcpy(f.data(), &half, 4);
    struct Case {
        std::uint16_t format, bits;
        std::vector<std::uint8_t> data;
        std::int16_t expected;
    } cases[] = {{1, 8, {0xC0}, 0x4000}, {1, 24, {0x11, 0x22, 0x33}, 0x3322}, {1, 32, {0, 0, 0x44, 0x55}, 0x5544}, {3, 32, f, 16384}};
    for (auto& c : cases) {
        auto r = decodeWav(wav(c.format, 1, 8000, c.bits, c.data), "x.wav");
        ASSERT_TRUE(r.ok()) << r.error().message;
        ASSERT_EQ(r.value().samples.size(), 1u);
        // A tolerance of one allows for either rounding or a full scale of 32767.
        EXPECT_NEAR(r.value().samples[0], c.expected, 1) << c.bits;
    }
}

TEST(Wav, BrokenFilesAreRefusedSayingWhy) {
    // The format chunk claims 40 bytes but only two follow.
    std::vector<std::uint8_t> truncatedFmt = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 40, 0, 0, 0, 1, 0};
    struct Case {
        std::vector<std::uint8_t> bytes;
        const char* message;
    } cases[] = {
        {{}, "x.wav: not a RIFF/WAVE file"},
        {{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '}, "x.wav: not a RIFF/WAVE file"},
        {truncatedFmt, "x.wav: chunk \"fmt \" runs past the end of the file"},
        {wav(2, 1, 8000, 16, {}), "x.wav: sample format 2 is not PCM or float"},
        {wav(1, 1, 8000, 12, {}), "x.wav: 12-bit samples are not supported"},
        {wav(1, 0, 8000, 16, {}), "x.wav: 0 channels (1 to 8 supported)"},
        {wav(1, 1, 10, 16, {}), "x.wav: sample rate 10 Hz is out of range"},
    };
    for (auto& c : cases) {
        auto r = decodeWav(c.bytes, "x.wav");
        ASSERT_FALSE(r.ok()) << c.message;
        EXPECT_EQ(r.error().message, c.message);
    }
    // A data chunk cut short keeps the whole samples that are there.
    auto cut = wav(1, 1, 8000, 16, {1, 0, 2, 0, 3});
    // The header now claims 200 bytes while five are present. That is tolerated for sample data,
    // unlike for the format chunk: two whole samples are kept and the odd fifth byte is dropped.
    cut[40] = 200;
    auto r = decodeWav(cut, "x.wav");
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(r.value().samples, (std::vector<std::int16_t>{1, 2}));
}

}  // namespace
}  // namespace engine
