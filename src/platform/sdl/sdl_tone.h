// The tone: a square wave through SDL audio. The device is opened at the
// first tone; without one the tone is silent (the caller still waits).
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/sdl/sdl_failure.h"

namespace symdiag::sdl {

// One tone of `hz` lasting `ms` as 16-bit samples at `sampleRate`: a square
// wave of amplitude `amplitude` starting on its high half.
std::vector<std::int16_t> SquareWave(int sampleRate, int hz, int ms, std::int16_t amplitude);

// An open SDL audio device (SDL names it by a number), closed with its
// holder; 0 holds none.
class AudioDevice {
 public:
  AudioDevice() = default;
  explicit AudioDevice(std::uint32_t id) : id_(id) {}
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;
  AudioDevice& operator=(AudioDevice&& other) noexcept;

  std::uint32_t Id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }

 private:
  std::uint32_t id_ = 0;
};

class SdlTone {
 public:
  // A device that cannot be opened, or a tone that cannot be queued, goes
  // to `report`.
  explicit SdlTone(FailureReport report) : report_(std::move(report)) {}
  SdlTone(const SdlTone&) = delete;
  SdlTone& operator=(const SdlTone&) = delete;

  // Starts sounding; returns at once. Nothing happens without a device.
  void Start(int hz, int ms);
  // Silences whatever is still sounding.
  void Stop();

 private:
  bool OpenDevice();

  FailureReport report_;
  bool tried_ = false;
  AudioDevice device_;
  int sampleRate_ = 0;
};

}  // namespace symdiag::sdl
