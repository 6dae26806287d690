#pragma once
// A sound in memory: interleaved mono or stereo PCM, 16-bit or float, at a sample rate. Clips are
// made from buffers (content/ synthesises them) and shared by the sources that play them; the
// OpenAL backend uploads one the first time it is played.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sky {

class AudioClip {
public:
    enum class Format { Int16, Float32 };

    /// Bad data (channels other than 1 or 2, a rate <= 0, a ragged last frame) gives a log line
    /// and a usable clip: 1 channel, 44100 Hz, whole frames only.
    static std::shared_ptr<AudioClip> fromInt16(std::string name, int channels, int frequency,
                                                std::vector<int16_t> interleaved);
    static std::shared_ptr<AudioClip> fromFloat(std::string name, int channels, int frequency,
                                                std::vector<float> interleaved);
    /// A clip of known length whose samples are made by `make` the first time they are read
    /// (format, data, sample): a run that never hears it (the null backend keeps only play state
    /// and position) never pays for it. A made clip of another shape than announced gives a log
    /// line and is fitted to the announced frames.
    static std::shared_ptr<AudioClip> deferred(std::string name, int channels, int frequency, size_t frames,
                                               std::function<std::shared_ptr<AudioClip>()> make);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    Format format() const {
        if (make_) materialize();
        return format_;
    }
    /// Frames (samples per channel).
    size_t samples() const { return frames_; }
    /// Seconds.
    float length() const { return static_cast<float>(frames_) / static_cast<float>(frequency_); }

    const std::vector<int16_t>& int16Data() const {
        if (make_) materialize();
        return int16_;
    }
    const std::vector<float>& floatData() const {
        if (make_) materialize();
        return float_;
    }
    /// One sample as -1..1, whatever the format; 0 outside the clip.
    float sample(size_t frame, int channel = 0) const;

    /// Unique per clip made in this process (backends key their uploads on it).
    uint64_t serial() const { return serial_; }

private:
    AudioClip() = default;
    bool adopt(const std::string& name, int& channels, int& frequency, size_t count);
    void materialize() const;

    std::string name_;
    int channels_ = 1;
    int frequency_ = 44100;
    mutable Format format_ = Format::Int16;
    size_t frames_ = 0;
    mutable std::vector<int16_t> int16_;
    mutable std::vector<float> float_;
    mutable std::function<std::shared_ptr<AudioClip>()> make_; // set until a deferred clip is made
    uint64_t serial_ = 0;
};

} // namespace sky
