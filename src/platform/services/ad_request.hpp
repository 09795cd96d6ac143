#pragma once
// An ad request: what the game tells the SDK with every load. Built with its builder, as the
// SDK's own requests are:
//
//   AdRequest request = AdRequest::Builder().addTestDevice(id).build();
//
// A request that names this device as a test device is answered with test ads (marked as such
// on screen), never with ads that pay.

#include <string>
#include <utility>
#include <vector>

namespace platform {

struct AdRequest {
    std::vector<std::string> testDevices;
    class Builder;
};

class AdRequest::Builder {
  public:
    Builder& addTestDevice(std::string deviceId) {
        request_.testDevices.push_back(std::move(deviceId));
        return *this;
    }
    AdRequest build() const { return request_; }

  private:
    AdRequest request_;
};

}  // namespace platform
