/*
 * Plays a tone by computing its whole wave first and queueing it on an SDL audio device. Start
 * opens the device when first needed, replaces what is still queued and sets the device running.
 * It does not wait, so the caller times the tone and then calls Stop, which leaves the device open
 * for the next one.
 */
#include "platform/sdl/sdl_tone.h"

#include <SDL.h>

#include <utility>

#include "platform/sdl/standard_error_silenced.h"

namespace symdiag::sdl {
namespace {

// Loud enough to hear, far from the painful full scale of a PC speaker.
constexpr std::int16_t kAmplitude = 6000;

}  // namespace

std::vector<std::int16_t> SquareWave(int sampleRate, int hz, int ms, std::int16_t amplitude) {
  if (sampleRate <= 0 || hz <= 0 || ms <= 0) return {};
  // Multiplied as long long, since 44100 samples a second for 60000 ms already exceeds a 32-bit
  // int. The division rounds down to whole samples.
  const long long count = static_cast<long long>(sampleRate) * ms / 1000;
  std::vector<std::int16_t> samples(static_cast<std::size_t>(count));
  for (long long i = 0; i < count; ++i) {
    // Which half period sample i falls in, counted in exact integers.
    const long long halfPeriod = i * 2 * hz / sampleRate;
    // At 44100 samples a second and 441 Hz, samples 0 to 49 are high, 50 to 99 low, and so on.
    samples[static_cast<std::size_t>(i)] =
        (halfPeriod % 2 == 0) ? amplitude : static_cast<std::int16_t>(-amplitude);
  }
  return samples;
}

AudioDevice::~AudioDevice() {
  if (id_ != 0) SDL_CloseAudioDevice(id_);
}

AudioDevice& AudioDevice::operator=(AudioDevice&& other) noexcept {
  if (this != &other) {
    if (id_ != 0) SDL_CloseAudioDevice(id_);
    // Leaves the other holder with 0, so that its destructor does not close the device taken over
    // here.
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

bool SdlTone::OpenDevice() {
  if (tried_) return static_cast<bool>(device_);
  // Set before the attempt, so a failure is reported once and later tones return at once without
  // trying again.
  tried_ = true;
  StandardErrorSilenced quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    ReportSdlFailure(report_, "SDL_InitSubSystem(SDL_INIT_AUDIO)");
    return false;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = 44100;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = 512;
  SDL_AudioSpec obtained{};
  device_ = AudioDevice(
      SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE));
  if (!device_) {
    ReportSdlFailure(report_, "SDL_OpenAudioDevice");
    return false;
  }
  // SDL may pick another rate than the one wanted; the wave must be computed at the real rate to
  // keep its pitch and length.
  sampleRate_ = obtained.freq;
  return true;
}

void SdlTone::Start(int hz, int ms) {
  if (!OpenDevice()) return;
  const std::vector<std::int16_t> samples = SquareWave(sampleRate_, hz, ms, kAmplitude);
  if (samples.empty()) return;
  SDL_ClearQueuedAudio(device_.Id());
  if (SDL_QueueAudio(device_.Id(), samples.data(),
                     static_cast<Uint32>(samples.size() * sizeof samples[0])) != 0) {
    ReportSdlFailure(report_, "SDL_QueueAudio");
    return;
  }
  // SDL opens a device paused, and Stop pauses it again, so each tone has to unpause it.
  SDL_PauseAudioDevice(device_.Id(), 0);
}

void SdlTone::Stop() {
  if (!device_) return;
  SDL_PauseAudioDevice(device_.Id(), 1);
  SDL_ClearQueuedAudio(device_.Id());
}

}  // namespace symdiag::sdl
