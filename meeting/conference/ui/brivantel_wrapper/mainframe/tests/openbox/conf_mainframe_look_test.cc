// How the program's windows read on a real X server (a 1280 x 800 screen
// under openbox, and a second screen of 1440 x 900), in each theme and
// language, with the program's engine in a loopback room with two
// companions: the main frame with its bars and function panel (on both
// screens), the layout dialog, "More functions", the main menu, the audio
// and video device menus, a popped-out video, the participants and chat
// windows popped out of the panel, the "System setting" dialog on each of
// its pages, the login and waiting-room dialogs, a prompt, a message box and
// a toast. For every visible button its caption is a
// word, not a key, and fits its content rectangle (or is elided with the full
// text as tool tip); a button without a caption shows a picture on the
// framebuffer; texts keep a contrast of at least 4.5:1 against what the
// framebuffer shows behind them; entries that cannot act are disabled with a
// tool tip; a page that scrolls is looked at in steps, each widget where it
// shows whole; the prompt, the box and the toast lie on the screen clear of the
// control bar's "Exit". One case per theme and language, each a program run of
// its own; the screenshots stay in the build tree.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/file_path.h"
#include "meeting/conference/ui/brivantel_wrapper/chat/conf_text_message_window.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_dockable_window.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_login_progress_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_more_functions_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_waiting_room_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_widget_defaults.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_audio_device_menu.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_video_device_menu.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_control_bar_button.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_layout_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_main_menu.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe_control_bar.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe_factory.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe_tool_bar.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe_workspace.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_panel_video_area.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/tests/support/mainframe_test_env.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_window.h"
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_setting_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/conf_popup_video_window.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/conf_video_container_panel.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/video_area_room.h"
#include "meeting/conference/ui/brivantel_wrapper/vote/conf_vote_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "tests/look/look_checks.h"
#include "tests/xvfb/xvfb_environment.h"
#include "widgets/custom_dialog.h"
#include "widgets/message_box_widget.h"
#include "widgets/message_prompt_widget.h"
#include "widgets/toast_widget.h"

