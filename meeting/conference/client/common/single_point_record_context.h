// conf::SinglePointRecordContext: the state of one single-point
// recording, made by the record module when the recording starts and torn
// down when it stops. Each participant gets one record sink (a recording
// file) on one single-point recorder, made on first use beside the
// recording's path and shared by all the participant's streams (video and
// voice); a conf::RecordUserHandle is one stream's hold on them, and the
// entry goes when its last handle does.
//
// A participant's file is the recording's path with the account inserted
// before its extension ("meeting.mp4" and "ann" give "meetingann.mp4"; a
// path without one gets the account appended; an empty account keeps the
// path). Accounts come from the room, so an account that is not a plain
// file name ("." or "..", or holding '/', '\\' or a control character)
// has those characters replaced by '_' and its 32-bit FNV-1a hash appended
// in hex: no account reaches outside the folder, and two accounts never
// share a file (an account that already ends in '_' and eight hex digits
// gets its hash as well, so it never meets a made name). A participant who
// comes back after its entry went goes on in the next numbered file (" (1)"
// before the extension ...), so its earlier files stay whole.
//
// Lives on the record module's thread (the UI thread), as do the handles.
// A handle is only meaningful while its context exists; one released after
// the tear-down does nothing.
#ifndef MEETING_CONFERENCE_CLIENT_COMMON_SINGLE_POINT_RECORD_CONTEXT_H_
#define MEETING_CONFERENCE_CLIENT_COMMON_SINGLE_POINT_RECORD_CONTEXT_H_

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

#include "base/callback.h"
#include "base/sequence_checker.h"
#include "base/weak_ptr.h"
#include "core/vv/media_file/media_file_writer.h"
#include "meeting/conference/client/common/single_point_record_interfaces.h"

namespace conf {

class SinglePointRecordContext;

// One stream's hold on its participant's file and recorder. Move-only;
// destroying it (or Reset) releases the hold.
class RecordUserHandle {
 public:
  RecordUserHandle();
  RecordUserHandle(RecordUserHandle&& other) noexcept;
  RecordUserHandle& operator=(RecordUserHandle&& other) noexcept;
  RecordUserHandle(const RecordUserHandle&) = delete;
  RecordUserHandle& operator=(const RecordUserHandle&) = delete;
  ~RecordUserHandle();

  explicit operator bool() const { return recorder_ != nullptr; }
  // The participant's recorder, or null for an empty handle.
  vv::SinglePointMediaRecordInterface* recorder() const { return recorder_; }
  void Reset();

 private:
  friend class SinglePointRecordContext;
  using Node = std::list<std::string>::iterator;

  RecordUserHandle(base::WeakPtr<SinglePointRecordContext> context,
                   Node node,
                   vv::SinglePointMediaRecordInterface* recorder);

  base::WeakPtr<SinglePointRecordContext> context_;
  Node node_;
  vv::SinglePointMediaRecordInterface* recorder_ = nullptr;
};

class SinglePointRecordContext {
 public:
  // Makes a participant's record sink from its file's parameters.
  using FileFactory =
      base::RepeatingCallback<std::unique_ptr<vv::MediaRecordSink>(
          const vv::MediaRecordFileParams& params)>;

  // The program's files: recording files that copy the encoded frames
  // into the file and encode the sound (each participant's copy of the
  // parameters has `encoded_video` set).
  static FileFactory RecordFiles();

  // Null when `path` is empty or names no file, when its folder cannot be
  // made, without a file factory, or for a format a recording cannot have:
  // the recording cannot start.
  static std::unique_ptr<SinglePointRecordContext> Create(
      const std::string& path,
      const vv::MediaRecordFileParams& params,
      const vv::MediaRecordFormat& format,
      FileFactory file_factory);

  SinglePointRecordContext(const SinglePointRecordContext&) = delete;
  SinglePointRecordContext& operator=(const SinglePointRecordContext&) = delete;
  // Stops every participant's recorder, then lets go of every entry with
  // its file and recorder; outstanding handles become empty-handed.
  ~SinglePointRecordContext();

  // A hold on `account`'s file and recorder, made (and started) on first
  // use; an empty handle when the file cannot be made.
  RecordUserHandle AcquireUser(const std::string& account);

  const std::string& path() const { return path_; }
  // The entry's use count (0 without an entry) and recorder (or null).
  int UseCount(const std::string& account) const;
  vv::SinglePointMediaRecordInterface* RecorderOf(
      const std::string& account) const;
  // The entry's record sink, or null.
  vv::MediaRecordSink* FileOf(const std::string& account) const;
  size_t entry_count() const { return entries_.size(); }
  // The first file a participant's media goes into.
  std::string PathFor(const std::string& account) const;
  // The first file of `account` in a recording at `path`: empty when the
  // path's last component is empty, "." or "..".
  static std::string ParticipantPath(const std::string& path,
                                     const std::string& account);
  // The name `account` takes in a file name: itself when it is a plain
  // file name, else made into one (see above).
  static std::string AccountFileName(const std::string& account);

 private:
  friend class RecordUserHandle;

  struct Fnv1aHash {
    size_t operator()(const std::string& account) const;
  };
  struct Entry {
    Entry();
    Entry(Entry&&);
    ~Entry();
    int use_count = 0;
    // The number its first file has.
    int32_t first_index = 0;
    // The recorder goes first: it stops and lets go of the file.
    std::unique_ptr<vv::MediaRecordSink> file;
    std::unique_ptr<vv::SinglePointMediaRecordInterface> recorder;
  };

  SinglePointRecordContext(std::string path,
                           const vv::MediaRecordFileParams& params,
                           const vv::MediaRecordFormat& format,
                           FileFactory file_factory);
  void Release(RecordUserHandle::Node node);
  // Stops the entry's recorder, which lets go of its stream and file, and
  // keeps the number of the account's last file.
  void Finish(const std::string& account, Entry* entry);

  const std::string path_;
  const vv::MediaRecordFileParams params_;
  const vv::MediaRecordFormat format_;
  const FileFactory file_factory_;
  std::unordered_map<std::string, Entry, Fnv1aHash> entries_;
  // The account of every live handle.
  std::list<std::string> refs_;
  // Per account whose entry went: the number of its last file.
  std::unordered_map<std::string, int32_t, Fnv1aHash> file_indexes_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<SinglePointRecordContext> weak_factory_{this};
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_COMMON_SINGLE_POINT_RECORD_CONTEXT_H_
