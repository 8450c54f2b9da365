/*
 * Builds the settings dialog around one fixed set of page ids. SetupContent asks OfferedPages
 * which ids apply, gives each offered one a list entry carrying its id and a page from MakePage,
 * and keeps the page in pages_ under that id. From then on a click in the list and a
 * SetCurrentPage call both go from the id through GetPage to the stack. An id that is not offered
 * keeps its null in pages_, which both paths take as nothing to do.
 */
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_setting_dialog.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "meeting/conference/ui/brivantel_wrapper/conf_available_windows.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_list_page_layout.h"
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_audio_setting_page.h"
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_general_setting_page.h"
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_hot_key_setting_page.h"
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_live_setting_page.h"
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_record_setting_page.h"
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_screen_share_setting_page.h"
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_setting_page_frame.h"
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_video_setting_page.h"
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_whiteboard_setting_page.h"

namespace conf {
namespace {

constexpr int kListWidth = 150;
constexpr int kMinimumHeight = 500;

// Indexed by PageId, so the order must follow the enum. The macro only marks the literals for the
// translation tools; SetupContent translates them at run time and must use the same "QObject"
// context to find them.
constexpr const char* kPageTexts[ConfSettingDialog::kPageCount] = {
    QT_TRANSLATE_NOOP("QObject", "General"),
    QT_TRANSLATE_NOOP("QObject", "Audio"),
    QT_TRANSLATE_NOOP("QObject", "Video"),
    QT_TRANSLATE_NOOP("QObject", "Whiteboard"),
    QT_TRANSLATE_NOOP("QObject", "Screen share"),
    QT_TRANSLATE_NOOP("QObject", "Record"),
    QT_TRANSLATE_NOOP("QObject", "Live"),
    QT_TRANSLATE_NOOP("QObject", "Hot key"),
};

// Which pages the room and the own role allow, read once.
std::array<bool, ConfSettingDialog::kPageCount> OfferedPages() {
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  const std::optional<QConfStartupOptions> options = SettingStartupOptions();
  std::array<bool, ConfSettingDialog::kPageCount> offered{};
  offered[ConfSettingDialog::kGeneral] = true;
  offered[ConfSettingDialog::kAudio] = true;
  offered[ConfSettingDialog::kVideo] = true;
  offered[ConfSettingDialog::kHotKey] =
      !center->IsSelfRoleType1() && !center->IsSelfRoleType6();
  // Without the room's options the four pages that depend on them keep the false set above:
  // whiteboard, screen share, record and live.
  if (!options)
    return offered;
  const ConfStartupOptions& room = options->Get();
  ConfWhiteboardWrapper* whiteboard = center->whiteboard_wrapper();
  offered[ConfSettingDialog::kWhiteboard] =
      !room.disable_whiteboard() && whiteboard && whiteboard->started() &&
      IsWindowAvailable(ConfWindow::kWhiteboardSetting);
  offered[ConfSettingDialog::kScreenShare] = !room.disable_screen_share();
  // Left out only when all four flags are set; a single clear one is enough to offer the page. The
  // live page follows the same rule with its two flags.
  offered[ConfSettingDialog::kRecord] =
      !(room.record_restriction_10() && room.disable_mix_record() &&
        room.record_restriction_12() && room.disable_screen_record());
  offered[ConfSettingDialog::kLive] =
      !(room.disable_mix_live() && room.disable_screen_live());
  return offered;
}

// A new PageId needs a case here, a text in kPageTexts and a rule in OfferedPages, since
// SetupContent passes the result straight to the stack.
QWidget* MakePage(int page, QWidget* parent) {
  switch (page) {
    case ConfSettingDialog::kGeneral:
      return new ConfGeneralSettingPage(parent);
    case ConfSettingDialog::kAudio:
      return new ConfAudioSettingPage(parent);
    case ConfSettingDialog::kVideo:
      return new ConfVideoSettingPage(parent);
    case ConfSettingDialog::kWhiteboard:
      return new ConfWhiteboardSettingPage(parent);
    case ConfSettingDialog::kScreenShare:
      return new ConfScreenShareSettingPage(parent);
    case ConfSettingDialog::kRecord:
      return new ConfRecordSettingPage(0, parent);
    case ConfSettingDialog::kLive:
      return new ConfLiveSettingPage(false, parent);
    case ConfSettingDialog::kHotKey:
      return new ConfHotKeySettingPage(parent);
    default:
      return nullptr;
  }
}

}  // namespace

ConfSettingDialog::ConfSettingDialog(QWidget* parent) : CustomDialog(parent) {
  // Called in this constructor because only from here on does a virtual call reach this class's
  // SetupContent. pages_ is already set to nulls by then, so nothing wipes the pages stored in it.
  InitUI();
}

ConfSettingDialog::~ConfSettingDialog() = default;

QWidget* ConfSettingDialog::GetPage(int page) const {
  return page >= 0 && page < kPageCount ? pages_[page] : nullptr;
}

void ConfSettingDialog::SetCurrentPage(int page) {
  QWidget* widget = GetPage(page);
  if (!widget)
    return;
  if (auto* list = findChild<QListWidget*>(QStringLiteral("item_list"))) {
    // Rows and ids differ once a page is left out: without the whiteboard page, screen share has
    // id 4 but sits in row 3. The row is therefore found by the id in its user role.
    for (int row = 0; row < list->count(); ++row) {
      if (list->item(row)->data(Qt::UserRole).toInt() == page) {
        list->setCurrentRow(row);
        break;
      }
    }
  }
  // Selecting a row in code raises no itemClicked, so slot_ItemClicked does not run and the stack
  // is switched here.
  if (auto* stack = findChild<QStackedLayout*>(QStringLiteral("stackedLayout")))
    stack->setCurrentWidget(widget);
}

void ConfSettingDialog::SetupContent(QWidget* workspace) {
  const QString title = QObject::tr("System setting");
  SetTitle(title);
  setWindowTitle(title);
  setAttribute(Qt::WA_DeleteOnClose);
  setMinimumHeight(kMinimumHeight);
  const ConfTheme theme = ConfDataCenter::GetInstance(true)->theme();
  // Of two equally specific rules the later one wins, so setting_dialog.qss can override
  // general.qss.
  const QString style =
      theme.LoadStyleSheet(QStringLiteral("general.qss")) +
      theme.LoadStyleSheet(QStringLiteral("setting_dialog.qss"));
  if (!style.isEmpty())
    setStyleSheet(style);
  // Read once for both loops below, so that the list and the stack agree on the pages.
  const std::array<bool, kPageCount> offered = OfferedPages();

  const ConfListPageLayout layout = BuildListPageLayout(workspace, kListWidth);
  QListWidget* list = layout.list;
  QStackedLayout* stack = layout.stack;

  for (int page = 0; page < kPageCount; ++page) {
    if (!offered[page])
      continue;
    AddListPageEntry(
        list, QCoreApplication::translate("QObject", kPageTexts[page]), page);
  }
  // General is always offered and comes first, so row 0 is its entry. The stack shows the first
  // page added to it, which is General again, and the two match from the start.
  list->setCurrentRow(0);
  connect(list, &QListWidget::itemClicked, this,
          &ConfSettingDialog::slot_ItemClicked);
  for (int page = 0; page < kPageCount; ++page) {
    if (!offered[page])
      continue;
    pages_[page] = MakePage(page, workspace);
    stack->addWidget(pages_[page]);
  }
}

void ConfSettingDialog::slot_ItemClicked(QListWidgetItem* item) {
  auto* stack = findChild<QStackedLayout*>(QStringLiteral("stackedLayout"));
  if (!stack || !item)
    return;
  if (QWidget* page = GetPage(item->data(Qt::UserRole).toInt()))
    stack->setCurrentWidget(page);
}

}  // namespace conf