namespace conf {
namespace {

const XvfbEnvironment* const kDisplay =
    InstallXvfbEnvironment({.width = 1280,
                            .height = 800,
                            .second_width = 1440,
                            .second_height = 900,
                            .window_manager = true});

constexpr double kMinContrast = 4.5;

struct Look {
  const char* theme;
  const char* language;
};

std::string LookName(const testing::TestParamInfo<Look>& info) {
  std::string name = std::string(info.param.theme) + "_" + info.param.language;
  for (char& c : name) {
    if (c == '-')
      c = '_';
  }
  return name;
}

bool WaitFor(const std::function<bool()>& done) {
  return PumpUntil(
      [&] {
        // Windows that close delete themselves later.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return done();
      },
      base::TimeDelta::FromSeconds(10));
}

void Settle() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QTest::qWait(200);
}

QRect GlobalRect(const QWidget* widget) {
  return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

QImage Grab(const QRect& rect) {
  return QGuiApplication::primaryScreen()
      ->grabWindow(0, rect.x(), rect.y(), rect.width(), rect.height())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

// The framebuffer's colours as the program-wide look check reads them.
using look::CaptionNeedAndRoom;
using look::Contrast;
using look::Dominant;
using look::Ink;
using look::PixelsApart;

std::string Hex(QRgb colour) {
  return QColor(colour).name().toStdString();
}

// False for a widget a scroll area has scrolled (partly) out of its view:
// the framebuffer does not show it whole, so it is looked at in another
// step of the scrolling.
bool ShownWhole(const QWidget* widget) {
  for (const QWidget* up = widget->parentWidget(); up;
       up = up->parentWidget()) {
    if (qobject_cast<const QAbstractScrollArea*>(up))
      return widget->visibleRegion().boundingRect() == widget->rect();
  }
  return true;
}

std::string Describe(const QWidget* widget) {
  const auto* button = qobject_cast<const QAbstractButton*>(widget);
  return widget->metaObject()->className() + std::string(" ") +
         widget->objectName().toStdString() + " \"" +
         (button ? button->text().toStdString() : std::string()) + "\"";
}

bool IsKey(const QString& text) {
  static const QRegularExpression kKey(
      QStringLiteral("\\b[A-Za-z0-9]+_[A-Za-z0-9_]+\\b"));
  return kKey.match(text).hasMatch();
}

// The checks every window gets, over its visible buttons, labels and
// inputs, on the framebuffer; a window that is only text has no buttons.
// A popup (a menu) is looked at as it is: activating it would close it.
void CheckWindow(QWidget* window,
                 const std::string& what,
                 bool with_buttons = true,
                 bool popup = false) {
  SCOPED_TRACE(what);
  ASSERT_TRUE(WaitFor([&] { return window->isVisible(); }));
  if (!popup) {
    window->raise();
    window->activateWindow();
  }
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 10000));
  Settle();
  // The labels' texts as the picture is taken: a label whose text changes
  // afterwards (a clock ticking) is not judged by what the picture shows.
  std::map<const QLabel*, QString> texts;
  for (const QLabel* label : window->findChildren<QLabel*>())
    texts[label] = label->text();
  // One picture of the window's screen for all the window's checks.
  QScreen* const on = window->screen();
  const QImage screen_picture =
      on->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
  auto Grab = [&](const QRect& rect) { return screen_picture.copy(rect); };
  const QRect screen = on->geometry();
  EXPECT_TRUE(screen.contains(window->frameGeometry()))
      << what << " lies off the screen";
  // The program's own dialogs share one frame: their outermost pixels, on
  // each side, are the theme's frame colour, not the black of a margin no
  // compositing manager blends.
  if (window->objectName() == QLatin1String("CustomDialog")) {
    const QRect outer = window->frameGeometry();
    const QImage edge = Grab(outer);
    const QPoint middles[] = {{0, edge.height() / 2},
                              {edge.width() - 1, edge.height() / 2},
                              {edge.width() / 2, edge.height() - 1}};
    for (const QPoint& at : middles) {
      EXPECT_EQ(Hex(edge.pixel(at)), Hex(edge.pixel(0, 0)))
          << what << " frame at " << at.x() << "," << at.y();
      EXPECT_NE(Hex(edge.pixel(at)), Hex(qRgb(0, 0, 0)))
          << what << " has a black frame";
    }
  }
  int buttons = 0;
  for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
    if (!button->isVisible() || button->window() != window ||
        !ShownWhole(button))
      continue;
    ++buttons;
    const std::string name = Describe(button);
    // A control bar button folded for want of room shows only its picture
    // and is named by its tool tip.
    const auto* bar_button = qobject_cast<ConfControlBarButton*>(button);
    const bool folded = bar_button && bar_button->folded();
    if (folded) {
      EXPECT_FALSE(button->toolTip().isEmpty()) << name << " is folded unnamed";
    }
    const QString text = folded ? QString() : button->text();
    EXPECT_FALSE(IsKey(text)) << name << " shows a key";
    const QImage picture = Grab(GlobalRect(button));
    if (auto* push = qobject_cast<QPushButton*>(button);
        push && !text.isEmpty()) {
      const auto [need, room] = CaptionNeedAndRoom(push);
      const bool elided = text.contains(QChar(0x2026));
      if (elided)
        EXPECT_FALSE(push->toolTip().isEmpty()) << name << " is cut";
      else
        EXPECT_LE(need, room)
            << name << " needs " << need << " of " << room << " hint "
            << push->sizeHint().width() << " w " << push->width() << " min "
            << push->minimumWidth() << " icon " << push->iconSize().width()
            << " font " << push->font().pixelSize() << " window "
            << window->width();
    }
    if (text.isEmpty()) {
      // A button without a caption shows its picture.
      EXPECT_GE(PixelsApart(picture), 12) << name << " shows no picture";
    } else {
      // The caption against its button, as the framebuffer shows them in
      // the button's state.
      const QRgb ground = Dominant(picture);
      const QRgb ink = Ink(picture);
      EXPECT_GE(Contrast(ink, ground), kMinContrast)
          << name << ": " << Hex(ink) << " on " << Hex(ground);
    }
    if (!button->isEnabled()) {
      EXPECT_FALSE(button->toolTip().isEmpty()) << name << " says nothing";
    }
    // A check box shows its box (its state), whatever its caption.
    if (auto* box = qobject_cast<QCheckBox*>(button)) {
      QStyleOptionButton option;
      option.initFrom(box);
      option.state |= box->isChecked() ? QStyle::State_On : QStyle::State_Off;
      const QRect indicator = box->style()->subElementRect(
          QStyle::SE_CheckBoxIndicator, &option, box);
      EXPECT_GE(PixelsApart(
                    Grab(indicator.translated(box->mapToGlobal(QPoint(0, 0))))),
                8)
          << name << " shows no box";
    }
  }
  if (with_buttons) {
    EXPECT_GT(buttons, 0);
  }
  for (QLabel* label : window->findChildren<QLabel*>()) {
    if (!label->isVisible() || label->text().isEmpty() ||
        label->window() != window ||
        !label->pixmap(Qt::ReturnByValue).isNull() || !ShownWhole(label))
      continue;
    EXPECT_FALSE(IsKey(label->text())) << Describe(label);
    if (texts[label] != label->text())
      continue;
    const QImage picture = Grab(GlobalRect(label));
    const QRgb ink = Ink(picture);
    const QRgb ground = Dominant(picture);
    EXPECT_GE(Contrast(ink, ground), kMinContrast)
        << Describe(label) << " \"" << label->text().toStdString()
        << "\": " << Hex(ink) << " on " << Hex(ground);
  }
  for (QLineEdit* edit : window->findChildren<QLineEdit*>()) {
    if (!edit->isVisible() || edit->window() != window || !ShownWhole(edit))
      continue;
    const QImage picture = Grab(GlobalRect(edit));
    if (edit->text().isEmpty() && edit->placeholderText().isEmpty())
      continue;
    const QRgb ink = Ink(picture);
    const QRgb ground = Dominant(picture);
    EXPECT_GE(Contrast(ink, ground), kMinContrast)
        << Describe(edit) << ": " << Hex(ink) << " on " << Hex(ground);
  }
}

