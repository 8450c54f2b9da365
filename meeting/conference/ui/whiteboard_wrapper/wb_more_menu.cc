/*
 * Offers saving and renaming, which follow the same pattern: look up the tab bar target, run a
 * dialog, then look everything up again before acting. The dialogs run their own event loop, in
 * which documents can be closed, switched or renamed, so nothing fetched before a dialog is relied
 * on after it without a check. Saving works on the current document, renaming on the one the menu
 * was built for. A cancelled dialog or a document that no longer matches ends the operation
 * without a message.
 */
#include "meeting/conference/ui/whiteboard_wrapper/wb_more_menu.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>

#include <string>

#include "meeting/conference/ui/whiteboard_wrapper/wb_control_center.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_data_center.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_error_text.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_targets.h"
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_wrapper.h"
#include "meeting/whiteboard/views/ui_base/wb_views.h"
#include "widgets/custom_file_dialog.h"
#include "widgets/custom_input_dialog.h"
#include "widgets/desktop_helpers.h"
#include "widgets/safe_file_name.h"

namespace {

constexpr int kRenameDialogWidth = 320;
const char kSaveFilter[] = QT_TRANSLATE_NOOP(
    "QObject",
    "Whiteboard file(*.ewb);;Jpg file(*.jpg);;Png file(*.png)");
const char kSaveFailed[] =
    QT_TRANSLATE_NOOP("QObject",
                      "Save document failed failure! %1(Error code %2)");
const char kExportRunning[] =
    QT_TRANSLATE_NOOP("QObject",
                      "The document is still being saved as pictures");
const char kBadCharacters[] = QT_TRANSLATE_NOOP(
    "QObject",
    "Docment name cannot contain any of the following characters: \\ "
    "/:*?<>|!");

// One chooser shared by all menus of the process. While it is empty, SaveDocument opens the real
// file dialog.
WBMoreMenu::SaveFileChooser& Chooser() {
  static WBMoreMenu::SaveFileChooser chooser;
  return chooser;
}

// The document name as one file-name component without its last
// extension: "Lesson 3.pdf" is "Lesson 3", "../../x" stays inside.
QString SafeBaseName(const QString& document_name) {
  // The name is cleaned before the cut, so the search for the last dot sees a single component and
  // not a path. Cutting makes a new name, which is why the result is cleaned once more.
  const QString safe = QString::fromStdString(
      conf::MakeSafeFileName(document_name.toStdString()));
  const int dot = safe.lastIndexOf('.');
  // Only a dot after the first character starts an extension: "a.b.pdf" becomes "a.b", while
  // ".notes" has its dot at 0 and stays whole instead of turning empty.
  const QString base = dot > 0 ? safe.left(dot) : safe;
  return QString::fromStdString(conf::MakeSafeFileName(base.toStdString()));
}

}  // namespace

WBMoreMenu::WBMoreMenu(const wb::WBID& document, QWidget* parent)
    : CustomMenu(parent), document_(document) {
  InitUI();
}

WBMoreMenu::~WBMoreMenu() = default;

void WBMoreMenu::SetSaveFileChooserForTesting(SaveFileChooser chooser) {
  Chooser() = std::move(chooser);
}

QString WBMoreMenu::ProposedFileName(const QString& document_name) {
  return QStringLiteral("%1.ewb").arg(SafeBaseName(document_name));
}

void WBMoreMenu::InitUI() {
  setObjectName("wb_more_menu");
  WbDataCenter* center = WbDataCenter::GetInstance(true);
  const QString sheet = center->LoadStyleSheet("general.qss") +
                        center->LoadStyleSheet("whiteboard_menu.qss");
  if (!sheet.isEmpty())
    setStyleSheet(sheet);
  auto* group = new QActionGroup(this);
  // Save and Rename are plain commands, so the group is not exclusive and serves only as a common
  // signal source.
  group->setExclusive(false);
  connect(group, &QActionGroup::triggered, this,
          [this](QAction* action) { OnActionTriggered(action); });
  const struct {
    const char* text;
    const char* icon;
    Entry entry;
  } kEntries[] = {
      {QT_TRANSLATE_NOOP("QObject", "Save"), "whiteboard/save.png", kSave},
      {QT_TRANSLATE_NOOP("QObject", "Rename"), "whiteboard/rename.png",
       kRename},
  };
  for (const auto& entry : kEntries) {
    QAction* action =
        addAction(QIcon(center->ResourcePath(entry.icon)), WbTr(entry.text));
    action->setData(static_cast<int>(entry.entry));
    group->addAction(action);
  }
}

