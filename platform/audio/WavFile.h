// 16-bit PCM WAV files, written as the samples come: the sizes in the header
// are filled in when the file is closed.
#pragma once

#include "platform/audio/Synth.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace dt {

class WavWriter {
public:
    WavWriter() = default;
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;
    ~WavWriter() { Close(); }

    bool Open(const std::string& path, int sampleRate, int channels, std::string& error);
    // Interleaved samples, count of them in all.
    void Write(const int16_t* samples, size_t count);
    void Close();

private:
    std::FILE* file_ = nullptr;
    uint32_t bytes_ = 0;
};

bool WriteWav(const std::string& path, const SoundClip& clip, std::string& error);

}  // namespace dt
