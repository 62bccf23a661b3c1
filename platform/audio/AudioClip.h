#pragma once
// A named, immutable block of float PCM that any number of voices can play at once.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
public:
    static constexpr int kMaxChannels = 2;
    static constexpr int kMaxSampleRate = 384000;

    // Wraps raw samples (interleaved when stereo, nominally in [-1, 1]). Returns null with
    // one error line when the shape is unusable; samples that are not finite become silence.
    static AudioClipPtr fromPcm(std::string name, std::vector<float> samples, int sampleRate, int channels = 1);

    const std::string& name() const { return name_; }
    const std::vector<float>& samples() const { return samples_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    std::size_t frames() const { return samples_.size() / static_cast<std::size_t>(channels_); }
    double length() const { return static_cast<double>(frames()) / sampleRate_; }

private:
    AudioClip(std::string name, std::vector<float> samples, int sampleRate, int channels);

    std::string name_;
    std::vector<float> samples_;
    int sampleRate_;
    int channels_;
};

}  // namespace engine
