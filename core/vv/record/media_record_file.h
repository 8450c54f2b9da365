// vv::MediaRecordFile: the record sink that writes a recording to disk (or
// to a live address). It owns one media file writer at a time: it opens one
// when its source starts, forwards the source's pictures and sound to it,
// ends it when the source stops, and continues in a new, numbered file
// ("a.mp4", "a (1).mp4", "a (2).mp4" ...) when the writer reaches its size
// or duration limit. Every file begun is listed with its times and result,
// and each file's opening, closing and failure is told to the observers.
//
// Threads: OnStart, OnStop, the observers and the writer's reports (posted
// back) on the owning thread, which has a task runner; the data operations
// on the source's delivery threads. The writer is made and dropped only
// while this sink's delivery is paused, so the data operations need no lock
// of their own. Remove the file from its source before destroying it.
#ifndef CORE_VV_RECORD_MEDIA_RECORD_FILE_H_
#define CORE_VV_RECORD_MEDIA_RECORD_FILE_H_

#include <memory>
#include <string>
#include <vector>

#include "base/observer_list.h"
#include "base/time.h"
#include "base/weak_ptr.h"
#include "core/vv/include/media_record.h"
#include "core/vv/media_file/media_file_writer.h"

namespace vv {

struct MediaRecordFileInfo {
  // Set at closing: true when the recording stopped, false when it went on
  // in the next file.
  bool finished = false;
  // -1 while opening; 0 open (and after closing); 1 refused at once;
  // otherwise the writer's code (1 or 2 open failed, 3 write failed).
  int32_t result = -1;
  std::string path;
  base::Time start_time;
  base::Time end_time = base::Time::Max();
};

class MediaRecordFileInterface : public MediaRecordSink {
 public:
  class Observer {
   public:
    virtual void OnRecordFileOpened(MediaRecordFileInterface* file,
                                    const MediaRecordFileInfo* info) = 0;
    virtual void OnRecordFileClosed(MediaRecordFileInterface* file,
                                    const MediaRecordFileInfo* info) = 0;
    virtual void OnRecordFileError(MediaRecordFileInterface* file,
                                   const MediaRecordFileInfo* info) = 0;

   protected:
    ~Observer() = default;
  };

  ~MediaRecordFileInterface() override = default;
  // Observers are not owned; one added twice is held once.
  virtual void AddObserver(Observer* observer) = 0;
  virtual void RemoveObserver(Observer* observer) = 0;
  virtual const MediaRecordFileParams& GetParams() const = 0;
  virtual const std::vector<MediaRecordFileInfo>& GetFiles() const = 0;
};

std::unique_ptr<MediaRecordFileInterface> CreateMediaRecordFile(
    const MediaRecordFileParams& params);

class MediaRecordFile : public MediaRecordFileInterface {
 public:
  explicit MediaRecordFile(const MediaRecordFileParams& params);
  MediaRecordFile(const MediaRecordFile&) = delete;
  MediaRecordFile& operator=(const MediaRecordFile&) = delete;
  ~MediaRecordFile() override;

  void OnStart(Source* source, const MediaRecordFormat& format) override;
  void OnStop() override;
  void OnVideoFrame(const VideoFrame& frame,
                    const base::TimeTicks& time) override;
  void OnAudioData(const scoped_refptr<base::RefCountedBytes>& pcm,
                   int frames,
                   int sample_rate,
                   int channels,
                   const base::TimeTicks& time) override;
  void OnEncodedVideoFrame(const EncodedVideoFrame& frame,
                           const std::vector<uint64_t>& records) override;
  void AddObserver(Observer* observer) override;
  void RemoveObserver(Observer* observer) override;
  const MediaRecordFileParams& GetParams() const override { return params_; }
  const std::vector<MediaRecordFileInfo>& GetFiles() const override {
    return files_;
  }

  // The path of file number `index` of a recording at `path`.
  static std::string NumberedPath(const std::string& path, int32_t index);

 private:
  void BeginFile();
  void CloseFile(bool finished);
  void OnOpened(const std::string& path, int32_t result);
  void OnError(const std::string& path, int32_t code);
  void OnSplit();
  MediaRecordFileInfo* FindFile(const std::string& path);
  void Pause();
  void Resume();

  MediaRecordFileParams params_;
  Source* source_ = nullptr;
  MediaRecordFormat format_;
  std::vector<MediaRecordFileInfo> files_;
  std::unique_ptr<MediaFileWriter> writer_;
  base::ObserverList<Observer> observers_;
  base::WeakPtrFactory<MediaRecordFile> weak_factory_{this};
};

}  // namespace vv

#endif  // CORE_VV_RECORD_MEDIA_RECORD_FILE_H_
