// The reading side of the playback core: packet queues, the state's set-up and
// teardown, the opening and closing of stream decoders and "read_thread".
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/vv/media_player/ffplay/ffplay_internal.h"

extern "C" {
#include <libavutil/avstring.h>
#include <libavutil/time.h>
}

namespace vv {

namespace {

constexpr int kMaxQueueSize = 15 * 1024 * 1024;
constexpr int kMinFrames = 25;

// FFmpeg's blocking I/O gives up as soon as the playback is being stopped.
int decode_interrupt_cb(void* ctx) {
  return static_cast<FFPlayState*>(ctx)->abort_request.load();
}

using IoOpen = int (*)(AVFormatContext* s,
                       AVIOContext** pb,
                       const char* url,
                       int flags,
                       AVDictionary** options);
// FFmpeg's own opener, the same for every context.
std::atomic<IoOpen> g_default_io_open{nullptr};

// Every file the playback reads, the media file itself and what a playlist
// in it names, is opened without waiting and only when it is a regular
// file: the open of a FIFO or a device would hold the read thread, and with
// it whoever stops the playback, until someone wrote to it. FFmpeg then
// reads that very file through the descriptor's name, so nothing can be
// swapped in between.
int OpenRegularFilesOnly(AVFormatContext* s,
                         AVIOContext** pb,
                         const char* url,
                         int flags,
                         AVDictionary** options) {
  const IoOpen open_default = g_default_io_open.load();
  const char* protocol = avio_find_protocol_name(url);
  if (!protocol || strcmp(protocol, "file") != 0 || (flags & AVIO_FLAG_WRITE)) {
    return open_default(s, pb, url, flags, options);
  }
  const char* path = url;
  av_strstart(url, "file:", &path);
  int fd = -1;
  do {
    fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0)
    return AVERROR(errno);
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    av_log(s, AV_LOG_ERROR, "%s is not a regular file\n", path);
    return AVERROR(EINVAL);
  }
  char same_file[64];
  snprintf(same_file, sizeof(same_file), "file:/proc/self/fd/%d", fd);
  const int result = open_default(s, pb, same_file, flags, options);
  close(fd);
  return result;
}

// The demuxers a local file may use: all but the concatenation list, which
// opens the files it names in contexts of its own, past the opener above.
const char* LocalFileFormats() {
  static const std::string* const formats = [] {
    auto* names = new std::string;
    void* opaque = nullptr;
    while (const AVInputFormat* format = av_demuxer_iterate(&opaque)) {
      if (strcmp(format->name, "concat") == 0)
        continue;
      if (!names->empty())
        *names += ',';
      *names += format->name;
    }
    return names;
  }();
  return formats->c_str();
}

int packet_queue_put_private(PacketQueue* q, AVPacket* pkt) {
  if (q->abort_request)
    return -1;
  auto* node = static_cast<PacketNode*>(av_malloc(sizeof(PacketNode)));
  if (!node)
    return -1;
  node->pkt = av_packet_alloc();
  if (!node->pkt) {
    av_free(node);
    return -1;
  }
  if (pkt == q->flush_pkt) {
    // The marker itself stays with its owner; the node carries its address.
    node->pkt->data = pkt->data;
    q->serial++;
  } else {
    av_packet_move_ref(node->pkt, pkt);
  }
  node->next = nullptr;
  node->serial = q->serial;
  if (!q->last)
    q->first = node;
  else
    q->last->next = node;
  q->last = node;
  q->nb_packets++;
  q->size += node->pkt->size + static_cast<int>(sizeof(*node));
  q->duration += node->pkt->duration;
  HostSignal(q->cond);
  return 0;
}

void FreeNode(PacketNode* node) {
  av_packet_free(&node->pkt);
  av_freep(&node);
}

bool IsRealtime(AVFormatContext* s, const char* filename) {
  if (!strcmp(s->iformat->name, "rtp") || !strcmp(s->iformat->name, "rtsp") ||
      !strcmp(s->iformat->name, "sdp"))
    return true;
  if (s->pb && (!strncmp(filename, "rtp:", 4) || !strncmp(filename, "udp:", 4)))
    return true;
  return false;
}

int stream_has_enough_packets(AVStream* st, int stream_id, PacketQueue* queue) {
  return stream_id < 0 || queue->abort_request ||
         (st->disposition & AV_DISPOSITION_ATTACHED_PIC) ||
         (queue->nb_packets > kMinFrames &&
          (!queue->duration ||
           av_q2d(st->time_base) * static_cast<double>(queue->duration) > 1.0));
}

void OnOpenedFailed(FFPlayState* is, int code) {
  if (g_ffplay_ops.on_opened)
    g_ffplay_ops.on_opened(is->host, code, is, 0, 0, 0, 0, 0, 0, 0);
}

void OnError(FFPlayState* is, int code) {
  if (g_ffplay_ops.on_error)
    g_ffplay_ops.on_error(is->host, code);
}

int stream_component_open(FFPlayState* is, int stream_index) {
  AVFormatContext* ic = is->ic;
  FFPlayOptions* o = is->optctx->options;
  const char* forced_codec_name = nullptr;
  AVDictionary* opts = nullptr;
  const AVDictionaryEntry* t = nullptr;
  int ret = 0;
  int stream_lowres = o->lowres;

  if (stream_index < 0 || stream_index >= static_cast<int>(ic->nb_streams))
    return -1;

  AVCodecContext* avctx = avcodec_alloc_context3(nullptr);
  if (!avctx)
    return AVERROR(ENOMEM);
  ret =
      avcodec_parameters_to_context(avctx, ic->streams[stream_index]->codecpar);
  if (ret < 0)
    goto fail;
  avctx->pkt_timebase = ic->streams[stream_index]->time_base;

  {
    const AVCodec* codec = avcodec_find_decoder(avctx->codec_id);
    switch (avctx->codec_type) {
      case AVMEDIA_TYPE_AUDIO:
        is->last_audio_stream = stream_index;
        forced_codec_name = o->audio_codec_name;
        break;
      case AVMEDIA_TYPE_SUBTITLE:
        is->last_subtitle_stream = stream_index;
        forced_codec_name = o->subtitle_codec_name;
        break;
      case AVMEDIA_TYPE_VIDEO:
        is->last_video_stream = stream_index;
        forced_codec_name = o->video_codec_name;
        break;
      default:
        break;
    }
    if (forced_codec_name)
      codec = avcodec_find_decoder_by_name(forced_codec_name);
    if (!codec) {
      if (forced_codec_name)
        av_log(nullptr, AV_LOG_WARNING,
               "No codec could be found with name '%s'\n", forced_codec_name);
      else
        av_log(nullptr, AV_LOG_WARNING,
               "No decoder could be found for codec %s\n",
               avcodec_get_name(avctx->codec_id));
      ret = AVERROR(EINVAL);
      goto fail;
    }

    avctx->codec_id = codec->id;
    if (stream_lowres > codec->max_lowres) {
      av_log(avctx, AV_LOG_WARNING,
             "The maximum value for lowres supported by the decoder is %d\n",
             codec->max_lowres);
      stream_lowres = codec->max_lowres;
    }
    avctx->lowres = stream_lowres;
    if (o->fast)
      avctx->flags2 |= AV_CODEC_FLAG2_FAST;

    if ((ret = filter_codec_opts(is->optctx->codec_opts, avctx->codec_id, ic,
                                 ic->streams[stream_index], codec, &opts)) < 0)
      goto fail;
    if (avctx->codec_type == AVMEDIA_TYPE_VIDEO) {
      if (static_cast<int64_t>(avctx->width) * avctx->height >
          kFFPlayMaxPicturePixels) {
        av_log(nullptr, AV_LOG_ERROR,
               "The video's pictures of %dx%d are beyond the bound of %lld "
               "pixels a picture; the video is not played.\n",
               avctx->width, avctx->height,
               static_cast<long long>(kFFPlayMaxPicturePixels));
        ret = AVERROR(EINVAL);
        goto fail;
      }
      // A stream that grows its pictures later is held to the same bound
      // by the decoder itself.
      av_dict_set_int(&opts, "max_pixels", kFFPlayMaxPicturePixels, 0);
    }
    if (!av_dict_get(opts, "threads", nullptr, 0))
      av_dict_set(&opts, "threads", "auto", 0);
    if (stream_lowres)
      av_dict_set_int(&opts, "lowres", stream_lowres, 0);
    // FFmpeg 5.1 decoders always hand out reference-counted frames and refuse
    // the old "refcounted_frames" switch, so it is not set.
    if ((ret = avcodec_open2(avctx, codec, &opts)) < 0)
      goto fail;
    if ((t = av_dict_get(opts, "", nullptr, AV_DICT_IGNORE_SUFFIX))) {
      av_log(nullptr, AV_LOG_ERROR, "Option %s not found.\n", t->key);
      ret = AVERROR_OPTION_NOT_FOUND;
      goto fail;
    }
  }

  is->eof = 0;
  ic->streams[stream_index]->discard = AVDISCARD_DEFAULT;
  switch (avctx->codec_type) {
    case AVMEDIA_TYPE_AUDIO: {
      AVChannelLayout layout{};
      ret = av_channel_layout_copy(&layout, &avctx->ch_layout);
      if (ret < 0)
        goto fail;
      ret = FFPlayOpenAudioOutput(is, &layout, avctx->sample_rate,
                                  &is->audio_tgt);
      av_channel_layout_uninit(&layout);
      if (ret < 0)
        goto fail;
      is->audio_hw_buf_size = ret;
      is->audio_src.freq = is->audio_tgt.freq;
      is->audio_src.channels = is->audio_tgt.channels;
      is->audio_src.fmt = is->audio_tgt.fmt;
      is->audio_src.frame_size = is->audio_tgt.frame_size;
      is->audio_src.bytes_per_sec = is->audio_tgt.bytes_per_sec;
      av_channel_layout_uninit(&is->audio_src.ch_layout);
      av_channel_layout_copy(&is->audio_src.ch_layout,
                             &is->audio_tgt.ch_layout);
      is->audio_buf_size = 0;
      is->audio_buf_index = 0;
      is->audio_diff_avg_coef = exp(log(0.01) / 20);
      is->audio_diff_avg_count = 0;
      is->audio_diff_threshold = static_cast<double>(is->audio_hw_buf_size) /
                                 is->audio_tgt.bytes_per_sec;
      is->audio_stream = stream_index;
      is->audio_st = ic->streams[stream_index];
      decoder_init(&is->auddec, avctx, &is->audioq, is->continue_read_thread,
                   is);
      if ((ic->iformat->flags &
           (AVFMT_NOBINSEARCH | AVFMT_NOGENSEARCH | AVFMT_NO_BYTE_SEEK)) &&
          !ic->iformat->read_seek) {
        is->auddec.start_pts = is->audio_st->start_time;
        is->auddec.start_pts_tb = is->audio_st->time_base;
      }
      if ((ret = decoder_start(&is->auddec, audio_decode_thread,
                               "audio_decoder", is)) < 0)
        goto out;
      break;
    }
    case AVMEDIA_TYPE_VIDEO:
      is->video_stream = stream_index;
      is->video_st = ic->streams[stream_index];
      decoder_init(&is->viddec, avctx, &is->videoq, is->continue_read_thread,
                   is);
      if ((ret = decoder_start(&is->viddec, video_decode_thread,
                               "video_decoder", is)) < 0)
        goto out;
      is->queue_attachments_req = 1;
      break;
    case AVMEDIA_TYPE_SUBTITLE:
      is->subtitle_stream = stream_index;
      is->subtitle_st = ic->streams[stream_index];
      decoder_init(&is->subdec, avctx, &is->subtitleq, is->continue_read_thread,
                   is);
      // Subtitles are always disabled, so no subtitle decoder ever runs.
      break;
    default:
      break;
  }
  goto out;

fail:
  avcodec_free_context(&avctx);
out:
  av_dict_free(&opts);
  return ret;
}

void stream_component_close(FFPlayState* is, int stream_index) {
  AVFormatContext* ic = is->ic;
  if (stream_index < 0 || stream_index >= static_cast<int>(ic->nb_streams))
    return;
  AVCodecParameters* codecpar = ic->streams[stream_index]->codecpar;

  switch (codecpar->codec_type) {
    case AVMEDIA_TYPE_AUDIO:
      decoder_abort(&is->auddec, &is->sampq);
      decoder_destroy(&is->auddec);
      swr_free(&is->swr_ctx);
      av_freep(&is->audio_buf1);
      is->audio_buf1_size = 0;
      is->audio_buf = nullptr;
      break;
    case AVMEDIA_TYPE_VIDEO:
      decoder_abort(&is->viddec, &is->pictq);
      decoder_destroy(&is->viddec);
      break;
    case AVMEDIA_TYPE_SUBTITLE:
      decoder_abort(&is->subdec, &is->subpq);
      decoder_destroy(&is->subdec);
      break;
    default:
      break;
  }

  ic->streams[stream_index]->discard = AVDISCARD_ALL;
  switch (codecpar->codec_type) {
    case AVMEDIA_TYPE_AUDIO:
      is->audio_st = nullptr;
      is->audio_stream = -1;
      break;
    case AVMEDIA_TYPE_VIDEO:
      is->video_st = nullptr;
      is->video_stream = -1;
      break;
    case AVMEDIA_TYPE_SUBTITLE:
      is->subtitle_st = nullptr;
      is->subtitle_stream = -1;
      break;
    default:
      break;
  }
}

int RotationDegrees(AVStream* st) {
  double theta = get_rotation(st);
  if (fabs(theta - 90) < 1.0)
    return 90;
  if (fabs(theta - 180) < 1.0)
    return 180;
  if (fabs(theta - 270) < 1.0)
    return 270;
  return 0;
}

int FFPlayReadLoop(FFPlayState* is) {
  FFPlayOptions* o = is->optctx->options;
  AVFormatContext* ic = nullptr;
  int err, i, ret;
  int st_index[AVMEDIA_TYPE_NB];
  AVPacket* pkt = nullptr;
  int64_t stream_start_time;
  int pkt_in_play_range = 0;
  const AVDictionaryEntry* t;
  int scan_all_pmts_set = 0;
  int64_t pkt_ts;
  int64_t last_report = 0;
  int ended_notified = 0;

  memset(st_index, -1, sizeof(st_index));
  is->last_video_stream = is->video_stream = -1;
  is->last_audio_stream = is->audio_stream = -1;
  is->last_subtitle_stream = is->subtitle_stream = -1;
  is->eof = 0;

  pkt = av_packet_alloc();
  ic = avformat_alloc_context();
  if (!ic || !pkt) {
    av_log(nullptr, AV_LOG_FATAL, "Could not allocate context.\n");
    OnOpenedFailed(is, AVERROR(ENOMEM));
    goto fail;
  }
  ic->interrupt_callback.callback = decode_interrupt_cb;
  ic->interrupt_callback.opaque = is;
  g_default_io_open.store(ic->io_open);
  ic->io_open = OpenRegularFilesOnly;
  {
    const char* protocol = avio_find_protocol_name(is->filename);
    if (protocol && strcmp(protocol, "file") == 0) {
      ic->format_whitelist = av_strdup(LocalFileFormats());
      // A file from disk reads only files: a playlist in it that names a
      // network address does not make the player ask for it.
      ic->protocol_whitelist = av_strdup("file");
    }
  }
  if (!av_dict_get(is->optctx->format_opts, "scan_all_pmts", nullptr,
                   AV_DICT_MATCH_CASE)) {
    av_dict_set(&is->optctx->format_opts, "scan_all_pmts", "1",
                AV_DICT_DONT_OVERWRITE);
    scan_all_pmts_set = 1;
  }
  if (is->probesize > 0)
    ic->probesize = is->probesize;
  err = avformat_open_input(&ic, is->filename, is->iformat,
                            &is->optctx->format_opts);
  if (err < 0) {
    print_error(is->filename, err);
    OnOpenedFailed(is, -1);
    goto fail;
  }
  if (scan_all_pmts_set)
    av_dict_set(&is->optctx->format_opts, "scan_all_pmts", nullptr,
                AV_DICT_MATCH_CASE);
  if ((t = av_dict_get(is->optctx->format_opts, "", nullptr,
                       AV_DICT_IGNORE_SUFFIX))) {
    av_log(nullptr, AV_LOG_ERROR, "Option %s not found.\n", t->key);
    OnOpenedFailed(is, AVERROR_OPTION_NOT_FOUND);
    goto fail;
  }

  if (o->genpts)
    ic->flags |= AVFMT_FLAG_GENPTS;
  av_format_inject_global_side_data(ic);

  if (o->find_stream_info) {
    AVDictionary** opts = nullptr;
    err = setup_find_stream_info_opts(ic, is->optctx->codec_opts, &opts);
    if (err < 0) {
      OnOpenedFailed(is, err);
      goto fail;
    }
    unsigned orig_nb_streams = ic->nb_streams;
    err = avformat_find_stream_info(ic, opts);
    for (unsigned k = 0; opts && k < orig_nb_streams; k++)
      av_dict_free(&opts[k]);
    av_freep(&opts);
    if (err < 0) {
      av_log(nullptr, AV_LOG_WARNING, "%s: could not find codec parameters\n",
             is->filename);
      OnOpenedFailed(is, -1);
      goto fail;
    }
  }
  is->ic = ic;

  if (ic->pb)
    ic->pb->eof_reached = 0;
  if (o->seek_by_bytes < 0)
    o->seek_by_bytes = !!(ic->iformat->flags & AVFMT_TS_DISCONT) &&
                       strcmp("ogg", ic->iformat->name);
  is->max_frame_duration =
      (ic->iformat->flags & AVFMT_TS_DISCONT) ? 10.0 : 3600.0;

  if (o->start_time != AV_NOPTS_VALUE) {
    int64_t timestamp = o->start_time;
    if (ic->start_time != AV_NOPTS_VALUE)
      timestamp += ic->start_time;
    ret = avformat_seek_file(ic, -1, INT64_MIN, timestamp, INT64_MAX, 0);
    if (ret < 0)
      av_log(nullptr, AV_LOG_WARNING, "%s: could not seek to position %0.3f\n",
             is->filename, static_cast<double>(timestamp) / AV_TIME_BASE);
  }

  is->realtime = IsRealtime(ic, is->filename);
  if (o->show_status)
    av_dump_format(ic, 0, is->filename, 0);

  for (i = 0; i < static_cast<int>(ic->nb_streams); i++) {
    AVStream* st = ic->streams[i];
    enum AVMediaType type = st->codecpar->codec_type;
    st->discard = AVDISCARD_ALL;
    if (type >= 0 && o->wanted_stream_spec[type] && st_index[type] == -1)
      if (avformat_match_stream_specifier(ic, st, o->wanted_stream_spec[type]) >
          0)
        st_index[type] = i;
  }
  for (i = 0; i < AVMEDIA_TYPE_NB; i++) {
    if (o->wanted_stream_spec[i] && st_index[i] == -1) {
      av_log(nullptr, AV_LOG_ERROR,
             "Stream specifier %s does not match any %s stream\n",
             o->wanted_stream_spec[i],
             av_get_media_type_string(static_cast<AVMediaType>(i)));
      st_index[i] = INT_MAX;
    }
  }
  if (!o->video_disable)
    st_index[AVMEDIA_TYPE_VIDEO] = av_find_best_stream(
        ic, AVMEDIA_TYPE_VIDEO, st_index[AVMEDIA_TYPE_VIDEO], -1, nullptr, 0);
  if (!o->audio_disable)
    st_index[AVMEDIA_TYPE_AUDIO] = av_find_best_stream(
        ic, AVMEDIA_TYPE_AUDIO, st_index[AVMEDIA_TYPE_AUDIO],
        st_index[AVMEDIA_TYPE_VIDEO], nullptr, 0);
  if (!o->video_disable && !o->subtitle_disable)
    st_index[AVMEDIA_TYPE_SUBTITLE] = av_find_best_stream(
        ic, AVMEDIA_TYPE_SUBTITLE, st_index[AVMEDIA_TYPE_SUBTITLE],
        (st_index[AVMEDIA_TYPE_AUDIO] >= 0 ? st_index[AVMEDIA_TYPE_AUDIO]
                                           : st_index[AVMEDIA_TYPE_VIDEO]),
        nullptr, 0);

  is->show_mode = o->show_mode;
  if (st_index[AVMEDIA_TYPE_AUDIO] >= 0)
    stream_component_open(is, st_index[AVMEDIA_TYPE_AUDIO]);
  ret = -1;
  if (st_index[AVMEDIA_TYPE_VIDEO] >= 0)
    ret = stream_component_open(is, st_index[AVMEDIA_TYPE_VIDEO]);
  if (is->show_mode == -1)
    is->show_mode = ret >= 0 ? 0 : 2;
  if (st_index[AVMEDIA_TYPE_SUBTITLE] >= 0)
    stream_component_open(is, st_index[AVMEDIA_TYPE_SUBTITLE]);

  if (is->video_stream < 0 && is->audio_stream < 0) {
    av_log(nullptr, AV_LOG_FATAL,
           "Failed to open file '%s' or configure filtergraph\n", is->filename);
    OnOpenedFailed(is, -1);
    goto fail;
  }

  if (g_ffplay_ops.on_opened) {
    int has_audio = is->audio_stream >= 0;
    int has_video = is->video_stream >= 0;
    AVCodecParameters* vpar = has_video ? is->video_st->codecpar : nullptr;
    g_ffplay_ops.on_opened(
        is->host, 0, is, has_audio, has_audio ? is->audio_tgt.channels : 0,
        has_audio ? is->audio_tgt.freq : 0, has_video, vpar ? vpar->width : 0,
        vpar ? vpar->height : 0, has_video ? RotationDegrees(is->video_st) : 0);
  }

  if (o->infinite_buffer < 0 && is->realtime)
    o->infinite_buffer = 1;

  if (!o->video_disable && is->video_stream >= 0) {
    is->render_tid = HostCreateThread(FFPlayRenderLoop, "render_thread", is);
    if (!is->render_tid)
      av_log(nullptr, AV_LOG_FATAL, "SDL_CreateThread(): %s\n", kDummyError);
  }

  last_report = av_gettime_relative();
  for (;;) {
    if (is->abort_request)
      break;
    if (is->paused != is->last_paused) {
      is->last_paused = is->paused;
      if (is->paused)
        is->read_pause_return = av_read_pause(ic);
      else
        av_read_play(ic);
    }
    if (is->paused && (!strcmp(ic->iformat->name, "rtsp") ||
                       (ic->pb && !strncmp(is->filename, "mmsh:", 5)))) {
      // Such inputs would send more data while paused.
      HostDelay(10);
      continue;
    }
    if (is->seek_req) {
      int64_t seek_target = is->seek_pos;
      int64_t seek_min =
          is->seek_rel > 0 ? seek_target - is->seek_rel + 2 : INT64_MIN;
      int64_t seek_max =
          is->seek_rel < 0 ? seek_target - is->seek_rel - 2 : INT64_MAX;
      ret = avformat_seek_file(is->ic, -1, seek_min, seek_target, seek_max,
                               is->seek_flags);
      if (ret < 0) {
        OnError(is, ret);
        av_log(nullptr, AV_LOG_ERROR, "%s: error while seeking\n",
               is->ic.load()->url);
      } else {
        if (is->audio_stream >= 0) {
          packet_queue_flush(&is->audioq);
          packet_queue_put(&is->audioq, is->flush_pkt);
        }
        if (is->subtitle_stream >= 0) {
          packet_queue_flush(&is->subtitleq);
          packet_queue_put(&is->subtitleq, is->flush_pkt);
        }
        if (is->video_stream >= 0) {
          packet_queue_flush(&is->videoq);
          packet_queue_put(&is->videoq, is->flush_pkt);
        }
        if (is->seek_flags & AVSEEK_FLAG_BYTE)
          set_clock(&is->extclk, NAN, 0);
        else
          set_clock(&is->extclk,
                    static_cast<double>(seek_target) / AV_TIME_BASE, 0);
      }
      is->seek_req = 0;
      is->queue_attachments_req = 1;
      is->eof = 0;
      if (is->paused)
        step_to_next_frame(is);
      ended_notified = 0;
    }
    if (is->queue_attachments_req) {
      if (is->video_st &&
          (is->video_st->disposition & AV_DISPOSITION_ATTACHED_PIC)) {
        if ((ret = av_packet_ref(pkt, &is->video_st->attached_pic)) < 0) {
          OnError(is, ret);
          goto fail;
        }
        packet_queue_put(&is->videoq, pkt);
        packet_queue_put_nullpacket(&is->videoq, pkt, is->video_stream);
      }
      is->queue_attachments_req = 0;
    }

    if (o->infinite_buffer < 1 &&
        (is->audioq.size + is->videoq.size + is->subtitleq.size >
             kMaxQueueSize ||
         (stream_has_enough_packets(is->audio_st, is->audio_stream,
                                    &is->audioq) &&
          stream_has_enough_packets(is->video_st, is->video_stream,
                                    &is->videoq) &&
          stream_has_enough_packets(is->subtitle_st, is->subtitle_stream,
                                    &is->subtitleq)))) {
      HostLock(is->wait_mutex);
      HostWaitTimeout(is->continue_read_thread, is->wait_mutex, 10);
      HostUnlock(is->wait_mutex);
      continue;
    }
    if (!is->paused &&
        (!is->audio_st || (is->auddec.finished == is->audioq.serial &&
                           frame_queue_nb_remaining(&is->sampq) == 0)) &&
        (!is->video_st || (is->viddec.finished == is->videoq.serial &&
                           frame_queue_nb_remaining(&is->pictq) == 0))) {
      if (o->loop != 1 && (!o->loop || --o->loop)) {
        stream_seek(is, o->start_time != AV_NOPTS_VALUE ? o->start_time : 0, 0,
                    0);
      } else if (o->autoexit) {
        if (g_ffplay_ops.on_ended)
          g_ffplay_ops.on_ended(is->host);
        goto fail;
      } else if (!ended_notified) {
        ended_notified = 1;
        if (g_ffplay_ops.on_ended)
          g_ffplay_ops.on_ended(is->host);
      }
    }
    ret = av_read_frame(ic, pkt);
    if (ret < 0) {
      if (ret != AVERROR_EOF && !avio_feof(ic->pb)) {
        OnError(is, ret);
        break;
      }
      if ((ret == AVERROR_EOF || avio_feof(ic->pb)) && !is->eof) {
        if (is->video_stream >= 0)
          packet_queue_put_nullpacket(&is->videoq, pkt, is->video_stream);
        if (is->audio_stream >= 0)
          packet_queue_put_nullpacket(&is->audioq, pkt, is->audio_stream);
        if (is->subtitle_stream >= 0)
          packet_queue_put_nullpacket(&is->subtitleq, pkt, is->subtitle_stream);
        is->eof = 1;
        if (is->realtime) {
          OnError(is, AVERROR_EOF);
          break;
        }
      }
      if (ic->pb && ic->pb->error) {
        OnError(is, ret);
        break;
      }
      HostLock(is->wait_mutex);
      HostWaitTimeout(is->continue_read_thread, is->wait_mutex, 10);
      HostUnlock(is->wait_mutex);
      continue;
    }
    is->eof = 0;
    stream_start_time = ic->streams[pkt->stream_index]->start_time;
    pkt_ts = pkt->pts == AV_NOPTS_VALUE ? pkt->dts : pkt->pts;
    pkt_in_play_range =
        o->duration == AV_NOPTS_VALUE ||
        static_cast<double>(pkt_ts - (stream_start_time != AV_NOPTS_VALUE
                                          ? stream_start_time
                                          : 0)) *
                    av_q2d(ic->streams[pkt->stream_index]->time_base) -
                static_cast<double>(
                    o->start_time != AV_NOPTS_VALUE ? o->start_time : 0) /
                    1000000 <=
            (static_cast<double>(o->duration) / 1000000);
    if (pkt->stream_index == is->audio_stream && pkt_in_play_range) {
      packet_queue_put(&is->audioq, pkt);
    } else if (pkt->stream_index == is->video_stream && pkt_in_play_range &&
               !(is->video_st->disposition & AV_DISPOSITION_ATTACHED_PIC)) {
      packet_queue_put(&is->videoq, pkt);
    } else if (pkt->stream_index == is->subtitle_stream && pkt_in_play_range) {
      packet_queue_put(&is->subtitleq, pkt);
    } else {
      av_packet_unref(pkt);
    }
    if (!is->realtime) {
      int64_t now = av_gettime_relative();
      if (now - last_report >= is->report_interval_ms * 1000) {
        last_report = now;
        if (g_ffplay_ops.on_update_pos)
          g_ffplay_ops.on_update_pos(is->host, FFPlayGetPosition(is));
      }
    }
  }

fail:
  if (ic && !is->ic)
    avformat_close_input(&ic);
  av_packet_free(&pkt);
  return 0;
}

}  // namespace

