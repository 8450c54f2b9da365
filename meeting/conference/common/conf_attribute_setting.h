// Typed access to the room settings, the JSON object in the attribute's
// `setting` text: a reader with a default for every key, and a writer that
// builds a new settings object and commits its text.
#ifndef MEETING_CONFERENCE_COMMON_CONF_ATTRIBUTE_SETTING_H_
#define MEETING_CONFERENCE_COMMON_CONF_ATTRIBUTE_SETTING_H_

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "meeting/conference/common/conf_records.h"

namespace conf {

// These defaults are what GetServerRecordConfig reports for members missing from the text, and
// what a writer stores for fields the caller left alone.
struct ServerRecordConfig {
  int32_t format = 0;
  int32_t width = -1;
  int32_t height = -1;
  int32_t quality = 80;
  int32_t fps = 20;
  int32_t sample = 44100;
  int32_t channels = 1;
};

// (account, name)
using SettingMember = std::pair<std::string, std::string>;

// A snapshot of the settings at construction. A getter does not report a missing or mistyped key
// but returns that key's default; has_object() tells whether there was an object to read.
class ConfAttributeSetting {
 public:
  explicit ConfAttributeSetting(const QConfAttribute& attribute);
  ConfAttributeSetting(const ConfAttributeSetting&) = delete;
  ConfAttributeSetting& operator=(const ConfAttributeSetting&) = delete;
  ~ConfAttributeSetting();

  bool GetFree() const;
  bool GetLock() const;
  bool GetDisableText() const;
  bool GetDisableRecord() const;
  bool GetDisableLive() const;
  bool GetEnableAutoSrvRecord() const;
  bool GetWatermark() const;
  bool GetKnock() const;
  bool GetForceSync() const;
  bool GetOnlyAllow() const;
  bool GetRestore() const;
  bool GetServerMixingRecordStoreModel() const;
  int32_t GetPreviewVideo() const;
  int32_t GetExpiredNotifyTime() const;
  int32_t GetServerRecordType() const;
  int32_t GetRecordVideoModel() const;
  int32_t GetServerRecordVideoLayout() const;
  int32_t GetServerRecordVideoFillMode() const;
  // Read from an integer key, unlike the other boolean getters.
  bool GetUploadRecordFile() const;
  std::string GetServerRecorder() const;
  std::string GetServerRecordStoreName() const;
  std::string GetConfManagerPassword() const;
  ServerRecordConfig GetServerRecordConfig() const;

  // The lists, and the lookups by account below, walk the JSON array again on each call, so a
  // caller with many accounts to test does better to keep one list.
  std::vector<SettingMember> GetNormalList() const;
  std::vector<SettingMember> GetAdminList() const;
  std::vector<std::string> GetNormalAccounts() const;
  std::vector<std::string> GetAdminAccounts() const;
  std::string GetNormalName(const std::string& account) const;
  std::string GetAdminName(const std::string& account) const;
  // Also true for the room's creator, listed or not.
  bool IsNormal(const std::string& account) const;
  bool IsAdmin(const std::string& account) const;

  // Whether the settings parsed to an object.
  bool has_object() const;

 private:
  // Only declared here and defined beside the methods, which is why the destructor cannot be
  // defaulted in the class: unique_ptr needs the complete type to delete it.
  struct Document;

  bool GetBool(const char* key, bool fallback) const;
  int32_t GetInt(const char* key, int32_t fallback) const;
  std::string GetText(const char* key, const std::string& fallback) const;
  std::vector<SettingMember> GetList(const char* key) const;

  // Kept for IsNormal alone.
  std::string creator_;
  std::unique_ptr<Document> document_;
};

// Builds the settings from nothing: a key that was in the target's text before and is not set
// again on this writer is gone after the commit. To change one setting, set all the others that
// are to stay as well.
class ConfAttributeSettingWriter {
 public:
  // The target of either constructor is not owned and must stay valid until the writer is
  // destroyed.
  explicit ConfAttributeSettingWriter(QConfAttribute* attribute);
  explicit ConfAttributeSettingWriter(std::string* target);
  ConfAttributeSettingWriter(const ConfAttributeSettingWriter&) = delete;
  ConfAttributeSettingWriter& operator=(const ConfAttributeSettingWriter&) =
      delete;
  // Commits.
  ~ConfAttributeSettingWriter();

  void SetFree(bool value);
  void SetLock(bool value);
  void SetDisableText(bool value);
  void SetDisableRecord(bool value);
  void SetDisableLive(bool value);
  void SetEnableAutoSrvRecord(bool value);
  void SetWatermark(bool value);
  void SetKnock(bool value);
  void SetForceSync(bool value);
  void SetOnlyAllow(bool value);
  void SetRestore(bool value);
  void SetServerMixingRecordStoreModel(bool value);
  void SetPreviewVideo(int32_t value);
  void SetExpiredNotifyTime(int32_t value);
  void SetServerRecordType(int32_t value);
  void SetRecordVideoModel(int32_t value);
  void SetServerRecordVideoLayout(int32_t value);
  void SetServerRecordVideoFillMode(int32_t value);
  // Takes a number although the reader returns bool: 0 reads as false, anything else as true.
  void SetUploadRecordFile(int32_t value);
  void SetServerRecorder(const std::string& value);
  void SetServerRecordStoreName(const std::string& value);
  void SetConfManagerPassword(const std::string& value);
  void SetServerRecordConfig(const ServerRecordConfig& config);

  // Adding an account already in the list replaces its name and moves it to the end. The normal
  // and admin lists are independent, so one account may be in both.
  void AddNormal(const std::string& account, const std::string& name);
  void AddAdmin(const std::string& account, const std::string& name);
  void RemoveNormal(const std::string& account);
  void RemoveAdmin(const std::string& account);
  void ClearNormal();
  void ClearAdmin();

  // Writes the whole settings text when anything was set since the last
  // commit.
  void Commit();

 private:
  struct Document;

  void AddMember(const char* key,
                 const std::string& account,
                 const std::string& name);
  void RemoveMember(const char* key, const std::string& account);

  // True while nothing has changed since the last commit. It starts true, so a writer on which
  // nothing was set leaves its target untouched.
  bool clean_ = true;
  // Each constructor fills one of these two pointers, and Commit writes to that one.
  QConfAttribute* attribute_ = nullptr;
  std::string* target_ = nullptr;
  std::unique_ptr<Document> document_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_CONF_ATTRIBUTE_SETTING_H_
