/*
 * Holds sound samples as 16-bit integers or floats and reads both back as floats. The factories
 * pass their shape through adopt(), which repairs invalid values, and then fit the samples to it.
 * A deferred clip knows its shape at once, but sample() has materialize() produce the data on the
 * first valid read.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"

#include <atomic>

namespace sky {

namespace {
std::atomic<uint64_t> nextSerial{1};
}

// Corrects `channels` and `frequency` in place and returns false when something had to be
// repaired.
bool AudioClip::adopt(const std::string& name, int& channels, int& frequency, size_t count) {
    bool ok = true;
    if (channels != 1 && channels != 2) {
        LOG_WARN("audio: clip '" << name << "' has " << channels << " channels; read as mono");
        channels = 1;
        ok = false;
    }
    if (frequency <= 0) {
        LOG_WARN("audio: clip '" << name << "' has sample rate " << frequency << "; using 44100");
        frequency = 44100;
        ok = false;
    }
    if (count % static_cast<size_t>(channels) != 0) {
        LOG_WARN("audio: clip '" << name << "' ends in a partial frame; dropped");
        ok = false;
    }
    name_ = name;
    channels_ = channels;
    frequency_ = frequency;
    // Integer division drops a partial frame: 5 stereo samples make 2 frames, and the factories
    // then cut the data to 4.
    frames_ = count / static_cast<size_t>(channels);
    serial_ = nextSerial++;
    return ok;
}

std::shared_ptr<AudioClip> AudioClip::fromInt16(std::string name, int channels, int frequency,
                                                std::vector<int16_t> interleaved) {
    std::shared_ptr<AudioClip> c(new AudioClip());
    c->adopt(name, channels, frequency, interleaved.size());
    c->format_ = Format::Int16;
    interleaved.resize(c->frames_ * static_cast<size_t>(c->channels_));
    c->int16_ = std::move(interleaved);
    return c;
}

std::shared_ptr<AudioClip> AudioClip::fromFloat(std::string name, int channels, int frequency,
                                                std::vector<float> interleaved) {
    std::shared_ptr<AudioClip> c(new AudioClip());
    c->adopt(name, channels, frequency, interleaved.size());
    c->format_ = Format::Float32;
    interleaved.resize(c->frames_ * static_cast<size_t>(c->channels_));
    c->float_ = std::move(interleaved);
    return c;
}

std::shared_ptr<AudioClip> AudioClip::deferred(std::string name, int channels, int frequency, size_t frames,
                                              std::function<std::shared_ptr<AudioClip>()> make) {
    std::shared_ptr<AudioClip> c(new AudioClip());
    // Uses the same mono fallback as adopt(), so dividing the count gives `frames` back even for
    // an unsupported channel count.
    c->adopt(name, channels, frequency, frames * static_cast<size_t>(channels == 2 ? 2 : 1));
    c->make_ = std::move(make);
    return c;
}

void AudioClip::materialize() const {
    auto make = std::move(make_);
    // Cleared before the call so that the maker runs only once, even if it returns nothing.
    make_ = nullptr;
    std::shared_ptr<AudioClip> made = make ? make() : nullptr;
    if (!made || made->channels_ != channels_ || made->frequency_ != frequency_ || made->frames_ != frames_)
        LOG_WARN("audio: clip '" << name_ << "' was made in another shape than announced; fitted to " << frames_ << " frames");
    if (made) {
        format_ = made->format_;
        int16_ = std::move(made->int16_);
        float_ = std::move(made->float_);
    }
    // Pads with silence or cuts, so every index that sample() accepts exists even when the maker
    // failed.
    const size_t n = frames_ * static_cast<size_t>(channels_);
    if (format_ == Format::Int16) int16_.resize(n);
    else float_.resize(n);
}

float AudioClip::sample(size_t frame, int channel) const {
    // Checked first, so a read out of range returns silence without making the clip.
    if (frame >= frames_ || channel < 0 || channel >= channels_) return 0.0f;
    if (make_) materialize();
    size_t i = frame * static_cast<size_t>(channels_) + static_cast<size_t>(channel);
    // Dividing by 32768 maps -32768 to -1 and keeps 32767 just below 1.
    return format_ == Format::Float32 ? float_[i] : static_cast<float>(int16_[i]) / 32768.0f;
}

} // namespace sky