void SaveScreen(const std::string& name,
                QScreen* screen = QGuiApplication::primaryScreen()) {
  const QString dir = QStringLiteral(BRV_LOOK_SCREENSHOT_DIR);
  QDir().mkpath(dir);
  screen->grabWindow(0).save(dir + QLatin1Char('/') +
                             QString::fromStdString(name) +
                             QStringLiteral(".png"));
}

// A menu popped up at `at`: what cannot act is disabled with its tool
// tip, the entries read against the menu's own colours, and its widget
// rows (titles, mute boxes) as any window's. With `devices`, its checkable
// entries are devices, named by the system (a sound server's "brv_null"
// is no key).
void CheckMenu(QMenu* menu,
               const QPoint& at,
               const std::string& what,
               bool devices = false) {
  SCOPED_TRACE(what);
  menu->popup(at);
  ASSERT_TRUE(WaitFor([&] { return menu->isVisible(); }));
  Settle();
  const QImage picture = Grab(GlobalRect(menu));
  const QRgb ground = Dominant(picture);
  const QRgb ink = Ink(picture);
  EXPECT_GE(Contrast(ink, ground), kMinContrast)
      << what << ": " << Hex(ink) << " on " << Hex(ground);
  int entries = 0;
  for (QAction* action : menu->actions()) {
    if (action->isSeparator() || !action->isVisible())
      continue;
    ++entries;
    if (!devices || !action->isCheckable()) {
      EXPECT_FALSE(IsKey(action->text())) << action->text().toStdString();
    }
    if (!action->isEnabled()) {
      EXPECT_FALSE(action->toolTip().isEmpty() ||
                   action->toolTip() == action->text())
          << action->text().toStdString() << " says nothing";
    }
  }
  EXPECT_GT(entries, 0);
  CheckWindow(menu, what, false, true);
}