int packet_queue_put(PacketQueue* q, AVPacket* pkt) {
  HostLock(q->mutex);
  int ret = packet_queue_put_private(q, pkt);
  HostUnlock(q->mutex);
  if (pkt != q->flush_pkt && ret < 0)
    av_packet_unref(pkt);
  return ret;
}

int packet_queue_put_nullpacket(PacketQueue* q,
                                AVPacket* pkt,
                                int stream_index) {
  av_packet_unref(pkt);
  pkt->stream_index = stream_index;
  return packet_queue_put(q, pkt);
}

int packet_queue_init(PacketQueue* q, AVPacket* flush_pkt) {
  q->flush_pkt = flush_pkt;
  q->mutex = HostCreateMutex();
  if (!q->mutex) {
    av_log(nullptr, AV_LOG_FATAL, "SDL_CreateMutex(): %s\n", kDummyError);
    return AVERROR(ENOMEM);
  }
  q->cond = HostCreateCond(q->mutex);
  if (!q->cond) {
    av_log(nullptr, AV_LOG_FATAL, "SDL_CreateCond(): %s\n", kDummyError);
    return AVERROR(ENOMEM);
  }
  q->abort_request = 1;
  return 0;
}

void packet_queue_flush(PacketQueue* q) {
  HostLock(q->mutex);
  for (PacketNode* node = q->first; node;) {
    PacketNode* next = node->next;
    FreeNode(node);
    node = next;
  }
  q->last = nullptr;
  q->first = nullptr;
  q->nb_packets = 0;
  q->size = 0;
  q->duration = 0;
  HostUnlock(q->mutex);
}

