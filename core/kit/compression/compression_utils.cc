#include "compression/compression_utils.h"

#include <string.h>
#include <zlib.h>

#include <algorithm>
#include <limits>

namespace compression {

namespace {

// Window bits plus 16: zlib writes and expects the gzip wrapper.
constexpr int kGzipWindowBits = MAX_WBITS + 16;
constexpr int kMemLevel = 8;
// zlib counts in uInt; larger buffers are fed in pieces.
constexpr size_t kMaxChunk = std::numeric_limits<uInt>::max();
constexpr size_t kMinOutputStep = 64 * 1024;

uInt ChunkSize(size_t remaining) {
  return static_cast<uInt>(std::min(remaining, kMaxChunk));
}

// Hands zlib the next piece of `input` once it has taken the last one;
// `in_left` counts the bytes not handed over yet.
void FeedInput(z_stream* stream, std::string_view input, size_t* in_left) {
  if (stream->avail_in != 0 || *in_left == 0)
    return;
  const auto* in = reinterpret_cast<const Bytef*>(input.data());
  stream->next_in = const_cast<Bytef*>(in + (input.size() - *in_left));
  stream->avail_in = ChunkSize(*in_left);
  *in_left -= stream->avail_in;
}

}  // namespace

bool GzipCompress(std::string_view input, std::string* output) {
  if (!output)
    return false;
  z_stream stream;
  memset(&stream, 0, sizeof(stream));
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits,
                   kMemLevel, Z_DEFAULT_STRATEGY) != Z_OK) {
    return false;
  }
  gz_header header;
  memset(&header, 0, sizeof(header));
  if (deflateSetHeader(&stream, &header) != Z_OK) {
    deflateEnd(&stream);
    return false;
  }

  std::string result;
  // deflateBound is exact enough to finish in one pass for inputs that fit
  // zlib's counters; bigger inputs grow the buffer as they go.
  result.resize(input.size() <= kMaxChunk
                    ? deflateBound(&stream, static_cast<uLong>(input.size()))
                    : input.size() / 2);
  size_t in_left = input.size();
  size_t produced = 0;
  int ret = Z_OK;
  while (ret != Z_STREAM_END) {
    FeedInput(&stream, input, &in_left);
    if (produced == result.size())
      result.resize(std::max(result.size() * 2, kMinOutputStep));
    stream.next_out = reinterpret_cast<Bytef*>(result.data() + produced);
    stream.avail_out = ChunkSize(result.size() - produced);
    const uInt out_before = stream.avail_out;
    ret = deflate(&stream, in_left ? Z_NO_FLUSH : Z_FINISH);
    produced += out_before - stream.avail_out;
    if (ret != Z_OK && ret != Z_STREAM_END && ret != Z_BUF_ERROR) {
      deflateEnd(&stream);
      return false;
    }
  }
  deflateEnd(&stream);
  result.resize(produced);
  output->swap(result);
  return true;
}

bool GzipUncompress(std::string_view input,
                    std::string* output,
                    size_t max_output_size,
                    size_t* inflated_size) {
  if (inflated_size)
    *inflated_size = 0;
  if (!output || input.empty())
    return false;
  z_stream stream;
  memset(&stream, 0, sizeof(stream));
  if (inflateInit2(&stream, kGzipWindowBits) != Z_OK)
    return false;

  // Room for one byte past the limit tells "exactly at the limit" from
  // "over it".
  const size_t hard_cap = max_output_size == std::numeric_limits<size_t>::max()
                              ? max_output_size
                              : max_output_size + 1;
  std::string result;
  result.resize(std::min(hard_cap, std::max(kMinOutputStep, input.size() * 4)));
  size_t in_left = input.size();
  size_t produced = 0;
  bool ok = false;
  for (;;) {
    FeedInput(&stream, input, &in_left);
    if (produced == result.size()) {
      if (result.size() >= hard_cap)
        break;  // Over the limit.
      result.resize(std::min(hard_cap, result.size() * 2));
    }
    stream.next_out = reinterpret_cast<Bytef*>(result.data() + produced);
    stream.avail_out = ChunkSize(result.size() - produced);
    const uInt out_before = stream.avail_out;
    const uInt in_before = stream.avail_in;
    const int ret = inflate(&stream, Z_NO_FLUSH);
    produced += out_before - stream.avail_out;
    if (ret == Z_STREAM_END) {
      // The member must be the whole input.
      ok = stream.avail_in == 0 && in_left == 0;
      break;
    }
    if (ret != Z_OK && ret != Z_BUF_ERROR)
      break;  // Corrupt data (Z_DATA_ERROR) or no memory.
    // No progress with all input handed over means the data ended early.
    if (ret == Z_BUF_ERROR && stream.avail_in == 0 && in_left == 0 &&
        stream.avail_out != 0) {
      break;
    }
    if (in_before == stream.avail_in && out_before == stream.avail_out &&
        stream.avail_out != 0 && stream.avail_in != 0) {
      break;  // Stuck; should not happen with valid zlib behaviour.
    }
  }
  inflateEnd(&stream);
  if (inflated_size)
    *inflated_size = produced;
  if (!ok || produced > max_output_size)
    return false;
  result.resize(produced);
  output->swap(result);
  return true;
}

bool GzipUncompressInto(std::string_view input,
                        uint8_t* out,
                        size_t capacity,
                        size_t* inflated_size) {
  if (inflated_size)
    *inflated_size = 0;
  if (input.empty() || (!out && capacity))
    return false;
  z_stream stream;
  memset(&stream, 0, sizeof(stream));
  if (inflateInit2(&stream, kGzipWindowBits) != Z_OK)
    return false;
  size_t in_left = input.size();
  size_t produced = 0;
  bool ok = false;
  for (;;) {
    FeedInput(&stream, input, &in_left);
    // Once the room is full only the member's end may follow: one byte
    // more tells a member that ends there from one that goes on.
    Bytef spare = 0;
    const bool full = produced == capacity;
    stream.next_out = full ? &spare : reinterpret_cast<Bytef*>(out) + produced;
    stream.avail_out = full ? 1 : ChunkSize(capacity - produced);
    const uInt out_before = stream.avail_out;
    const int ret = inflate(&stream, Z_NO_FLUSH);
    const uInt written = out_before - stream.avail_out;
    if (full && written)
      break;  // More than the room.
    if (!full)
      produced += written;
    if (ret == Z_STREAM_END) {
      // The member must be the whole input.
      ok = stream.avail_in == 0 && in_left == 0;
      break;
    }
    if (ret != Z_OK && ret != Z_BUF_ERROR)
      break;  // Corrupt data or no memory.
    // No progress with all input handed over: the data ended early.
    if (ret == Z_BUF_ERROR && stream.avail_in == 0 && in_left == 0)
      break;
  }
  inflateEnd(&stream);
  if (inflated_size)
    *inflated_size = produced;
  return ok;
}

uint32_t GetUncompressedSize(std::string_view compressed_data) {
  if (compressed_data.size() < 4)
    return 0;
  const auto* tail = reinterpret_cast<const uint8_t*>(
      compressed_data.data() + compressed_data.size() - 4);
  return static_cast<uint32_t>(tail[0]) | static_cast<uint32_t>(tail[1]) << 8 |
         static_cast<uint32_t>(tail[2]) << 16 |
         static_cast<uint32_t>(tail[3]) << 24;
}

}  // namespace compression
