#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

#include "core/vv/media_player/ffplay/ffplay_internal.h"

extern "C" {
#include <libavutil/avstring.h>
#include <libavutil/mem.h>
}

namespace vv {

namespace {

// The target of "-i": a command-line player's input switch, kept so that
// such a vector parses; the location itself is always positional here.
int g_input_switch = 0;

FFPlayOptions* Of(FFPlayOptionContext* context) {
  return context->options;
}

int OptWidth(FFPlayOptionContext* c, const char* opt, const char* arg) {
  double width = 0;
  int ret = parse_number(opt, arg, kOptInt64, 1, INT_MAX, &width);
  if (ret == 0)
    Of(c)->screen_width = static_cast<int>(width);
  return ret;
}

int OptHeight(FFPlayOptionContext* c, const char* opt, const char* arg) {
  double height = 0;
  int ret = parse_number(opt, arg, kOptInt64, 1, INT_MAX, &height);
  if (ret == 0)
    Of(c)->screen_height = static_cast<int>(height);
  return ret;
}

int OptFrameSize(FFPlayOptionContext* c, const char*, const char* arg) {
  av_log(nullptr, AV_LOG_WARNING,
         "Option -s is deprecated, use -video_size.\n");
  return opt_default(c, "video_size", arg);
}

int OptFormat(FFPlayOptionContext* c, const char*, const char* arg) {
  Of(c)->file_iformat = av_find_input_format(arg);
  if (!Of(c)->file_iformat) {
    av_log(nullptr, AV_LOG_FATAL, "Unknown input format: %s\n", arg);
    return AVERROR(EINVAL);
  }
  return 0;
}

int OptFramePixFmt(FFPlayOptionContext* c, const char*, const char* arg) {
  av_log(nullptr, AV_LOG_WARNING,
         "Option -pix_fmt is deprecated, use -pixel_format.\n");
  return opt_default(c, "pixel_format", arg);
}

int OptSync(FFPlayOptionContext* c, const char* opt, const char* arg) {
  if (!strcmp(arg, "audio")) {
    Of(c)->av_sync_type = kSyncAudioMaster;
  } else if (!strcmp(arg, "video")) {
    Of(c)->av_sync_type = kSyncVideoMaster;
  } else if (!strcmp(arg, "ext")) {
    Of(c)->av_sync_type = kSyncExternal;
  } else {
    av_log(nullptr, AV_LOG_ERROR, "Unknown value for %s: %s\n", opt, arg);
    return AVERROR(EINVAL);
  }
  return 0;
}

int OptSeek(FFPlayOptionContext* c, const char* opt, const char* arg) {
  return parse_time(opt, arg, 1, &Of(c)->start_time);
}

int OptDuration(FFPlayOptionContext* c, const char* opt, const char* arg) {
  return parse_time(opt, arg, 1, &Of(c)->duration);
}

int OptShowMode(FFPlayOptionContext* c, const char* opt, const char* arg) {
  if (!strcmp(arg, "video")) {
    Of(c)->show_mode = 0;
  } else if (!strcmp(arg, "waves")) {
    Of(c)->show_mode = 1;
  } else if (!strcmp(arg, "rdft")) {
    Of(c)->show_mode = 2;
  } else {
    double mode = 0;
    int ret = parse_number(opt, arg, kOptInt, 0, 2, &mode);
    if (ret < 0)
      return ret;
    Of(c)->show_mode = static_cast<int>(mode);
  }
  return 0;
}

int OptCodec(FFPlayOptionContext* c, const char* opt, const char* arg) {
  const char* spec = strchr(opt, ':');
  if (!spec) {
    av_log(nullptr, AV_LOG_ERROR,
           "No media specifier was specified in '%s' in option '%s'\n", arg,
           opt);
    return AVERROR(EINVAL);
  }
  spec++;
  char** target = nullptr;
  switch (spec[0]) {
    case 'a':
      target = &Of(c)->audio_codec_name;
      break;
    case 's':
      target = &Of(c)->subtitle_codec_name;
      break;
    case 'v':
      target = &Of(c)->video_codec_name;
      break;
    default:
      av_log(nullptr, AV_LOG_ERROR,
             "Invalid media specifier '%s' in option '%s'\n", spec, opt);
      return AVERROR(EINVAL);
  }
  char* copy = av_strdup(arg);
  if (!copy)
    return AVERROR(ENOMEM);
  av_freep(target);
  *target = copy;
  return 0;
}

int OptInputFile(FFPlayOptionContext* c, const char* filename) {
  if (Of(c)->input_filename) {
    av_log(nullptr, AV_LOG_ERROR,
           "Argument '%s' provided as input filename, but '%s' was already "
           "specified.\n",
           filename, Of(c)->input_filename);
    return AVERROR(EINVAL);
  }
  if (!strcmp(filename, "-"))
    filename = "pipe:";
  Of(c)->input_filename = av_strdup(filename);
  return Of(c)->input_filename ? 0 : AVERROR(ENOMEM);
}

OptionEntry Field(const char* name,
                  int flags,
                  void* target,
                  const char* help,
                  const char* argname) {
  OptionEntry row{};
  row.name = name;
  row.flags = flags;
  row.u.dst_ptr = target;
  row.help = help;
  row.argname = argname;
  return row;
}

OptionEntry Handler(const char* name,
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

}  // namespace

// The playback's whole table: the common rows, the player rows whose targets
// are fields of `o`, then the ending row.
std::vector<OptionEntry> BuildPlaybackOptions(FFPlayOptions* o) {
  std::vector<OptionEntry> rows(128);
  FillCommonOptions(rows.data());
  int i = kCommonOptionCount;
  rows[i++] =
      Handler("x", kOptHasArg, OptWidth, "force displayed width", "width");
  rows[i++] =
      Handler("y", kOptHasArg, OptHeight, "force displayed height", "height");
  rows[i++] = Handler("s", kOptHasArg | kOptVideo, OptFrameSize,
                      "set frame size (WxH or abbreviation)", "size");
  rows[i++] =
      Field("fs", kOptBool, &o->is_full_screen, "force full screen", nullptr);
  rows[i++] =
      Field("an", kOptBool, &o->audio_disable, "disable audio", nullptr);
  rows[i++] =
      Field("vn", kOptBool, &o->video_disable, "disable video", nullptr);
  rows[i++] = Field("sn", kOptBool, &o->subtitle_disable, "disable subtitling",
                    nullptr);
  rows[i++] = Field("ast", kOptString | kOptHasArg | kOptExpert,
                    &o->wanted_stream_spec[AVMEDIA_TYPE_AUDIO],
                    "select desired audio stream", "stream_specifier");
  rows[i++] = Field("vst", kOptString | kOptHasArg | kOptExpert,
                    &o->wanted_stream_spec[AVMEDIA_TYPE_VIDEO],
                    "select desired video stream", "stream_specifier");
  rows[i++] = Field("sst", kOptString | kOptHasArg | kOptExpert,
                    &o->wanted_stream_spec[AVMEDIA_TYPE_SUBTITLE],
                    "select desired subtitle stream", "stream_specifier");
  rows[i++] = Handler("ss", kOptHasArg, OptSeek,
                      "seek to a given position in seconds", "pos");
  rows[i++] = Handler("t", kOptHasArg, OptDuration,
                      "play  \"duration\" seconds of audio/video", "duration");
  rows[i++] = Field("bytes", kOptInt | kOptHasArg, &o->seek_by_bytes,
                    "seek by bytes 0=off 1=on -1=auto", "val");
  rows[i++] =
      Field("seek_interval", kOptFloat | kOptHasArg, &o->seek_interval,
            "set seek interval for left/right keys, in seconds", "seconds");
  rows[i++] = Field("nodisp", kOptBool, &o->display_disable,
                    "disable graphical display", nullptr);
  rows[i++] =
      Field("noborder", kOptBool, &o->borderless, "borderless window", nullptr);
  rows[i++] = Field("alwaysontop", kOptBool, &o->alwaysontop,
                    "window always on top", nullptr);
  rows[i++] = Field("volume", kOptInt | kOptHasArg, &o->startup_volume,
                    "set startup volume 0=min 100=max", "volume");
  rows[i++] = Handler("f", kOptHasArg, OptFormat, "force format", "fmt");
  rows[i++] = Handler("pix_fmt", kOptHasArg | kOptExpert | kOptVideo,
                      OptFramePixFmt, "set pixel format", "format");
  rows[i++] =
      Field("stats", kOptBool | kOptExpert, &o->show_status, "show status", "");
  rows[i++] = Field("fast", kOptBool | kOptExpert, &o->fast,
                    "non spec compliant optimizations", "");
  rows[i++] =
      Field("genpts", kOptBool | kOptExpert, &o->genpts, "generate pts", "");
  rows[i++] =
      Field("drp", kOptInt | kOptHasArg | kOptExpert, &o->decoder_reorder_pts,
            "let decoder reorder pts 0=off 1=on -1=auto", "");
  rows[i++] =
      Field("lowres", kOptInt | kOptHasArg | kOptExpert, &o->lowres, "", "");
  rows[i++] =
      Handler("sync", kOptHasArg | kOptExpert, OptSync,
              "set audio-video sync. type (type=audio/video/ext)", "type");
  rows[i++] = Field("autoexit", kOptBool | kOptExpert, &o->autoexit,
                    "exit at the end", "");
  rows[i++] = Field("exitonkeydown", kOptBool | kOptExpert, &o->exit_on_keydown,
                    "exit on key down", "");
  rows[i++] = Field("exitonmousedown", kOptBool | kOptExpert,
                    &o->exit_on_mousedown, "exit on mouse down", "");
  rows[i++] =
      Field("loop", kOptInt | kOptHasArg | kOptExpert, &o->loop,
            "set number of times the playback shall be looped", "loop count");
  rows[i++] = Field("framedrop", kOptBool | kOptExpert, &o->framedrop,
                    "drop frames when cpu is too slow", "");
  rows[i++] = Field("infbuf", kOptBool | kOptExpert, &o->infinite_buffer,
                    "don't limit the input buffer size (useful with realtime "
                    "streams)",
                    "");
  rows[i++] = Field("window_title", kOptString | kOptHasArg, &o->window_title,
                    "set window title", "window title");
  rows[i++] = Field("left", kOptInt | kOptHasArg | kOptExpert, &o->screen_left,
                    "set the x position for the left of the window", "x pos");
  rows[i++] = Field("top", kOptInt | kOptHasArg | kOptExpert, &o->screen_top,
                    "set the y position for the top of the window", "y pos");
  // An int is written into the double, as the row has always done; the
  // field is only stored.
  rows[i++] = Field("rdftspeed", kOptInt | kOptHasArg | kOptAudio | kOptExpert,
                    &o->rdftspeed, "rdft speed", "msecs");
  rows[i++] =
      Handler("showmode", kOptHasArg, OptShowMode,
              "select show mode (0 = video, 1 = waves, 2 = RDFT)", "mode");
  rows[i++] =
      Handler("default", kOptHasArg | kOptAudio | kOptVideo | kOptExpert,
              opt_default, "generic catch all option", "");
  rows[i++] = Field("i", kOptBool, &g_input_switch, "read specified file",
                    "input_file");
  rows[i++] =
      Handler("codec", kOptHasArg, OptCodec, "force decoder", "decoder_name");
  rows[i++] =
      Field("acodec", kOptHasArg | kOptString | kOptExpert,
            &o->audio_codec_name, "force audio decoder", "decoder_name");
  rows[i++] =
      Field("scodec", kOptHasArg | kOptString | kOptExpert,
            &o->subtitle_codec_name, "force subtitle decoder", "decoder_name");
  rows[i++] =
      Field("vcodec", kOptHasArg | kOptString | kOptExpert,
            &o->video_codec_name, "force video decoder", "decoder_name");
  rows[i++] = Field("autorotate", kOptBool, &o->autorotate,
                    "automatically rotate video", "");
  rows[i++] = Field("find_stream_info", kOptBool | kOptInput | kOptExpert,
                    &o->find_stream_info,
                    "read and decode the streams to fill missing information "
                    "with heuristics",
                    nullptr);
  rows[i++] =
      Field("filter_threads", kOptHasArg | kOptInt | kOptExpert,
            &o->filter_threads, "number of filter threads per graph", nullptr);
  rows[i] = OptionEntry{};
  return rows;
}

int ParseOptionVector(FFPlayOptionContext* context, int argc, char** argv) {
  std::vector<OptionEntry> rows = BuildPlaybackOptions(context->options);
  int ret = parse_options(context, argc, argv, rows.data(), OptInputFile);
  if (ret < 0)
    return ret;
  return context->options->input_filename ? 0 : -1;
}

int ParsePlaybackLocation(FFPlayOptionContext* context, const char* location) {
  char program[] = "";
  char end_of_options[] = "--";
  char* argv[] = {program, end_of_options, const_cast<char*>(location)};
  return ParsePlaybackArguments(context, 3, argv);
}

int ParsePlaybackArguments(FFPlayOptionContext* context,
                           int argc,
                           char** argv) {
  int ret = ParseOptionVector(context, argc, argv);
  if (ret != -1)
    return ret;
  av_log(nullptr, AV_LOG_INFO, "Simple media player\n");
  av_log(nullptr, AV_LOG_INFO, "usage: %s [options] input_file\n", "ffplay");
  av_log(nullptr, AV_LOG_INFO, "\n");
  av_log(nullptr, AV_LOG_FATAL, "An input file must be specified\n");
  av_log(nullptr, AV_LOG_FATAL,
         "Use -h to get full help or, even better, run 'man %s'\n", "ffplay");
  return -1;
}

void FreeOptions(FFPlayOptions* o) {
  if (!o)
    return;
  av_freep(&o->input_filename);
  av_freep(&o->window_title);
  for (auto& spec : o->wanted_stream_spec)
    av_freep(&spec);
  av_freep(&o->audio_codec_name);
  av_freep(&o->subtitle_codec_name);
  av_freep(&o->video_codec_name);
  delete o;
}

}  // namespace vv