void packet_queue_destroy(PacketQueue* q) {
  if (q->mutex)
    packet_queue_flush(q);
  HostDestroyCond(q->cond);
  HostDestroyMutex(q->mutex);
  q->cond = nullptr;
  q->mutex = nullptr;
}

void packet_queue_abort(PacketQueue* q) {
  HostLock(q->mutex);
  q->abort_request = 1;
  HostSignal(q->cond);
  HostUnlock(q->mutex);
}

void packet_queue_start(PacketQueue* q) {
  HostLock(q->mutex);
  q->abort_request = 0;
  packet_queue_put_private(q, q->flush_pkt);
  HostUnlock(q->mutex);
}

int packet_queue_get(PacketQueue* q, AVPacket* pkt, int block, int* serial) {
  int ret;
  HostLock(q->mutex);
  for (;;) {
    if (q->abort_request) {
      ret = -1;
      break;
    }
    PacketNode* node = q->first;
    if (node) {
      q->first = node->next;
      if (!q->first)
        q->last = nullptr;
      q->nb_packets--;
      q->size -= node->pkt->size + static_cast<int>(sizeof(*node));
      q->duration -= node->pkt->duration;
      av_packet_move_ref(pkt, node->pkt);
      if (serial)
        *serial = node->serial;
      FreeNode(node);
      ret = 1;
      break;
    } else if (!block) {
      ret = 0;
      break;
    } else {
      HostWait(q->cond, q->mutex);
    }
  }
  HostUnlock(q->mutex);
  return ret;
}

