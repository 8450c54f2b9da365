// The virtual file camera dialog over the program's engine in a room:
// pictures made here are chosen through Qt's own file dialog, copied into
// the virtual camera folder and previewed; the dialog's checks and the
// camera it opens in the engine.
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include "gtest/gtest.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_setting_data.h"
#include "meeting/conference/ui/brivantel_wrapper/device/dialog/conf_modify_virtual_file_camera_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/av_room.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/shown_notices.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/modal_closer.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "widgets/tests/support/file_dialog_choice.h"

namespace conf {
namespace {

const QColor kTint(200, 40, 30);

bool NearTint(const QColor& color, int tolerance) {
  return std::abs(color.red() - kTint.red()) <= tolerance &&
         std::abs(color.green() - kTint.green()) <= tolerance &&
         std::abs(color.blue() - kTint.blue()) <= tolerance;
}

// The patterns of the file dialog's filters, as Qt's filter parser reads
// them: the blank-separated words inside the parentheses.
QStringList FilterPatterns(const QFileDialog& dialog) {
  QStringList patterns;
  const QRegularExpression inside(QStringLiteral("\\(([^)]*)\\)"));
  for (const QString& filter : dialog.nameFilters()) {
    const QRegularExpressionMatch match = inside.match(filter);
    if (match.hasMatch()) {
      patterns += match.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
  }
  return patterns;
}

class ConfModifyVirtualFileCameraDialogTest : public AvRoomEnteredTest {
 public:
  void SetUp() override {
    AvRoomEnteredTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
      return;
    pictures_ =
        QString::fromStdString(dir_.GetPath().AppendASCII("pictures").value());
    ASSERT_TRUE(QDir().mkpath(pictures_));
  }
  void TearDown() override {
    CloseNotices();
    AvRoomEnteredTest::TearDown();
  }

  QString Picture(const QString& name) const {
    return pictures_ + QLatin1Char('/') + name;
  }

  QString MakeTintedPicture(const QString& name, const char* format) {
    QImage image(160, 120, QImage::Format_RGB32);
    image.fill(kTint);
    const QString path = Picture(name);
    EXPECT_TRUE(image.save(path, format));
    return path;
  }

  // A clip made with ffmpeg (a .y4m or an .mjpeg), tinted like the
  // pictures.
  QString MakeClip(const QString& name) {
    const QString path = Picture(name);
    const std::string command =
        "ffmpeg -loglevel error -y -f lavfi -i color=c=0xC8281E:s=160x120:d=1 "
        "-frames:v 2 '" +
        path.toStdString() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    return path;
  }

  // Runs ChooseFile; Qt's own file dialog is answered with `path` (or
  // cancelled when empty) once it shows. `patterns` receives what the
  // dialog's filter admits.
  bool Choose(ConfModifyVirtualFileCameraDialog* dialog,
              const QString& path,
              QStringList* patterns = nullptr,
              QString* start = nullptr) {
    bool answered = false;
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* files = widgets_testing::QtDialogOf<QFileDialog>(widget);
        if (!files || !files->isVisible() || answered)
          continue;
        answered = true;
        if (patterns)
          *patterns = FilterPatterns(*files);
        if (start)
          *start = files->directory().absolutePath();
        if (path.isEmpty()) {
          files->reject();
        } else {
          files->setDirectory(QFileInfo(path).absolutePath());
          widgets_testing::ChooseInFileDialog(files,
                                              QFileInfo(path).fileName());
          // QFileDialog::accept, reached through the base class.
          static_cast<QDialog*>(files)->accept();
        }
      }
    });
    poll.start();
    const bool chosen = dialog->ChooseFile();
    EXPECT_TRUE(answered);
    return chosen;
  }

  size_t CameraCount() { return settings()->virtual_camera.file_list.size(); }

  QString pictures_;
};

QLineEdit* NameEdit(QWidget* dialog) {
  return dialog->findChild<QLineEdit*>("name_edit");
}
QLabel* Preview(QWidget* dialog) {
  return dialog->findChild<QLabel*>("preview_label");
}
QPushButton* Save(QWidget* dialog) {
  return dialog->findChild<QPushButton*>("save_btn");
}

QColor PreviewCentre(QLabel* label) {
  const QImage shown = label->pixmap(Qt::ReturnByValue).toImage();
  if (shown.isNull())
    return QColor();
  return shown.pixelColor(shown.width() / 2, shown.height() / 2);
}

