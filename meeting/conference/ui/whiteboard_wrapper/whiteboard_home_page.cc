/*
 * Builds the page with its two buttons and carries each new or open request through to the views'
 * tab-bar target. A request first passes CheckCommon, which also guarantees the control center
 * that later steps use without testing it again. Opening, by dialog or by drop, ends in OpenFile,
 * which asks ShowOpened for an existing tab before it starts an import. After a successful start
 * OpenFile records the import's id in opened_, and ShowOpened reads that map and drops entries
 * whose document has gone. One list of patterns serves the drop test, the folder listing and the
 * dialog's first filter.
 */
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_home_page.h"

#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <string>
#include <vector>

#include "meeting/conference/ui/whiteboard_wrapper/wb_control_center.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_data_center.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_error_text.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_setting_data.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_targets.h"
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_new_document_dialog.h"
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_wrapper.h"
#include "widgets/custom_file_dialog.h"

namespace {

// What a drop may bring; a file is taken when "*.<suffix>" occurs in it.
const char kDropFilter[] =
    "*.ewb;*.txt;*.doc;*.dot;*.docx;*.xls;*.xlsx;*.ppt;*.pptx;*.pot;*.pps;"
    "*.ppsx;*.pdf;*.bmp;*.jpg;*.jpeg;*.png;*.dwg;*.dcm";
// These texts are only marked for translation here; WbTr looks them up at the time of use.
const char kAllSupported[] =
    QT_TRANSLATE_NOOP("QObject", "All supported files");
// Translated as one string, so a translation has to keep the ";;" separators and the patterns in
// parentheses. A file type added to kDropFilter appears under "All supported files" by itself, but
// gets a row of its own only when it is added here too.
const char kOpenFilter[] = QT_TRANSLATE_NOOP(
    "QObject",
    "Adobe PDF file(*.pdf);;Image file(*.bmp;*.jpg;*.jpeg;*.png);;Text "
    "file(*.txt);;Microsoft Word file(*.doc;*.dot;*.docx);;Microsoft Excel "
    "file(*.xls;*.xlsx);;Microsoft PowerPoint "
    "file(*.ppt;*.pptx;*.pot;*.pps;*.ppsx);;AutoCAD DWG file(*.dwg);;Medical "
    "image file(*.dcm);;Whiteboard file(*.ewb);;All file(*)");
const char kNewFailed[] =
    QT_TRANSLATE_NOOP("QObject",
                      "Create new document failed failure! %1(Error code %2)");
const char kOpenFailed[] =
    QT_TRANSLATE_NOOP("QObject",
                      "Open document failed failure! %1(Error code %2)");

}  // namespace

WhiteboardHomePage::WhiteboardHomePage(QWidget* parent) : QWidget(parent) {
  InitUI();
}

WhiteboardHomePage::~WhiteboardHomePage() = default;

// Called once, from the constructor. Settings that are not there yet leave the labels and buttons
// in their default fonts. The stretches before and after the content keep the title and the
// buttons centred in whatever space the page gets.
void WhiteboardHomePage::InitUI() {
  setAcceptDrops(true);
  WbSettingData* setting = WbDataCenter::GetInstance(true)->setting();

  auto* column = new QVBoxLayout(this);
  column->setSpacing(40);
  column->setContentsMargins(0, 0, 0, 0);
  column->addStretch();

  auto* title = new QLabel(
      WbTr(QT_TRANSLATE_NOOP("QObject", "Electronic whiteboard")), this);
  title->setObjectName("whiteboard_title");
  if (setting)
    title->setFont(setting->fonts[kWbHomeTitleFont]);
  column->addWidget(title, 0, Qt::AlignCenter);

  auto* buttons = new QHBoxLayout();
  buttons->setSpacing(60);
  buttons->setContentsMargins(0, 0, 0, 0);
  buttons->addStretch();
  auto* new_button =
      new QPushButton(WbTr(QT_TRANSLATE_NOOP("QObject", "New document")), this);
  new_button->setObjectName("new_doc_button");
  auto* open_button = new QPushButton(
      WbTr(QT_TRANSLATE_NOOP("QObject", "Open document")), this);
  open_button->setObjectName("open_doc_button");
  if (setting) {
    new_button->setFont(setting->fonts[kWbHomeButtonFont]);
    open_button->setFont(setting->fonts[kWbHomeButtonFont]);
  }
  buttons->addWidget(new_button);
  buttons->addWidget(open_button);
  buttons->addStretch();
  column->addLayout(buttons, 0);
  column->addStretch();

  connect(new_button, &QPushButton::clicked, this, [this] { NewDocument(); });
  connect(open_button, &QPushButton::clicked, this, [this] { OpenDocument(); });
  // The center's signals are connected only if it exists when the page is built; without it the
  // two buttons still work. Passing this as the context ends the connections when the page is
  // destroyed.
  if (WbControlCenter* center =
          WbDataCenter::GetInstance(true)->control_center()) {
    connect(center, &WbControlCenter::sig_NewDocument, this,
            [this] { NewDocument(); });
    connect(center, &WbControlCenter::sig_OpenDocument, this,
            [this] { OpenDocument(); });
  }
}

