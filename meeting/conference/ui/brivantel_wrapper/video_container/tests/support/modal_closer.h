// Test helpers for windows that block or leave the program: a modal
// message box that a call opens is read and closed as soon as it shows,
// and the desktop's "open this URL" requests are caught instead of
// starting a file browser.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VIDEO_CONTAINER_TESTS_SUPPORT_MODAL_CLOSER_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VIDEO_CONTAINER_TESTS_SUPPORT_MODAL_CLOSER_H_

#include <functional>

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVector>

namespace conf {

// Runs `call`; a message box it opens modally is closed once shown, and
// its text is returned (empty when none opened).
QString CloseMessageBoxDuring(const std::function<void()>& call);

// While it lives, the desktop's file URLs come here.
class FileUrlCatcher : public QObject {
  Q_OBJECT

 public:
  FileUrlCatcher();
  ~FileUrlCatcher() override;

  const QVector<QUrl>& urls() const { return urls_; }

 public slots:
  void Open(const QUrl& url);

 private:
  QVector<QUrl> urls_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VIDEO_CONTAINER_TESTS_SUPPORT_MODAL_CLOSER_H_
