/*
 * Builds the page with the three "Open" buttons and puts what the user picks or drops into the
 * playlist. A button click and the matching control-center signal run the same method: it checks
 * the permission, shows its modal dialog, checks again and hands the result to
 * AddMediaPlaylistInfo. The file and folder dialogs share one remembered folder in the settings.
 * Drops skip the dialogs and go to AddDroppedMedia.
 */
#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_home_page.h"

#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_setting_data.h"
#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_file_drops.h"
#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_look.h"
#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_open_url_dialog.h"
#include "widgets/custom_file_dialog.h"

namespace conf {

namespace {

// The settings' font table: the title's and the buttons'.
constexpr int kTitleFont = 2;
constexpr int kButtonFont = 3;

// The ";;" parts the choices of the dialog's file type list. QT_TRANSLATE_NOOP only marks the text
// for the translation tools; OpenFiles looks it up at run time with the same "QObject" context, so
// the two must stay in step.
constexpr char kFileFilter[] = QT_TRANSLATE_NOOP(
    "QObject",
    "Media file(*.mp3;*.wma;*.avi;*.mp4;*.mpg;*.mkv;*.wmv;*.rm;*.rmvb;*.flv);;"
    "Audio file(*.mp3;*.wma);;Video "
    "file(*.avi;*.mp4;*.mpg;*.mkv;*.wmv;*.rm;*.rmvb;*.flv);;All file(*)");

// A missing control center counts as "no". After a true result the callers therefore use
// MediaControl() without testing it again.
bool MayPlay() {
  ConfControlCenter* control = MediaControl();
  return control && control->CheckMediaPlayPermission();
}

QString RememberedFolder() {
  ConfSettingData* settings = MediaSettings();
  return settings ? settings->media_player.last_open_path : QString();
}

}  // namespace

// The whole page is built here once, so the signal connections at the end of InitUI depend on the
// control center existing by now.
ConfMediaPlayerHomePage::ConfMediaPlayerHomePage(QWidget* parent)
    : BaseWidget(parent) {
  InitUI();
}

ConfMediaPlayerHomePage::~ConfMediaPlayerHomePage() = default;

// The stretches above, below and beside the widgets keep the title and the button row centred at
// any page size. Without loaded settings the widgets keep their default fonts.
void ConfMediaPlayerHomePage::InitUI() {
  setAcceptDrops(true);
  ConfSettingData* settings = MediaSettings();
  auto* box = new QVBoxLayout(this);
  box->setSpacing(40);
  box->setContentsMargins(0, 0, 0, 0);
  box->addStretch();
  auto* title =
      new QLabel(QCoreApplication::translate("QObject", "Media player"), this);
  title->setObjectName(QStringLiteral("media_player_title"));
  if (settings)
    title->setFont(settings->fonts[kTitleFont]);
  box->addWidget(title, 0, Qt::AlignCenter);
  auto* row = new QHBoxLayout();
  row->setSpacing(26);
  row->setContentsMargins(0, 0, 0, 0);
  row->addStretch();
  struct Entry {
    const char* name;
    const char* text;
    void (ConfMediaPlayerHomePage::*action)();
  } const kEntries[] = {
      {"open_files_button", QT_TRANSLATE_NOOP("QObject", "Open files"),
       &ConfMediaPlayerHomePage::OpenFiles},
      {"open_folder_button", QT_TRANSLATE_NOOP("QObject", "Open folder"),
       &ConfMediaPlayerHomePage::OpenFolder},
      {"open_url_button", QT_TRANSLATE_NOOP("QObject", "Open url"),
       &ConfMediaPlayerHomePage::OpenUrl},
  };
  // The table texts are only marked for translation, so the lookup happens here, when each button
  // is made.
  for (const Entry& entry : kEntries) {
    auto* button = new QPushButton(
        QCoreApplication::translate("QObject", entry.text), this);
    button->setObjectName(QString::fromLatin1(entry.name));
    if (settings)
      button->setFont(settings->fonts[kButtonFont]);
    // Copied out of the table because the table is local to InitUI: a lambda that captured the
    // entry by reference would read dead memory at the first click.
    const auto action = entry.action;
    connect(button, &QPushButton::clicked, this,
            [this, action] { (this->*action)(); });
    row->addWidget(button);
  }
  row->addStretch();
  box->addLayout(row);
  box->addStretch();
  if (ConfControlCenter* control = MediaControl()) {
    connect(control, &ConfControlCenter::sig_OpenMediaFiles, this,
            &ConfMediaPlayerHomePage::OpenFiles);
    connect(control, &ConfControlCenter::sig_OpenMediaFolder, this,
            &ConfMediaPlayerHomePage::OpenFolder);
    connect(control, &ConfControlCenter::sig_OpenMediaUrl, this,
            &ConfMediaPlayerHomePage::OpenUrl);
  }
}

// Comparing first avoids writing the settings when the same folder is used again. Without settings
// the folder is simply not remembered.
void ConfMediaPlayerHomePage::RememberFolder(const QString& folder) {
  ConfSettingData* settings = MediaSettings();
  if (!settings || settings->media_player.last_open_path == folder)
    return;
  settings->media_player.last_open_path = folder;
  settings->Save();
}

// An empty list means the dialog was cancelled, and then neither the playlist nor the remembered
// folder changes.
void ConfMediaPlayerHomePage::OpenFiles() {
  if (!MayPlay())
    return;
  const QStringList files = CustomFileDialog::GetOpenFileNames(
      this, QString(), RememberedFolder(),
      QCoreApplication::translate("QObject", kFileFilter));
  if (files.isEmpty())
    return;
  // The modal dialog runs its own event loop, so the permission or the control center may have
  // gone while it was open. The folder is remembered below even if this second check fails.
  if (MayPlay())
    MediaControl()->AddMediaPlaylistInfo(files, 1);
  // The first file stands for the whole selection: for D:/clips/a.mp4 the folder stored on Windows
  // is D:\clips.
  RememberFolder(QDir::toNativeSeparators(QFileInfo(files.first()).path()));
}

// The filter constant is one string of patterns parted by semicolons, and QDir wants them as a
// list. QDir matches name patterns without regard to case unless told otherwise, so a pattern
// *.mp3 also finds A.MP3.
QStringList ConfMediaPlayerHomePage::FolderMediaFiles(const QString& folder) {
  const QStringList filters =
      QString::fromLatin1(kMediaFileFilter).split(QLatin1Char(';'));
  QStringList paths;
  const QFileInfoList entries = QDir(folder).entryInfoList(
      filters, QDir::Files | QDir::NoSymLinks, QDir::Name);
  for (const QFileInfo& entry : entries)
    paths << entry.absoluteFilePath();
  return paths;
}

void ConfMediaPlayerHomePage::OpenFolder() {
  if (!MayPlay())
    return;
  const QString folder = CustomFileDialog::GetExistingDirectory(
      this, QString(), RememberedFolder(), QFileDialog::ShowDirsOnly);
  // Covers a cancelled dialog, a permission lost while it was open, and a folder that no longer
  // exists. In each case the remembered folder stays as it was.
  if (folder.isEmpty() || !MayPlay() || !QDir(folder).exists())
    return;
  // The 1 marks local files, as in OpenFiles and AddDroppedMedia; OpenUrl passes 0 for network
  // addresses. A folder without media files passes an empty list and is still remembered.
  MediaControl()->AddMediaPlaylistInfo(FolderMediaFiles(folder), 1);
  RememberFolder(QDir::toNativeSeparators(folder));
}

void ConfMediaPlayerHomePage::OpenUrl() {
  if (!MayPlay())
    return;
  ConfMediaPlayerOpenUrlDialog dialog(this);
  // exec() returns with the dialog object still alive, so its text can be read afterwards.
  if (dialog.exec() != QDialog::Accepted || !MayPlay())
    return;
  MediaControl()->AddMediaPlaylistInfo(
      ConfMediaPlayerOpenUrlDialog::SplitUrls(dialog.GetUrlText()), 0);
}

void ConfMediaPlayerHomePage::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    if (ConfControlCenter* control = MediaControl())
      emit control->sig_ShowMediaPlayFullscreenControlWidget(true);
  }
  // Ignoring the event lets Qt pass the release on to the parent widget, for the left button as
  // well as for the others.
  event->ignore();
}

// Accepts every drag without looking at its content; the sorting out happens on the drop, where
// anything that yields no media files adds nothing.
void ConfMediaPlayerHomePage::dragEnterEvent(QDragEnterEvent* event) {
  event->acceptProposedAction();
}

void ConfMediaPlayerHomePage::dropEvent(QDropEvent* event) {
  AddDroppedMedia(event->mimeData());
}

}  // namespace conf