TEST_F(ConfModifyVirtualFileCameraDialogTest,
       APictureIsCopiedPreviewedAndOpenedAsACamera) {
  struct Case {
    const char* file;
    const char* format;  // null: a clip made with ffmpeg
    const char* name;
    bool previewed;
    // Empty: the engine plays the file as a camera.
    const char* open_failure;
  } const kCases[] = {
      {"Desk.Cam.PNG", "PNG", "Desk.Cam", true, ""},
      {"photo.jpg", "JPEG", "photo", true, ""},
      // The first frame of a motion JPEG is a JPEG picture.
      {"clip.mjpeg", nullptr, "clip", true, ""},
      // Offered and copied, but neither previewed nor played.
      {"clip.y4m", nullptr, "clip", false,
       "Add virtual file camera device failure!"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.file);
    CloseNotices();
    const QString source =
        c.format ? MakeTintedPicture(c.file, c.format) : MakeClip(c.file);
    const size_t before = CameraCount();
    auto dialog =
        std::make_unique<ConfModifyVirtualFileCameraDialog>(-1, nullptr);
    ASSERT_EQ(CameraCount(), before + 1);
    QStringList patterns;
    ASSERT_TRUE(Choose(dialog.get(), source, &patterns));
    // The file is offered on a case-sensitive file system.
    EXPECT_TRUE(QDir::match(patterns, QString::fromLatin1(c.file)))
        << patterns.join(' ').toStdString();

    VirtualFileCameraEntry* entry = dialog->entry();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->name, c.name);
    EXPECT_EQ(NameEdit(dialog.get())->text(), c.name);
    const QFileInfo copy(entry->path);
    EXPECT_EQ(copy.suffix(), QFileInfo(source).suffix());
    EXPECT_NE(copy.absolutePath(), QFileInfo(source).absolutePath());
    EXPECT_NE(copy.completeBaseName(), QFileInfo(source).completeBaseName());
    QFile original(source), copied(entry->path);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(original.readAll(), copied.readAll());
    EXPECT_EQ(settings()->video.virtual_device_path, pictures_);

    if (c.previewed) {
      EXPECT_TRUE(NearTint(PreviewCentre(Preview(dialog.get())), 12));
      EXPECT_TRUE(ShownPrompts().empty());
    } else {
      EXPECT_TRUE(PreviewCentre(Preview(dialog.get())).isValid() == false);
      const std::vector<ShownPrompt> prompts = ShownPrompts();
      ASSERT_EQ(prompts.size(), 1u);
      EXPECT_EQ(prompts[0].title, "Error");
      EXPECT_EQ(prompts[0].text, "Failed to preview picture.");
    }

    dialog->show();
    EXPECT_EQ(CloseMessageBoxDuring([&] { Save(dialog.get())->click(); }),
              c.open_failure);
    if (*c.open_failure) {
      // A refused open keeps the dialog open and the entry not kept; the
      // dialog's end takes the entry and its copy.
      EXPECT_EQ(dialog->result(), QDialog::Rejected);
      EXPECT_FALSE(entry->remembered);
      const QString path = entry->path;
      dialog.reset();
      EXPECT_FALSE(QFileInfo::exists(path));
      EXPECT_EQ(CameraCount(), before);
      continue;
    }
    // Adding opens the camera in the engine and keeps the entry.
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(entry->remembered);
    EXPECT_TRUE(entry->opened);
    const int32_t id = entry->id;
    const QString path = entry->path;
    dialog.reset();
    ASSERT_NE(center()->FindVirtualCamera(id), nullptr);
    EXPECT_NE(SavedText().find(path.toStdString()), std::string::npos);

    // Removing the camera deletes the copy, never the original.
    center()->RemoveVirtualCamera(id);
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(QFileInfo::exists(source));
    EXPECT_EQ(CameraCount(), before);
  }
}

