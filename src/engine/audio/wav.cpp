/*
 * Decodes WAV bytes to interleaved 16-bit samples and encodes such samples back to a WAV image.
 * Reading from disk checks the size first, loads the whole file and hands it to the decoder. The
 * decoder walks the chunks to gather the format fields and a view of the sample data, and judges
 * them only after the walk, so the two chunks may come in either order. Samples are converted one
 * by one once the format has passed every check, since the conversion itself checks no bounds.
 */
#include "engine/audio/wav.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

namespace engine {

namespace {

// Each byte is widened to unsigned before its shift; a plain int shifted by 24 could run into the
// sign bit.
std::uint32_t le32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void putTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}
void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// The caller guarantees bits / 8 readable bytes at p and one of the accepted bit depths. Integer
// samples wider than 16 bits keep their top two bytes, without rounding.
std::int16_t sampleAt(const std::uint8_t* p, int bits, bool isFloat) {
    if (isFloat) {
        float f;
        std::memcpy(&f, p, 4);
        // A NaN would pass through clamp and has no defined rounding, so non-finite samples become
        // silence first. After that 1.0 gives 32767 and -1.0 gives -32767.
        if (!std::isfinite(f)) f = 0;
        return static_cast<std::int16_t>(std::lround(std::clamp(f, -1.0f, 1.0f) * 32767.0f));
    }
    switch (bits) {
        // 8-bit WAV samples are unsigned around 128: 128 becomes 0, 255 becomes 32512 and 0
        // becomes -32768.
        case 8: return static_cast<std::int16_t>((int(p[0]) - 128) << 8);
        case 16: return static_cast<std::int16_t>(le16(p));
        case 24: return static_cast<std::int16_t>(le16(p + 1));
        default: return static_cast<std::int16_t>(le16(p + 2));  // 32
    }
}

}  // namespace

Result<AudioClip> decodeWav(std::span<const std::uint8_t> b, const std::string& display) {
    auto fail = [&](const std::string& why) { return Error{display + ": " + why}; };
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return fail("not a RIFF/WAVE file");
    std::uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
    std::uint32_t rate = 0;
    bool haveFmt = false;
    std::span<const std::uint8_t> data;
    bool haveData = false;
    std::size_t pos = 12;
    while (pos + 8 <= b.size()) {
        const std::uint8_t* h = b.data() + pos;
        std::uint32_t size = le32(h + 4);
        std::size_t body = pos + 8;
        // Compared by subtraction, which cannot wrap because the loop condition keeps body within
        // the buffer.
        if (size > b.size() - body) {
            // A data chunk cut short (a truncated download) keeps what is there; any other is broken.
            if (std::memcmp(h, "data", 4) != 0) return fail("chunk \"" + std::string(reinterpret_cast<const char*>(h), 4) + "\" runs past the end of the file");
            size = static_cast<std::uint32_t>(b.size() - body);
        }
        if (std::memcmp(h, "fmt ", 4) == 0) {
            if (size < 16) return fail("format chunk too short");
            const std::uint8_t* f = b.data() + body;
            format = le16(f);
            channels = le16(f + 2);
            rate = le32(f + 4);
            blockAlign = le16(f + 12);
            bits = le16(f + 14);
            // The sub-format sits at offset 24 of the chunk, so it takes 26 bytes to hold it. A
            // shorter extensible chunk keeps 0xFFFE and is refused below.
            if (format == 0xFFFE && size >= 26) format = le16(f + 24);  // extensible: the sub-format's first two bytes
            haveFmt = true;
        } else if (std::memcmp(h, "data", 4) == 0) {
            data = b.subspan(body, size);
            haveData = true;
        }
        // Chunks start on even offsets, so an odd size is followed by a pad byte: a body of 5
        // bytes advances by 6. If the last pad byte is absent, pos passes the end by one and the
        // loop stops.
        pos = body + size + (size & 1u);
    }
    if (!haveFmt) return fail("no format chunk");
    if (!haveData) return fail("no data chunk");
    bool isFloat = format == 3;
    if (format != 1 && format != 3) return fail("sample format " + std::to_string(format) + " is not PCM or float");
    if (isFloat ? bits != 32 : (bits != 8 && bits != 16 && bits != 24 && bits != 32))
        return fail(std::to_string(bits) + "-bit samples are not supported");
    if (channels < 1 || channels > 8) return fail(std::to_string(channels) + " channels (1 to 8 supported)");
    if (rate < 1000 || rate > 384000) return fail("sample rate " + std::to_string(rate) + " Hz is out of range");
    std::size_t bytesPerSample = bits / 8u;
    // The samples must be tightly packed, as the conversion loop steps by bytesPerSample. 16-bit
    // stereo needs 4 here; 24-bit mono stored in 4-byte slots is refused.
    if (blockAlign != bytesPerSample * channels) return fail("block size " + std::to_string(blockAlign) + " does not match the format");

    AudioClip clip;
    clip.sampleRate = static_cast<int>(rate);
    clip.channels = channels;
    std::size_t count = data.size() / bytesPerSample;
    // Drops an incomplete last frame so the channels stay aligned: 10 bytes of 16-bit stereo are 5
    // samples, of which 4 are kept.
    count -= count % channels;
    clip.samples.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        clip.samples.push_back(sampleAt(data.data() + i * bytesPerSample, bits, isFloat));
    return clip;
}

Result<AudioClip> readWav(const std::filesystem::path& file, const std::string& display) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return Error{display + ": no such file"};
    auto size = std::filesystem::file_size(file, ec);
    if (ec) return Error{display + ": cannot read its size"};
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (size > kMaxWavBytes) return Error{display + ": " + std::to_string(size) + " bytes is larger than a sound may be"};
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // A file that could not be opened fails here too, since the stream is already in a failed
    // state.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        return Error{display + ": read failed"};
    return decodeWav(bytes, display);
}

std::vector<std::uint8_t> encodeWav(const AudioClip& clip) {
    std::vector<std::uint8_t> out;
    std::uint32_t dataBytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    // The RIFF size leaves out its own 8-byte tag and size field. Four samples make 8 data bytes,
    // so 44 is written here and the output is 52 bytes long.
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);
    put16(out, static_cast<std::uint16_t>(clip.channels));
    put32(out, static_cast<std::uint32_t>(clip.sampleRate));
    // Bytes per second: 44100 Hz stereo gives 176400.
    put32(out, static_cast<std::uint32_t>(clip.sampleRate * clip.channels * 2));
    put16(out, static_cast<std::uint16_t>(clip.channels * 2));
    put16(out, 16);
    putTag(out, "data");
    put32(out, dataBytes);
    for (std::int16_t s : clip.samples) put16(out, static_cast<std::uint16_t>(s));
    return out;
}

}  // namespace engine
