#pragma once
// A sound as the mixer plays it: mono samples in [-1, 1] at a sample rate.
#include <string>
#include <vector>

namespace sg {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;      // samples per second
    std::vector<float> samples;  // mono, full scale at +-1
    // Length in seconds.
    float Seconds() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.0f; }
};

}  // namespace sg
