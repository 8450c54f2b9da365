#include "core/vv/media_player/ffplay/cmdutils.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" {
#include <libavutil/avstring.h>
#include <libavutil/cpu.h>
#include <libavutil/display.h>
#include <libavutil/eval.h>
#include <libavutil/mem.h>
#include <libavutil/opt.h>
#include <libavutil/parseutils.h>
}

namespace vv {

int sws_flags = 4;  // bicubic
int hide_banner = 0;

namespace {

// The listing and help rows print one line about the libraries: a command
// line asking for them is a diagnostic, and the libraries list themselves.
int ShowLibraries(FFPlayOptionContext*, const char* name, const char*) {
  av_log(nullptr, AV_LOG_INFO, "%s: FFmpeg %s\n", name, av_version_info());
  return 0;
}

int OptLogLevel(FFPlayOptionContext*, const char* name, const char* arg) {
  static const struct {
    const char* name;
    int level;
  } kLevels[] = {
      {"quiet", AV_LOG_QUIET},     {"panic", AV_LOG_PANIC},
      {"fatal", AV_LOG_FATAL},     {"error", AV_LOG_ERROR},
      {"warning", AV_LOG_WARNING}, {"info", AV_LOG_INFO},
      {"verbose", AV_LOG_VERBOSE}, {"debug", AV_LOG_DEBUG},
      {"trace", AV_LOG_TRACE},
  };
  for (const auto& level : kLevels) {
    if (!strcmp(level.name, arg)) {
      av_log_set_level(level.level);
      return 0;
    }
  }
  char* tail = nullptr;
  long level = strtol(arg, &tail, 10);
  if (*tail || tail == arg) {
    av_log(nullptr, AV_LOG_FATAL,
           "Invalid loglevel \"%s\". Possible levels are numbers or:\n", arg);
    return AVERROR(EINVAL);
  }
  (void)name;
  av_log_set_level(static_cast<int>(level));
  return 0;
}

int OptReport(FFPlayOptionContext*, const char*, const char*) {
  return 0;
}

int OptMaxAlloc(FFPlayOptionContext*, const char*, const char* arg) {
  char* tail = nullptr;
  unsigned long long bytes = strtoull(arg, &tail, 10);
  if (*tail || tail == arg) {
    av_log(nullptr, AV_LOG_FATAL, "Invalid max_alloc \"%s\".\n", arg);
    return AVERROR(EINVAL);
  }
  av_max_alloc(static_cast<size_t>(bytes));
  return 0;
}

int OptCpuFlags(FFPlayOptionContext*, const char*, const char* arg) {
  unsigned flags = av_get_cpu_flags();
  int ret = av_parse_cpu_caps(&flags, arg);
  if (ret < 0)
    return ret;
  av_force_cpu_flags(static_cast<int>(flags));
  return 0;
}

OptionEntry Row(const char* name,
                int flags,
                OptionHandler handler,
                const char* help,
                const char* argname) {
  OptionEntry row{};
  row.name = name;
  row.flags = flags;
  row.u.func_arg = handler;
  row.help = help;
  row.argname = argname;
  return row;
}

// Null when the list cannot grow; the list and its size are then unchanged.
void* grow_array(void* array, int elem_size, int* size, int new_size) {
  if (new_size >= INT_MAX / elem_size) {
    av_log(nullptr, AV_LOG_ERROR, "Array too big.\n");
    return nullptr;
  }
  if (*size < new_size) {
    auto* grown = static_cast<uint8_t*>(av_realloc_array(
        array, static_cast<size_t>(new_size), static_cast<size_t>(elem_size)));
    if (!grown) {
      av_log(nullptr, AV_LOG_ERROR, "Could not alloc buffer.\n");
      return nullptr;
    }
    memset(grown + *size * elem_size, 0,
           static_cast<size_t>((new_size - *size) * elem_size));
    *size = new_size;
    return grown;
  }
  return array;
}

const AVOption* opt_find(void* obj,
                         const char* name,
                         const char* unit,
                         int opt_flags,
                         int search_flags) {
  const AVOption* o = av_opt_find(obj, name, unit, opt_flags, search_flags);
  if (o && !o->flags)
    return nullptr;
  return o;
}

}  // namespace

void FillCommonOptions(OptionEntry* rows) {
  int i = 0;
  rows[i++] = Row("L", kOptExit, ShowLibraries, "show license", nullptr);
  rows[i++] = Row("h", kOptExit, ShowLibraries, "show help", "topic");
  rows[i++] = Row("?", kOptExit, ShowLibraries, "show help", "topic");
  rows[i++] = Row("help", kOptExit, ShowLibraries, "show help", "topic");
  rows[i++] = Row("-help", kOptExit, ShowLibraries, "show help", "topic");
  rows[i++] = Row("version", kOptExit, ShowLibraries, "show version", nullptr);
  rows[i++] = Row("buildconf", kOptExit, ShowLibraries,
                  "show build configuration", nullptr);
  rows[i++] = Row("formats", kOptExit, ShowLibraries, "show available formats",
                  nullptr);
  rows[i++] =
      Row("muxers", kOptExit, ShowLibraries, "show available muxers", nullptr);
  rows[i++] = Row("demuxers", kOptExit, ShowLibraries,
                  "show available demuxers", nullptr);
  rows[i++] = Row("devices", kOptExit, ShowLibraries, "show available devices",
                  nullptr);
  rows[i++] =
      Row("codecs", kOptExit, ShowLibraries, "show available codecs", nullptr);
  rows[i++] = Row("decoders", kOptExit, ShowLibraries,
                  "show available decoders", nullptr);
  rows[i++] = Row("encoders", kOptExit, ShowLibraries,
                  "show available encoders", nullptr);
  rows[i++] = Row("bsfs", kOptExit, ShowLibraries,
                  "show available bit stream filters", nullptr);
  rows[i++] = Row("protocols", kOptExit, ShowLibraries,
                  "show available protocols", nullptr);
  rows[i++] = Row("filters", kOptExit, ShowLibraries, "show available filters",
                  nullptr);
  rows[i++] = Row("pix_fmts", kOptExit, ShowLibraries,
                  "show available pixel formats", nullptr);
  rows[i++] = Row("layouts", kOptExit, ShowLibraries,
                  "show standard channel layouts", nullptr);
  rows[i++] = Row("sample_fmts", kOptExit, ShowLibraries,
                  "show available audio sample formats", nullptr);
  rows[i++] = Row("colors", kOptExit, ShowLibraries,
                  "show available color names", nullptr);
  rows[i++] =
      Row("loglevel", kOptHasArg, OptLogLevel, "set logging level", "loglevel");
  rows[i++] =
      Row("v", kOptHasArg, OptLogLevel, "set logging level", "loglevel");
  rows[i++] = Row("report", 0, OptReport, "generate a report", nullptr);
  rows[i++] = Row("max_alloc", kOptHasArg, OptMaxAlloc,
                  "set maximum size of a single allocated block", "bytes");
  rows[i++] = Row("cpuflags", kOptHasArg | kOptExpert, OptCpuFlags,
                  "force specific cpu flags", "flags");
  OptionEntry banner{};
  banner.name = "hide_banner";
  banner.flags = kOptBool | kOptExpert;
  banner.u.dst_ptr = &hide_banner;
  banner.help = "do not show program banner";
  banner.argname = "hide_banner";
  rows[i++] = banner;
}

int parse_number(const char* context,
                 const char* numstr,
                 int type,
                 double min,
                 double max,
                 double* value) {
  char* tail = nullptr;
  const char* error;
  double d = av_strtod(numstr, &tail);
  // NaN and the upper end of the 64-bit range (2^63, which the double of
  // INT64_MAX rounds to) would make the casts below undefined.
  if (tail == numstr || *tail || std::isnan(d))
    error = "Expected number for %s but found: %s\n";
  else if (d < min || d > max)
    error = "The value for %s was %s which is not within %f - %f\n";
  else if (type == kOptInt64 &&
           (d >= 9223372036854775808.0 ||
            static_cast<double>(static_cast<int64_t>(d)) != d))
    error = "Expected int64 for %s but found %s\n";
  else if (type == kOptInt && static_cast<double>(static_cast<int>(d)) != d)
    error = "Expected int for %s but found %s\n";
  else {
    *value = d;
    return 0;
  }
  av_log(nullptr, AV_LOG_ERROR, error, context, numstr, min, max);
  return AVERROR(EINVAL);
}

int parse_time(const char* context,
               const char* timestr,
               int is_duration,
               int64_t* value) {
  int64_t us;
  if (av_parse_time(&us, timestr, is_duration) < 0) {
    av_log(nullptr, AV_LOG_ERROR, "Invalid %s value for %s: %s\n",
           is_duration ? "duration" : "date", context, timestr);
    return AVERROR(EINVAL);
  }
  *value = us;
  return 0;
}

int write_option(FFPlayOptionContext* context,
                 const OptionEntry* po,
                 const char* opt,
                 const char* arg) {
  void* dst = (po->flags & (kOptOffset | kOptSpec))
                  ? reinterpret_cast<uint8_t*>(context) + po->u.off
                  : po->u.dst_ptr;
  if (po->flags & kOptSpec) {
    auto** so = static_cast<SpecifierOpt**>(dst);
    int* dstcount = reinterpret_cast<int*>(so + 1);
    auto* grown = static_cast<SpecifierOpt*>(
        grow_array(*so, sizeof(**so), dstcount, *dstcount + 1));
    if (!grown)
      return AVERROR(ENOMEM);
    *so = grown;
    const char* p = strchr(opt, ':');
    char* str = av_strdup(p ? p + 1 : "");
    if (!str)
      return AVERROR(ENOMEM);
    (*so)[*dstcount - 1].specifier = str;
    dst = &(*so)[*dstcount - 1].u;
  }

  int ret = 0;
  double number = 0;
  if (po->flags & kOptString) {
    char* str = av_strdup(arg);
    if (!str)
      return AVERROR(ENOMEM);
    av_freep(dst);
    *static_cast<char**>(dst) = str;
  } else if (po->flags & (kOptBool | kOptInt)) {
    ret = parse_number(opt, arg, kOptInt, INT_MIN, INT_MAX, &number);
    if (ret == 0)
      *static_cast<int*>(dst) = static_cast<int>(number);
  } else if (po->flags & kOptInt64) {
    ret = parse_number(opt, arg, kOptInt64, static_cast<double>(INT64_MIN),
                       static_cast<double>(INT64_MAX), &number);
    if (ret == 0)
      *static_cast<int64_t*>(dst) = static_cast<int64_t>(number);
  } else if (po->flags & kOptTime) {
    ret = parse_time(opt, arg, 1, static_cast<int64_t*>(dst));
  } else if (po->flags & kOptFloat) {
    // Bounded by the float so that the narrowing below is defined.
    ret = parse_number(opt, arg, kOptFloat, -FLT_MAX, FLT_MAX, &number);
    if (ret == 0)
      *static_cast<float*>(dst) = static_cast<float>(number);
  } else if (po->flags & kOptDouble) {
    ret = parse_number(opt, arg, kOptDouble, -INFINITY, INFINITY, &number);
    if (ret == 0)
      *static_cast<double*>(dst) = number;
  } else if (po->u.func_arg) {
    ret = po->u.func_arg(context, opt, arg);
    if (ret < 0) {
      char text[AV_ERROR_MAX_STRING_SIZE] = {0};
      av_strerror(ret, text, sizeof(text));
      av_log(nullptr, AV_LOG_ERROR,
             "Failed to set value '%s' for option '%s': %s\n", arg, opt, text);
    }
  }
  if (ret < 0)
    return ret;
  // A command-line player ends after a listing; a playback only stops
  // parsing, and its open fails.
  if (po->flags & kOptExit)
    return AVERROR_EXIT;
  return 0;
}

const OptionEntry* find_option(const OptionEntry* po, const char* name) {
  const char* p = strchr(name, ':');
  size_t len = p ? static_cast<size_t>(p - name) : strlen(name);
  while (po->name) {
    if (!strncmp(name, po->name, len) && strlen(po->name) == len)
      break;
    po++;
  }
  return po;
}

int parse_option(FFPlayOptionContext* context,
                 const char* opt,
                 const char* arg,
                 const OptionEntry* options) {
  const OptionEntry* po = find_option(options, opt);
  if (!po->name && opt[0] == 'n' && opt[1] == 'o') {
    // Handle the "no" prefix of boolean rows.
    po = find_option(options, opt + 2);
    if (po->name && (po->flags & kOptBool))
      arg = "0";
    else
      po = find_option(options, opt);  // the ending row again
  } else if (po->flags & kOptBool) {
    arg = "1";
  }
  if (!po->name)
    po = find_option(options, "default");
  if (!po->name) {
    av_log(nullptr, AV_LOG_ERROR, "Unrecognized option '%s'\n", opt);
    return AVERROR(EINVAL);
  }
  if ((po->flags & kOptHasArg) && !arg) {
    av_log(nullptr, AV_LOG_ERROR, "Missing argument for option '%s'\n", opt);
    return AVERROR(EINVAL);
  }
  int ret = write_option(context, po, opt, arg);
  if (ret < 0)
    return ret;
  return !!(po->flags & kOptHasArg);
}

int parse_options(FFPlayOptionContext* context,
                  int argc,
                  char** argv,
                  const OptionEntry* options,
                  PositionalHandler positional) {
  int handleoptions = 1;
  int optindex = 1;
  while (optindex < argc) {
    const char* opt = argv[optindex++];
    if (handleoptions && opt[0] == '-' && opt[1] != '\0') {
      if (opt[1] == '-' && opt[2] == '\0') {
        handleoptions = 0;
        continue;
      }
      opt++;
      int ret = parse_option(context, opt, argv[optindex], options);
      if (ret < 0)
        return ret;
      optindex += ret;
    } else if (positional) {
      int ret = positional(context, opt);
      if (ret < 0)
        return ret;
    }
  }
  return 0;
}

int opt_default(FFPlayOptionContext* context,
                const char* opt,
                const char* arg) {
  const AVOption* o;
  int consumed = 0;
  char opt_stripped[128];
  const AVClass* cc = avcodec_get_class();
  const AVClass* fc = avformat_get_class();

  if (!strcmp(opt, "debug") || !strcmp(opt, "fdebug"))
    av_log_set_level(AV_LOG_DEBUG);

  const char* p = strchr(opt, ':');
  size_t keep = p ? static_cast<size_t>(p - opt) : strlen(opt);
  av_strlcpy(opt_stripped, opt, FFMIN(sizeof(opt_stripped), keep + 1));

  if ((o = opt_find(&cc, opt_stripped, nullptr, 0,
                    AV_OPT_SEARCH_CHILDREN | AV_OPT_SEARCH_FAKE_OBJ)) ||
      ((opt[0] == 'v' || opt[0] == 'a' || opt[0] == 's') &&
       (o = opt_find(&cc, opt + 1, nullptr, 0, AV_OPT_SEARCH_FAKE_OBJ)))) {
    av_dict_set(
        &context->codec_opts, opt, arg,
        (o->type == AV_OPT_TYPE_FLAGS && (arg[0] == '-' || arg[0] == '+'))
            ? AV_DICT_APPEND
            : 0);
    consumed = 1;
  }
  if ((o = opt_find(&fc, opt, nullptr, 0,
                    AV_OPT_SEARCH_CHILDREN | AV_OPT_SEARCH_FAKE_OBJ))) {
    av_dict_set(
        &context->format_opts, opt, arg,
        (o->type == AV_OPT_TYPE_FLAGS && (arg[0] == '-' || arg[0] == '+'))
            ? AV_DICT_APPEND
            : 0);
    if (consumed)
      av_log(nullptr, AV_LOG_VERBOSE,
             "Routing option %s to both codec and muxer layer\n", opt);
    consumed = 1;
  }
  if (!consumed && !strcmp(opt, "sws_flags")) {
    av_log(nullptr, AV_LOG_WARNING, "Ignoring %s %s, due to disabled swscale\n",
           opt, arg);
    consumed = 1;
  }
  return consumed ? 0 : AVERROR_OPTION_NOT_FOUND;
}

int check_stream_specifier(AVFormatContext* s, AVStream* st, const char* spec) {
  int ret = avformat_match_stream_specifier(s, st, spec);
  if (ret < 0)
    av_log(s, AV_LOG_ERROR, "Invalid stream specifier: %s.\n", spec);
  return ret;
}

int filter_codec_opts(AVDictionary* opts,
                      enum AVCodecID codec_id,
                      AVFormatContext* s,
                      AVStream* st,
                      const AVCodec* codec,
                      AVDictionary** filtered) {
  AVDictionary* ret = nullptr;
  *filtered = nullptr;
  const AVDictionaryEntry* t = nullptr;
  int flags =
      s->oformat ? AV_OPT_FLAG_ENCODING_PARAM : AV_OPT_FLAG_DECODING_PARAM;
  char prefix = 0;
  const AVClass* cc = avcodec_get_class();

  if (!codec)
    codec = s->oformat ? avcodec_find_encoder(codec_id)
                       : avcodec_find_decoder(codec_id);

  switch (st->codecpar->codec_type) {
    case AVMEDIA_TYPE_VIDEO:
      prefix = 'v';
      flags |= AV_OPT_FLAG_VIDEO_PARAM;
      break;
    case AVMEDIA_TYPE_AUDIO:
      prefix = 'a';
      flags |= AV_OPT_FLAG_AUDIO_PARAM;
      break;
    case AVMEDIA_TYPE_SUBTITLE:
      prefix = 's';
      flags |= AV_OPT_FLAG_SUBTITLE_PARAM;
      break;
    default:
      break;
  }

  while ((t = av_dict_get(opts, "", t, AV_DICT_IGNORE_SUFFIX))) {
    // The key is edited in place below and restored at the end of the pass.
    char* p = strchr(t->key, ':');
    if (p) {
      switch (check_stream_specifier(s, st, p + 1)) {
        case 1:
          *p = 0;
          break;
        case 0:
          continue;
        default:
          *p = ':';
          av_dict_free(&ret);
          return AVERROR(EINVAL);
      }
    }
    if (av_opt_find(&cc, t->key, nullptr, flags, AV_OPT_SEARCH_FAKE_OBJ) ||
        !codec ||
        (codec->priv_class &&
         av_opt_find(const_cast<AVClass**>(&codec->priv_class), t->key, nullptr,
                     flags, AV_OPT_SEARCH_FAKE_OBJ))) {
      av_dict_set(&ret, t->key, t->value, 0);
    } else if (t->key[0] == prefix &&
               av_opt_find(&cc, t->key + 1, nullptr, flags,
                           AV_OPT_SEARCH_FAKE_OBJ)) {
      av_dict_set(&ret, t->key + 1, t->value, 0);
    }
    if (p)
      *p = ':';
  }
  *filtered = ret;
  return 0;
}

int setup_find_stream_info_opts(AVFormatContext* s,
                                AVDictionary* codec_opts,
                                AVDictionary*** per_stream) {
  *per_stream = nullptr;
  if (!s->nb_streams)
    return 0;
  auto** opts = static_cast<AVDictionary**>(
      av_calloc(s->nb_streams, sizeof(AVDictionary*)));
  if (!opts) {
    av_log(nullptr, AV_LOG_ERROR,
           "Could not alloc memory for stream options.\n");
    return 0;
  }
  for (unsigned i = 0; i < s->nb_streams; i++) {
    int ret = filter_codec_opts(codec_opts, s->streams[i]->codecpar->codec_id,
                                s, s->streams[i], nullptr, &opts[i]);
    if (ret < 0) {
      for (unsigned k = 0; k < i; k++)
        av_dict_free(&opts[k]);
      av_free(opts);
      return ret;
    }
  }
  *per_stream = opts;
  return 0;
}

double get_rotation(AVStream* st) {
  const uint8_t* displaymatrix =
      av_stream_get_side_data(st, AV_PKT_DATA_DISPLAYMATRIX, nullptr);
  double theta = 0;
  if (displaymatrix)
    theta = -av_display_rotation_get(
        reinterpret_cast<const int32_t*>(displaymatrix));
  theta -= 360 * floor(theta / 360 + 0.9 / 360);
  if (fabs(theta - 90 * round(theta / 90)) > 2)
    av_log(nullptr, AV_LOG_WARNING,
           "Odd rotation angle.\n"
           "If you want to help, upload a sample of this file to the "
           "FFmpeg samples site and contact the FFmpeg developers.\n");
  return theta;
}

void print_error(const char* filename, int err) {
  char errbuf[128];
  const char* errbuf_ptr = errbuf;
  if (av_strerror(err, errbuf, sizeof(errbuf)) < 0)
    errbuf_ptr = strerror(AVUNERROR(err));
  av_log(nullptr, AV_LOG_ERROR, "%s: %s\n", filename, errbuf_ptr);
}

void init_opts(FFPlayOptionContext* context) {
  av_dict_set(&context->sws_dict, "flags", "bicubic", 0);
}

void uninit_opts(FFPlayOptionContext* context) {
  av_dict_free(&context->swr_opts);
  av_dict_free(&context->sws_dict);
  av_dict_free(&context->format_opts);
  av_dict_free(&context->codec_opts);
  av_dict_free(&context->resample_opts);
}

}  // namespace vv
