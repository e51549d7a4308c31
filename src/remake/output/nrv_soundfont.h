// The SoundFont synthesiser behind the remake's music, as the music player uses it: a SoundFont 2
// image loaded from memory, presets by bank and number, 32 channels with note on and off,
// controllers, pitch wheel and tuning, rendered as 48 kHz float stereo added into a buffer.
// The library's synthesiser sits behind it; tests put a fake in its place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

constexpr int kNrvSynthRate = 48000;  // frames a second, the mixer's
constexpr int kNrvSynthChannels = 32;
constexpr int kNrvSynthVoices = 256;        // all allocated at load, so rendering never allocates
constexpr float kNrvSynthStartGainDb = -12;  // until the first music request sets it
constexpr int kNrvPitchWheelCentre = 8192;

class NrvSoundFont {
 public:
  virtual ~NrvSoundFont() = default;
  // The index of the first preset of that bank and program number (0-127), -1 when none.
  virtual int FindPreset(int bank, int number) = 0;
  // The global gain in dB; minus infinity silences.
  virtual void SetGainDb(float db) = 0;
  // Ends the channel's voices at once.
  virtual void SoundsOff(int channel) = 0;
  // MIDI control change (0-127 each; other controller numbers are passed over).
  virtual void Control(int channel, int control, int value) = 0;
  // Releases the voices the sustain pedal holds.
  virtual void ReleaseSustained(int channel) = 0;
  // 0-16,383, 8,192 the centre.
  virtual void PitchWheel(int channel, int value) = 0;
  virtual void SetPreset(int channel, int preset) = 0;
  // Starts key 0-127 at velocity 1-127 with the channel's preset; the channel's note off and
  // sounds off end it.
  virtual void NoteOn(int channel, int key, int velocity) = 0;
  virtual void NoteOff(int channel, int key) = 0;
  // The channel's tuning in semitones, for its voices sounding and to come.
  virtual void SetTuning(int channel, float semitones) = 0;
  // Renders frames of interleaved stereo and adds them into out.
  virtual void Render(float* out, int frames) = 0;
};

// Loads a SoundFont 2 image (copied: the caller may free it afterwards), set up with 32
// channels, 256 voices and the start gain: null with SDL's error text when it is refused.
using NrvSoundFontLoader = std::unique_ptr<NrvSoundFont> (*)(const uint8_t* bytes, size_t size);
std::unique_ptr<NrvSoundFont> NrvLoadSoundFont(const uint8_t* bytes, size_t size);
// Replaces the loader (tests); null puts the library's back.
void NrvSetSoundFontLoader(NrvSoundFontLoader loader);
