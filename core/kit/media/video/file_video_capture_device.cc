/*
 * Plays a Motion-JPEG file as a camera on a capture thread of its own. A start runs the thread and
 * posts the opening of the file to it; if that succeeds, a frame task hands one decoded picture to
 * the client and posts itself again until a read fails or a stop comes. Client, reader and frame
 * buffer are touched on that thread alone, so they need no lock.
 */
#include "media/video/file_video_capture_device.h"

#include <utility>

#include "base/bind.h"
#include "base/location.h"
#include "base/logging.h"

namespace media {

namespace {
constexpr char kFileDeviceId[] =
    "/dev/placeholder-for-file-backed-fake-capture-device";
}  // namespace

FileVideoCaptureDevice::FileVideoCaptureDevice(const base::FilePath& path,
                                               bool paced)
    : path_(path), paced_(paced), capture_thread_("FileCaptureThread") {}

FileVideoCaptureDevice::~FileVideoCaptureDevice() {
  // Queued tasks hold an unretained pointer to this object, so the thread must end before the
  // members go.
  StopAndDeAllocate();
}

void FileVideoCaptureDevice::AllocateAndStart(
    const VideoCaptureParams& /*params*/,
    std::unique_ptr<Client> client) {
  // The thread also keeps running after a file failed to open, so a new start then needs a stop
  // first.
  if (capture_thread_.IsRunning() || !client)
    return;
  capture_thread_.Start();
  capture_thread_.task_runner()->PostTask(
      FROM_HERE, base::BindOnce(&FileVideoCaptureDevice::OnAllocateAndStart,
                                base::Unretained(this), std::move(client)));
}

void FileVideoCaptureDevice::StopAndDeAllocate() {
  if (!capture_thread_.IsRunning())
    return;
  // Posted before the thread is stopped, so that the client is destroyed on the thread that called
  // it.
  capture_thread_.task_runner()->PostTask(
      FROM_HERE, base::BindOnce(&FileVideoCaptureDevice::OnStopAndDeAllocate,
                                base::Unretained(this)));
  capture_thread_.Stop();
}

void FileVideoCaptureDevice::OnAllocateAndStart(
    std::unique_ptr<Client> client) {
  client_ = std::move(client);
  reader_ = std::make_unique<MjpegFileReader>();
  if (!reader_->Open(path_)) {
    LOG(ERROR) << "No picture to show in the Motion-JPEG file "
               << path_.value();
    client_->OnError("no picture in the file");
    reader_.reset();
    return;
  }
  format_ = VideoCaptureFormat(reader_->size(), kFrameRate, PIXEL_FORMAT_I420);
  client_->OnStarted();
  capture_thread_.task_runner()->PostTask(
      FROM_HERE, base::BindOnce(&FileVideoCaptureDevice::OnCaptureTask,
                                base::Unretained(this)));
}

void FileVideoCaptureDevice::OnCaptureTask() {
  // A frame task may still be queued when the stop's task has let client and reader go.
  if (!client_ || !reader_)
    return;
  if (!reader_->ReadNext(&frame_)) {
    // The file changed under us or holds nothing that decodes any more.
    client_->OnError("no picture in the file");
    reader_.reset();
    return;
  }
  const base::TimeTicks now = base::TimeTicks::Now();
  if (first_reference_time_.is_null())
    first_reference_time_ = now;
  client_->OnIncomingCapturedData(frame_.data(), frame_.size(), format_, 0, now,
                                  now - first_reference_time_);
  base::TimeDelta delay;
  if (paced_) {
    const base::TimeDelta interval = base::TimeDelta::FromMicroseconds(
        static_cast<int64_t>(1000000.0 / kFrameRate));
    if (next_frame_time_.is_null()) {
      next_frame_time_ = now + interval;
    } else {
      // The step is added to the planned time, not to now, so small delays do not add up. With an
      // interval of 33,333 us, a frame planned for 33,333 that runs at 33,400 plans the next for
      // 66,666, a delay of 33,266. One that runs at 80,000 is past 66,666, so the plan moves to
      // now and missed frames are not made up in a burst.
      next_frame_time_ += interval;
      if (next_frame_time_ < now)
        next_frame_time_ = now;
    }
    delay = next_frame_time_ - now;
  }
  // Posting instead of looping lets a stop's task run between two frames, even unpaced with a
  // delay of zero.
  capture_thread_.task_runner()->PostDelayedTask(
      FROM_HERE,
      base::BindOnce(&FileVideoCaptureDevice::OnCaptureTask,
                     base::Unretained(this)),
      delay);
}

void FileVideoCaptureDevice::OnStopAndDeAllocate() {
  client_.reset();
  reader_.reset();
  frame_.clear();
  frame_.shrink_to_fit();
  // A null time makes the next start plan from its own first frame.
  next_frame_time_ = base::TimeTicks();
}

FileVideoCaptureDeviceFactory::FileVideoCaptureDeviceFactory(
    const base::FilePath& path)
    : path_(path) {}

FileVideoCaptureDeviceFactory::~FileVideoCaptureDeviceFactory() = default;

void FileVideoCaptureDeviceFactory::GetDeviceDescriptors(
    std::vector<VideoCaptureDeviceDescriptor>* descriptors) {
  descriptors->push_back({path_.value(), kFileDeviceId});
}

void FileVideoCaptureDeviceFactory::GetSupportedFormats(
    const VideoCaptureDeviceDescriptor& /*descriptor*/,
    std::vector<VideoCaptureFormat>* formats) {
  MjpegFileReader reader;
  if (reader.Open(path_)) {
    formats->push_back(VideoCaptureFormat(
        reader.size(), FileVideoCaptureDevice::kFrameRate, PIXEL_FORMAT_MJPEG));
  }
}

std::unique_ptr<VideoCaptureDevice> FileVideoCaptureDeviceFactory::CreateDevice(
    const VideoCaptureDeviceDescriptor& descriptor) {
  return std::make_unique<FileVideoCaptureDevice>(
      base::FilePath(descriptor.display_name));
}

}  // namespace media
