#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_layout_dialog.h"

#include <algorithm>
#include <optional>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QListWidget>
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_layout_buttons.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_data_module_offers.h"

namespace conf {
namespace {

ConfLayoutDialog* g_instance = nullptr;

constexpr int kFirstScreenLayout = 3;

QString LayoutText(const char* text) {
  return QCoreApplication::translate("QObject", text);
}

QPushButton* MakeLayoutButton(const LayoutButton& spec,
                              bool checked,
                              QWidget* parent) {
  auto* button = new QPushButton(LayoutText(spec.text), parent);
  button->setObjectName(QString::fromLatin1(spec.object_name));
  // The picture of the layout above its caption; the checked layout's
  // picture is drawn in the accent colour.
  const ConfTheme theme = ConfDataCenter::GetInstance(true)->theme();
  const QString picture = QString::fromLatin1(spec.picture);
  QIcon icon;
  icon.addFile(theme.GetThemeImagePath(picture + QStringLiteral(".png")),
               QSize(), QIcon::Normal, QIcon::Off);
  icon.addFile(
      theme.GetThemeImagePath(picture + QStringLiteral("_checked.png")),
      QSize(), QIcon::Normal, QIcon::On);
  button->setIcon(icon);
  button->setToolTip(LayoutText(spec.tool_tip));
  button->setCheckable(true);
  button->setChecked(checked);
  return button;
}

// The style sheet draws the chosen layout's caption bold, beside its
// picture, inside 10 pixels of padding and a border of up to two, and its
// minimum width replaces the button's own when it polishes the button: once
// polished, each layout button keeps room for its caption in bold, so that
// choosing a layout cuts no caption.
void KeepRoomForBoldCaptions(QWidget* dialog) {
  for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
    if (!button->isCheckable())
      continue;
    QFont bold = button->font();
    bold.setBold(true);
    const int need = QFontMetrics(bold).horizontalAdvance(button->text()) +
                     button->iconSize().width() + 8 + 2 * 10 + 2 * 2;
    button->setMinimumWidth(std::max(button->minimumWidth(), need));
  }
}

ConfControlCenter* LayoutDialogControlCenter() {
  return ConfDataCenter::GetInstance(true)->control_center();
}

bool IsLayoutDialogMainLayout(int32_t code) {
  return code == kStandardLayout || code == kTrainingLayout;
}

}  // namespace

ConfLayoutDialog* ConfLayoutDialog::GetInstance(QWidget* parent, bool create) {
  if (!g_instance && create) {
    g_instance = new ConfLayoutDialog(parent);
    if (ConfBusinessWrapper* business =
            ConfDataCenter::GetInstance(true)->business_wrapper())
      business->AddObserver(g_instance);
  }
  return g_instance;
}

ConfLayoutDialog::ConfLayoutDialog(QWidget* parent) : CustomDialog(parent) {
  set_close_on_deactivate(true);
  setAttribute(Qt::WA_DeleteOnClose);
  InitUI();
}

ConfLayoutDialog::~ConfLayoutDialog() {
  if (ConfDataCenter* center = ConfDataCenter::GetInstance(false)) {
    if (ConfBusinessWrapper* business = center->business_wrapper())
      business->RemoveObserver(this);
  }
  if (g_instance == this)
    g_instance = nullptr;
}

