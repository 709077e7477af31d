/*
 * Writes a 44-byte WAV header with provisional sizes, appends samples while counting their bytes,
 * and seeks back on Close to fill in the two sizes. A file is complete only after Close, which the
 * destructor also calls.
 */
#include "platform/audio/WavFile.h"

#include <cerrno>
#include <cstring>

namespace dt {

namespace {
// Lowest byte first on any machine, as WAV requires: 44100 is written as 44 AC 00 00 in hex.
void Put32(std::FILE* f, uint32_t v) {
    const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    std::fwrite(b, 1, 4, f);
}
void Put16(std::FILE* f, uint16_t v) {
    const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
    std::fwrite(b, 1, 2, f);
}
}  // namespace

bool WavWriter::Open(const std::string& path, int sampleRate, int channels, std::string& error) {
    // Finishes a file still open from an earlier call, so a writer can be reused.
    Close();
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    bytes_ = 0;
    std::fwrite("RIFF", 1, 4, file_);
    Put32(file_, 36);
    std::fwrite("WAVEfmt ", 1, 8, file_);
    Put32(file_, 16);
    Put16(file_, 1);  // PCM
    Put16(file_, static_cast<uint16_t>(channels));
    Put32(file_, static_cast<uint32_t>(sampleRate));
    // Bytes a second: 48000 stereo frames of 4 bytes make 192000.
    Put32(file_, static_cast<uint32_t>(sampleRate * channels * 2));
    Put16(file_, static_cast<uint16_t>(channels * 2));
    Put16(file_, 16);
    std::fwrite("data", 1, 4, file_);
    Put32(file_, 0);
    return true;
}

void WavWriter::Write(const int16_t* samples, size_t count) {
    if (!file_) return;
    for (size_t i = 0; i < count; ++i) Put16(file_, static_cast<uint16_t>(samples[i]));
    bytes_ += static_cast<uint32_t>(count * 2);
}

void WavWriter::Close() {
    // Makes a second Close harmless, as when the destructor follows an explicit call.
    if (!file_) return;
    std::fseek(file_, 4, SEEK_SET);
    Put32(file_, 36 + bytes_);
    std::fseek(file_, 40, SEEK_SET);
    Put32(file_, bytes_);
    std::fclose(file_);
    file_ = nullptr;
}

bool WriteWav(const std::string& path, const SoundClip& clip, std::string& error) {
    WavWriter writer;
    if (!writer.Open(path, clip.sampleRate, 1, error)) return false;
    writer.Write(clip.samples.data(), clip.samples.size());
    // The writer's destructor fills in the sizes on return.
    return true;
}

}  // namespace dt
