/*
 * Builds the round tour form from the stored settings and turns the user's choices into a tour.
 * SetupContent() gives its input controls object names or button group ids, and OnStartRoundTour()
 * finds them again by these. Starting switches off an earlier tour, collects the chosen videos,
 * fills the queue, saves the choices and only then calls the control center, so the data is in
 * place when the tour begins.
 */
#include "meeting/conference/ui/brivantel_wrapper/conf_video_round_tour_setting_dialog.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "widgets/custom_combo_box.h"
#include "widgets/custom_spin_box.h"
#include "widgets/message_box_widget.h"

namespace conf {
namespace {

constexpr int kTourToastMilliseconds = 3000;
// The spin box keeps the interval within these bounds, so the cast to uint16_t on saving loses
// nothing.
constexpr int kMinTourSeconds = 10;
constexpr int kMaxTourSeconds = 3600;

}  // namespace

ConfVideoRoundTourSettingDialog::ConfVideoRoundTourSettingDialog()
    : CustomDialog(nullptr) {
  InitUI();
}

ConfVideoRoundTourSettingDialog::~ConfVideoRoundTourSettingDialog() = default;

// An id outside the three account kinds gives null, which the callers test before they use the
// group.
QButtonGroup* ConfVideoRoundTourSettingDialog::video_group(int kind) const {
  switch (kind) {
    case kSpeaker:
      return speaker_video_group_;
    case kNonSpeaker:
      return non_speaker_video_group_;
    case kOwner:
      return owner_video_group_;
    default:
      return nullptr;
  }
}

void ConfVideoRoundTourSettingDialog::SetupContent(QWidget* workspace) {
  SetTitle(QObject::tr("Video round tour setting"));
  setWindowTitle(QObject::tr("Video round tour setting"));
  setMinimumWidth(340);
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  const ConfTheme theme = center->theme();
  const QString style = theme.LoadStyleSheet("general.qss") +
                        theme.LoadStyleSheet("video_round_tour_dialog.qss");
  if (!style.isEmpty())
    setStyleSheet(style);
  const std::optional<QConfStartupOptions> options =
      center->GetStartupOptions();
  const ConfSettingData* settings = center->settings();
  // Without settings the form opens on the default values of a fresh RoundTour.
  const ConfSettingData::RoundTour tour =
      settings ? settings->round_tour : ConfSettingData::RoundTour();

  auto* column = new QVBoxLayout(workspace);
  column->setSpacing(10);
  column->setContentsMargins(20, 20, 20, 20);
  auto* grid = new QGridLayout();
  grid->setSpacing(10);
  grid->setContentsMargins(0, 0, 0, 0);

  int r = 0;
  // With a single main frame there is nothing to choose: no combo box is made, the later rows move
  // up by one through `r`, and OnStartRoundTour() uses frame 0.
  if (center->GetMainframeKeys().size() > 1) {
    grid->addWidget(new QLabel(QObject::tr("Round tour screen:"), workspace), 0,
                    0);
    auto* screens = new CustomComboBox(workspace);
    screens->setObjectName(QStringLiteral("screen_combo"));
    screens->setItemDelegate(new QStyledItemDelegate(screens));
    center->FillScreenIndexCombo(screens);
    grid->addWidget(screens, 0, 1);
    r = 1;
  }

  // A missing option and a value of 0 both lead to the default limit.
  const int max_windows =
      options && options->Get().max_video_windows() != 0
          ? static_cast<int>(options->Get().max_video_windows())
          : kDefaultMaxWindows;
  grid->addWidget(
      new QLabel(QObject::tr("Round tour window count:"), workspace), r, 0);
  auto* windows = new CustomSpinBox(workspace);
  windows->setObjectName(QStringLiteral("window_count_spinbox"));
  windows->setWrapping(true);
  // setValue() clamps to this range, so with the default limit of 64 a stored count of 80 is shown
  // as 64.
  windows->setRange(1, max_windows);
  windows->setValue(tour.window_count);
  grid->addWidget(windows, r, 1, Qt::AlignLeft);

  grid->addWidget(
      new QLabel(QObject::tr("Round video display duration:"), workspace),
      r + 1, 0);
  auto* seconds = new CustomSpinBox(workspace);
  seconds->setObjectName(QStringLiteral("time_interval_spinbox"));
  seconds->setWrapping(true);
  // The range has to be set before the value. A QSpinBox starts with 0 to 99, so a stored interval
  // of 600 would otherwise be cut to 99.
  seconds->setRange(kMinTourSeconds, kMaxTourSeconds);
  seconds->setSuffix(QObject::tr(" second"));
  seconds->setValue(tour.time_interval);
  grid->addWidget(seconds, r + 1, 1, Qt::AlignLeft);

  grid->addWidget(new QLabel(QObject::tr("Round tour account:"), workspace),
                  r + 2, 0);
  account_group_ = new QButtonGroup(this);
  // Not exclusive, so the account kinds can be combined. idClicked reports clicks but not
  // setChecked() calls, which is why the loop below sets the enabled state of the radio buttons
  // itself.
  account_group_->setExclusive(false);
  connect(account_group_, &QButtonGroup::idClicked, this,
          [this](int id) { OnAccountGroupClicked(id); });
  // Each row holds the address of a group member, so that the loop can create the group and store
  // it there. QT_TRANSLATE_NOOP only marks the text for translation; the lookup happens in the
  // loop.
  struct Kind {
    int id;
    const char* text;
    EnableAndType choice;
    QButtonGroup** group;
  } const kinds[] = {
      {kSpeaker, QT_TRANSLATE_NOOP("QObject", "Round tour speaker"),
       tour.mode.speaker, &speaker_video_group_},
      {kNonSpeaker, QT_TRANSLATE_NOOP("QObject", "Round tour non speaker"),
       tour.mode.non_speaker, &non_speaker_video_group_},
      {kOwner, QT_TRANSLATE_NOOP("QObject", "Round tour owner"),
       tour.mode.owner, &owner_video_group_},
  };
  // Each kind takes two grid rows, one for its box and one for its radio buttons. The three kinds
  // fill rows r + 2 to r + 7, so the next free row is r + 8.
  int row = r + 2;
  for (const Kind& kind : kinds) {
    auto* box = new QCheckBox(QCoreApplication::translate("QObject", kind.text),
                              workspace);
    box->setChecked(kind.choice.enable);
    account_group_->addButton(box, kind.id);
    grid->addWidget(box, row, 1, 1, 2);
    *kind.group = new QButtonGroup(this);
    (*kind.group)->setExclusive(true);
    auto* choices = new QHBoxLayout();
    choices->setSpacing(10);
    choices->setContentsMargins(20, 0, 0, 0);
    auto* main = new QRadioButton(QObject::tr("Main video"), workspace);
    auto* all = new QRadioButton(QObject::tr("All video"), workspace);
    (*kind.group)->addButton(main, 0);
    (*kind.group)->addButton(all, 1);
    // The stored type equals the button's id: 0 for the main video, 1 for all. Any other stored
    // value leaves both buttons unchecked, which OnStartRoundTour() reads as 1.
    main->setChecked(kind.choice.type == 0);
    all->setChecked(kind.choice.type == 1);
    main->setEnabled(kind.choice.enable);
    all->setEnabled(kind.choice.enable);
    choices->addWidget(main);
    choices->addWidget(all);
    grid->addLayout(choices, row + 1, 1, 1, 2);
    row += 2;
  }

  auto* close_open = new QCheckBox(
      QObject::tr("Turn off all open videos before round tour"), workspace);
  close_open->setObjectName(QStringLiteral("close_open_video"));
  close_open->setChecked(tour.close_open_vidwo);
  grid->addWidget(close_open, r + 8, 0, 1, 3);
  // Hidden but still created, because OnStartRoundTour() gives up with an error when it cannot
  // find this box. The flag is stored there as true without reading it.
  close_open->hide();
  column->addLayout(grid);

  auto* buttons = new QHBoxLayout();
  buttons->setSpacing(10);
  buttons->setContentsMargins(5, 0, 5, 0);
  buttons->addStretch();
  auto* start = new QPushButton(QObject::tr("Start round tour"), workspace);
  start->setObjectName(QStringLiteral("save_btn"));
  connect(start, &QPushButton::clicked, this,
          &ConfVideoRoundTourSettingDialog::OnStartRoundTour);
  buttons->addWidget(start);
  auto* cancel = new QPushButton(QObject::tr("Cancel"), workspace);
  cancel->setObjectName(QStringLiteral("cancel_btn"));
  connect(cancel, &QPushButton::clicked, this, &QDialog::close);
  buttons->addWidget(cancel);
  column->addLayout(buttons);
}

void ConfVideoRoundTourSettingDialog::OnAccountGroupClicked(int id) {
  QButtonGroup* group = video_group(id);
  QAbstractButton* box = account_group_->button(id);
  if (!group || !box)
    return;
  // Only the enabled state changes, so the choice between main and all videos survives unticking
  // and ticking the account box.
  for (QAbstractButton* choice : group->buttons())
    choice->setEnabled(box->isChecked());
}

void ConfVideoRoundTourSettingDialog::OnStartRoundTour() {
  auto* windows = findChild<QSpinBox*>(QStringLiteral("window_count_spinbox"));
  auto* seconds = findChild<QSpinBox*>(QStringLiteral("time_interval_spinbox"));
  auto* close_open = findChild<QCheckBox*>(QStringLiteral("close_open_video"));
  QAbstractButton* boxes[3] = {};
  QAbstractButton* mains[3] = {};
  bool missing = !windows || !seconds || !close_open || !account_group_;
  // The account kinds run from 0 to 2 and serve directly as array indexes. The loop stops at the
  // first missing control, before the queue or the settings have been touched.
  for (int kind = kSpeaker; !missing && kind <= kOwner; ++kind) {
    boxes[kind] = account_group_->button(kind);
    mains[kind] = video_group(kind) ? video_group(kind)->button(0) : nullptr;
    missing = !boxes[kind] || !mains[kind];
  }
  if (missing) {
    MessageBoxWidget::Critical(this, QObject::tr("Error"),
                               QObject::tr("UI error!"), QString(), true);
    return;
  }
  if (windows->value() == 0) {
    MessageBoxWidget::Critical(
        this, QObject::tr("Error"),
        QObject::tr("Video round tour window count cannot be empty!"),
        QString(), true);
    return;
  }
  auto* screens = findChild<QComboBox*>(QStringLiteral("screen_combo"));
  // The frame index is taken from the item's data, not from its row in the combo box.
  const int frame = screens ? screens->currentData().toInt() : 0;
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  ConfControlCenter* control = center->control_center();
  ConfVideoRoundTourQueue& queue = center->round_tour_queue();
  // Entries in the queue belong to an earlier tour, which is switched off before the new videos
  // are collected. This comes ahead of the size check below, so it has happened even when too few
  // videos are found.
  if (queue.Count() > 0 && control)
    control->VideoRoundTour(frame, false);
  ConfDataCenter::RoundTourChoice choices[3];
  for (int kind = kSpeaker; kind <= kOwner; ++kind) {
    choices[kind].include = boxes[kind]->isChecked();
    choices[kind].mode = mains[kind]->isChecked() ? 0 : 1;
  }
  const std::vector<std::pair<std::string, uint32_t>> videos =
      center->CollectRoundTourVideos(choices[kSpeaker], choices[kNonSpeaker],
                                     choices[kOwner]);
  // With fewer than two videos there is nothing to alternate between. The dialog stays open, and
  // neither the queue nor the settings receive the new choices.
  if (videos.size() < 2) {
    ShowToast(QObject::tr("There's not enough video for the round tour!"), this,
              kTourToastMilliseconds);
    return;
  }
  for (const auto& [account, device] : videos)
    queue.Add(account, device);
  // The tour starts without settings too; the choices are then just not kept.
  if (ConfSettingData* settings = center->settings()) {
    ConfSettingData::RoundTour& tour = settings->round_tour;
    tour.window_count = static_cast<uint16_t>(windows->value());
    tour.time_interval = static_cast<uint16_t>(seconds->value());
    // The order follows AccountKind, so that one index fits both `stored` and `choices`.
    EnableAndType* stored[3] = {&tour.mode.speaker, &tour.mode.non_speaker,
                                &tour.mode.owner};
    for (int kind = kSpeaker; kind <= kOwner; ++kind) {
      stored[kind]->enable = choices[kind].include;
      // The mode is stored for unticked kinds as well, so the form shows the same radio choice
      // next time.
      stored[kind]->type = choices[kind].mode;
    }
    tour.close_open_vidwo = true;
    settings->Save();
  }
  // The call passes only the frame; the videos are in the queue and the window count and interval
  // in the settings by now.
  if (control)
    control->VideoRoundTour(frame, true);
  accept();
}

void ConfVideoRoundTourSettingDialog::CloseWidget() {
  reject();
}

}  // namespace conf
