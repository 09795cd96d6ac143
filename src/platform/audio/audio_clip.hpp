#pragma once
// A sound: mono float samples, synthesised at start-up (no asset files).

#include <memory>
#include <string>
#include <vector>

namespace platform {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::shared_ptr<const std::vector<float>> samples;

    float length() const {
        return samples ? static_cast<float>(samples->size()) / static_cast<float>(sampleRate)
                       : 0.0f;
    }
};

using ClipRef = std::shared_ptr<const AudioClip>;

}  // namespace platform