void WBMoreMenu::OnActionTriggered(QAction* action) {
  if (!action)
    return;
  switch (action->data().toInt()) {
    case kSave:
      SaveDocument();
      break;
    case kRename:
      ChangeDocumentName();
      break;
    default:
      break;
  }
}

void WBMoreMenu::SaveDocument() {
  wb::IWBTabBar::Target* target = WbTabBarTarget();
  if (!target)
    return;
  const wb::WbTabInfo first = target->GetCurrentTabInfo();
  // An id number of -1 means there is no current document to save.
  if (first.id.number == -1)
    return;
  const QString name = QString::fromStdString(first.name);
  const QString proposed = ProposedFileName(name);
  const QString chosen =
      Chooser() ? Chooser()(this, proposed)
                : CustomFileDialog::GetSaveFileName(this, QString(), proposed,
                                                    WbTr(kSaveFilter));
  if (chosen.isEmpty())
    return;
  // The dialog ran a loop: the current document may have changed.
  target = WbTabBarTarget();
  if (!target)
    return;
  const wb::WbTabInfo second = target->GetCurrentTabInfo();
  // Compares the whole tab info and not just the id, so the save goes ahead only if the current
  // document still equals the one whose name was proposed.
  if (second != first)
    return;
  // The file the user chose, as chosen; a picture export numbers its pages
  // beside it.
  const QString file = QDir::toNativeSeparators(chosen);
  wb::WbTabEntry entry;
  entry.kind = wb::kTabDocument;
  entry.info = second;
  // Starts at 0, which counts as success and shows no message. A picture export still in progress
  // has a text of its own; any other code is shown with its number.
  int error = 0;
  target->SaveDocumentAsByTab(entry, file.toStdString(), &error);
  if (error == wb::uibase::kViewsExportRunning)
    ShowWhiteboardToast(WbTr(kExportRunning), this);
  else if (error != 0)
    ShowWhiteboardToast(WhiteboardErrorMessage(kSaveFailed, error), this);
}

void WBMoreMenu::ChangeDocumentName() {
  WbControlCenter* center = WbDataCenter::GetInstance(true)->control_center();
  // Checked before the dialog opens, so a user who may not change data is not asked for a name
  // first.
  if (!center || !center->CheckDataOperation())
    return;
  wb::IWBTabBar::Target* target = WbTabBarTarget();
  if (!target)
    return;
  const wb::WbTabInfo entry = target->GetTabInfo(document_);
  // The target may no longer know this document; the id it returns then differs from the one asked
  // for.
  if (!(entry.id == document_))
    return;
  const QString old_name = QString::fromStdString(entry.name);
  QWidget* owner = parentWidget();
  CustomInputDialog dialog(old_name, true, owner);
  dialog.setMinimumWidth(kRenameDialogWidth);
  dialog.SetTitle(WbTr(QT_TRANSLATE_NOOP("QObject", "Rename document")));
  dialog.SetButtonTexts(WbTr(QT_TRANSLATE_NOOP("QObject", "Rename")),
                        WbTr(QT_TRANSLATE_NOOP("QObject", "Cancel")));
  // Only a result of 1 confirms the dialog; anything else leaves the name alone.
  if (dialog.exec() != 1)
    return;
  const QString new_name = dialog.GetText();
  target = WbTabBarTarget();
  if (!target)
    return;
  // Fetched again because the document may have been closed while the dialog was open. This fresh
  // copy also shows whether the name has changed since.
  const wb::WbTabInfo now = target->GetTabInfo(document_);
  if (!(now.id == document_))
    return;
  // Somebody else named it meanwhile: theirs stands.
  if (QString::fromStdString(now.name) != old_name)
    return;
  // Comes before the checks of the text, so confirming an unchanged name ends quietly even if that
  // name would not pass them.
  if (new_name == old_name)
    return;
  if (new_name.isEmpty()) {
    ShowWhiteboardToast(
        WbTr(QT_TRANSLATE_NOOP("QObject", "Document name cannot be empty!")),
        nullptr);
    return;
  }
  if (!IsValidFileName(new_name.toStdString().c_str())) {
    ShowWhiteboardToast(WbTr(kBadCharacters), owner);
    return;
  }
  wb::WbTabEntry renamed;
  renamed.kind = wb::kTabDocument;
  // The entry still carries the old name and identifies the document; the new name travels as a
  // separate argument.
  renamed.info = now;
  target->RenameDocument(renamed, new_name.toStdString());
}