// Runs the checks in order and stops at the first that fails. A true result means that the control
// center and its host were present, and NewDocument, OpenDocument and OpenFile rely on that when
// they use the center directly.
bool WhiteboardHomePage::CheckCommon(bool check_analysis) {
  WbControlCenter* center = WbDataCenter::GetInstance(true)->control_center();
  if (!center || !center->host())
    return false;
  if (!center->CheckDataOperation())
    return false;
  if (!center->CheckDocumentCount())
    return false;
  // New and open requests wait until running imports are done, but a drop skips this step. Without
  // a wrapper or an analysis target there is nothing to ask, and the check passes.
  if (check_analysis) {
    WhiteboardWrapper* wrapper = WbWrapper();
    wb::IWBAnalysisWindow::Target* analysis =
        wrapper ? wrapper->GetAnalysisTarget() : nullptr;
    if (analysis && analysis->HasAnalysisTasks()) {
      ShowWhiteboardToast(
          WbTr(QT_TRANSLATE_NOOP(
              "QObject", "There are currently documents under analysis!")),
          this);
      return false;
    }
  }
  return true;
}

void WhiteboardHomePage::NewDocument() {
  if (!CheckCommon(true))
    return;
  WbDataCenter* data_center = WbDataCenter::GetInstance(true);
  WbSettingData* setting = data_center->setting();
  // This translated default is the document's name when the dialog is turned off in the settings.
  QString name = WbTr(QT_TRANSLATE_NOOP("QObject", "New document"));
  if (setting && setting->show_new_dialog) {
    WhiteboardNewDocumentDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted)
      return;
    name = dialog.name();
  }
  // Comes after the dialog, because accepting it can change the page size and page number in the
  // settings. Cancelling returns before this point, so nothing is applied.
  data_center->control_center()->ApplyNewDocumentSetting();
  wb::IWBTabBar::Target* target = WbTabBarTarget();
  if (!target)
    return;
  int error = 0;
  target->NewDocument(name.toStdString(), &error);
  if (error != 0)
    ShowWhiteboardToast(WhiteboardErrorMessage(kNewFailed, error), this);
}

void WhiteboardHomePage::OpenDocument() {
  if (!CheckCommon(true))
    return;
  WbDataCenter* data_center = WbDataCenter::GetInstance(true);
  WbSettingData* setting = data_center->setting();
  // Serves twice: as the first entry of the filter list and, through the pointer, as the filter
  // the dialog starts with. Both have to be the same text for the preselection to match.
  QString selected = AllSupportedFilter();
  const QString path = CustomFileDialog::GetOpenFileName(
      this, QString(), setting ? setting->last_open_path : QString(),
      selected + ";;" + WbTr(kOpenFilter), &selected);
  if (path.isEmpty())
    return;
  // The folder is remembered only after OpenFile succeeds, which includes showing a tab that is
  // already open. A failed open leaves the last folder as it was.
  if (!OpenFile(path))
    return;
  const QString folder = QFileInfo(path).absolutePath();
  // Settings are saved only when the folder differs, so opening several files from one folder
  // saves once.
  if (setting && setting->last_open_path != folder) {
    setting->last_open_path = folder;
    data_center->control_center()->SaveSetting();
  }
}

// static
QString WhiteboardHomePage::AllSupportedFilter() {
  // Turns the semicolon list into the form of a Qt name filter, where spaces separate the
  // patterns: "*.ewb;*.txt" becomes "All supported files(*.ewb *.txt)".
  return WbTr(kAllSupported) + "(" +
         QString::fromLatin1(kDropFilter).replace(';', ' ') + ")";
}

