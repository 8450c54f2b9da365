/*
 * Reads a recording back in two independent ways and makes the known pictures and tones to compare
 * it with. ProbeMediaFile decodes the whole file in-process, keeping stream facts, a few pixels of
 * the last picture and the first channel's samples. Those samples then go to the tone functions,
 * which look at the middle half of the sound and so ignore its ends. The ffprobe helpers run the
 * external tool through a shell and return or parse its text. The functions share no state between
 * calls.
 */
#include "core/vv/media_file/tests/support/media_file_probe.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "core/vv/video/video_frame_buffer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/samplefmt.h>
}

namespace vv {

namespace {

// Reads the first channel only. In planar formats data[0] holds just that channel, while
// interleaved ones need a step over the others: sample 3 of stereo FLT is at index 6. A format not
// listed reads as silence.
float SampleAt(const AVFrame* frame, int i) {
  const auto format = static_cast<AVSampleFormat>(frame->format);
  const int step =
      av_sample_fmt_is_planar(format) ? 1 : frame->ch_layout.nb_channels;
  switch (format) {
    case AV_SAMPLE_FMT_FLTP:
    case AV_SAMPLE_FMT_FLT:
      return reinterpret_cast<const float*>(frame->data[0])[i * step];
    case AV_SAMPLE_FMT_S16P:
    case AV_SAMPLE_FMT_S16:
      return reinterpret_cast<const int16_t*>(frame->data[0])[i * step] /
             32768.0f;
    case AV_SAMPLE_FMT_S32P:
    case AV_SAMPLE_FMT_S32:
      return static_cast<float>(
          reinterpret_cast<const int32_t*>(frame->data[0])[i * step] /
          2147483648.0);
    default:
      return 0;
  }
}

// The power of `frequency` in sound[begin, end), relative to the span's.
double SpanTonePower(const std::vector<float>& sound,
                     size_t begin,
                     size_t end,
                     int sample_rate,
                     double frequency) {
  // Correlates the span with a cosine and a sine, so the tone's own phase does not matter. A pure
  // tone of amplitude A over whole periods gives re² + im² = (A·n/2)² and total = A²·n/2, which
  // the last line turns into 1.
  double re = 0, im = 0, total = 0;
  for (size_t i = begin; i < end; ++i) {
    const double phase =
        2 * M_PI * frequency * static_cast<double>(i) / sample_rate;
    re += sound[i] * std::cos(phase);
    im += sound[i] * std::sin(phase);
    total += static_cast<double>(sound[i]) * sound[i];
  }
  const double n = static_cast<double>(end - begin);
  // A silent or empty span has no power to compare with and counts as 0 instead of dividing by
  // zero.
  return total > 0 ? 2 * (re * re + im * im) / n / total : 0;
}

}  // namespace

ProbedMedia ProbeMediaFile(const std::string& path,
                           const std::vector<std::pair<int, int>> points) {
  ProbedMedia media;
  AVFormatContext* input = nullptr;
  // A failed open frees the context itself, so nothing is left to close here; after a successful
  // one, every return has to close the input.
  if (avformat_open_input(&input, path.c_str(), nullptr, nullptr) < 0)
    return media;
  if (avformat_find_stream_info(input, nullptr) < 0) {
    avformat_close_input(&input);
    return media;
  }
  media.opened = true;
  // One slot per stream, so a packet's stream index finds its decoder. A slot stays null when the
  // stream cannot be decoded, yet its codec name is still listed.
  std::vector<AVCodecContext*> decoders(input->nb_streams, nullptr);
  for (unsigned i = 0; i < input->nb_streams; ++i) {
    const AVCodecParameters* par = input->streams[i]->codecpar;
    media.codecs.push_back(avcodec_get_name(par->codec_id));
    // With several streams of one kind, the last one's values stay.
    if (par->codec_type == AVMEDIA_TYPE_VIDEO) {
      media.width = par->width;
      media.height = par->height;
      media.frame_rate = av_q2d(input->streams[i]->avg_frame_rate);
    } else if (par->codec_type == AVMEDIA_TYPE_AUDIO) {
      media.sample_rate = par->sample_rate;
      media.channels = par->ch_layout.nb_channels;
    }
    const AVCodec* codec = avcodec_find_decoder(par->codec_id);
    if (!codec)
      continue;
    decoders[i] = avcodec_alloc_context3(codec);
    if (avcodec_parameters_to_context(decoders[i], par) < 0 ||
        avcodec_open2(decoders[i], codec, nullptr) < 0) {
      // Freeing also resets the slot to null, which makes the loops below pass over this stream.
      avcodec_free_context(&decoders[i]);
    }
  }
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  int64_t last_video_pts = -1;
  int video_index = -1;
  // Takes out every frame the decoder has ready. Receiving fails both when the decoder wants more
  // input and when it is finished, and either ends the loop.
  auto drain = [&](unsigned index) {
    AVCodecContext* c = decoders[index];
    while (avcodec_receive_frame(c, frame) >= 0) {
      if (c->codec_type == AVMEDIA_TYPE_VIDEO) {
        ++media.video_frames;
        video_index = static_cast<int>(index);
        // Keeps the highest timestamp. A picture without one carries AV_NOPTS_VALUE, the lowest
        // int64, and cannot raise it.
        if (frame->best_effort_timestamp > last_video_pts)
          last_video_pts = frame->best_effort_timestamp;
        // Rebuilt for every picture, so that only the last picture's values remain at the end.
        media.points.clear();
        std::vector<std::pair<int, int>> at = points;
        // The middle goes in front: points[0] is the centre and the caller's point k is found at k
        // + 1.
        at.insert(at.begin(), {frame->width / 2, frame->height / 2});
        for (const auto& [x, y] : at) {
          // Expects 8-bit 4:2:0 planes and points inside the picture. Chroma is halved both ways,
          // so the pixel (101, 51) takes its U and V from (50, 25).
          media.points.push_back(
              {frame->data[0][y * frame->linesize[0] + x],
               frame->data[1][(y / 2) * frame->linesize[1] + x / 2],
               frame->data[2][(y / 2) * frame->linesize[2] + x / 2]});
        }
      } else if (c->codec_type == AVMEDIA_TYPE_AUDIO) {
        // nb_samples counts per channel, so one pass covers the first channel exactly.
        for (int i = 0; i < frame->nb_samples; ++i)
          media.sound.push_back(SampleAt(frame, i));
      }
      av_frame_unref(frame);
    }
  };
  while (av_read_frame(input, packet) >= 0) {
    const unsigned index = static_cast<unsigned>(packet->stream_index);
    // The slots were counted before reading began; a stream that shows up later has none.
    if (index < decoders.size() && decoders[index] &&
        avcodec_send_packet(decoders[index], packet) >= 0) {
      drain(index);
    }
    av_packet_unref(packet);
  }
  for (unsigned i = 0; i < decoders.size(); ++i) {
    // A null packet tells the decoder that the input is over, and it then gives out the pictures
    // or sound it was still holding back. Without this the end of the file would be missing.
    if (decoders[i] && avcodec_send_packet(decoders[i], nullptr) >= 0)
      drain(i);
  }
  // A timestamp marks where a picture begins, so one frame's length is added. With a time base of
  // 1/1000, a start of 0, a last timestamp of 2960 and 25 frames a second, this is 2.96 + 0.04 = 3
  // seconds. The stream belongs to the input, so this has to come before the close.
  if (video_index >= 0 && media.frame_rate > 0) {
    const AVStream* stream = input->streams[video_index];
    media.video_seconds =
        (last_video_pts -
         (stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time)) *
            av_q2d(stream->time_base) +
        1.0 / media.frame_rate;
  }
  av_frame_free(&frame);
  av_packet_free(&packet);
  for (AVCodecContext*& c : decoders)
    avcodec_free_context(&c);
  avformat_close_input(&input);
  return media;
}

// A tone crosses zero twice per cycle. One second of 440 Hz at 48000 Hz leaves samples 12000 to
// 36000, with about 440 crossings: 440 / 2 * 48000 / 24000 = 440.
double ToneFrequency(const std::vector<float>& sound, int sample_rate) {
  const size_t begin = sound.size() / 4, end = sound.size() * 3 / 4;
  if (end <= begin + 1 || sample_rate <= 0)
    return 0;
  int crossings = 0;
  for (size_t i = begin + 1; i < end; ++i) {
    if ((sound[i - 1] < 0) != (sound[i] < 0))
      ++crossings;
  }
  return crossings / 2.0 * sample_rate / static_cast<double>(end - begin);
}

double TonePower(const std::vector<float>& sound,
                 int sample_rate,
                 double frequency) {
  return SpanTonePower(sound, sound.size() / 4, sound.size() * 3 / 4,
                       sample_rate, frequency);
}

double TonePowerInPieces(const std::vector<float>& sound,
                         int sample_rate,
                         double frequency,
                         double piece_seconds) {
  const size_t begin = sound.size() / 4, end = sound.size() * 3 / 4;
  // A length in whole samples: 0.25 seconds at 48000 Hz is 12000. A length of 0 has to leave here,
  // since the loop below would never move on.
  const auto piece = static_cast<size_t>(piece_seconds * sample_rate);
  if (piece == 0)
    return 0;
  double sum = 0;
  int pieces = 0;
  // A rest shorter than a piece is left out: 24000 samples in pieces of 10000 make two pieces. A
  // span shorter than one piece gives 0.
  for (size_t at = begin; at + piece <= end; at += piece, ++pieces)
    sum += SpanTonePower(sound, at, at + piece, sample_rate, frequency);
  return pieces > 0 ? sum / pieces : 0;
}

scoped_refptr<I420Buffer> SolidPicture(int width,
                                       int height,
                                       uint8_t y,
                                       uint8_t u,
                                       uint8_t v) {
  scoped_refptr<I420Buffer> buffer = I420Buffer::Create(width, height);
  PaintSolid(buffer.get(), y, u, v);
  return buffer;
}

void PaintSolid(I420Buffer* buffer, uint8_t y, uint8_t u, uint8_t v) {
  // Goes row by row because the stride, not the width, leads from one row to the next.
  for (int row = 0; row < buffer->Height(); ++row) {
    std::fill_n(buffer->MutableDataY() + row * buffer->StrideY(),
                buffer->Width(), y);
  }
  for (int row = 0; row < buffer->ChromaHeight(); ++row) {
    std::fill_n(buffer->MutableDataU() + row * buffer->StrideU(),
                buffer->ChromaWidth(), u);
    std::fill_n(buffer->MutableDataV() + row * buffer->StrideV(),
                buffer->ChromaWidth(), v);
  }
}

scoped_refptr<base::RefCountedBytes> SineBlock(int frames,
                                               int sample_rate,
                                               int channels,
                                               double frequency,
                                               int64_t first) {
  // Two bytes for each 16-bit sample of each channel.
  auto block = base::MakeRefCounted<base::RefCountedBytes>(
      static_cast<size_t>(frames) * channels * 2);
  auto* samples = block->front_as<int16_t>();
  for (int i = 0; i < frames; ++i) {
    // Time counts from the absolute sample number, so a block with `first` 480 carries on without
    // a jump from one of 480 frames that started at 0.
    const double t = static_cast<double>(first + i) / sample_rate;
    const auto value =
        static_cast<int16_t>(12000 * std::sin(2 * M_PI * frequency * t));
    // The same value goes to each channel, so a reader of the first channel alone gets the whole
    // tone.
    for (int c = 0; c < channels; ++c)
      samples[i * channels + c] = value;
  }
  return block;
}

namespace {

// Collects the command's standard output up to its end. The exit status is not passed on, so a
// command that fails without output looks the same as one that could not start.
std::string RunCommand(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe)
    return output;
  char chunk[4096];
  size_t got;
  while ((got = fread(chunk, 1, sizeof(chunk), pipe)) > 0)
    output.append(chunk, got);
  pclose(pipe);
  return output;
}

}  // namespace