void ConfLayoutDialog::SetupContent(QWidget* workspace) {
  SetTitle(QObject::tr("Swith layout"));
  const int screens = QGuiApplication::screens().size();
  const ConfTheme theme = ConfDataCenter::GetInstance(true)->theme();
  const QString style =
      theme.LoadStyleSheet(QStringLiteral("general.qss")) +
      theme.LoadStyleSheet(QStringLiteral("layout_dialog.qss"));
  if (!style.isEmpty())
    setStyleSheet(style);

  auto* row = new QHBoxLayout(workspace);
  row->setSpacing(0);
  row->setContentsMargins(0, 0, 0, 0);
  auto* list_column = new QVBoxLayout();
  list_column->setSpacing(0);
  list_column->setContentsMargins(0, 0, 0, 0);
  auto* list = new QListWidget(workspace);
  list->setObjectName(QStringLiteral("screen_list"));
  list->setFixedWidth(100);
  list_column->addWidget(list);
  row->addLayout(list_column);
  if (screens <= 1)
    list->hide();
  if (screens >= 2) {
    auto* split = new QWidget(workspace);
    split->setObjectName(QStringLiteral("v_split_bar"));
    auto* split_layout = new QHBoxLayout(split);
    split_layout->setContentsMargins(1, 0, 0, 0);
    row->addWidget(split);
  }
  auto* stack = new QStackedLayout();
  stack->setObjectName(QStringLiteral("stacked_layout"));
  row->addLayout(stack);
  connect(list, &QListWidget::itemClicked, this,
          [stack](QListWidgetItem* item) {
            stack->setCurrentIndex(item->data(Qt::UserRole).toInt());
          });
  for (int i = 0; i < screens; ++i)
    AddScreenPage(i);
  list->setCurrentRow(0);
  // Polished now, so that the size its opener asks for before showing it
  // already holds the captions.
  ensurePolished();
  KeepRoomForBoldCaptions(this);
}

void ConfLayoutDialog::showEvent(QShowEvent* event) {
  CustomDialog::showEvent(event);
  KeepRoomForBoldCaptions(this);
  // Not adjustSize(), which keeps a window within two thirds of the
  // screen: the whole screen's available area is the bound.
  QSize wanted = sizeHint().expandedTo(minimumSizeHint());
  QScreen* screen = this->screen();
  if (screen)
    wanted = wanted.boundedTo(screen->availableGeometry().size());
  resize(wanted);
  // Grown to its captions, it stays within the screen's available area.
  if (screen) {
    const QRect area = screen->availableGeometry();
    move(std::clamp(x(), area.left(), area.right() + 1 - wanted.width()),
         std::clamp(y(), area.top(), area.bottom() + 1 - wanted.height()));
  }
}

void ConfLayoutDialog::AddScreenPage(int screen_index) {
  auto* list = findChild<QListWidget*>(QStringLiteral("screen_list"));
  auto* stack = findChild<QStackedLayout*>(QStringLiteral("stacked_layout"));
  if (!list || !stack)
    return;
  auto* item =
      new QListWidgetItem(QObject::tr("%1 screen").arg(screen_index + 1), list);
  item->setData(Qt::UserRole, screen_index);
  item->setTextAlignment(Qt::AlignCenter);
  stack->addWidget(new ConfLayoutPage(screen_index, this));
}

void ConfLayoutDialog::CloseWidget() {
  close();
}

void ConfLayoutDialog::OnRequestScreenShareResult(int32_t result) {
  if (result == 0)
    close();
}

void ConfLayoutDialog::OnScreenShareStarted(const std::string& /*account*/) {
  close();
}

ConfLayoutPage::ConfLayoutPage(int frame_index, QWidget* parent)
    : BaseWidget(parent), frame_index_(frame_index) {
  InitUI();
}

ConfLayoutPage::~ConfLayoutPage() = default;