TEST_F(ConfModifyVirtualFileCameraDialogTest, ACancelledChoiceLeavesNoEntry) {
  MakeTintedPicture("kept.png", "PNG");
  const size_t before = CameraCount();
  {
    ConfModifyVirtualFileCameraDialog dialog(-1, nullptr);
    EXPECT_FALSE(Choose(&dialog, QString()));
  }
  EXPECT_EQ(CameraCount(), before);
  // A copy left by a choice that was never added goes as well.
  QString copy;
  {
    ConfModifyVirtualFileCameraDialog dialog(-1, nullptr);
    ASSERT_TRUE(Choose(&dialog, Picture("kept.png")));
    copy = dialog.entry()->path;
    EXPECT_TRUE(QFileInfo::exists(copy));
    dialog.show();
    QTest::mouseClick(dialog.findChild<QPushButton*>("cancel_btn"),
                      Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
  }
  EXPECT_EQ(CameraCount(), before);
  EXPECT_FALSE(QFileInfo::exists(copy));
  EXPECT_TRUE(QFileInfo::exists(Picture("kept.png")));
}

TEST_F(ConfModifyVirtualFileCameraDialogTest, TheChecksKeepTheDialogOpen) {
  MakeTintedPicture("a.png", "PNG");
  ConfModifyVirtualFileCameraDialog dialog(-1, nullptr);
  // The file dialog starts in the folder of the last choice.
  settings()->video.virtual_device_path = pictures_;
  QString start;
  ASSERT_TRUE(Choose(&dialog, Picture("a.png"), nullptr, &start));
  EXPECT_EQ(start, pictures_);
  dialog.show();
  QLineEdit* name = NameEdit(&dialog);

  // An empty name: the message, and the cursor back in the field.
  name->clear();
  Save(&dialog)->setFocus();
  EXPECT_EQ(CloseMessageBoxDuring([&] { Save(&dialog)->click(); }),
            "Virtual camera name cannot be empty!");
  EXPECT_EQ(dialog.focusWidget(), name);
  EXPECT_FALSE(dialog.entry()->remembered);

  // A copy deleted since.
  name->setText("Named");
  ASSERT_TRUE(QFile::remove(dialog.entry()->path));
  EXPECT_EQ(CloseMessageBoxDuring([&] { Save(&dialog)->click(); }),
            "The picture file does not exist, please delete the device and "
            "add it again!");
  EXPECT_FALSE(dialog.entry()->remembered);
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(ConfModifyVirtualFileCameraDialogTest, EnterPressesTheDefaultButton) {
  MakeTintedPicture("enter.png", "PNG");
  auto dialog =
      std::make_unique<ConfModifyVirtualFileCameraDialog>(-1, nullptr);
  ASSERT_TRUE(Choose(dialog.get(), Picture("enter.png")));
  dialog->show();
  QLineEdit* name = NameEdit(dialog.get());
  name->setText("By Enter");
  EXPECT_EQ(
      CloseMessageBoxDuring([&] { QTest::keyClick(name, Qt::Key_Return); }),
      QString());
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  const int32_t id = dialog->entry()->id;
  dialog.reset();
  VirtualFileCameraEntry* kept = center()->FindVirtualCamera(id);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->name, "By Enter");

  // Connecting a remembered camera: "Connect", and its picture shown.
  center()->CloseVirtualCamera(kept->path.toStdString());
  {
    ConfModifyVirtualFileCameraDialog again(id, nullptr);
    EXPECT_EQ(Save(&again)->text(), "Connect");
    EXPECT_EQ(NameEdit(&again)->text(), "By Enter");
    EXPECT_TRUE(NearTint(PreviewCentre(Preview(&again)), 12));
    again.show();
    NameEdit(&again)->setText("Renamed");
    EXPECT_EQ(CloseMessageBoxDuring([&] { Save(&again)->click(); }), QString());
    EXPECT_EQ(again.result(), QDialog::Accepted);
  }
  // A remembered entry stays whatever the dialog did.
  ASSERT_EQ(center()->FindVirtualCamera(id), kept);
  EXPECT_EQ(kept->name, "Renamed");
  EXPECT_TRUE(kept->opened);
  center()->RemoveVirtualCamera(id);
}

TEST(ConfModifyVirtualFileCameraPreviewTest, UndecodableFilesArePrompted) {
  EnsureUiThread();
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  const QString folder = QString::fromStdString(dir.GetPath().value());
  struct Case {
    const char* name;
    QByteArray bytes;
  } const kCases[] = {
      {"empty.png", QByteArray()},
      {"text.jpg", QByteArray("not a picture")},
      {"missing.png", QByteArray()},
  };
  QLabel label;
  label.setFixedSize(320, 240);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    CloseNotices();
    const QString path = folder + QLatin1Char('/') + c.name;
    if (QLatin1String(c.name) != QLatin1String("missing.png")) {
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(c.bytes);
    }
    EXPECT_FALSE(
        ConfModifyVirtualFileCameraDialog::PreviewPictureFile(path, &label));
    const std::vector<ShownPrompt> prompts = ShownPrompts();
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].text, "Failed to preview picture.");
  }
  CloseNotices();
}

}  // namespace
}  // namespace conf