class LookTest : public testing::TestWithParam<Look> {};

TEST_P(LookTest, EveryWindowReads) {
  const Look look = GetParam();
  const std::string name = LookName({look, 0});
  ASSERT_TRUE(kDisplay->window_manager_ready()) << "openbox did not start";
  VideoAreaRoom room(2);
  room.set_look(look.theme, look.language, base::FilePath(BRV_RESOURCES_DIR));
  std::string error;
  ASSERT_TRUE(room.Start(&error)) << error;
  ConfDataCenter* center = room.center();
  SetWidgetKitDefaults(center->theme());
  InstallMainframeFactory(true);
  InstallPanelVideoArea(true);
  // The side windows exist before the frame, which docks them, as at the
  // conference's start.
  InstallParticipantsWindowMaker(true);
  InstallTextMessageWindowMaker(true);
  ASSERT_TRUE(center->CreateParticipantsWindow());
  ASSERT_TRUE(center->CreateTextMessageWindow());

  // The data modules' windows, so that the control bar offers every view
  // as in a room that has them all; the frame docks them.
  std::vector<QPointer<QWidget>> modules;
  for (ConfDockableKind kind :
       {ConfDockableKind::kWhiteboard, ConfDockableKind::kMediaPlayer,
        ConfDockableKind::kFileShare}) {
    auto* window = new TestDockableWindow;
    modules.emplace_back(window);
    center->SetDockableWindow(kind, window);
  }

  auto* frame = static_cast<ConfMainframe*>(center->CreateMainframe(0));
  ASSERT_NE(frame, nullptr);
  ASSERT_NE(frame->findChild<QPushButton*>("file_share_button"), nullptr);
  frame->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
  frame->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame, 10000));
  // The translations are the chosen language's: the control bar's exit.
  auto* exit = frame->findChild<QPushButton*>("exit_button");
  ASSERT_NE(exit, nullptr);
  const std::map<std::string, QString> kExit = {
      {"en", QStringLiteral("Exit")},
      {"zh-CN", QString::fromUtf8("\xe9\x80\x80\xe5\x87\xba")},
      {"zh-TW", QString::fromUtf8("\xe9\x80\x80\xe5\x87\xba")}};
  EXPECT_EQ(kExit.at(look.language).toStdString(), exit->text().toStdString());
  CheckWindow(frame, "main frame");
  SaveScreen(name + "_mainframe");

  // The layout dialog: a picture for each layout.
  ConfLayoutDialog* layouts = ConfLayoutDialog::GetInstance(frame, true);
  ASSERT_NE(layouts, nullptr);
  QPointer<ConfLayoutDialog> layouts_watch = layouts;
  layouts->show();
  // It closes when it loses the activation: it is read once it holds it.
  layouts->activateWindow();
  ASSERT_TRUE(WaitFor(
      [&] { return layouts_watch && layouts_watch->isActiveWindow(); }));
  CheckWindow(layouts, "layout dialog");
  for (QPushButton* button : layouts->findChildren<QPushButton*>()) {
    if (button->isCheckable() && button->isVisible()) {
      EXPECT_FALSE(button->icon().isNull()) << Describe(button);
    }
  }
  SaveScreen(name + "_layout");
  if (layouts_watch)
    layouts_watch->close();
  ASSERT_TRUE(WaitFor([&] { return layouts_watch.isNull(); }));

  // "More functions".
  auto* more = new ConfMoreFunctionsDialog(frame);
  QPointer<ConfMoreFunctionsDialog> more_watch = more;
  more->show();
  more->activateWindow();
  ASSERT_TRUE(
      WaitFor([&] { return more_watch && more_watch->isActiveWindow(); }));
  CheckWindow(more, "more functions");
  SaveScreen(name + "_more");
  if (more_watch)
    more_watch->close();
  if (more_watch)
    delete more_watch.data();

  // The vote dialog's form of a new vote, as "More functions" opens it for
  // the room's chair: its options' remove buttons show their picture, its
  // round buttons and boxes their state.
  InstallVoteDialogMaker(true);
  center->control_center()->ShowVoteDialog();
  ConfVoteDialog* vote = ConfVoteDialog::instance();
  ASSERT_NE(vote, nullptr);
  QPointer<ConfVoteDialog> vote_watch = vote;
  QPushButton* new_vote = vote->button(ConfVoteDialog::kNewButton);
  ASSERT_NE(new_vote, nullptr);
  new_vote->click();
  ASSERT_EQ(vote->mode(), 1);
  CheckWindow(vote, "vote form");
  EXPECT_FALSE(
      vote->findChildren<QPushButton*>("remove_option_button").isEmpty());
  SaveScreen(name + "_vote_form");
  vote->close();
  ASSERT_TRUE(WaitFor([&] { return vote_watch.isNull(); }));
  InstallVoteDialogMaker(false);

  // The "System setting" dialog over the frame, as the main menu opens it:
  // every page it offers, scrolled through in steps of a view's height.
  InstallSettingDialogMaker(true);
  center->control_center()->ShowSettingDialog(ConfSettingDialog::kGeneral);
  ConfSettingDialog* setting = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (auto* found = qobject_cast<ConfSettingDialog*>(top))
      setting = found;
  }
  ASSERT_NE(setting, nullptr);
  QPointer<ConfSettingDialog> setting_watch = setting;
  int pages = 0;
  for (int id = 0; id < ConfSettingDialog::kPageCount; ++id) {
    QWidget* page = setting->GetPage(id);
    if (!page)
      continue;
    ++pages;
    setting->SetCurrentPage(id);
    auto* area = page->findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr) << "page " << id;
    QScrollBar* bar = area->verticalScrollBar();
    int step = 0;
    for (int at = 0;; at += std::max(1, area->viewport()->height() / 2)) {
      bar->setValue(std::min(at, bar->maximum()));
      const std::string what = "setting page " + std::to_string(id) + " step " +
                               std::to_string(step);
      CheckWindow(setting, what);
      SaveScreen(name + "_setting_" + std::to_string(id) + "_" +
                 std::to_string(step));
      ++step;
      if (at >= bar->maximum())
        break;
    }
  }
  EXPECT_GE(pages, 7);
  setting->close();
  ASSERT_TRUE(WaitFor([&] { return setting_watch.isNull(); }));
  InstallSettingDialogMaker(false);

  // The main menu: what cannot act is disabled with its tool tip, and the
  // entries read against the menu's own colours.
  {
    ConfMainMenu menu(frame);
    CheckMenu(&menu, exit->mapToGlobal(QPoint(0, -10)), "main menu");
    SaveScreen(name + "_menu");
    menu.close();
  }
  // The device menus of the control bar, opened above it.
  {
    ConfAudioDeviceMenu menu(frame);
    CheckMenu(&menu, exit->mapToGlobal(QPoint(-400, -420)), "audio menu", true);
    SaveScreen(name + "_audio_menu");
    menu.close();
  }
  {
    ConfVideoDeviceMenu menu(frame);
    CheckMenu(&menu, exit->mapToGlobal(QPoint(-400, -300)), "video menu", true);
    SaveScreen(name + "_video_menu");
    menu.close();
  }

  // A companion's video popped out into a window of its own.
  {
    ConfVideoContainerPanel* panel = nullptr;
    for (QWidget* child : frame->findChildren<QWidget*>()) {
      if (auto* found = dynamic_cast<ConfVideoContainerPanel*>(child))
        panel = found;
    }
    ASSERT_NE(panel, nullptr);
    const uint32_t camera = room.CameraOf("bob");
    panel->PopupVideo("bob", camera, false);
    ConfPopupVideoWindow* popped = panel->FindPopupVideoWindow("bob", camera);
    ASSERT_NE(popped, nullptr);
    QPointer<ConfPopupVideoWindow> popped_watch = popped;
    CheckWindow(popped, "popped-out video", false);
    SaveScreen(name + "_popped_video");
    popped->close();
    ASSERT_TRUE(WaitFor([&] { return popped_watch.isNull(); }));
  }

  // The participants and the chat popped out of the function panel, and
  // docked again.
  ConfControlCenter* control = center->control_center();
  const struct {
    ConfDockableKind kind;
    const char* what;
    std::function<void(bool)> pop;
  } kPoppedPanels[] = {
      {ConfDockableKind::kParticipants, "participants window",
       [&](bool out) { control->PopupParticipants(0, out); }},
      {ConfDockableKind::kTextMessage, "chat window",
       [&](bool out) { control->PopupTextMessage(0, out); }},
  };
  for (const auto& panel : kPoppedPanels) {
    ConfDockableWindow* dockable = center->GetDockableWindow(panel.kind);
    ASSERT_NE(dockable, nullptr) << panel.what;
    panel.pop(true);
    QWidget* window = dockable->window();
    ASSERT_TRUE(WaitFor([&] { return window->isWindow(); })) << panel.what;
    CheckWindow(window, panel.what);
    SaveScreen(name + "_" + std::string(panel.what).substr(0, 4) + "_window");
    panel.pop(false);
    ASSERT_TRUE(WaitFor([&] { return !window->isWindow(); })) << panel.what;
  }

  // The login dialog as it asks for the room's password and a nickname
  // (without sending anything), and the waiting room.
  {
    StartupParameters* parameters = center->parameters();
    const StartupParameters kept = *parameters;
    parameters->room_password.clear();
    parameters->check_nickname = true;
    parameters->upgrade_server.clear();
    auto* login = new ConfLoginProgressDialog();
    QPointer<ConfLoginProgressDialog> login_watch = login;
    login->show();
    ASSERT_TRUE(WaitFor([&] {
      auto* enter = login->findChild<QPushButton*>("save_btn");
      return enter && enter->isVisible();
    }));
    CheckWindow(login, "login dialog");
    SaveScreen(name + "_login");
    login->close();
    if (login_watch)
      delete login_watch.data();
    *parameters = kept;
  }
  {
    auto* waiting = new ConfWaitingRoomDialog();
    QPointer<ConfWaitingRoomDialog> waiting_watch = waiting;
    waiting->show();
    CheckWindow(waiting, "waiting room");
    SaveScreen(name + "_waiting_room");
    waiting->close();
    if (waiting_watch)
      delete waiting_watch.data();
  }

  // A prompt lies on the screen and leaves the control bar's exit free.
  const int id = MessagePromptWidget::Prompt(
      QObject::tr("Prompt"), QObject::tr("The current meeting has ended."), 0,
      QString(), QString(), nullptr);
  ASSERT_NE(id, -1);
  MessagePromptWidget* prompt = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->objectName() == QLatin1String("MessagePromptWidget"))
      prompt = static_cast<MessagePromptWidget*>(top);
  }
  ASSERT_NE(prompt, nullptr);
  QPointer<MessagePromptWidget> prompt_watch = prompt;
  ASSERT_TRUE(WaitFor([&] {
    return prompt->isVisible() &&
           prompt->pos().y() + prompt->height() <=
               QGuiApplication::primaryScreen()->availableGeometry().bottom() +
                   1 - MessagePromptWidget::kBottomClearance;
  }));
  Settle();
  const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_TRUE(available.contains(prompt->frameGeometry()));
  EXPECT_FALSE(prompt->frameGeometry().intersects(GlobalRect(exit)))
      << "the prompt covers the exit";
  CheckWindow(prompt, "prompt");
  SaveScreen(name + "_prompt");
  prompt->close();
  ASSERT_TRUE(WaitFor([&] { return prompt_watch.isNull(); }));

  // A message box and a toast: on the screen, clear of the exit, readable.
  auto* box = new MessageBoxWidget(MessageBoxWidget::kQuestion, frame);
  QPointer<MessageBoxWidget> box_watch = box;
  box->SetText(
      QObject::tr("Are you sure you want to exit the conference room?"));
  box->Show(false, false);
  CheckWindow(box, "message box");
  EXPECT_TRUE(available.contains(box->frameGeometry()));
  EXPECT_FALSE(box->frameGeometry().intersects(GlobalRect(exit)))
      << "the message box covers the exit";
  SaveScreen(name + "_box");
  box->close();
  ASSERT_TRUE(WaitFor([&] { return box_watch.isNull(); }));

  auto* toast = new ToastWidget(frame);
  QPointer<ToastWidget> toast_watch = toast;
  toast->SetMessage(QObject::tr("The current meeting has ended."));
  toast->SetDuration(20000);
  toast->ShowAt(frame->geometry());
  QTest::qWait(ToastWidget::kFadeInMs + 200);
  CheckWindow(toast, "toast", false);
  SaveScreen(name + "_toast");
  // A rounded pop-up within its window: its corner shows the frame behind
  // it, no box of another colour.
  {
    const QRect shape = toast->frameGeometry();
    EXPECT_TRUE(frame->geometry().contains(shape)) << "the toast spills over";
    const QImage around = Grab(shape.adjusted(-1, -1, 1, 1));
    EXPECT_EQ(Hex(around.pixel(1, 1)), Hex(around.pixel(0, 0)))
        << "the toast's corner is not cut";
  }
  EXPECT_TRUE(available.contains(toast->frameGeometry()));
  EXPECT_FALSE(toast->frameGeometry().intersects(GlobalRect(exit)))
      << "the toast covers the exit";
  if (toast_watch)
    delete toast_watch.data();

  // The main frame again on the 1440 x 900 screen, filling it.
  const QList<QScreen*> screens = QGuiApplication::screens();
  ASSERT_EQ(screens.size(), 2);
  QScreen* wide = screens[1];
  ASSERT_EQ(wide->geometry().size(), QSize(1440, 900));
  frame->hide();
  frame->windowHandle()->setScreen(wide);
  frame->setGeometry(wide->availableGeometry());
  frame->show();
  ASSERT_TRUE(WaitFor([&] {
    return frame->screen() == wide && frame->isVisible() &&
           frame->geometry() == wide->availableGeometry();
  }));
  CheckWindow(frame, "main frame at 1440 x 900");
  SaveScreen(name + "_mainframe_1440", wide);

  // Every window looked at found the style sheets it asked for.
  EXPECT_EQ(ConfTheme::MissingStyleSheetLoads(), 0);

  center->SetLeavingConference(true);
  frame->close();
  Settle();
  center->SetLeavingConference(false);
  for (ConfDockableKind kind :
       {ConfDockableKind::kWhiteboard, ConfDockableKind::kMediaPlayer,
        ConfDockableKind::kFileShare}) {
    center->SetDockableWindow(kind, nullptr);
  }
  for (QPointer<QWidget>& module : modules)
    delete module.data();
  delete ConfTextMessageWindow::GetInstance(false);
  delete ConfParticipantsWindow::GetInstance(false);
  InstallTextMessageWindowMaker(false);
  InstallParticipantsWindowMaker(false);
  InstallPanelVideoArea(false);
  InstallMainframeFactory(false);
}

INSTANTIATE_TEST_SUITE_P(Themes,
                         LookTest,
                         testing::Values(Look{"light", "en"},
                                         Look{"light", "zh-CN"},
                                         Look{"light", "zh-TW"},
                                         Look{"dark", "en"},
                                         Look{"dark", "zh-CN"},
                                         Look{"dark", "zh-TW"},
                                         Look{"classic", "en"},
                                         Look{"classic", "zh-CN"},
                                         Look{"classic", "zh-TW"}),
                         LookName);

}  // namespace
}  // namespace conf
