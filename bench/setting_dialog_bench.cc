// What opening the "System setting" dialog costs: the time from
// ConfControlCenter::ShowSettingDialog(0) to the dialog's first paint, with
// every page the room offers built, beside a bare QDialog holding as many
// combo boxes (with the same items), check boxes and sliders in a
// QStackedLayout, from its construction to its first paint.
//
// The dialog runs over the data center in a room of the loopback servers,
// as the program has it, under the offscreen platform. This build has no
// whiteboard window, so its page is not among them.
//
// Reported as "dialog_median_ms", "bare_median_ms" (and their p95) and
// "ratio", the medians' quotient; beside them the fair arm, the same bare
// dialog under the real dialog's style sheet ("styled_bare_median_ms",
// "styled_ratio"). Run with a private sound server (the
// program's engine opens its devices). The goal: a ratio of at most 3 on
// the Release tree.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QSlider>
#include <QStackedLayout>
#include <QStringList>
#include <QVBoxLayout>

#include <functional>
#include <string>
#include <vector>

#include "base/logging.h"
#include "base/time.h"
#include "bench/support/latency_samples.h"
#include "benchmark/benchmark.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_setting_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/video_area_room.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"

namespace {

// Notes the time of the first paint of the widget it watches.
class FirstPaint : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && at.is_null())
      at = base::TimeTicks::Now();
    return QObject::eventFilter(watched, event);
  }
  base::TimeTicks at;
};

void RunDueEvents() {
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  for (int round = 0; round < 10; ++round) {
    QCoreApplication::sendPostedEvents();
    if (!dispatcher->processEvents(QEventLoop::AllEvents))
      break;
  }
}

conf::VideoAreaRoom* Room() {
  static conf::VideoAreaRoom* room = [] {
    auto* made = new conf::VideoAreaRoom(0);
    std::string error;
    CHECK(made->Start(&error)) << error;
    conf::InstallSettingDialogMaker();
    return made;
  }();
  return room;
}

conf::ConfSettingDialog* ShownSettingDialog() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* dialog = qobject_cast<conf::ConfSettingDialog*>(widget);
        dialog && dialog->isVisible()) {
      return dialog;
    }
  }
  return nullptr;
}

// What the real dialog holds, for the bare one.
struct Controls {
  std::vector<QStringList> combos;
  int check_boxes = 0;
  int sliders = 0;
  int pages = 0;
  // The real dialog's own style sheet, which styles every control in it.
  QString style_sheet;
};

Controls CountControls(conf::ConfSettingDialog* dialog) {
  Controls controls;
  for (QComboBox* combo : dialog->findChildren<QComboBox*>()) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
      items.push_back(combo->itemText(i));
    controls.combos.push_back(items);
  }
  controls.check_boxes = dialog->findChildren<QCheckBox*>().size();
  controls.sliders = dialog->findChildren<QSlider*>().size();
  controls.style_sheet = dialog->styleSheet();
  for (int page = 0; page < conf::ConfSettingDialog::kPageCount; ++page)
    controls.pages += dialog->GetPage(page) ? 1 : 0;
  return controls;
}

QDialog* MakeBareDialog(const Controls& controls) {
  auto* dialog = new QDialog(nullptr);
  auto* stack = new QStackedLayout(dialog);
  std::vector<QVBoxLayout*> columns;
  for (int page = 0; page < controls.pages; ++page) {
    auto* widget = new QWidget(dialog);
    columns.push_back(new QVBoxLayout(widget));
    stack->addWidget(widget);
  }
  size_t next = 0;
  auto column = [&] { return columns[next++ % columns.size()]; };
  for (const QStringList& items : controls.combos) {
    QVBoxLayout* layout = column();
    auto* combo = new QComboBox(layout->parentWidget());
    combo->addItems(items);
    layout->addWidget(combo);
  }
  for (int i = 0; i < controls.check_boxes; ++i) {
    QVBoxLayout* layout = column();
    layout->addWidget(new QCheckBox(QStringLiteral("Check box %1").arg(i),
                                    layout->parentWidget()));
  }
  for (int i = 0; i < controls.sliders; ++i) {
    QVBoxLayout* layout = column();
    layout->addWidget(new QSlider(Qt::Horizontal, layout->parentWidget()));
  }
  return dialog;
}

// The time from `open` to the first paint of the dialog it made.
base::TimeDelta TimeToFirstPaint(const std::function<QDialog*()>& open) {
  FirstPaint paint;
  const base::TimeTicks start = base::TimeTicks::Now();
  QDialog* dialog = open();
  CHECK(dialog);
  dialog->installEventFilter(&paint);
  CHECK(conf::PumpUntil([&] { return !paint.at.is_null(); }));
  const base::TimeDelta elapsed = paint.at - start;
  delete dialog;
  RunDueEvents();
  return elapsed;
}

void BM_SettingDialogFirstPaint(benchmark::State& state) {
  conf::VideoAreaRoom* room = Room();
  conf::ConfControlCenter* control = room->center()->control_center();
  control->ShowSettingDialog(0);
  conf::ConfSettingDialog* first = ShownSettingDialog();
  CHECK(first);
  const Controls controls = CountControls(first);
  delete first;
  RunDueEvents();

  bench::LatencySamples dialog_samples;
  bench::LatencySamples bare_samples;
  bench::LatencySamples styled_samples;
  for (auto _ : state) {
    dialog_samples.Add(TimeToFirstPaint([&]() -> QDialog* {
      control->ShowSettingDialog(0);
      return ShownSettingDialog();
    }));
    for (const bool styled : {false, true}) {
      (styled ? styled_samples : bare_samples)
          .Add(TimeToFirstPaint([&]() -> QDialog* {
            QDialog* bare = MakeBareDialog(controls);
            if (styled)
              bare->setStyleSheet(controls.style_sheet);
            bare->setModal(true);
            bare->show();
            return bare;
          }));
    }
  }
  dialog_samples.Report(state, "dialog_");
  bare_samples.Report(state, "bare_");
  styled_samples.Report(state, "styled_bare_");
  const double dialog_median = dialog_samples.Percentile(0.5).InMillisecondsF();
  const double bare_median = bare_samples.Percentile(0.5).InMillisecondsF();
  const double styled_median = styled_samples.Percentile(0.5).InMillisecondsF();
  state.counters["ratio"] = bare_median > 0 ? dialog_median / bare_median : 0;
  state.counters["styled_ratio"] =
      styled_median > 0 ? dialog_median / styled_median : 0;
  state.counters["pages"] = controls.pages;
  state.counters["combos"] = static_cast<double>(controls.combos.size());
}
BENCHMARK(BM_SettingDialogFirstPaint)
    ->Iterations(50)
    ->Unit(benchmark::kMillisecond);

}  // namespace