void stream_seek(FFPlayState* is, int64_t pos, int64_t rel, int by_bytes) {
  if (!is->seek_req) {
    is->seek_pos = pos;
    is->seek_rel = rel;
    is->seek_flags &= ~AVSEEK_FLAG_BYTE;
    if (by_bytes)
      is->seek_flags |= AVSEEK_FLAG_BYTE;
    is->seek_req = 1;
    HostSignal(is->continue_read_thread);
  }
}

void FFPlayStopThreads(FFPlayState* is) {
  is->abort_request = 1;
  if (is->read_tid) {
    HostWaitThread(is->read_tid);
    is->read_tid = nullptr;
  }
  if (is->render_tid) {
    HostWaitThread(is->render_tid);
    is->render_tid = nullptr;
  }
  if (is->ic) {
    // Every decoder thread ends before any stream is closed: a running
    // decoder reads the other stream's fields to find the master clock.
    if (is->audio_stream >= 0)
      decoder_abort(&is->auddec, &is->sampq);
    if (is->video_stream >= 0)
      decoder_abort(&is->viddec, &is->pictq);
    if (is->subtitle_stream >= 0)
      decoder_abort(&is->subdec, &is->subpq);
    if (is->audio_stream >= 0)
      stream_component_close(is, is->audio_stream);
    if (is->video_stream >= 0)
      stream_component_close(is, is->video_stream);
    if (is->subtitle_stream >= 0)
      stream_component_close(is, is->subtitle_stream);
  }
}

