/*
 * Serialises interleaved float samples as a WAV file: a 44-byte header, then one 16-bit integer
 * per sample. All numbers pass through put16, which emits the low byte first, so the file is
 * little-endian whatever the host's byte order.
 */
#include "WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace soundsynth {

namespace {

void put16(std::ofstream& out, uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    out.write(b, 2);
}

void put32(std::ofstream& out, uint32_t v) {
    put16(out, static_cast<uint16_t>(v & 0xFFFF));
    put16(out, static_cast<uint16_t>(v >> 16));
}

}  // namespace

bool WavFile::write(const std::string& path, const Pcm& pcm, std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    const uint32_t dataBytes = static_cast<uint32_t>(pcm.samples.size() * 2);
    const uint16_t blockAlign = static_cast<uint16_t>(pcm.channels * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own eight-byte preamble: 36 further header bytes plus the
    // samples.
    put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);  // integer PCM
    put16(out, static_cast<uint16_t>(pcm.channels));
    put32(out, static_cast<uint32_t>(pcm.rate));
    put32(out, static_cast<uint32_t>(pcm.rate) * blockAlign);
    put16(out, blockAlign);
    put16(out, 16);
    out.write("data", 4);
    put32(out, dataBytes);
    for (float s : pcm.samples) {
        // Clamping keeps the int16_t cast in range: 1.5 is stored as 32767, -1.0 as -32767.
        const long v = std::lround(std::clamp(static_cast<double>(s), -1.0, 1.0) * 32767.0);
        put16(out, static_cast<uint16_t>(static_cast<int16_t>(v)));
    }
    // Pushes buffered bytes out first, so a late write failure shows in the test below.
    out.flush();
    if (!out) {
        error = "short write to " + path;
        return false;
    }
    return true;
}

}  // namespace soundsynth