void ConfLayoutPage::InitUI() {
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  const std::optional<QConfStartupOptions> options =
      center->GetStartupOptions();
  const bool frame_exists = center->FindMainframe(frame_index_) != nullptr;
  const ConfScreenTables& tables = center->screen_tables();
  const int32_t current = tables.GetFrameMainLayout(frame_index_);

  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(10);
  layout->setContentsMargins(10, 10, 10, 0);

  start_group_ = new QButtonGroup(this);
  start_group_->setExclusive(false);
  connect(start_group_, &QButtonGroup::idClicked, this,
          &ConfLayoutPage::OnStartScreenClicked);
  if (frame_index_ > 0) {
    auto* start = new QCheckBox(QObject::tr("Start this screen"), this);
    start->setObjectName(QStringLiteral("start_screen_box"));
    start->setChecked(frame_exists);
    start_group_->addButton(start, kStartScreenId);
    layout->addWidget(start);
  }

  auto* main_group = new QButtonGroup(this);
  main_group->setExclusive(true);
  connect(main_group, &QButtonGroup::idClicked, this,
          &ConfLayoutPage::OnMainLayoutClicked);
  screen_layout_group_ = new QButtonGroup(this);
  screen_layout_group_->setExclusive(true);
  connect(screen_layout_group_, &QButtonGroup::idClicked, this,
          &ConfLayoutPage::OnScreenLayoutClicked);

  auto* grid = new QGridLayout();
  grid->setHorizontalSpacing(10);
  grid->setVerticalSpacing(10);
  grid->setContentsMargins(10, 10, 10, 10);
  int row = 0;
  if (frame_index_ == 0 && GetDataModuleOffers(options).any()) {
    const int32_t checked_main =
        IsLayoutDialogMainLayout(current)
            ? current
            : tables.GetFrameModuleLayout(frame_index_);
    for (const LayoutButton& spec : kMainLayoutButtons) {
      QPushButton* button =
          MakeLayoutButton(spec, spec.code == checked_main, this);
      main_group->addButton(button, spec.code);
      grid->addWidget(button, spec.row, spec.column);
    }
    row = 1;
  }
  const int32_t checked_screen = IsLayoutDialogMainLayout(current)
                                     ? tables.GetFrameVideoLayout(frame_index_)
                                     : current;
  for (const LayoutButton& spec : kScreenLayoutButtons) {
    QPushButton* button =
        MakeLayoutButton(spec, spec.code == checked_screen, this);
    screen_layout_group_->addButton(button, spec.code);
    grid->addWidget(button, row + spec.row, spec.column);
  }
  layout->addLayout(grid);

  if (frame_index_ == 0) {
    if (ConfControlCenter* cc = center->control_center()) {
      connect(cc, &ConfControlCenter::sig_ChangeLayout, this,
              &ConfLayoutPage::OnChangeLayout);
    }
  }
}

void ConfLayoutPage::OnMainLayoutClicked(int id) {
  if (ConfControlCenter* cc = LayoutDialogControlCenter())
    cc->ChangeLayout(frame_index_, static_cast<PvConferenceLayout>(id));
}

void ConfLayoutPage::OnScreenLayoutClicked(int id) {
  if (frame_index_ > 0) {
    QAbstractButton* start = start_group_->button(kStartScreenId);
    if (!start || !start->isChecked())
      return;
  }
  if (ConfControlCenter* cc = LayoutDialogControlCenter())
    cc->ChangeLayout(frame_index_, static_cast<PvConferenceLayout>(id));
}

void ConfLayoutPage::OnStartScreenClicked(int id) {
  QAbstractButton* start = start_group_->button(kStartScreenId);
  if (id != kStartScreenId || !start)
    return;
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  ConfControlCenter* cc = center->control_center();
  if (!cc)
    return;
  if (!start->isChecked()) {
    if (frame_index_ > 0)
      cc->CloseAllFrameVideo(frame_index_);
    return;
  }
  cc->CreateScreenFrame(frame_index_);
  int code = screen_layout_group_->checkedId();
  if (code < 0) {
    code = kFreeScreenLayout;
    if (const ConfSettingData* settings = center->settings();
        settings && frame_index_ < kSettingFrameCount) {
      const int32_t stored = settings->general.frame_layout.value[frame_index_];
      if (stored >= kFirstScreenLayout)
        code = stored;
    }
  }
  cc->ChangeLayout(frame_index_, static_cast<PvConferenceLayout>(code));
}

void ConfLayoutPage::OnChangeLayout(int frame_index,
                                    PvConferenceLayout layout) {
  if (frame_index != frame_index_)
    return;
  if (QAbstractButton* button = screen_layout_group_->button(layout))
    button->setChecked(true);
}

}  // namespace conf