std::string RunFfprobe(const std::string& path) {
  return RunCommand("ffprobe -v error -show_streams -show_format '" + path +
                    "' 2>/dev/null");
}

// A line "video,1.960000,0.040000" ends at 2.0 seconds. Lines with fewer than two commas are
// passed over.
PacketEnds ProbePacketEnds(const std::string& path) {
  // One "type,time,duration" line per packet.
  const std::string lines = RunCommand(
      "ffprobe -v error -show_entries packet=codec_type,pts_time,duration_time "
      "-of csv=p=0 '" +
      path + "' 2>/dev/null");
  PacketEnds ends;
  size_t start = 0;
  while (start < lines.size()) {
    // The last line may lack its newline and then runs to the end of the text.
    size_t end = lines.find('\n', start);
    if (end == std::string::npos)
      end = lines.size();
    const std::string line = lines.substr(start, end - start);
    start = end + 1;
    const size_t first = line.find(',');
    const size_t second =
        first == std::string::npos ? first : line.find(',', first + 1);
    if (second == std::string::npos)
      continue;
    const std::string type = line.substr(0, first);
    char* rest = nullptr;
    const std::string time_text = line.substr(first + 1, second - first - 1);
    const double time = std::strtod(time_text.c_str(), &rest);
    // Nothing was converted, as with "N/A": a packet without a time cannot be placed. An
    // unreadable duration, in contrast, counts as 0.
    if (rest == time_text.c_str())
      continue;
    const double duration = std::strtod(line.c_str() + second + 1, nullptr);
    double* slot = type == "video"   ? &ends.video
                   : type == "audio" ? &ends.audio
                                     : nullptr;
    // Takes the highest end and not the last one, because packets are stored in decoding order,
    // where presentation times can go back. Other packet types have no slot.
    if (slot)
      *slot = std::max(*slot, time + duration);
  }
  return ends;
}

}  // namespace vv
