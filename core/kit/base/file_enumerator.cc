/*
 * Lists directories one at a time: Next() serves entries from a buffer and, when that runs out,
 * reads the oldest queued directory whole, filters it and refills the buffer. In recursive mode,
 * subdirectories found during a refill join the queue. Device and inode pairs already seen keep
 * links from causing endless walks.
 */
#include "base/file_enumerator.h"

#include <dirent.h>
#include <errno.h>
#include <fnmatch.h>
#include <string.h>

#include <memory>

namespace base {

FileEnumerator::FileInfo::FileInfo() {
  memset(&stat_, 0, sizeof(stat_));
}

FileEnumerator::FileInfo::~FileInfo() = default;

bool FileEnumerator::FileInfo::IsDirectory() const {
  return S_ISDIR(stat_.st_mode);
}

int64_t FileEnumerator::FileInfo::GetSize() const {
  return stat_.st_size;
}

Time FileEnumerator::FileInfo::GetLastModifiedTime() const {
  return Time::FromTimeSpec(stat_.st_mtim);
}

FileEnumerator::FileEnumerator(const FilePath& root_path,
                               bool recursive,
                               int file_type)
    : FileEnumerator(root_path, recursive, file_type, "*") {}

FileEnumerator::FileEnumerator(const FilePath& root_path,
                               bool recursive,
                               int file_type,
                               const FilePath::StringType& pattern)
    : root_path_(root_path),
      recursive_(recursive),
      file_type_(file_type),
      pattern_(pattern.empty() ? "*" : pattern) {
  pending_paths_.push_back(root_path);
  struct stat st;
  // Records the root by identity, so a link below that leads back to it is not queued again. If
  // stat fails, the walk simply starts without that record.
  if (recursive_ && stat(root_path.value().c_str(), &st) == 0)
    visited_directories_.insert({st.st_dev, st.st_ino});
}

FileEnumerator::~FileEnumerator() = default;

FilePath FileEnumerator::Next() {
  // The first call moves the index from 0 to 1, but the buffer is still empty, so the loop runs
  // and resets it to 0 after a successful read.
  ++current_directory_entry_;
  while (current_directory_entry_ >= directory_entries_.size()) {
    if (pending_paths_.empty())
      return FilePath();
    // Breadth first: the oldest pending directory is read next.
    FilePath root = pending_paths_.front();
    pending_paths_.erase(pending_paths_.begin());
    std::vector<FileInfo> entries;
    // A directory that cannot be opened is passed over silently, and the walk goes on with the
    // next one.
    if (!ReadDirectory(root, &entries))
      continue;
    directory_entries_.clear();
    current_directory_entry_ = 0;
    current_directory_ = root;
    for (FileInfo& info : entries) {
      FilePath full_path = root.Append(info.filename_);
      if (ShouldSkip(full_path))
        continue;
      bool matches =
          fnmatch(pattern_.c_str(), info.filename_.value().c_str(), 0) == 0;
      // Comes before the pattern and type tests, so "*.txt" with FILES still finds matches inside
      // directories whose own names do not match.
      if (recursive_ && info.IsDirectory() && !S_ISLNK(info.stat_.st_mode)) {
        auto key = std::make_pair(info.stat_.st_dev, info.stat_.st_ino);
        // insert() reports false for a pair already in the set, which drops repeated directories.
        if (visited_directories_.insert(key).second)
          pending_paths_.push_back(full_path);
      }
      if (!matches)
        continue;
      bool wanted = info.IsDirectory() ? (file_type_ & DIRECTORIES)
                                       : (file_type_ & FILES);
      if (wanted)
        directory_entries_.push_back(std::move(info));
    }
  }
  return current_directory_.Append(
      directory_entries_[current_directory_entry_].filename_);
}

FileEnumerator::FileInfo FileEnumerator::GetInfo() const {
  // Covers calls before the first Next() and after the last; both get a zeroed entry with an empty
  // name.
  if (current_directory_entry_ >= directory_entries_.size())
    return FileInfo();
  return directory_entries_[current_directory_entry_];
}

bool FileEnumerator::ShouldSkip(const FilePath& path) {
  FilePath::StringType basename = path.BaseName().value();
  // "." is dropped whatever the mask says, while ".." passes only with INCLUDE_DOT_DOT.
  if (basename == FilePath::kCurrentDirectory)
    return true;
  if (basename == FilePath::kParentDirectory)
    return !(file_type_ & INCLUDE_DOT_DOT);
  return false;
}

bool FileEnumerator::ReadDirectory(const FilePath& source,
                                   std::vector<FileInfo>* entries) {
  // The unique_ptr closes the directory stream when the function returns.
  std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(source.value().c_str()),
                                          closedir);
  if (!dir)
    return false;
  errno = 0;
  while (struct dirent* dent = readdir(dir.get())) {
    FileInfo info;
    info.filename_ = FilePath(dent->d_name);
    FilePath full_name = source.Append(dent->d_name);
    // stat describes a link's target, so a link to a directory counts as a directory and may be
    // descended into; lstat describes the link itself.
    int ret = (file_type_ & SHOW_SYM_LINKS)
                  ? lstat(full_name.value().c_str(), &info.stat_)
                  : stat(full_name.value().c_str(), &info.stat_);
    if (ret < 0) {
      // A dangling link or an entry that vanished: report it with what
      // lstat knows, or as an empty entry.
      if (lstat(full_name.value().c_str(), &info.stat_) < 0)
        memset(&info.stat_, 0, sizeof(info.stat_));
    }
    entries->push_back(std::move(info));
  }
  return true;
}

}  // namespace base
