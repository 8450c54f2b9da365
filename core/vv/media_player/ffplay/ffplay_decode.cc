// The decoding side of the playback core: frame queues, the decoder threads,
// the clocks and their synchronisation, "render_thread" with the picture
// output, and the sound pulled by the host.
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/vv/media_player/ffplay/ffplay.h"
#include "core/vv/media_player/ffplay/ffplay_internal.h"

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/time.h>
}

namespace vv {

namespace {

// Turns packets into frames, and frames into pictures and sound for the host. Each decoder thread
// pulls packets through decoder_decode_frame and pushes frames into a ring; the render loop takes
// pictures from one ring when they are due, and the host's sound thread pulls samples from the
// other. Serial numbers tie the stages together: packets, frames and clocks whose serial differs
// from the packet queue's current one are dropped or ignored. Video, audio and external clocks are
// compared to hold, repeat or drop pictures and to stretch or shorten sound.
constexpr double kAvSyncThresholdMin = 0.04;
constexpr double kAvSyncThresholdMax = 0.1;
// A picture that lasts longer than this is extended by the exact lead instead of being shown for
// twice its time.
constexpr double kAvSyncFramedupThreshold = 0.1;
// Clocks further apart than this many seconds count as unrelated, so they are re-set or left alone
// rather than corrected gradually.
constexpr double kAvNoSyncThreshold = 10.0;
constexpr int kAudioDiffAvgNb = 20;
constexpr int kSampleCorrectionPercentMax = 10;
constexpr double kExternalClockSpeedMin = 0.900;
constexpr double kExternalClockSpeedMax = 1.010;
// The speed moves by this much per refresh, slower at 2 queued packets or fewer, faster above 10,
// and back toward 1.0 in between.
constexpr double kExternalClockSpeedStep = 0.001;
constexpr int kExternalClockMinFrames = 2;
constexpr int kExternalClockMaxFrames = 10;
// The longest sleep between two passes of the render loop, in seconds.
constexpr double kRefreshRate = 0.01;
constexpr int kAudioMinBufferSize = 512;

double NowSeconds() {
  return static_cast<double>(av_gettime_relative()) / 1000000.0;
}

void frame_queue_unref_item(Frame* vp) {
  av_frame_unref(vp->frame);
}

// With keep_last, the slot at rindex may hold the picture already shown, and rindex_shown then
// skips it. In a ring of 3 with rindex 2 and rindex_shown 1, the next frame is in slot 0.
Frame* frame_queue_peek(FrameQueue* f) {
  return &f->queue[(f->rindex + f->rindex_shown) % f->max_size];
}

Frame* frame_queue_peek_next(FrameQueue* f) {
  return &f->queue[(f->rindex + f->rindex_shown + 1) % f->max_size];
}

// This is the retained, already shown frame once rindex_shown is 1; before that it is the same
// slot that frame_queue_peek returns.
Frame* frame_queue_peek_last(FrameQueue* f) {
  return &f->queue[f->rindex];
}

// Blocks while the ring is full and returns null on abort. The caller fills the slot without the
// lock, which works because the slot is not counted in size until frame_queue_push; this relies on
// a single writer.
Frame* frame_queue_peek_writable(FrameQueue* f) {
  HostLock(f->mutex);
  while (f->size >= f->max_size && !f->pktq->abort_request)
    HostWait(f->cond, f->mutex);
  HostUnlock(f->mutex);
  if (f->pktq->abort_request)
    return nullptr;
  return &f->queue[f->windex];
}

Frame* frame_queue_peek_readable(FrameQueue* f) {
  HostLock(f->mutex);
  // size includes the retained frame, so that frame is subtracted before deciding whether there is
  // something new to read.
  while (f->size - f->rindex_shown <= 0 && !f->pktq->abort_request)
    HostWait(f->cond, f->mutex);
  HostUnlock(f->mutex);
  if (f->pktq->abort_request)
    return nullptr;
  return &f->queue[(f->rindex + f->rindex_shown) % f->max_size];
}

// Publishes the slot handed out by frame_queue_peek_writable, so the frame must be complete before
// this call. windex belongs to the writer, while size is shared and changes under the lock.
void frame_queue_push(FrameQueue* f) {
  if (++f->windex == f->max_size)
    f->windex = 0;
  HostLock(f->mutex);
  f->size++;
  HostSignal(f->cond);
  HostUnlock(f->mutex);
}

void frame_queue_next(FrameQueue* f) {
  // The first call merely marks the frame as shown and keeps it, so it can be drawn again and
  // compared with its successor. Later calls release the previously shown frame, and the one after
  // it takes its place.
  if (f->keep_last && !f->rindex_shown) {
    f->rindex_shown = 1;
    return;
  }
  // The frame is released before size drops, because a waiting writer may fill the slot as soon as
  // it does.
  frame_queue_unref_item(&f->queue[f->rindex]);
  if (++f->rindex == f->max_size)
    f->rindex = 0;
  HostLock(f->mutex);
  f->size--;
  HostSignal(f->cond);
  HostUnlock(f->mutex);
}

// Returns 1 with a frame, 0 at the end of the stream and -1 on abort. It drains the decoder first
// and feeds another packet when the decoder answers EAGAIN, so one packet may yield several frames
// or none.
int decoder_decode_frame(Decoder* d, AVFrame* frame) {
  FFPlayState* is = d->owner;
  int ret = AVERROR(EAGAIN);
  for (;;) {
    // When the serials differ, the decoder still holds data from before the change, so no frame is
    // taken until a current packet has been found.
    if (d->queue->serial == d->pkt_serial) {
      do {
        if (d->queue->abort_request)
          return -1;
        switch (d->avctx->codec_type) {
          case AVMEDIA_TYPE_VIDEO:
            ret = avcodec_receive_frame(d->avctx, frame);
            if (ret >= 0) {
              int reorder = is->optctx->options->decoder_reorder_pts;
              // With -1 FFmpeg's best estimate is used, with 0 the packet's decoding time, and
              // with other values the frame keeps its own pts.
              if (reorder == -1)
                frame->pts = frame->best_effort_timestamp;
              else if (!reorder)
                frame->pts = frame->pkt_dts;
            }
            break;
          case AVMEDIA_TYPE_AUDIO:
            ret = avcodec_receive_frame(d->avctx, frame);
            if (ret >= 0) {
              AVRational tb = {1, frame->sample_rate};
              // Sound timestamps are converted to units of one sample. A frame without one
              // continues where the previous frame ended: pts 48000 with 1024 samples predicts
              // 49024.
              if (frame->pts != AV_NOPTS_VALUE)
                frame->pts =
                    av_rescale_q(frame->pts, d->avctx->pkt_timebase, tb);
              else if (d->next_pts != AV_NOPTS_VALUE)
                frame->pts = av_rescale_q(d->next_pts, d->next_pts_tb, tb);
              if (frame->pts != AV_NOPTS_VALUE) {
                d->next_pts = frame->pts + frame->nb_samples;
                d->next_pts_tb = tb;
              }
            }
            break;
          default:
            break;
        }
        if (ret == AVERROR_EOF) {
          // Recording the serial, not a plain flag, tells which run of packets was finished. The
          // flush lets the decoder accept packets again after its end of stream.
          d->finished = d->pkt_serial;
          avcodec_flush_buffers(d->avctx);
          return 0;
        }
        if (ret >= 0)
          return 1;
      } while (ret != AVERROR(EAGAIN));
    }

    do {
      // An empty queue wakes whoever waits on this condition to supply more packets, before this
      // thread blocks in packet_queue_get.
      if (d->queue->nb_packets == 0)
        HostSignal(d->empty_queue_cond);
      // A packet the decoder refused earlier is still in d->pkt and goes first; fetching another
      // would overwrite it.
      if (d->packet_pending) {
        d->packet_pending = 0;
      } else {
        int old_serial = d->pkt_serial;
        if (packet_queue_get(d->queue, d->pkt, 1, &d->pkt_serial) < 0)
          return -1;
        // A new serial means the packets do not continue the earlier ones, so buffered frames and
        // the predicted sound timestamp are discarded.
        if (old_serial != d->pkt_serial) {
          avcodec_flush_buffers(d->avctx);
          d->finished = 0;
          d->next_pts = d->start_pts;
          d->next_pts_tb = d->start_pts_tb;
        }
      }
      if (d->queue->serial == d->pkt_serial)
        break;
      // Packets of an old serial are thrown away here until a current one arrives.
      av_packet_unref(d->pkt);
    } while (true);

    // The flush packet carries no media and is recognised by its data pointer alone. It resets the
    // decoder and must not be sent to it.
    if (d->pkt->data == is->flush_pkt->data) {
      avcodec_flush_buffers(d->avctx);
      d->finished = 0;
      d->next_pts = d->start_pts;
      d->next_pts_tb = d->start_pts_tb;
      av_packet_unref(d->pkt);
      continue;
    }
    if (avcodec_send_packet(d->avctx, d->pkt) == AVERROR(EAGAIN)) {
      av_log(d->avctx, AV_LOG_ERROR,
             "Receive_frame and send_packet both returned EAGAIN, which is an "
             "API violation.\n");
      // The refused packet is kept for the next pass, so no data is lost. With any other result
      // the packet is released and decoding moves on.
      d->packet_pending = 1;
    } else {
      av_packet_unref(d->pkt);
    }
  }
}

void set_clock_at(Clock* c, double pts, int serial, double time) {
  c->pts = pts;
  c->last_updated = time;
  // Storing the difference from system time lets get_clock extrapolate the current value without
  // anyone updating the clock.
  c->pts_drift = pts - time;
  c->serial = serial;
}

void set_clock_speed(Clock* c, double speed) {
  // The clock is re-anchored at its present value first; otherwise the new speed would also apply
  // to the time already elapsed since last_updated.
  set_clock(c, get_clock(c), c->serial);
  c->speed = speed;
}

void check_external_clock_speed(FFPlayState* is) {
  // One stream running low is enough to slow the clock down, while speeding it up requires every
  // open stream to be well filled.
  if ((is->video_stream >= 0 &&
       is->videoq.nb_packets <= kExternalClockMinFrames) ||
      (is->audio_stream >= 0 &&
       is->audioq.nb_packets <= kExternalClockMinFrames)) {
    set_clock_speed(&is->extclk,
                    FFMAX(kExternalClockSpeedMin,
                          is->extclk.speed - kExternalClockSpeedStep));
  } else if ((is->video_stream < 0 ||
              is->videoq.nb_packets > kExternalClockMaxFrames) &&
             (is->audio_stream < 0 ||
              is->audioq.nb_packets > kExternalClockMaxFrames)) {
    set_clock_speed(&is->extclk,
                    FFMIN(kExternalClockSpeedMax,
                          is->extclk.speed + kExternalClockSpeedStep));
  } else {
    double speed = is->extclk.speed;
    // The fraction is just the sign of the distance, so the speed moves one step toward 1.0: 0.950
    // becomes 0.951. The test also prevents a division of zero by zero.
    if (speed != 1.0)
      set_clock_speed(
          &is->extclk,
          speed + kExternalClockSpeedStep * (1.0 - speed) / fabs(1.0 - speed));
  }
}

// Returns how long the previous picture should stay before the next one replaces it, starting from
// its nominal duration and corrected by the video clock's distance from the master clock. When
// video is the master, the duration is returned unchanged.
double compute_target_delay(double delay, FFPlayState* is) {
  double sync_threshold, diff = 0;
  if (get_master_sync_type(is) != kSyncVideoMaster) {
    diff = get_clock(&is->vidclk) - get_master_clock(is);
    // The tolerance is the picture's duration held between 0.04 and 0.1 seconds, so small
    // differences cause no correction.
    sync_threshold =
        FFMAX(kAvSyncThresholdMin, FFMIN(kAvSyncThresholdMax, delay));
    if (!std::isnan(diff) && fabs(diff) < is->max_frame_duration) {
      // With a delay of 0.04, video 0.06 behind gives 0, and 0.05 ahead gives 0.08. With a delay
      // of 0.2, video 0.15 ahead gives 0.35.
      if (diff <= -sync_threshold)
        delay = FFMAX(0, delay + diff);
      else if (diff >= sync_threshold && delay > kAvSyncFramedupThreshold)
        delay = delay + diff;
      else if (diff >= sync_threshold)
        delay = 2 * delay;
    }
  }
  av_log(nullptr, AV_LOG_TRACE, "video: delay=%0.3f A-V=%f\n", delay, -diff);
  return delay;
}

double vp_duration(FFPlayState* is, Frame* vp, Frame* nextvp) {
  // The gap between timestamps is preferred, and the duration from the frame rate steps in when
  // the gap is NaN, not positive or too long. Across a serial change the result is 0, so the first
  // new picture does not wait.
  if (vp->serial == nextvp->serial) {
    double duration = nextvp->pts - vp->pts;
    if (std::isnan(duration) || duration <= 0 ||
        duration > is->max_frame_duration)
      return vp->duration;
    return duration;
  }
  return 0.0;
}

void update_video_pts(FFPlayState* is, double pts, int serial) {
  set_clock(&is->vidclk, pts, serial);
  // Lets the external clock adopt the video time when it has no value of its own or is more than
  // 10 seconds away.
  sync_clock_to_slave(&is->extclk, &is->vidclk);
}

// A picture above the bound would make the packed output allocate
// width x height x 4 bytes for every picture.
bool PictureTooLarge(FFPlayState* is, const AVFrame* frame) {
  // Both limits apply: 8192 x 4320 passes the side test but has 35389440 pixels, above the 9437184
  // allowed. Zero and negative sizes are refused too.
  if (frame->width <= kFFPlayMaxPictureSide &&
      frame->height <= kFFPlayMaxPictureSide && frame->width > 0 &&
      frame->height > 0 &&
      static_cast<int64_t>(frame->width) * frame->height <=
          kFFPlayMaxPicturePixels)
    return false;
  // The flag limits the warning to once per playback instead of once per picture.
  if (!is->oversize_logged) {
    is->oversize_logged = 1;
    av_log(nullptr, AV_LOG_WARNING,
           "Picture of %dx%d is beyond %d a side and is not shown.\n",
           frame->width, frame->height, kFFPlayMaxPictureSide);
  }
  return true;
}

// Chooses one of three routes: YUV420P planes on loan or for the duration of the call, bottom-up
// planes with a flip flag, or a conversion to BGRA. Without a lent frame, the host has to copy the
// pixels before its callback returns.
void FFPlayDeliverPicture(FFPlayState* is, Frame* vp) {
  AVFrame* frame = vp->frame;
  if (PictureTooLarge(is, frame))
    return;
  const int* ls = frame->linesize;
  if (frame->format == AV_PIX_FMT_YUV420P) {
    if (ls[0] > 0 && ls[1] > 0 && ls[2] > 0) {
      // A reference of its own keeps the decoder's pixels for the host
      // (the decoder takes fresh buffers meanwhile); a frame without
      // reference-counted buffers is copied into one by the clone.
      AVFrame* lent =
          g_ffplay_ops.on_lent_planar_frame ? av_frame_clone(frame) : nullptr;
      if (lent) {
        // The clone now belongs to the host, which must give it back through FFPlayReleasePicture.
        g_ffplay_ops.on_lent_planar_frame(
            is->host, reinterpret_cast<FFPlayPicture*>(lent), lent->data[0],
            lent->linesize[0], lent->data[1], lent->linesize[1], lent->data[2],
            lent->linesize[2], lent->width, lent->height);
        return;
      }
      if (g_ffplay_ops.on_planar_frame)
        g_ffplay_ops.on_planar_frame(is->host, frame->data[0], ls[0],
                                     frame->data[1], ls[1], frame->data[2],
                                     ls[2], frame->width, frame->height, 0);
      return;
    }
    if (ls[0] < 0 && ls[1] < 0 && ls[2] < 0) {
      // Negative strides mean that the data pointers address the top row and memory runs upwards.
      // Each pointer is moved to the lowest row and the stride made positive, with a final 1
      // telling the host to flip. For a height of 5 there are 3 chroma rows, so the offset is 2
      // rows.
      int chroma_rows = AV_CEIL_RSHIFT(frame->height, 1) - 1;
      if (g_ffplay_ops.on_planar_frame)
        g_ffplay_ops.on_planar_frame(
            is->host, frame->data[0] + ls[0] * (frame->height - 1), -ls[0],
            frame->data[1] + ls[1] * chroma_rows, -ls[1],
            frame->data[2] + ls[2] * chroma_rows, -ls[2], frame->width,
            frame->height, 1);
      return;
    }
  }
  // Every other layout, including the packed RGB and YUV ones, reaches the
  // host as BGRA.
  is->img_convert_ctx = sws_getCachedContext(
      is->img_convert_ctx, frame->width, frame->height,
      static_cast<AVPixelFormat>(frame->format), frame->width, frame->height,
      AV_PIX_FMT_BGRA, sws_flags, nullptr, nullptr, nullptr);
  if (!is->img_convert_ctx) {
    av_log(nullptr, AV_LOG_FATAL, "Cannot initialize the conversion context\n");
    return;
  }
  // Four bytes per pixel without row padding; the side limit keeps this at 32768 or less.
  int row_bytes = frame->width * 4;
  auto* pixels = static_cast<uint8_t*>(av_malloc(
      static_cast<size_t>(row_bytes) * static_cast<size_t>(frame->height)));
  if (!pixels)
    return;
  uint8_t* dst[4] = {pixels, nullptr, nullptr, nullptr};
  int dst_stride[4] = {row_bytes, 0, 0, 0};
  sws_scale(is->img_convert_ctx, frame->data, frame->linesize, 0, frame->height,
            dst, dst_stride);
  if (g_ffplay_ops.on_packed_frame)
    g_ffplay_ops.on_packed_frame(is->host, pixels, row_bytes, frame->width,
                                 frame->height);
  // The buffer lives only for the callback above, so the host must not keep the pointer.
  av_free(pixels);
}

void video_display(FFPlayState* is) {
  Frame* vp = frame_queue_peek_last(&is->pictq);
  FFPlayDeliverPicture(is, vp);
}

// Makes one pass of picture timing: skips outdated pictures, decides whether the next one is due,
// drops late ones and draws if needed. It lowers *remaining_time when a picture is due sooner than
// the caller's planned wait.
void video_refresh(FFPlayState* is, double* remaining_time) {
  FFPlayOptions* o = is->optctx->options;
  double time;

  if (!is->paused && get_master_sync_type(is) == kSyncExternal && is->realtime)
    check_external_clock_speed(is);

  if (is->video_st) {
  retry:
    if (frame_queue_nb_remaining(&is->pictq) == 0) {
      // nothing to do, no picture to display in the queue
    } else {
      Frame* lastvp = frame_queue_peek_last(&is->pictq);
      Frame* vp = frame_queue_peek(&is->pictq);
      // Pictures decoded under an earlier serial, such as those from before a seek, leave the
      // queue without being shown.
      if (vp->serial != is->videoq.serial) {
        frame_queue_next(&is->pictq);
        goto retry;
      }
      // The first picture of a new serial starts a fresh schedule, since the old timer belongs to
      // another position.
      if (lastvp->serial != vp->serial)
        is->frame_timer = NowSeconds();
      // While paused, the queue does not advance and at most the retained picture is redrawn.
      if (is->paused)
        goto display;

      double last_duration = vp_duration(is, lastvp, vp);
      double delay = compute_target_delay(last_duration, is);
      time = NowSeconds();
      // The picture is not due yet, so it stays queued and the wait shrinks to the time left.
      if (time < is->frame_timer + delay) {
        *remaining_time =
            FFMIN(is->frame_timer + delay - time, *remaining_time);
        goto display;
      }
      // Adding the delay, rather than taking the current time, stops small wake-up errors from
      // adding up: timer 10.00, delay 0.04 and a wake-up at 10.05 give 10.04. If the timer lags by
      // more than 0.1 seconds it jumps to now, which avoids a burst of catch-up pictures.
      is->frame_timer += delay;
      if (delay > 0 && time - is->frame_timer > kAvSyncThresholdMax)
        is->frame_timer = time;

      HostLock(is->pictq.mutex);
      if (!std::isnan(vp->pts))
        update_video_pts(is, vp->pts, vp->serial);
      HostUnlock(is->pictq.mutex);

      // Dropping requires a successor in the queue, so the newest picture is kept even when it is
      // late. A single step does not drop, and a negative framedrop permits it only when video is
      // not the master.
      if (frame_queue_nb_remaining(&is->pictq) > 1) {
        Frame* nextvp = frame_queue_peek_next(&is->pictq);
        double duration = vp_duration(is, vp, nextvp);
        if (!is->step &&
            (o->framedrop > 0 ||
             (o->framedrop && get_master_sync_type(is) != kSyncVideoMaster)) &&
            time > is->frame_timer + duration) {
          is->frame_drops_late++;
          frame_queue_next(&is->pictq);
          goto retry;
        }
      }
      // Advancing makes vp the retained frame, which is the one video_display reads.
      frame_queue_next(&is->pictq);
      is->force_refresh = 1;
      // A single step ends here: one picture has been taken, and playback is paused again.
      if (is->step && !is->paused)
        stream_toggle_pause(is);
    }
  display:
    // Without rindex_shown no picture has been taken yet, and the slot at rindex must not be drawn
    // as the last one.
    if (!o->display_disable && is->force_refresh && is->show_mode == 0 &&
        is->pictq.rindex_shown)
      video_display(is);
  }
  is->force_refresh = 0;
}

// Returns how many samples the frame should be turned into so that sound drifts toward the master
// clock. When sound is itself the master, the count is unchanged.
int synchronize_audio(FFPlayState* is, int nb_samples) {
  int wanted_nb_samples = nb_samples;
  if (get_master_sync_type(is) != kSyncAudioMaster) {
    double diff = get_clock(&is->audclk) - get_master_clock(is);
    if (!std::isnan(diff) && fabs(diff) < kAvNoSyncThreshold) {
      // This is a sum in which older differences fade by the coefficient; multiplying it by one
      // minus that coefficient later gives a weighted average. No correction is made until 20
      // differences have been gathered, so single outliers have little effect.
      is->audio_diff_cum = diff + is->audio_diff_avg_coef * is->audio_diff_cum;
      if (is->audio_diff_avg_count < kAudioDiffAvgNb) {
        is->audio_diff_avg_count++;
      } else {
        double avg_diff = is->audio_diff_cum * (1.0 - is->audio_diff_avg_coef);
        if (fabs(avg_diff) >= is->audio_diff_threshold) {
          // Sound that is ahead gets more samples and so plays longer. At 48000 Hz, a lead of 0.01
          // seconds asks for 480 more than 1024, but the 10 percent limit cuts 1504 to 1126; the
          // lower limit would be 921.
          wanted_nb_samples =
              nb_samples + static_cast<int>(diff * is->audio_src.freq);
          int min_nb = nb_samples * (100 - kSampleCorrectionPercentMax) / 100;
          int max_nb = nb_samples * (100 + kSampleCorrectionPercentMax) / 100;
          wanted_nb_samples = av_clip(wanted_nb_samples, min_nb, max_nb);
        }
        av_log(nullptr, AV_LOG_TRACE,
               "diff=%f adiff=%f sample_diff=%d apts=%0.3f %f\n", diff,
               avg_diff, wanted_nb_samples - nb_samples, is->audio_clock,
               is->audio_diff_threshold);
      }
    } else {
      // A NaN or very large difference says nothing about gradual drift, so the averaging starts
      // again.
      is->audio_diff_avg_count = 0;
      is->audio_diff_cum = 0;
    }
  }
  return wanted_nb_samples;
}

// Leaves the next piece of sound in audio_buf and returns its size in bytes, or a negative value
// when paused, late or failed, which the callback answers with silence.
int audio_decode_frame(FFPlayState* is) {
  Frame* af;
  if (is->paused)
    return -1;

  do {
    while (frame_queue_nb_remaining(&is->sampq) == 0) {
      // The wait is limited to half the playing time of the device buffer, counted from the start
      // of the callback. With 19200 bytes at 192000 bytes a second that is 50 ms.
      if ((av_gettime_relative() - is->optctx->options->audio_callback_time) >
          1000000LL * is->audio_hw_buf_size / is->audio_tgt.bytes_per_sec / 2)
        return -1;
      av_usleep(1000);
    }
    if (!(af = frame_queue_peek_readable(&is->sampq)))
      return -1;
    // The frame is still read after this call, so the queue must have been set up with keep_last:
    // the frame just taken then becomes the retained one instead of being released.
    frame_queue_next(&is->sampq);
  } while (af->serial != is->audioq.serial);

  AVFrame* frame = af->frame;
  int data_size = av_samples_get_buffer_size(
      nullptr, frame->ch_layout.nb_channels, frame->nb_samples,
      static_cast<AVSampleFormat>(frame->format), 1);
  if (data_size < 0)
    return -1;

  AVChannelLayout dec_layout{};
  // A frame that gives a channel count but no usable layout gets FFmpeg's default layout for that
  // count.
  if (frame->ch_layout.order != AV_CHANNEL_ORDER_UNSPEC &&
      av_channel_layout_check(&frame->ch_layout))
    av_channel_layout_copy(&dec_layout, &frame->ch_layout);
  else
    av_channel_layout_default(&dec_layout, frame->ch_layout.nb_channels);
  int wanted_nb_samples = synchronize_audio(is, frame->nb_samples);

  // The converter is rebuilt when the input format changes, or created when the sample count must
  // be adjusted and none exists. If neither applies and there is no converter, the decoded samples
  // are used as they are.
  if (frame->format != is->audio_src.fmt ||
      av_channel_layout_compare(&dec_layout, &is->audio_src.ch_layout) ||
      frame->sample_rate != is->audio_src.freq ||
      (wanted_nb_samples != frame->nb_samples && !is->swr_ctx)) {
    swr_free(&is->swr_ctx);
    int ret =
        swr_alloc_set_opts2(&is->swr_ctx, &is->audio_tgt.ch_layout,
                            is->audio_tgt.fmt, is->audio_tgt.freq, &dec_layout,
                            static_cast<AVSampleFormat>(frame->format),
                            frame->sample_rate, 0, nullptr);
    if (ret < 0 || !is->swr_ctx || swr_init(is->swr_ctx) < 0) {
      av_log(
          nullptr, AV_LOG_ERROR,
          "Cannot create sample rate converter for conversion of %d Hz %s %d "
          "channels to %d Hz %s %d channels!\n",
          frame->sample_rate,
          av_get_sample_fmt_name(static_cast<AVSampleFormat>(frame->format)),
          frame->ch_layout.nb_channels, is->audio_tgt.freq,
          av_get_sample_fmt_name(is->audio_tgt.fmt), is->audio_tgt.channels);
      swr_free(&is->swr_ctx);
      av_channel_layout_uninit(&dec_layout);
      return -1;
    }
    // Remembering this input format spares the next frame of the same kind a rebuild.
    av_channel_layout_uninit(&is->audio_src.ch_layout);
    av_channel_layout_copy(&is->audio_src.ch_layout, &dec_layout);
    is->audio_src.channels = frame->ch_layout.nb_channels;
    is->audio_src.freq = frame->sample_rate;
    is->audio_src.fmt = static_cast<AVSampleFormat>(frame->format);
  }
  av_channel_layout_uninit(&dec_layout);

  int resampled_data_size;
  if (is->swr_ctx) {
    const uint8_t** in = const_cast<const uint8_t**>(frame->extended_data);
    uint8_t** out = &is->audio_buf1;
    // Converts the count to the output rate and adds 256 samples of headroom: 1024 at 44100 Hz
    // going to 48000 Hz gives 1114 + 256 = 1370. The 64-bit product keeps the multiplication from
    // overflowing.
    int out_count =
        static_cast<int>(static_cast<int64_t>(wanted_nb_samples) *
                             is->audio_tgt.freq / frame->sample_rate +
                         256);
    int out_size = av_samples_get_buffer_size(nullptr, is->audio_tgt.channels,
                                              out_count, is->audio_tgt.fmt, 0);
    if (out_size < 0) {
      av_log(nullptr, AV_LOG_ERROR, "av_samples_get_buffer_size() failed\n");
      return -1;
    }
    if (wanted_nb_samples != frame->nb_samples) {
      // Both arguments are in output samples: turning 1024 into 1126 at equal rates spreads 102
      // extra samples over 1126.
      if (swr_set_compensation(is->swr_ctx,
                               (wanted_nb_samples - frame->nb_samples) *
                                   is->audio_tgt.freq / frame->sample_rate,
                               wanted_nb_samples * is->audio_tgt.freq /
                                   frame->sample_rate) < 0) {
        av_log(nullptr, AV_LOG_ERROR, "swr_set_compensation() failed\n");
        return -1;
      }
    }
    // The buffer is reused between calls and replaced only when it is too small; on failure the
    // pointer becomes null.
    av_fast_malloc(&is->audio_buf1, &is->audio_buf1_size,
                   static_cast<size_t>(out_size));
    if (!is->audio_buf1)
      return AVERROR(ENOMEM);
    int len2 = swr_convert(is->swr_ctx, out, out_count, in, frame->nb_samples);
    if (len2 < 0) {
      av_log(nullptr, AV_LOG_ERROR, "swr_convert() failed\n");
      return -1;
    }
    // A completely filled buffer suggests that converted samples were left inside the converter,
    // so it is initialised again, or dropped if that fails.
    if (len2 == out_count) {
      av_log(nullptr, AV_LOG_WARNING, "audio buffer is probably too small\n");
      if (swr_init(is->swr_ctx) < 0)
        swr_free(&is->swr_ctx);
    }
    is->audio_buf = is->audio_buf1;
    resampled_data_size = len2 * is->audio_tgt.channels *
                          av_get_bytes_per_sample(is->audio_tgt.fmt);
  } else {
    // Here audio_buf points into the retained frame, so it stays valid until the next
    // frame_queue_next on the sample queue.
    is->audio_buf = frame->data[0];
    resampled_data_size = data_size;
  }

  // The clock marks the end of this frame, not its start: pts 1.0 with 1024 samples at 48000 Hz
  // gives about 1.021. It counts the decoded samples, not the stretched ones.
  if (!std::isnan(af->pts))
    is->audio_clock =
        af->pts + static_cast<double>(frame->nb_samples) / frame->sample_rate;
  else
    is->audio_clock = NAN;
  is->audio_clock_serial = af->serial;
  return resampled_data_size;
}

// The placeholder mixer: replaces the destination with the scaled source.
void MixAudio(uint8_t* dst, const uint8_t* src, int len, int volume) {
  auto* d = reinterpret_cast<int16_t*>(dst);
  const auto* s = reinterpret_cast<const int16_t*>(src);
  float scale = static_cast<float>(volume) / 100.0f;
  // Works on whole 16-bit samples, so an odd last byte is left alone. memcpy avoids assuming that
  // either buffer is aligned; at volume 50 a sample of 1000 becomes 500.
  for (int i = 0; i < len / 2; i++) {
    int16_t sample;
    memcpy(&sample, s + i, sizeof(sample));
    int16_t out = static_cast<int16_t>(scale * static_cast<float>(sample));
    memcpy(d + i, &out, sizeof(out));
  }
}

}  // namespace

// On failure, whatever was already created stays in the queue for frame_queue_destroy, which copes
// with a missing frame, condition or mutex.
int frame_queue_init(FrameQueue* f,
                     PacketQueue* pktq,
                     int max_size,
                     int keep_last) {
  f->mutex = HostCreateMutex();
  if (!f->mutex) {
    av_log(nullptr, AV_LOG_FATAL, "SDL_CreateMutex(): %s\n", kDummyError);
    return AVERROR(ENOMEM);
  }
  f->cond = HostCreateCond(f->mutex);
  if (!f->cond) {
    av_log(nullptr, AV_LOG_FATAL, "SDL_CreateCond(): %s\n", kDummyError);
    return AVERROR(ENOMEM);
  }
  f->pktq = pktq;
  f->max_size = FFMIN(max_size, kFrameQueueSize);
  f->keep_last = !!keep_last;
  for (int i = 0; i < f->max_size; i++)
    if (!(f->queue[i].frame = av_frame_alloc()))
      return AVERROR(ENOMEM);
  return 0;
}

// The threads that use the queue must have ended before this call, because the mutex and condition
// they wait on are destroyed here.
void frame_queue_destroy(FrameQueue* f) {
  for (int i = 0; i < f->max_size; i++) {
    Frame* vp = &f->queue[i];
    if (vp->frame)
      frame_queue_unref_item(vp);
    av_frame_free(&vp->frame);
  }
  HostDestroyCond(f->cond);
  HostDestroyMutex(f->mutex);
  f->cond = nullptr;
  f->mutex = nullptr;
}

// Wakes a waiter after the packet queue was aborted. Taking the mutex closes the gap between a
// waiter's test of abort_request and its wait, in which a bare signal would be missed.
void frame_queue_signal(FrameQueue* f) {
  HostLock(f->mutex);
  HostSignal(f->cond);
  HostUnlock(f->mutex);
}

int frame_queue_nb_remaining(FrameQueue* f) {
  return f->size - f->rindex_shown;
}

int64_t frame_queue_last_pos(FrameQueue* f) {
  Frame* fp = &f->queue[f->rindex];
  // The position counts only if a frame has been shown and belongs to the current serial;
  // otherwise -1 sends FFPlayGetPosition on to another source.
  if (f->rindex_shown && fp->serial == f->pktq->serial)
    return fp->pos;
  return -1;
}

void decoder_init(Decoder* d,
                  AVCodecContext* avctx,
                  PacketQueue* queue,
                  void* empty_queue_cond,
                  FFPlayState* owner) {
  d->pkt = av_packet_alloc();
  d->avctx = avctx;
  d->queue = queue;
  d->empty_queue_cond = empty_queue_cond;
  d->start_pts = AV_NOPTS_VALUE;
  // -1 matches no non-negative queue serial, so the first decoder_decode_frame fetches a packet
  // before it asks for a frame.
  d->pkt_serial = -1;
  d->finished = 0;
  d->packet_pending = 0;
  d->owner = owner;
}

int decoder_start(Decoder* d,
                  int (*fn)(FFPlayState*),
                  const char* name,
                  FFPlayState* is) {
  // The queue is started before the thread exists, so the decoder does not meet a queue that is
  // still stopped.
  packet_queue_start(d->queue);
  d->decoder_tid = HostCreateThread(fn, name, is);
  if (!d->decoder_tid) {
    av_log(nullptr, AV_LOG_ERROR, "SDL_CreateThread(): %s\n", kDummyError);
    return AVERROR(ENOMEM);
  }
  return 0;
}

// The order matters: the abort sets the flag, the signal wakes a decoder blocked on a full frame
// queue, and the join makes sure it has left. Only then is the packet queue emptied, with its
// reader gone.
void decoder_abort(Decoder* d, FrameQueue* fq) {
  packet_queue_abort(d->queue);
  frame_queue_signal(fq);
  if (d->decoder_tid)
    HostWaitThread(d->decoder_tid);
  d->decoder_tid = nullptr;
  packet_queue_flush(d->queue);
}

void decoder_destroy(Decoder* d) {
  av_packet_free(&d->pkt);
  avcodec_free_context(&d->avctx);
}

double get_clock(Clock* c) {
  // A clock set under an older serial has no meaning for the current packets, and callers treat
  // NaN as unknown.
  if (*c->queue_serial != c->serial)
    return NAN;
  if (c->paused)
    return c->pts;
  double time = NowSeconds();
  // At speed 1.0 this is simply the drift plus the current time. A clock set to 10 at time 100 has
  // drift -90; at time 102 and speed 1.01 it reads 12 + 2 x 0.01 = 12.02.
  return c->pts_drift + time - (time - c->last_updated) * (1.0 - c->speed);
}

void set_clock(Clock* c, double pts, int serial) {
  set_clock_at(c, pts, serial, NowSeconds());
}

void init_clock(Clock* c, std::atomic<int>* queue_serial) {
  c->speed = 1.0;
  c->paused = 0;
  c->queue_serial = queue_serial;
  // NaN and serial -1 keep the clock unknown until a first timestamp is set.
  set_clock(c, NAN, -1);
}

void sync_clock_to_slave(Clock* c, Clock* slave) {
  double clock = get_clock(c);
  double slave_clock = get_clock(slave);
  // The clock is moved only when it is unknown or more than 10 seconds away, so ordinary drift
  // stays visible to the correction code.
  if (!std::isnan(slave_clock) &&
      (std::isnan(clock) || fabs(clock - slave_clock) > kAvNoSyncThreshold))
    set_clock(c, slave_clock, slave->serial);
}

// Falls back when the preferred stream is not open: video gives way to audio, and audio to the
// external clock. Callers compare this result, not av_sync_type, to learn what really drives
// playback.
int get_master_sync_type(FFPlayState* is) {
  if (is->av_sync_type == kSyncVideoMaster)
    return is->video_st ? kSyncVideoMaster : kSyncAudioMaster;
  if (is->av_sync_type == kSyncAudioMaster)
    return is->audio_st ? kSyncAudioMaster : kSyncExternal;
  return kSyncExternal;
}

double get_master_clock(FFPlayState* is) {
  switch (get_master_sync_type(is)) {
    case kSyncVideoMaster:
      return get_clock(&is->vidclk);
    case kSyncAudioMaster:
      return get_clock(&is->audclk);
    default:
      return get_clock(&is->extclk);
  }
}

void stream_toggle_pause(FFPlayState* is) {
  if (is->paused) {
    // The picture schedule is shifted by the time since the last video clock update, so the pause
    // does not count as lateness.
    is->frame_timer += NowSeconds() - is->vidclk.last_updated;
    // With the flag cleared, the next line reads a clock that includes the elapsed time. With
    // ENOSYS it stays set, and the frozen pts is carried over instead.
    if (is->read_pause_return != AVERROR(ENOSYS))
      is->vidclk.paused = 0;
    set_clock(&is->vidclk, get_clock(&is->vidclk), is->vidclk.serial);
  }
  set_clock(&is->extclk, get_clock(&is->extclk), is->extclk.serial);
  is->paused = !is->paused;
  // The three clocks take the same flag, so get_clock returns a fixed pts for each of them during
  // a pause.
  is->audclk.paused = is->vidclk.paused = is->extclk.paused = is->paused.load();
}

// Resumes if needed and sets step, which makes video_refresh pause again once it has taken one
// picture.
void step_to_next_frame(FFPlayState* is) {
  if (is->paused)
    stream_toggle_pause(is);
  is->step = 1;
}

int audio_decode_thread(FFPlayState* is) {
  AVFrame* frame = av_frame_alloc();
  if (!frame)
    return AVERROR(ENOMEM);
  int got_frame = 0;
  do {
    if ((got_frame = decoder_decode_frame(&is->auddec, frame)) < 0)
      break;
    if (got_frame) {
      AVRational tb = {1, frame->sample_rate};
      // Blocks while the sample queue is full, which limits how far decoding runs ahead of the
      // host; null means abort and ends the thread.
      Frame* af = frame_queue_peek_writable(&is->sampq);
      if (!af)
        break;
      // decoder_decode_frame delivers sound timestamps in samples, so 48000 at 48000 Hz becomes
      // 1.0 second.
      af->pts = frame->pts == AV_NOPTS_VALUE
                    ? NAN
                    : static_cast<double>(frame->pts) * av_q2d(tb);
      af->pos = frame->pkt_pos;
      af->serial = is->auddec.pkt_serial;
      af->duration = av_q2d(AVRational{frame->nb_samples, frame->sample_rate});
      // The buffers move into the queue slot without a copy, and the local frame is left empty for
      // the next round.
      av_frame_move_ref(af->frame, frame);
      frame_queue_push(&is->sampq);
    }
  } while (true);
  av_frame_free(&frame);
  return 0;
}

int video_decode_thread(FFPlayState* is) {
  FFPlayOptions* o = is->optctx->options;
  AVFrame* frame = av_frame_alloc();
  if (!frame)
    return AVERROR(ENOMEM);
  AVRational tb = is->video_st->time_base;
  AVRational frame_rate = av_guess_frame_rate(is->ic, is->video_st, nullptr);

  for (;;) {
    int ret = decoder_decode_frame(&is->viddec, frame);
    if (ret < 0)
      break;
    if (!ret)
      continue;

    double dpts = NAN;
    if (frame->pts != AV_NOPTS_VALUE)
      dpts = av_q2d(tb) * static_cast<double>(frame->pts);
    frame->sample_aspect_ratio =
        av_guess_sample_aspect_ratio(is->ic, is->video_st, frame);

    if (o->framedrop > 0 ||
        (o->framedrop && get_master_sync_type(is) != kSyncVideoMaster)) {
      if (frame->pts != AV_NOPTS_VALUE) {
        // A picture already behind the master clock is dropped before it takes a queue slot. This
        // needs a video clock of the same serial, so that the comparison is meaningful, and
        // further packets waiting, so that another picture can follow.
        double diff = dpts - get_master_clock(is);
        if (!std::isnan(diff) && fabs(diff) < kAvNoSyncThreshold && diff < 0 &&
            is->viddec.pkt_serial == is->vidclk.serial &&
            is->videoq.nb_packets) {
          is->frame_drops_early++;
          av_frame_unref(frame);
          continue;
        }
      }
    }

    Frame* vp = frame_queue_peek_writable(&is->pictq);
    if (!vp)
      break;
    vp->sar = frame->sample_aspect_ratio;
    vp->uploaded = 0;
    vp->width = frame->width;
    vp->height = frame->height;
    vp->format = frame->format;
    vp->pts = dpts;
    // A duration is the inverted frame rate: 25/1 gives 0.04 seconds. An unknown rate gives 0, and
    // vp_duration then depends on timestamps.
    vp->duration = (frame_rate.num && frame_rate.den)
                       ? av_q2d(AVRational{frame_rate.den, frame_rate.num})
                       : 0;
    vp->pos = frame->pkt_pos;
    vp->serial = is->viddec.pkt_serial;
    av_frame_move_ref(vp->frame, frame);
    frame_queue_push(&is->pictq);
  }
  av_frame_free(&frame);
  return 0;
}

// Runs until abort_request is set, pacing itself by the wait that the previous video_refresh left
// behind.
int FFPlayRenderLoop(FFPlayState* is) {
  double remaining_time = 0.0;
  while (!is->abort_request) {
    // The host sleeps whole milliseconds: a wait below one rounded down to
    // none would spin until the picture is due.
    if (remaining_time > 0.0)
      HostDelay(static_cast<uint32_t>(ceil(remaining_time * 1000.0)));
    // Each pass starts from 10 ms again, because video_refresh can only shorten the value.
    remaining_time = kRefreshRate;
    if (is->show_mode != -1 && (!is->paused || is->force_refresh))
      video_refresh(is, &remaining_time);
  }
  return 0;
}

// Chooses the format the host will pull and returns the buffer size in bytes, or -1. It rewrites
// wanted_layout along the way and stores a separate copy in out.
int FFPlayOpenAudioOutput(FFPlayState* is,
                          AVChannelLayout* wanted_layout,
                          int wanted_sample_rate,
                          AudioParams* out) {
  (void)is;
  int wanted_nb_channels = wanted_layout->nb_channels;
  // Layouts that are not in native order are replaced by the default one for the same channel
  // count.
  if (wanted_layout->order != AV_CHANNEL_ORDER_NATIVE) {
    av_channel_layout_uninit(wanted_layout);
    av_channel_layout_default(wanted_layout, wanted_nb_channels);
  }
  wanted_nb_channels = wanted_layout->nb_channels;
  if (wanted_sample_rate <= 0 || wanted_nb_channels <= 0) {
    av_log(nullptr, AV_LOG_ERROR, "Invalid sample rate or channel count!\n");
    return -1;
  }
  // The placeholder device: mono stays mono, anything else becomes stereo;
  // rates below 16 kHz are raised to it.
  int device_channels = wanted_nb_channels == 1 ? 1 : 2;
  int device_rate = FFMAX(wanted_sample_rate, 16000);
  // A second of 16-bit sound must be countable in an int (a file may name
  // any rate up to INT_MAX).
  const int64_t bytes_per_second = int64_t{device_rate} * device_channels * 2;
  if (bytes_per_second > INT_MAX) {
    av_log(nullptr, AV_LOG_ERROR, "Invalid sample rate or channel count!\n");
    return -1;
  }
  // A tenth of a second of sound: 48000 Hz stereo is 192000 bytes a second and gives 19200, while
  // 8000 Hz mono is raised to 16000 Hz and gives 3200.
  int device_buffer = static_cast<int>(bytes_per_second) / 100 * 10;
  if (device_channels != wanted_nb_channels) {
    av_channel_layout_uninit(wanted_layout);
    av_channel_layout_default(wanted_layout, device_channels);
    if (wanted_layout->order != AV_CHANNEL_ORDER_NATIVE) {
      av_log(nullptr, AV_LOG_ERROR,
             "SDL advised channel count %d is not supported!\n",
             device_channels);
      return -1;
    }
  }
  out->fmt = AV_SAMPLE_FMT_S16;
  out->freq = device_rate;
  av_channel_layout_uninit(&out->ch_layout);
  if (av_channel_layout_copy(&out->ch_layout, wanted_layout) < 0)
    return -1;
  out->channels = out->ch_layout.nb_channels;
  // The size of one sample across all channels, 4 bytes for 16-bit stereo; the callback uses it to
  // keep silence on sample boundaries.
  out->frame_size =
      av_samples_get_buffer_size(nullptr, out->channels, 1, out->fmt, 1);
  out->bytes_per_sec = av_samples_get_buffer_size(nullptr, out->channels,
                                                  out->freq, out->fmt, 1);
  if (out->bytes_per_sec <= 0 || out->frame_size <= 0) {
    av_log(nullptr, AV_LOG_ERROR, "av_samples_get_buffer_size failed\n");
    return -1;
  }
  return device_buffer;
}

void FFPlayAudioCallback(FFPlayState* is, uint8_t* stream, int len) {
  if (!is || !stream || len <= 0)
    return;
  FFPlayOptions* o = is->optctx->options;
  // Taken before any decoding, because it is both the start of audio_decode_frame's deadline and
  // the moment to which the sound clock is tied.
  o->audio_callback_time = av_gettime_relative();
  if (is->audio_stream < 0 || is->audio_tgt.frame_size <= 0 ||
      is->abort_request) {
    memset(stream, 0, static_cast<size_t>(len));
    return;
  }
  while (len > 0) {
    // Decoding happens only when the previous piece is used up; a rest stays in audio_buf for the
    // next call, so host and decoder block sizes need not match.
    if (is->audio_buf_index >= static_cast<int>(is->audio_buf_size)) {
      int audio_size = audio_decode_frame(is);
      if (audio_size < 0) {
        // A failed decode is played as up to 512 bytes of silence, rounded down to whole samples,
        // and then decoding is tried again. The null buffer selects the zero-filling branch below.
        is->audio_buf = nullptr;
        is->audio_buf_size = static_cast<unsigned>(kAudioMinBufferSize /
                                                   is->audio_tgt.frame_size *
                                                   is->audio_tgt.frame_size);
      } else {
        is->audio_buf_size = static_cast<unsigned>(audio_size);
      }
      is->audio_buf_index = 0;
    }
    int len1 = static_cast<int>(is->audio_buf_size) - is->audio_buf_index;
    if (len1 > len)
      len1 = len;
    // Full volume is copied directly, and everything else starts from zeros, so muted or missing
    // sound comes out silent.
    if (!is->muted && is->audio_buf && is->audio_volume == 100) {
      memcpy(stream, is->audio_buf + is->audio_buf_index,
             static_cast<size_t>(len1));
    } else {
      memset(stream, 0, static_cast<size_t>(len1));
      if (!is->muted && is->audio_buf)
        MixAudio(stream, is->audio_buf + is->audio_buf_index, len1,
                 is->audio_volume);
    }
    len -= len1;
    stream += len1;
    is->audio_buf_index += len1;
  }
  // The decoded bytes that the host has not received yet; the clock below must not count them as
  // heard.
  is->audio_write_buf_size =
      static_cast<int>(is->audio_buf_size) - is->audio_buf_index;
  if (!std::isnan(is->audio_clock)) {
    // audio_clock is the end of the decoded data, so the time still waiting is taken off: two
    // device buffers plus the rest. With 19200-byte buffers at 192000 bytes a second and no rest,
    // 5.0 becomes 4.8.
    set_clock_at(
        &is->audclk,
        is->audio_clock - static_cast<double>(2 * is->audio_hw_buf_size +
                                              is->audio_write_buf_size) /
                              is->audio_tgt.bytes_per_sec,
        is->audio_clock_serial,
        static_cast<double>(o->audio_callback_time) / 1000000.0);
    sync_clock_to_slave(&is->extclk, &is->audclk);
  }
}

// Drops the reference made by av_frame_clone; the pixels themselves live on while another
// reference to them exists.
void FFPlayReleasePicture(FFPlayPicture* picture) {
  AVFrame* frame = reinterpret_cast<AVFrame*>(picture);
  av_frame_free(&frame);
}

}  // namespace vv
