// FileProgressWidget: the size and progress cell of a row of the file-share
// task table: the formatted file size (written by the table) under a
// progress bar that shows only while data moves.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_FILE_SHARE_FILE_PROGRESS_WIDGET_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_FILE_SHARE_FILE_PROGRESS_WIDGET_H_

#include <QWidget>

#include <cstdint>

class QLabel;
class QProgressBar;

namespace conf {

class FileProgressWidget : public QWidget {
 public:
  // The largest total the bar takes unscaled.
  static constexpr int64_t kLargestTotal = 2147483646;

  FileProgressWidget();
  ~FileProgressWidget() override;

  // Hides the bar when `current` equals `total`; otherwise shows it at
  // current of total. Totals above kLargestTotal (files over 2 GiB) are
  // scaled as SetProgress64 does rather than wrapped.
  void SetProgress(int64_t current, int64_t total);
  // The same for byte counts of any size: both are divided by 1024 until
  // the total fits.
  void SetProgress64(int64_t current, int64_t total);

  QProgressBar* progress_bar() const { return progress_bar_; }
  QLabel* size_label() const { return size_label_; }

 private:
  void InitUI();
  void ShowProgress(int64_t current, int64_t total);

  QProgressBar* progress_bar_ = nullptr;
  QLabel* size_label_ = nullptr;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_FILE_SHARE_FILE_PROGRESS_WIDGET_H_
