// Reads a recorded media file back with libavformat and libavcodec: what
// its streams are, and what the pictures and sound decode to.
#ifndef CORE_VV_MEDIA_FILE_TESTS_SUPPORT_MEDIA_FILE_PROBE_H_
#define CORE_VV_MEDIA_FILE_TESTS_SUPPORT_MEDIA_FILE_PROBE_H_

#include <cstdint>
#include <string>
#include <vector>

#include "base/ref_counted.h"
#include "base/ref_counted_memory.h"

namespace vv {

class I420Buffer;

struct ProbedMedia {
  bool opened = false;
  // Codec names in stream order ("h264", "aac", "flv1", "mp3").
  std::vector<std::string> codecs;
  int width = 0;
  int height = 0;
  double frame_rate = 0;
  int sample_rate = 0;
  int channels = 0;
  double video_seconds = 0;
  int video_frames = 0;
  // Y, U, V of the middle pixel of the last decoded picture, and of the
  // sample points given to ProbeMediaFile.
  std::vector<std::vector<int>> points;
  // Samples of the first channel, scaled to -1..1.
  std::vector<float> sound;
};

// `points`: x, y pairs in the picture, sampled in the last picture.
ProbedMedia ProbeMediaFile(const std::string& path,
                           const std::vector<std::pair<int, int>> points = {});

// The frequency of a tone by its zero crossings, over the middle half.
double ToneFrequency(const std::vector<float>& sound, int sample_rate);
// The power of `frequency` in `sound`, relative to its whole power (0..1).
double TonePower(const std::vector<float>& sound,
                 int sample_rate,
                 double frequency);
// The same over the middle half cut into pieces of `piece_seconds`, each
// relative to its own power, averaged: a tone that went through a live
// mix whose source ran short now and then (each gap of silence moves the
// tone's phase, which one measure over the whole span sums away) counts
// as much as an unbroken one; a tone that is not there counts nothing.
double TonePowerInPieces(const std::vector<float>& sound,
                         int sample_rate,
                         double frequency,
                         double piece_seconds);

// A picture of one colour.
scoped_refptr<I420Buffer> SolidPicture(int width,
                                       int height,
                                       uint8_t y,
                                       uint8_t u,
                                       uint8_t v);
// Paints all of `buffer` in one colour.
void PaintSolid(I420Buffer* buffer, uint8_t y, uint8_t u, uint8_t v);
// `frames` of a sine tone starting at sample `first`, interleaved 16-bit.
scoped_refptr<base::RefCountedBytes> SineBlock(int frames,
                                               int sample_rate,
                                               int channels,
                                               double frequency,
                                               int64_t first);

// `ffprobe -show_streams -show_format` output, empty when it cannot run.
std::string RunFfprobe(const std::string& path);

// Where the last video and the last audio packet end (time plus duration,
// in seconds), as `ffprobe -show_packets` reads them; -1 for a stream
// without packets or a file ffprobe cannot read.
struct PacketEnds {
  double video = -1;
  double audio = -1;
};
PacketEnds ProbePacketEnds(const std::string& path);

}  // namespace vv

#endif  // CORE_VV_MEDIA_FILE_TESTS_SUPPORT_MEDIA_FILE_PROBE_H_