// Looks the file up in opened_ and activates its tab, either as a document or as an import still
// running. False tells OpenFile to go on with a normal open.
bool WhiteboardHomePage::ShowOpened(const QString& key) {
  auto found = opened_.find(key);
  if (found == opened_.end())
    return false;
  const wb::WBID id = found->second;
  wb::IWBTabBar::Target* target = WbTabBarTarget();
  WhiteboardWrapper* wrapper = WbWrapper();
  wb::IWBAnalysisWindow::Target* analysis =
      wrapper ? wrapper->GetAnalysisTarget() : nullptr;
  wb::WbTabEntry entry;
  // The returned id is compared with the one asked for, so information about another or no
  // document does not count as a match.
  if (target && target->GetTabInfo(id).id == id) {
    entry.kind = wb::kTabDocument;
    entry.info = target->GetTabInfo(id);
  } else if (target && analysis) {
    // No document tab has this id, so it may still be importing. This happens with a drop, since
    // OpenDocument is refused while analysis tasks run.
    const std::vector<wb::WBID> tasks = analysis->GetAnalysisTaskIds();
    if (std::find(tasks.begin(), tasks.end(), id) == tasks.end()) {
      // Closed since: it opens anew.
      opened_.erase(found);
      return false;
    }
    entry.kind = wb::kTabTask;
    entry.info.id = id;
  } else {
    // Without the targets the state of the document cannot be told, so the entry stays in the map
    // for a later try.
    return false;
  }
  target->ActivateTab(entry);
  return true;
}

bool WhiteboardHomePage::OpenFile(const QString& path) {
  const QFileInfo file(path);
  // The canonical path resolves symbolic links, so a link and the file it points to share one key
  // and one tab. Qt returns an empty canonical path for a file that does not exist, and the
  // absolute path then stands in.
  const QString key = file.canonicalFilePath().isEmpty()
                          ? file.absoluteFilePath()
                          : file.canonicalFilePath();
  // A file opened here before and still open is shown, not opened twice.
  if (ShowOpened(key))
    return true;
  WbControlCenter* center = WbDataCenter::GetInstance(true)->control_center();
  if (!center->CheckDocumentSize(static_cast<uint64_t>(file.size())))
    return false;
  wb::IWBTabBar::Target* target = WbTabBarTarget();
  if (!target)
    return false;
  int error = 0;
  // The views get the path with the platform's own separators, as UTF-8.
  target->OpenDocument(QDir::toNativeSeparators(path).toStdString(),
                       std::string(), &error);
  if (error != 0) {
    ShowWhiteboardToast(WhiteboardErrorMessage(kOpenFailed, error), this);
    return false;
  }
  // The import that started is the newest task; its document keeps the id.
  WhiteboardWrapper* wrapper = WbWrapper();
  if (wb::IWBAnalysisWindow::Target* analysis =
          wrapper ? wrapper->GetAnalysisTarget() : nullptr) {
    // Read straight after the open, while the new import is still the last task. With an empty
    // list nothing is recorded, and opening the file again goes through the target once more.
    // Assigning by key replaces an older id for the same file.
    const std::vector<wb::WBID> tasks = analysis->GetAnalysisTaskIds();
    if (!tasks.empty())
      opened_[key] = tasks.back();
  }
  return true;
}

// Expands the dropped items in their given order. Dropping b.pdf and a folder that holds 2.png and
// 1.png gives b.pdf, then 1.png, then 2.png. A null mime gives an empty list.
QStringList WhiteboardHomePage::DroppedFiles(const QMimeData* mime) {
  QStringList files;
  if (!mime)
    return files;
  const QString filter = QString::fromLatin1(kDropFilter);
  const QStringList patterns = filter.split(';', Qt::SkipEmptyParts);
  for (const QUrl& url : mime->urls()) {
    // A URL that is not a local file, such as a web link, has an empty local path and is skipped.
    const QFileInfo info(url.toLocalFile());
    if (url.toLocalFile().isEmpty())
      continue;
    if (info.isFile()) {
      // Case is ignored, so "Plan.PDF" is looked up as "*.PDF" and matches "*.pdf".
      if (filter.contains("*." + info.suffix(), Qt::CaseInsensitive))
        files.append(info.absoluteFilePath());
    } else if (info.isDir()) {
      // Only files directly inside the folder are listed, sorted by name; subfolders are not
      // entered and symbolic links are left out.
      const QFileInfoList entries =
          QDir(info.absoluteFilePath())
              .entryInfoList(patterns, QDir::Files | QDir::NoSymLinks,
                             QDir::Name);
      for (const QFileInfo& entry : entries)
        files.append(entry.absoluteFilePath());
    }
  }
  return files;
}

// Accepts any drag without looking at its content. Rights, limits and file types are tested in
// dropEvent, so a drop can still end with nothing opened.
void WhiteboardHomePage::dragEnterEvent(QDragEnterEvent* event) {
  event->acceptProposedAction();
}

void WhiteboardHomePage::dropEvent(QDropEvent* event) {
  // Passes false because a drop may start while an import is running; the other checks still
  // apply.
  if (!CheckCommon(false))
    return;
  const QStringList files = DroppedFiles(event->mimeData());
  // Only the first file is opened; a drop leaves the last folder alone.
  if (!files.isEmpty())
    OpenFile(files.first());
}
