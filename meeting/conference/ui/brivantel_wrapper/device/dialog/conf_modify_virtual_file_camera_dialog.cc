/*
 * Turns a picture file into a virtual camera entry and opens it. For a new camera ChooseFile runs
 * after construction: it copies the chosen file, stores the copy's path in the entry and previews
 * it. OnConnectClicked then checks the form, opens the camera and marks the entry as remembered.
 * Opening reports its outcome directly, so there is no waiting state here. The remembered flag
 * decides in the destructor whether the entry stays.
 */
#include "meeting/conference/ui/brivantel_wrapper/device/dialog/conf_modify_virtual_file_camera_dialog.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QVBoxLayout>

#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_setting_data.h"
#include "meeting/conference/ui/brivantel_wrapper/device/dialog/conf_device_entry_dialog_parts.h"
#include "widgets/custom_file_dialog.h"
#include "widgets/message_prompt_widget.h"

namespace conf {
namespace {

constexpr int kFileCameraPreviewWidth = 320;
constexpr int kFileCameraPreviewHeight = 240;

ConfDataCenter* FileCameraCenter() {
  return ConfDataCenter::GetInstance(true);
}

void ShowPreviewFailure() {
  MessagePromptWidget::Prompt(
      QObject::tr("Error"), QObject::tr("Failed to preview picture."),
      ConfModifyVirtualFileCameraDialog::kPreviewPromptMs, QString(), QString(),
      nullptr);
}

// Decodes `data` as `format`, refusing pictures whose size alone would
// take unbounded memory.
QImage DecodePicture(const QByteArray& data, const char* format) {
  QBuffer buffer;
  buffer.setData(data);
  if (!buffer.open(QIODevice::ReadOnly))
    return QImage();
  QImageReader reader(&buffer, format);
  reader.setDecideFormatFromContent(false);
  // The size is asked for before any pixels are decoded, so an oversized picture costs little. A
  // side of exactly 8192 still passes and 8193 does not. At 4 bytes per pixel the largest accepted
  // picture takes 8192 x 8192 x 4 bytes, or 256 MiB. A picture whose size cannot be told is
  // refused as well.
  const QSize size = reader.size();
  if (!size.isValid() ||
      size.width() > ConfModifyVirtualFileCameraDialog::kMaxPreviewSide ||
      size.height() > ConfModifyVirtualFileCameraDialog::kMaxPreviewSide) {
    return QImage();
  }
  QImage image;
  if (!reader.read(&image))
    return QImage();
  return image.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

ConfModifyVirtualFileCameraDialog::ConfModifyVirtualFileCameraDialog(
    int entry_id,
    QWidget* parent)
    : CustomDialog(parent) {
  ConfDataCenter* center = FileCameraCenter();
  entry_ = entry_id <= 0 ? center->NewVirtualCamera()
                         : center->FindVirtualCamera(entry_id);
  InitUI();
}

ConfModifyVirtualFileCameraDialog::~ConfModifyVirtualFileCameraDialog() {
  if (entry_ && !entry_->remembered)
    FileCameraCenter()->RemoveVirtualCamera(entry_->id);
}

QString ConfModifyVirtualFileCameraDialog::FileFilter() {
  return QObject::tr("file") +
         QStringLiteral(
             "(*.jpg *.JPG *.png *.PNG *.mjpeg *.MJPEG *.y4m *.Y4M)");
}

void ConfModifyVirtualFileCameraDialog::SetupContent(QWidget* workspace) {
  SetTitle(QObject::tr("Virtual file camera"));
  buttons_ =
      MakeEntryButtonGroup(workspace, [this](int id) { OnButtonClicked(id); });
  QVBoxLayout* column = MakeEntryColumn(workspace);

  auto* name_row = new QHBoxLayout();
  name_row->setSpacing(10);
  name_row->setContentsMargins(0, 0, 0, 0);
  name_row->addWidget(new QLabel(QObject::tr("Camera name:"), workspace));
  auto* name = new QLineEdit(workspace);
  name->setObjectName(QStringLiteral("name_edit"));
  if (entry_)
    name->setText(QString::fromStdString(entry_->name));
  name_row->addWidget(name);
  column->addLayout(name_row);

  auto* preview = new QLabel(workspace);
  preview->setObjectName(QStringLiteral("preview_label"));
  preview->setFixedSize(kFileCameraPreviewWidth, kFileCameraPreviewHeight);
  preview->setAlignment(Qt::AlignCenter);
  column->addWidget(preview);
  // An entry that already has its file is previewed at once. With an empty path the label stays
  // blank until ChooseFile fills it.
  if (entry_ && !entry_->path.isEmpty())
    PreviewPictureFile(entry_->path, preview);

  auto* auto_connect =
      new QCheckBox(QObject::tr("Automatically connect"), workspace);
  auto_connect->setChecked(!entry_ || entry_->auto_connect);
  // The group lets OnConnectClicked find the box by its id. OnButtonClicked ignores that id, as
  // the state is read only when connecting.
  buttons_->addButton(auto_connect, kAutoConnect);
  column->addWidget(auto_connect);

  AddEntryButtonRow(column, workspace, buttons_, entry_ && entry_->remembered,
                    kSave, kCancel);

  name->setFocus(Qt::OtherFocusReason);
}

// Works on widgets that SetupContent has already built, finding them by object name. The entry
// gets the new path only after the copy has succeeded, so after a failed copy it still holds its
// earlier path.
bool ConfModifyVirtualFileCameraDialog::ChooseFile() {
  ConfDataCenter* center = FileCameraCenter();
  ConfSettingData* settings = center->settings();
  const QString start =
      settings ? settings->video.virtual_device_path : QString();
  const QString chosen =
      CustomFileDialog::GetOpenFileName(this, QString(), start, FileFilter());
  if (chosen.isEmpty())
    return false;
  auto* name = findChild<QLineEdit*>(QStringLiteral("name_edit"));
  auto* preview = findChild<QLabel*>(QStringLiteral("preview_label"));
  if (!name || !preview) {
    ShowEntryError(this, QObject::tr("UI error!"));
    return false;
  }
  if (!entry_)
    return false;
  const QFileInfo file(chosen);
  // "Desk.Cam.PNG" names the camera "Desk.Cam" and keeps ".PNG".
  entry_->name = file.completeBaseName().toStdString();
  const QString base_path = center->NewVirtualCameraFilePath();
  const QString suffix = file.suffix();
  // The suffix keeps its letter case, and a file without one gets no trailing dot.
  const QString copy =
      suffix.isEmpty() ? base_path : base_path + QLatin1Char('.') + suffix;
  // QFile::copy does not overwrite, so the copy also fails if the target name is already taken.
  if (base_path.isEmpty() || !QFile::copy(chosen, copy)) {
    ShowEntryError(this,
                   QObject::tr("Read virtual camera device file failure!"));
    return false;
  }
  entry_->path = copy;
  name->setText(QString::fromStdString(entry_->name));
  // The result is not looked at: a file that cannot be previewed, such as a .y4m video read as
  // JPEG, is still taken after the prompt.
  PreviewPictureFile(entry_->path, preview);
  const QString folder = file.absolutePath();
  // The folder is remembered as the start of the next file dialog, and settings are written only
  // when it has changed.
  if (settings && folder != settings->video.virtual_device_path) {
    settings->video.virtual_device_path = folder;
    settings->Save();
  }
  return true;
}

bool ConfModifyVirtualFileCameraDialog::PreviewPictureFile(const QString& path,
                                                           QLabel* label) {
  QFile file(path);
  QImage image;
  // An empty file has nothing to map, so it goes straight to the failure prompt, as does a null
  // label.
  if (label && file.open(QIODevice::ReadOnly) && file.size() > 0) {
    uchar* mapped = file.map(0, file.size());
    if (mapped) {
      // fromRawData does not copy, so the bytes stay readable only while the file is mapped.
      // Decoding therefore has to finish before the unmap below; the decoded image has pixels of
      // its own.
      const QByteArray data = QByteArray::fromRawData(
          reinterpret_cast<const char*>(mapped), static_cast<int>(file.size()));
      const bool png =
          QFileInfo(path).suffix().toLower() == QLatin1String("png");
      image = DecodePicture(data, png ? "PNG" : "JPEG");
      file.unmap(mapped);
    }
  }
  // A sliver of a picture can scale to nothing.
  const QImage scaled = image.isNull()
                            ? QImage()
                            : image.scaled(label->size(), Qt::KeepAspectRatio,
                                           Qt::SmoothTransformation);
  if (scaled.isNull()) {
    ShowPreviewFailure();
    return false;
  }
  // The picture keeps its proportions inside the 320 x 240 label: one of 1600 x 900 becomes 320 x
  // 180 and is centred.
  label->setPixmap(QPixmap::fromImage(scaled));
  return true;
}

void ConfModifyVirtualFileCameraDialog::OnButtonClicked(int id) {
  if (id == kSave)
    OnConnectClicked();
  else if (id == kCancel)
    reject();
}

// The checks run from the form to the file, and the first failure ends the attempt with its own
// message. The file is looked up again because the copy may have been deleted since it was made.
void ConfModifyVirtualFileCameraDialog::OnConnectClicked() {
  auto* name = findChild<QLineEdit*>(QStringLiteral("name_edit"));
  QAbstractButton* auto_connect =
      buttons_ ? buttons_->button(kAutoConnect) : nullptr;
  if (!name || !auto_connect) {
    ShowEntryError(this, QObject::tr("UI error!"));
    return;
  }
  if (name->text().isEmpty()) {
    ShowEntryError(this, QObject::tr("Virtual camera name cannot be empty!"));
    name->setFocus(Qt::OtherFocusReason);
    return;
  }
  if (!entry_)
    return;
  if (entry_->path.isEmpty()) {
    ShowEntryError(this, QObject::tr("Please select virtual camera file!"));
    return;
  }
  if (!QFileInfo::exists(entry_->path)) {
    ShowEntryError(this, QObject::tr("The picture file does not exist, please "
                                     "delete the device and add it again!"));
    return;
  }
  entry_->name = name->text().toStdString();
  entry_->auto_connect = auto_connect->isChecked();
  ConfDataCenter* center = FileCameraCenter();
  if (!center->OpenVirtualCamera(entry_->id)) {
    ShowEntryError(this,
                   QObject::tr("Add virtual file camera device failure!"));
    return;
  }
  // Set before the save and before the dialog closes, since the destructor removes an entry
  // without this flag.
  entry_->remembered = true;
  if (ConfSettingData* settings = center->settings())
    settings->Save();
  accept();
}

}  // namespace conf
