// Short media files made with FFmpeg's own encoders for the playback tests: a
// plain colour picture and a 440 Hz tone.
#ifndef CORE_VV_MEDIA_PLAYER_TESTS_SUPPORT_TEST_MEDIA_H_
#define CORE_VV_MEDIA_PLAYER_TESTS_SUPPORT_TEST_MEDIA_H_

#include <cstdint>
#include <string>

namespace vv::test {

struct Rgb {
  int r, g, b;
};

struct MediaSpec {
  const char* container;      // FFmpeg muxer name
  const char* video_encoder;  // null: no video
  int pixel_format;           // AVPixelFormat; -1 the encoder's first
  int width = 320;
  int height = 240;
  const char* audio_encoder;  // null: no sound
  Rgb colour{220, 40, 90};
  double seconds = 2.0;
  // Writes each packet no earlier than its time from the start, as a live
  // sender does (for network outputs).
  bool paced = false;
};

// Writes the file; an empty result on success, else what failed.
std::string MakeMediaFile(const std::string& path, const MediaSpec& spec);

// The frequency of the strongest bin of a DFT over `count` samples.
double DominantFrequency(const int16_t* samples, int count, int sample_rate);

// Level in dB relative to full scale (RMS).
double LevelDb(const int16_t* samples, int count);

}  // namespace vv::test

#endif  // CORE_VV_MEDIA_PLAYER_TESTS_SUPPORT_TEST_MEDIA_H_
