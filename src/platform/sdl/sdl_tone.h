// The tone: a square wave through SDL audio. The device is opened at the
// first tone; without one the tone is silent (the caller still waits).
#pragma once

#include <cstdint>
#include <vector>

namespace symdiag::sdl {

// One tone of `hz` lasting `ms` as 16-bit samples at `sampleRate`: a square
// wave of amplitude `amplitude` starting on its high half.
std::vector<std::int16_t> SquareWave(int sampleRate, int hz, int ms, std::int16_t amplitude);

class SdlTone {
 public:
  SdlTone() = default;
  ~SdlTone();
  SdlTone(const SdlTone&) = delete;
  SdlTone& operator=(const SdlTone&) = delete;

  // Starts sounding; returns at once. Nothing happens without a device.
  void Start(int hz, int ms);
  // Silences whatever is still sounding.
  void Stop();

 private:
  bool OpenDevice();

  bool tried_ = false;
  std::uint32_t device_ = 0;
  int sampleRate_ = 0;
};

}  // namespace symdiag::sdl
