#include "tests/integration/picture_probe.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "base/bind.h"
#include "base/location.h"
#include "base/thread_task_runner_handle.h"
#include "core/vv/video/video_frame_buffer.h"

namespace integration {

namespace {

// Orders the pictures of all probes of the process.
std::atomic<int64_t> g_picture_order{0};

// The mean of the centre half (each way) of a chroma plane.
int32_t CentreMean(const uint8_t* plane, int stride, int width, int height) {
  const int x0 = width / 4;
  const int y0 = height / 4;
  const int x1 = std::max(x0 + 1, width - width / 4);
  const int y1 = std::max(y0 + 1, height - height / 4);
  int64_t sum = 0;
  for (int y = y0; y < y1; ++y) {
    const uint8_t* row = plane + static_cast<int64_t>(y) * stride;
    for (int x = x0; x < x1; ++x)
      sum += row[x];
  }
  return static_cast<int32_t>(sum /
                              (static_cast<int64_t>(x1 - x0) * (y1 - y0)));
}

void Widen(int32_t value, int32_t* low, int32_t* high) {
  *low = *low < 0 ? value : std::min(*low, value);
  *high = std::max(*high, value);
}

}  // namespace

void PictureSummary::Add(const PictureSummary& other) {
  frames += other.frames;
  if (other.last_order > last_order) {
    width = other.width;
    height = other.height;
    u = other.u;
    v = other.v;
    last_order = other.last_order;
  }
  if (other.min_u >= 0) {
    Widen(other.min_u, &min_u, &max_u);
    Widen(other.max_u, &min_u, &max_u);
    Widen(other.min_v, &min_v, &max_v);
    Widen(other.max_v, &min_v, &max_v);
  }
}

PictureProbe::PictureProbe(Report report)
    : report_runner_(report.is_null() ? nullptr
                                      : base::ThreadTaskRunnerHandle::Get()),
      report_(std::move(report)) {}
PictureProbe::~PictureProbe() = default;

PictureSummary PictureProbe::summary() const {
  base::AutoLock hold(lock_);
  return summary_;
}

void PictureProbe::OnFrame(const vv::VideoFrame& frame) {
  int32_t u = -1;
  int32_t v = -1;
  if (scoped_refptr<vv::VideoFrameBuffer> buffer = frame.Buffer()) {
    scoped_refptr<vv::I420Buffer> i420 = buffer->ToI420();
    if (i420 && i420->ChromaWidth() > 0 && i420->ChromaHeight() > 0) {
      u = CentreMean(i420->DataU(), i420->StrideU(), i420->ChromaWidth(),
                     i420->ChromaHeight());
      v = CentreMean(i420->DataV(), i420->StrideV(), i420->ChromaWidth(),
                     i420->ChromaHeight());
    }
  }
  PictureSummary reported;
  {
    base::AutoLock hold(lock_);
    ++summary_.frames;
    summary_.width = frame.Width();
    summary_.height = frame.Height();
    summary_.u = u;
    summary_.v = v;
    if (u >= 0) {
      Widen(u, &summary_.min_u, &summary_.max_u);
      Widen(v, &summary_.min_v, &summary_.max_v);
    }
    summary_.last_order = g_picture_order.fetch_add(1);
    if (report_.is_null() ||
        (summary_.frames != 1 && summary_.frames % kPicturesPerReport != 0)) {
      return;
    }
    reported = summary_;
  }
  report_runner_->PostTask(
      FROM_HERE,
      base::BindOnce([](const Report& report,
                        const PictureSummary& summary) { report.Run(summary); },
                     report_, reported));
}

int PictureProbe::Redraw() {
  return 0;
}

void PictureProbe::AddObserver(Observer*) {}

void PictureProbe::RemoveObserver(Observer*) {}

int PictureProbe::SetFillMode(int, int, const vv::RectF&) {
  return 0;
}

int PictureProbe::GetVideoSize(vv::VideoSize* size) {
  base::AutoLock hold(lock_);
  if (summary_.frames == 0)
    return -1;
  *size = vv::VideoSize{summary_.width, summary_.height};
  return 0;
}

int PictureProbe::SetText(const std::string&,
                          const vv::TextStyle&,
                          const vv::OverlayPosition&) {
  return 0;
}

int PictureProbe::SetTimeoutImage(const base::FilePath&, base::TimeDelta) {
  return 0;
}

int PictureProbe::SetSecondTimeoutImage(const base::FilePath&,
                                        base::TimeDelta) {
  return 0;
}

int PictureProbe::SetImage(const base::FilePath&) {
  return 0;
}

int PictureProbe::TakePhoto(const base::FilePath&, vv::PhotoTakenCallback) {
  // No picture is drawn to take one of.
  return -1;
}

int PictureProbe::GetRenderFlag() {
  return 0;
}

int PictureProbe::GetRenderState() {
  return 0;
}

}  // namespace integration
