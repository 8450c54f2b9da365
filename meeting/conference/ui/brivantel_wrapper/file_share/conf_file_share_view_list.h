// ConfFileShareViewList: the table of the current room's shared files that
// the own user may see, with name, share time, size, sharer and upload
// state, kept current from the room's business events. The user applies
// for downloads (the answers go to the task table), deletes files and
// opens an own file's share settings.
//
// Everything the room sends is somebody else's text: names are shown as
// plain table text, only the last component of a file name (after either
// separator) is shown, and a record that names the own account as sharer
// is shared again only when a local file of that name has the record's
// size and MD5 (otherwise the room's record is withdrawn and nothing is
// uploaded). The new upload is asked for once the room has answered the
// withdrawal: that answer removes every task of the file, and a new upload
// of the same file must not be among them. Information the room sent on a
// file before this client withdrew it is dropped, so a file the user
// removed neither comes back as a row nor is shared again.
//
// Every download application is noted with its save path in the data
// center, so that the task table accepts only the answers it asked for. A
// remembered download is applied for again with its save path (the working
// path without ".download").
//
// UI thread only; the file-share side window owns it for the whole run.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_FILE_SHARE_CONF_FILE_SHARE_VIEW_LIST_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_FILE_SHARE_CONF_FILE_SHARE_VIEW_LIST_H_

#include <QString>
#include <QTableWidget>

#include <string>
#include <vector>

#include "base/file_path.h"
#include "meeting/conference/common/conf_records.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_business_wrapper.h"

namespace conf {

class ConfFileShareViewList : public QTableWidget,
                              public ConfBusinessWrapper::Observer {
 public:
  enum Column {
    kRecordColumn = 0,
    kNameColumn,
    kTimeColumn,
    kSizeColumn,
    kSharerColumn,
    kStateColumn,
    kColumnCount
  };

  explicit ConfFileShareViewList(QWidget* parent = nullptr);
  ~ConfFileShareViewList() override;

  void DownloadSelectedFiles();
  void DeleteSelectedFiles();
  void ShowShareSetting();
  // An empty `save_path` takes a free one in the day's download folder.
  void DownloadFile(const QFileStore& file, const base::FilePath& save_path);

  static QString FileStateText(uint32_t state);
  // The row of the file (same sharer, name, size and MD5), or -1.
  int FindFileRow(const QFileStore& file) const;
  QFileStore RowFile(int row) const;

  // ConfBusinessWrapper::Observer:
  void OnEnterConference(int32_t result) override;
  void OnApplyAddUploadTaskResult(
      int32_t result,
      const QFileStore& file,
      const std::vector<std::string>& receivers) override;
  void OnUploadTaskAdded(const QFileStore& file,
                         const std::vector<std::string>& receivers) override;
  void OnRemoveFileShareResult(int32_t result, const QFileStore& file) override;
  void OnFileShareRemoved(const std::string& account,
                          const QFileStore& file) override;
  void OnUpdateFileShareResult(int32_t result, const QFileStore& file) override;
  void OnFileShareUpdated(const QFileStore& file) override;
  void OnGetUploadFileList(int32_t result,
                           const std::vector<QFileStore>& files) override;
  void OnModifyFileShareReceiverResult(int32_t result,
                                       const QFileStore& file) override;
  void OnFileShareReceiverModified(
      const std::string& account,
      const QFileStore& file,
      const std::vector<std::string>& receivers) override;
  void OnGetUploadFileInfo(
      int32_t result,
      const QFileStore& file,
      bool asked_for_other,
      bool everyone,
      const std::vector<QFileDownloadState>& downloads) override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void InitUI();
  void AddFileRow(const QFileStore& file);
  void UpdateFileRow(int row, const QFileStore& file);
  void RemoveFileRow(const QFileStore& file);
  void ShowSharedFile(const QFileStore& file,
                      const std::vector<std::string>& receivers);
  void AddOrUpdateRow(const QFileStore& file);
  // The own unfinished file without an upload here: withdrawn, and shared
  // again when the local file is the one the record describes.
  void ShareOwnFileAgain(const QFileStore& file,
                         bool everyone,
                         const std::vector<QFileDownloadState>& downloads);
  void OnRemoveFileShare(const QFileStore& file);
  std::vector<int> SelectedRows() const;

  struct Reshare {
    QFileStore file;
    std::vector<std::string> receivers;
  };
  // Own files withdrawn to be shared again, until the room answers.
  std::vector<Reshare> reshares_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_FILE_SHARE_CONF_FILE_SHARE_VIEW_LIST_H_
