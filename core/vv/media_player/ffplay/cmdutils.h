// The option machinery of the playback core: option rows, the parser that
// applies an argument vector to them, the routing of unknown options into
// FFmpeg's codec and format dictionaries, per-stream filtering of codec
// options and a stream's display rotation. Errors in options given on a
// command line, values that do not parse and malformed stream specifiers are
// returned as negative FFmpeg error codes (after a log line naming the option
// and the value): they fail only the playback that asked, never the process.
#ifndef CORE_VV_MEDIA_PLAYER_CMDUTILS_H_
#define CORE_VV_MEDIA_PLAYER_CMDUTILS_H_

#include <cstddef>
#include <cstdint>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
}

namespace vv {

struct FFPlayOptions;

// One per playback; the dictionaries are owned here.
struct FFPlayOptionContext {
  AVDictionary* sws_dict = nullptr;
  AVDictionary* swr_opts = nullptr;
  AVDictionary* format_opts = nullptr;
  AVDictionary* codec_opts = nullptr;
  AVDictionary* resample_opts = nullptr;
  FFPlayOptions* options = nullptr;
};

enum OptionFlag : int {
  kOptHasArg = 0x1,
  kOptBool = 0x2,
  kOptExpert = 0x4,
  kOptString = 0x8,
  kOptVideo = 0x10,
  kOptAudio = 0x20,
  kOptInt = 0x80,
  kOptFloat = 0x100,
  kOptSubtitle = 0x200,
  kOptInt64 = 0x400,
  kOptExit = 0x800,
  kOptData = 0x1000,
  kOptPerFile = 0x2000,
  kOptOffset = 0x4000,
  kOptSpec = 0x8000,
  kOptTime = 0x10000,
  kOptDouble = 0x20000,
  kOptInput = 0x40000,
  kOptOutput = 0x80000,
};

using OptionHandler = int (*)(FFPlayOptionContext* context,
                              const char* name,
                              const char* argument);

// One row; a row without a name ends a table.
struct OptionEntry {
  const char* name;
  int flags;
  union {
    void* dst_ptr;
    OptionHandler func_arg;
    size_t off;
  } u;
  const char* help;
  const char* argname;
};

// A per-stream value list entry (rows with kOptSpec).
struct SpecifierOpt {
  char* specifier;
  union {
    uint8_t* str;
    int i;
    int64_t i64;
    float f;
    double dbl;
  } u;
};

inline constexpr int kCommonOptionCount = 27;
// Appends the common rows to `rows` (room for kCommonOptionCount).
void FillCommonOptions(OptionEntry* rows);

// 0, or a negative error that ends the parse.
using PositionalHandler = int (*)(FFPlayOptionContext* context,
                                  const char* argument);

// Walks argv from index 1; "--" switches option handling off. Returns 0, or
// the first failing option's (or positional argument's) negative error, at
// which the walk stops.
int parse_options(FFPlayOptionContext* context,
                  int argc,
                  char** argv,
                  const OptionEntry* options,
                  PositionalHandler positional);
// The number of elements consumed after the name, or a negative error.
int parse_option(FFPlayOptionContext* context,
                 const char* name,
                 const char* argument,
                 const OptionEntry* options);
// Compares the part of `name` before ":"; the ending row when none matches.
const OptionEntry* find_option(const OptionEntry* options, const char* name);
// 0, or a negative error: AVERROR(EINVAL) for a value that does not parse,
// AVERROR(ENOMEM), a handler's error, or AVERROR_EXIT after a row that a
// command-line player would end with (the listings and help).
int write_option(FFPlayOptionContext* context,
                 const OptionEntry* row,
                 const char* name,
                 const char* argument);
// 0 when routed into the codec or format options, else
// AVERROR_OPTION_NOT_FOUND.
int opt_default(FFPlayOptionContext* context,
                const char* name,
                const char* argument);

// Puts into `*filtered` the options that apply to the stream's decoder.
// Returns 0, or AVERROR(EINVAL) with `*filtered` null when an option name
// carries a malformed stream specifier.
int filter_codec_opts(AVDictionary* options,
                      enum AVCodecID codec_id,
                      AVFormatContext* format,
                      AVStream* stream,
                      const AVCodec* codec,
                      AVDictionary** filtered);
// One filtered dictionary per stream into `*per_stream` (null without
// streams or when the array cannot be made). Returns 0, or filtering's error
// with `*per_stream` null.
int setup_find_stream_info_opts(AVFormatContext* format,
                                AVDictionary* codec_opts,
                                AVDictionary*** per_stream);
int check_stream_specifier(AVFormatContext* format,
                           AVStream* stream,
                           const char* specifier);
double get_rotation(AVStream* stream);
void print_error(const char* name, int error);

void init_opts(FFPlayOptionContext* context);
void uninit_opts(FFPlayOptionContext* context);

// Each stores the value and returns 0, or logs which value of which option
// (`context`) was refused and returns AVERROR(EINVAL) without storing:
// leftover characters, NaN, a value outside [min, max] or, for kOptInt and
// kOptInt64, one that is not whole in that type.
int parse_number(const char* context,
                 const char* numstr,
                 int type,
                 double min,
                 double max,
                 double* value);
// FFmpeg's duration (or date) form, in microseconds.
int parse_time(const char* context,
               const char* timestr,
               int is_duration,
               int64_t* value);

// The process-wide values of the option rows.
extern int sws_flags;
extern int hide_banner;

}  // namespace vv

#endif  // CORE_VV_MEDIA_PLAYER_CMDUTILS_H_