void FFPlayStreamClose(FFPlayState* is) {
  FFPlayStopThreads(is);
  AVFormatContext* ic = is->ic;
  avformat_close_input(&ic);
  is->ic = nullptr;
  packet_queue_destroy(&is->videoq);
  packet_queue_destroy(&is->audioq);
  packet_queue_destroy(&is->subtitleq);
  frame_queue_destroy(&is->pictq);
  frame_queue_destroy(&is->sampq);
  frame_queue_destroy(&is->subpq);
  HostDestroyCond(is->continue_read_thread);
  HostDestroyMutex(is->wait_mutex);
  sws_freeContext(is->img_convert_ctx);
  sws_freeContext(is->sub_convert_ctx);
  av_channel_layout_uninit(&is->audio_src.ch_layout);
  av_channel_layout_uninit(&is->audio_tgt.ch_layout);
  av_free(is->filename);
  delete is;
}

FFPlayState* FFPlayStreamOpen(FFPlayOptionContext* optctx,
                              AVPacket* flush_pkt,
                              void* host,
                              int64_t probesize,
                              int64_t report_interval_ms,
                              const char* filename,
                              const AVInputFormat* iformat) {
  auto* is = new (std::nothrow) FFPlayState;
  if (!is)
    return nullptr;
  FFPlayOptions* o = optctx->options;
  is->filename = av_strdup(filename);
  is->flush_pkt = flush_pkt;
  is->optctx = optctx;
  is->host = host;
  is->probesize = probesize;
  is->report_interval_ms = report_interval_ms;
  is->iformat = iformat;
  if (!is->filename)
    goto fail;

  if (frame_queue_init(&is->pictq, &is->videoq, 3, 1) < 0)
    goto fail;
  if (frame_queue_init(&is->subpq, &is->subtitleq, 16, 0) < 0)
    goto fail;
  if (frame_queue_init(&is->sampq, &is->audioq, 9, 1) < 0)
    goto fail;
  if (packet_queue_init(&is->videoq, flush_pkt) < 0 ||
      packet_queue_init(&is->audioq, flush_pkt) < 0 ||
      packet_queue_init(&is->subtitleq, flush_pkt) < 0)
    goto fail;
  is->wait_mutex = HostCreateMutex();
  if (!is->wait_mutex) {
    av_log(nullptr, AV_LOG_FATAL, "SDL_CreateMutex(): %s\n", kDummyError);
    goto fail;
  }
  is->continue_read_thread = HostCreateCond(is->wait_mutex);
  if (!is->continue_read_thread) {
    av_log(nullptr, AV_LOG_FATAL, "SDL_CreateCond(): %s\n", kDummyError);
    goto fail;
  }

  init_clock(&is->vidclk, &is->videoq.serial);
  init_clock(&is->audclk, &is->audioq.serial);
  init_clock(&is->extclk, &is->extclk.serial);
  is->audio_clock_serial = -1;
  if (o->startup_volume < 0)
    av_log(nullptr, AV_LOG_WARNING, "-volume=%d < 0, setting to 0\n",
           o->startup_volume);
  if (o->startup_volume > 100)
    av_log(nullptr, AV_LOG_WARNING, "-volume=%d > 100, setting to 100\n",
           o->startup_volume);
  o->startup_volume = av_clip(o->startup_volume, 0, 100);
  is->audio_volume = o->startup_volume;
  is->muted = 0;
  is->av_sync_type = o->av_sync_type;
  is->read_tid = HostCreateThread(FFPlayReadLoop, "read_thread", is);
  if (!is->read_tid) {
    av_log(nullptr, AV_LOG_FATAL, "SDL_CreateThread(): %s\n", kDummyError);
    goto fail;
  }
  return is;

fail:
  FFPlayStreamClose(is);
  return nullptr;
}

}  // namespace vv
