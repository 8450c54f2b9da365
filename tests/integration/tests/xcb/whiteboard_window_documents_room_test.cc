// Documents the chair opens in the conference whiteboard window, in a room
// of the loopback servers: the program's data center enters as chair and
// shows the window on a private X server with openbox; bob is a headless
// brivantel-test-client peer. A PDF of red, green and blue pages drawn with
// QPdfWriter, opened through the open dialog, lists one task, then gets its
// tab, and its pages show their colours on the framebuffer as the tool
// bar's buttons and page list turn them; bob lists it. A PDF protected with
// qpdf asks for its password: cancelled it leaves nothing, a wrong one ends
// in the error box, the right one opens it and bob renders its page; the
// log folder holds neither.
// Bob's blank document shows white pages in its tab, and what carol draws
// on it shows on chair's screen.
// The new-document dialog's document reaches bob with its size and pages,
// and "Don't prompt again" makes the next one without it.
// The more menu's rename refuses an empty name and one with ":" with
// their toasts and gives bob a new one.
// The more menu saves "Lesson 3.pdf" as "Lesson 3/Lesson 3.ewb", which
// opens again with the same pages, and as one picture per page.
// Closing a tab asks first while the setting says so, and bob's own close
// removes chair's tab. In
// a room that allows two documents of under 1 MiB, a file of 1 MiB and a
// third document are refused with their prompts.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QPushButton>
#include <QStackedLayout>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/jbase/logging_time.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/shown_notices.h"
#include "meeting/conference/ui/whiteboard_wrapper/init_whiteboard_wrapper.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_control_center.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_data_center.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_more_menu.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_setting_data.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_targets.h"
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_new_document_dialog.h"
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_window.h"
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_wrapper.h"
#include "meeting/whiteboard/common/wb_page_interface.h"
#include "tests/integration/tests/xcb/whiteboard_window_room.h"
#include "widgets/custom_input_dialog.h"
#include "widgets/message_box_widget.h"
#include "widgets/tests/support/file_dialog_choice.h"

namespace conf {
namespace {

constexpr QRgb kRed = 0xFFFF0000u;
constexpr QRgb kGreen = 0xFF00FF00u;
constexpr QRgb kBlue = 0xFF0000FFu;
constexpr char kRightPassword[] = "Right-Secret-7431";
constexpr char kWrongPassword[] = "Wrong-Guess-2958";

// A PDF of one page per colour, each filled with it.
bool WritePdf(const QString& path, const std::vector<QRgb>& colours) {
  QPdfWriter writer(path);
  writer.setResolution(72);
  writer.setPageSize(QPageSize(QSizeF(300, 200), QPageSize::Point));
  writer.setPageMargins(QMarginsF(0, 0, 0, 0));
  QPainter painter(&writer);
  for (size_t i = 0; i < colours.size(); ++i) {
    if (i > 0)
      writer.newPage();
    painter.fillRect(QRect(-10, -10, 400, 300), QColor::fromRgb(colours[i]));
  }
  return painter.end();
}

bool Near(QRgb shown, QRgb wanted) {
  return std::abs(qRed(shown) - qRed(wanted)) <= 40 &&
         std::abs(qGreen(shown) - qGreen(wanted)) <= 40 &&
         std::abs(qBlue(shown) - qBlue(wanted)) <= 40;
}

std::string Hex(QRgb pixel) {
  return QString::number(pixel, 16).toStdString();
}

// The texts of the message boxes shown.
QString ShownBoxTexts() {
  QString shown;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* box = qobject_cast<MessageBoxWidget*>(widget);
        box && box->isVisible()) {
      for (QLabel* label : box->findChildren<QLabel*>())
        shown += label->text() + "\n";
    }
  }
  return shown;
}

// Answers the modal dialogs the window runs, from their loops: the open
// dialog with `path`, an input dialog (the password question, the rename)
// with `input`.
class DialogAnswers {
 public:
  DialogAnswers(const QString& path, const QString& input)
      : path_(path), input_(input) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Answer(); });
    timer_.start(20);
  }
  bool file_answered() const { return file_answered_; }
  int inputs_answered() const { return inputs_answered_; }
  // Input dialogs are cancelled instead of answered.
  void CancelInputs() { cancel_inputs_ = true; }
  // Any other modal dialog is refused and counted (a refusal that failed
  // would otherwise wait for an answer for good).
  void RefuseOtherDialogs() { refuse_others_ = true; }
  int others_refused() const { return others_refused_; }

 private:
  void Answer() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (!widget->isVisible())
        continue;
      if (auto* dialog = widgets_testing::QtDialogOf<QFileDialog>(widget)) {
        // Qt's dialog answers a missing file with a box of its own and
        // stays open: the test would wait for good.
        if (!QFileInfo::exists(path_)) {
          ADD_FAILURE() << "no file to open at " << path_.toStdString();
          dialog->reject();
          return;
        }
        widgets_testing::ChooseInFileDialog(dialog, path_);
        static_cast<QDialog*>(dialog)->accept();
        file_answered_ = true;
        return;
      }
      if (auto* question = dynamic_cast<CustomInputDialog*>(widget)) {
        auto* edit = question->findChild<QLineEdit*>("text_eidt");
        auto* ok = question->findChild<QPushButton*>("save_btn");
        if (!edit || !ok)
          return;
        edit->setText(input_);
        ++inputs_answered_;
        // A disabled button would leave the dialog waiting for good.
        auto* cancel = question->findChild<QPushButton*>("cancel_btn");
        if (cancel_inputs_ && cancel)
          cancel->click();
        else if (ok->isEnabled())
          ok->click();
        else
          question->reject();
        return;
      }
      if (auto* other = qobject_cast<QDialog*>(widget);
          other && refuse_others_ && other->isModal()) {
        other->reject();
        ++others_refused_;
        return;
      }
    }
  }

  const QString path_;
  const QString input_;
  QTimer timer_;
  bool file_answered_ = false;
  int inputs_answered_ = 0;
  bool cancel_inputs_ = false;
  bool refuse_others_ = false;
  int others_refused_ = 0;
};

// Answers the next message box from the loop it runs: clicks the button
// captioned `button`, or its close button when that is empty; keeps the
// texts it showed.
class BoxAnswer {
 public:
  explicit BoxAnswer(const QString& button) : button_(button) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Answer(); });
    timer_.start(20);
  }
  int asked() const { return asked_; }
  const QString& text() const { return text_; }

 private:
  void Answer() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<MessageBoxWidget*>(widget);
      if (!box || !box->isVisible())
        continue;
      if (auto* label = box->findChild<QLabel*>("text_label"))
        text_ = label->text();
      QAbstractButton* chosen = nullptr;
      if (button_.isEmpty()) {
        chosen = box->findChild<QAbstractButton*>("close_btn");
      } else {
        for (auto* b : box->findChildren<QAbstractButton*>("message_button")) {
          if (b->text() == button_)
            chosen = b;
        }
      }
      if (!chosen)
        return;
      ++asked_;
      chosen->click();
      return;
    }
  }

  const QString button_;
  QTimer timer_;
  int asked_ = 0;
  QString text_;
};

class WhiteboardWindowDocumentsRoomTest : public WhiteboardWindowRoomFixture {
 protected:
  void TearDown() override {
    MessageBoxWidget::CloseAll();
    WhiteboardWindowRoomFixture::TearDown();
  }

  // Chair enters and shows the whiteboard window; bob enters.
  void ShowWindowWithBob() {
    ASSERT_TRUE(files_.isValid());
    ASSERT_NO_FATAL_FAILURE(EnterChairWithWindow());
    tabs_ = window_->findChild<QTabBar*>("wb_doc_tabbar");
    ASSERT_NE(tabs_, nullptr);
    ASSERT_NO_FATAL_FAILURE(EnterPeer(kBob));
  }

  // `count` tabs, each a document's or the home page's: an import's tab,
  // which cannot be chosen, no longer stands in for one.
  bool DocumentTabsAre(int count) {
    if (tabs_->count() != count)
      return false;
    for (int index = 0; index < count; ++index) {
      if (!tabs_->isTabEnabled(index))
        return false;
    }
    return true;
  }

  void ClickOpen() {
    auto* open = window_->findChild<QPushButton*>("open_doc_button");
    ASSERT_NE(open, nullptr);
    QTest::mouseClick(open, Qt::LeftButton);
  }
  QComboBox* PageList() { return window_->findChild<QComboBox*>("page_combo"); }
  static wb::WBViewsMainWindow* Area() {
    WhiteboardWrapper* wrapper = WbWrapper();
    return wrapper && wrapper->views() ? wrapper->views()->main_window()
                                       : nullptr;
  }
  // The framebuffer's pixel at the middle of the page the window shows.
  QRgb PageCentre() {
    wb::IWBToolBar::Target* target = WbToolBarTarget();
    wb::IWBDoc* doc = Engine()->GetActiveDocument();
    if (!target || !doc || !Area())
      return 0;
    const int32_t index = target->GetCurrentPageIndex();
    wb::IWBPage* page = doc->GetPage(index);
    if (!page)
      return 0;
    const gfx::Point at = Area()->PageToWindowPoint(
        index, gfx::Point(page->GetWidth() / 2, page->GetHeight() / 2));
    const QPoint global = Area()->mapToGlobal(QPoint(at.x(), at.y()));
    const QImage grab =
        GrabScreenRect(QRect(global - QPoint(2, 2), QSize(5, 5)));
    return grab.isNull() ? 0 : grab.pixel(2, 2);
  }
  // The shown document's pages, turned with the tool bar's next button,
  // show `colours` on the framebuffer.
  void ExpectPageColours(const std::vector<QRgb>& colours) {
    ASSERT_TRUE(Until([&] {
      return window_->pages()->currentIndex() ==
                 WhiteboardWindow::kDocumentPageIndex &&
             PageList() &&
             PageList()->count() == static_cast<int>(colours.size());
    }));
    for (size_t i = 0; i < colours.size(); ++i) {
      SCOPED_TRACE(i);
      if (i > 0) {
        QTest::mouseClick(window_->findChild<QPushButton*>("next_page_button"),
                          Qt::LeftButton);
      }
      EXPECT_TRUE(Until([&] {
        return PageList()->currentIndex() == static_cast<int>(i) &&
               Near(PageCentre(), colours[i]);
      })) << Hex(PageCentre());
    }
  }
  // `entry` from the document tool bar's more menu, picked from the menu's
  // loop; false when the menu did not offer it.
  bool PickFromMoreMenu(const QString& entry) {
    bool picked = false;
    QTimer::singleShot(0, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu)
        return;
      for (QAction* action : menu->actions()) {
        if (action->text() == entry) {
          picked = true;
          action->trigger();
          break;
        }
      }
      menu->close();
    });
    QTest::mouseClick(window_->findChild<QPushButton*>("doc_more_button"),
                      Qt::LeftButton);
    return picked;
  }
  // Bob's listing of the document named `name`, once he has all its pages.
  json BobsDocument(const std::string& name) {
    Expect(kBob, WbEvent("OnNewDoc", {{"result", 0}}), "chair's document");
    const json state = Run(kBob, {{"op", "wb_state"}});
    for (const json& listed : state.value("documents", json::array())) {
      if (listed.value("name", std::string()) == name)
        return listed;
    }
    ADD_FAILURE() << "bob does not list " << name << ": " << state;
    return json();
  }

  QTemporaryDir files_;
  QTabBar* tabs_ = nullptr;
};

TEST_F(WhiteboardWindowDocumentsRoomTest, APdfShowsItsColouredPages) {
  ASSERT_NO_FATAL_FAILURE(ShowWindowWithBob());
  const QString path = files_.filePath("colours.pdf");
  ASSERT_TRUE(WritePdf(path, {kRed, kGreen, kBlue}));

  // The task count, each time it changes, with whether the tab bar's
  // indicator shows it.
  struct Count {
    int count;
    bool indicated;
  };
  std::vector<Count> counts;
  auto* task_widget = window_->findChild<QWidget*>("task_widget");
  ASSERT_NE(task_widget, nullptr);
  QObject::connect(WbDataCenter::GetInstance(false)->control_center(),
                   &WbControlCenter::sig_ChangeDocTaskCount, task_widget,
                   [&](int count) {
                     counts.push_back({count, task_widget->isVisible()});
                   });
  DialogAnswers answers(path, QString());
  ASSERT_NO_FATAL_FAILURE(ClickOpen());
  EXPECT_TRUE(answers.file_answered());
  // The import's tab stands where the document will be, not to be chosen.
  ASSERT_EQ(tabs_->count(), 2);
  EXPECT_FALSE(tabs_->isTabEnabled(1));
  EXPECT_TRUE(tabs_->tabText(1).startsWith("  colours.pdf"));
  ASSERT_TRUE(Until([&] { return DocumentTabsAre(2); }))
      << "the PDF never got its tab";
  EXPECT_EQ(tabs_->tabText(1), "  colours.pdf");
  ASSERT_TRUE(
      Until([&] { return !counts.empty() && counts.back().count == 0; }));
  ASSERT_GE(counts.size(), 2u);
  EXPECT_EQ(counts.front().count, 1);
  // An import shows in its own tab, not in the indicator of saves.
  EXPECT_FALSE(counts.front().indicated);
  EXPECT_EQ(answers.inputs_answered(), 0);

  ASSERT_TRUE(Until([&] {
    return window_->pages()->currentIndex() ==
               WhiteboardWindow::kDocumentPageIndex &&
           PageList() && PageList()->count() == 3;
  }));
  EXPECT_EQ(PageList()->itemText(0), "1/3");
  struct Case {
    const char* how;
    std::function<void()> turn;
    const char* shown;
    QRgb colour;
  } const kCases[] = {
      {"the first page", [] {}, "1/3", kRed},
      {"next",
       [&] {
         QTest::mouseClick(window_->findChild<QPushButton*>("next_page_button"),
                           Qt::LeftButton);
       },
       "2/3", kGreen},
      {"the list's last", [&] { PageList()->activated(2); }, "3/3", kBlue},
      {"previous",
       [&] {
         QTest::mouseClick(
             window_->findChild<QPushButton*>("previous_page_button"),
             Qt::LeftButton);
       },
       "2/3", kGreen},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.how);
    c.turn();
    EXPECT_TRUE(Until([&] {
      return PageList()->currentText() == c.shown &&
             Near(PageCentre(), c.colour);
    })) << PageList()->currentText().toStdString()
        << " shows " << Hex(PageCentre());
  }

  const json listed = BobsDocument("colours.pdf");
  EXPECT_EQ(listed.value("pages", 0), 3) << listed;
  EXPECT_FALSE(listed.value("local", true)) << listed;
}

TEST_F(WhiteboardWindowDocumentsRoomTest, AProtectedPdfAsksForItsPassword) {
  ASSERT_NO_FATAL_FAILURE(ShowWindowWithBob());
  const QString plain = files_.filePath("plain.pdf");
  const QString locked = files_.filePath("locked.pdf");
  ASSERT_TRUE(WritePdf(plain, {kRed}));
  ASSERT_EQ(0, QProcess::execute(
                   "qpdf", {"--encrypt", kRightPassword, "Owner-Secret-5120",
                            "256", "--", plain, locked}))
      << "qpdf could not protect the PDF";

  auto* task_widget = window_->findChild<QWidget*>("task_widget");
  ASSERT_NE(task_widget, nullptr);
  {
    // Cancelled: the task goes with the half-built document, which never
    // reaches bob.
    DialogAnswers answers(locked, QString());
    answers.CancelInputs();
    ASSERT_NO_FATAL_FAILURE(ClickOpen());
    EXPECT_TRUE(Until([&] { return answers.inputs_answered() == 1; }));
    EXPECT_TRUE(Until([&] {
      return !task_widget->isVisible() &&
             static_cast<wb::IWBClient*>(Engine())->GetDocumentCount() == 0;
    }));
    EXPECT_EQ(tabs_->count(), 1);
    EXPECT_TRUE(ShownBoxTexts().isEmpty()) << ShownBoxTexts().toStdString();
    const json state = Run(kBob, {{"op", "wb_state"}});
    EXPECT_TRUE(state.value("documents", json::array()).empty()) << state;
  }
  {
    // A wrong password: the analysis fails with its error box and leaves
    // no task and no tab.
    DialogAnswers answers(locked, kWrongPassword);
    ASSERT_NO_FATAL_FAILURE(ClickOpen());
    EXPECT_TRUE(Until([&] {
      return ShownBoxTexts().contains(
          "Wrong document password(Error code -18)");
    })) << ShownBoxTexts().toStdString();
    EXPECT_EQ(answers.inputs_answered(), 1);
    MessageBoxWidget::CloseAll();
    EXPECT_EQ(tabs_->count(), 1);
  }
  {
    DialogAnswers answers(locked, kRightPassword);
    ASSERT_NO_FATAL_FAILURE(ClickOpen());
    ASSERT_TRUE(Until([&] { return DocumentTabsAre(2); }))
        << "the protected PDF never opened: " << ShownBoxTexts().toStdString();
    EXPECT_EQ(answers.inputs_answered(), 1);
    EXPECT_EQ(tabs_->tabText(1), "  locked.pdf");
  }

  // Bob renders its page as it is.
  const json listed = BobsDocument("locked.pdf");
  ASSERT_TRUE(listed.contains("id")) << listed;
  ASSERT_NO_FATAL_FAILURE(ExpectPagesLoaded(kBob, listed["id"]));
  const json rendered = Run(kBob, {{"op", "wb_render"},
                                   {"doc", listed["id"]},
                                   {"page", 0},
                                   {"width", 300},
                                   {"height", 200},
                                   {"points", {{150, 100}, {30, 30}}}});
  EXPECT_TRUE(rendered.value("drawn", false)) << rendered;
  for (const json& argb : rendered.value("argb", json::array()))
    EXPECT_TRUE(Near(argb.get<uint32_t>(), kRed)) << rendered;

  // Neither password reached the program's log files.
  auto* log = ::internal::LogTimeHelper::GetInstance();
  log->FlushForTesting();
  const QString root = QString::fromStdString(log->log_root().value());
  qint64 read = 0;
  QDirIterator files(root, QDir::Files, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    QFile file(files.next());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly))
        << file.fileName().toStdString();
    const QByteArray text = file.readAll();
    read += text.size();
    EXPECT_FALSE(text.contains(kRightPassword))
        << file.fileName().toStdString();
    EXPECT_FALSE(text.contains(kWrongPassword))
        << file.fileName().toStdString();
  }
  EXPECT_GT(read, 0) << "nothing was logged under " << root.toStdString();
}

// Bob's three-page document gets its tab ("  " and the name, the tool tip
// without the spaces) and shows white; carol's filled rectangle on it
// shows on chair's screen.
TEST_F(WhiteboardWindowDocumentsRoomTest, APeersDrawingShowsOnChairsScreen) {
  ASSERT_NO_FATAL_FAILURE(ShowWindowWithBob());
  ASSERT_NO_FATAL_FAILURE(EnterPeer(kCarol));
  for (const char* peer : kPeers) {
    ASSERT_EQ(0, business()->AuthorizeDataOperation(peer, true));
    Expect(peer, WbEvent("OnAuthorityChanged", {{"authority", true}}),
           "the right to operate on data");
  }
  const json made = Run(kBob, {{"op", "wb_new_document"},
                               {"name", "plan"},
                               {"width", 800},
                               {"height", 600},
                               {"pages", 3}});
  const json doc = made.value("id", json());
  ASSERT_TRUE(doc.is_object()) << made;
  for (const char* peer : kPeers) {
    Expect(peer, WbEvent("OnNewDoc", {{"result", 0}, {"doc", doc}}),
           "bob's document");
    ASSERT_NO_FATAL_FAILURE(ExpectPagesLoaded(peer, doc));
  }
  ASSERT_TRUE(Until([&] { return tabs_->count() == 2; }));
  EXPECT_EQ(tabs_->tabText(1), "  plan");
  EXPECT_EQ(tabs_->tabToolTip(1), Qt::convertFromPlainText("plan"));
  tabs_->tabBarClicked(1);
  ASSERT_TRUE(Until([&] {
    return window_->pages()->currentIndex() ==
               WhiteboardWindow::kDocumentPageIndex &&
           PageList() && PageList()->count() == 3;
  }));
  EXPECT_TRUE(Until([&] { return Near(PageCentre(), kPageWhite); }))
      << Hex(PageCentre());

  constexpr uint32_t kBrush = 0xFFE0C000u;
  Run(kCarol, {{"op", "wb_add_item"},
               {"doc", doc},
               {"page", 0},
               {"type", wb::kItemRectangle},
               {"corners", {{300, 200}, {500, 400}}},
               {"pen", {{"color", 0xFF2050A0u}, {"width", 2.0}, {"style", 1}}},
               {"brush", {{"color", kBrush}, {"style", 1}}}});
  EXPECT_TRUE(Until([&] { return Near(PageCentre(), kBrush); }))
      << Hex(PageCentre());
}

// "New document" asks with the dialog: its name, A4 and 5 pages reach bob
// as 5 pages of 793 x 1122; with "Don't prompt again" the next one is
// "New document" of the same kind, without the dialog.
TEST_F(WhiteboardWindowDocumentsRoomTest,
       TheNewDocumentDialogsChoicesReachBob) {
  ASSERT_NO_FATAL_FAILURE(ShowWindowWithBob());
  WbSettingData* setting = WbDataCenter::GetInstance(false)->setting();
  ASSERT_NE(setting, nullptr);
  setting->show_new_dialog = true;
  int asked = 0;
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* dialog = dynamic_cast<WhiteboardNewDocumentDialog*>(widget);
      if (!dialog || !dialog->isVisible())
        continue;
      dialog->findChild<QLineEdit*>("name_edit")->setText("Plan B");
      auto* sizes = dialog->findChild<QComboBox*>("doc_size_combo");
      sizes->setCurrentIndex(sizes->findText("A4"));
      dialog->findChild<QLineEdit*>("page_edit")->setText("5");
      dialog->findChild<QCheckBox*>("show_check")->setChecked(true);
      ++asked;
      dialog->findChild<QPushButton*>("save_btn")->click();
      return;
    }
  });
  answer.start(20);

  struct Case {
    const char* name;
    int asked_after;
  } const kCases[] = {{"Plan B", 1}, {"New document", 1}};
  for (size_t i = 0; i < std::size(kCases); ++i) {
    const Case& c = kCases[i];
    SCOPED_TRACE(c.name);
    tabs_->tabBarClicked(0);
    ASSERT_TRUE(Until([&] {
      return window_->pages()->currentIndex() ==
             WhiteboardWindow::kHomePageIndex;
    }));
    auto* button = window_->findChild<QPushButton*>("new_doc_button");
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(
        Until([&] { return DocumentTabsAre(static_cast<int>(i) + 2); }));
    EXPECT_EQ(tabs_->tabText(static_cast<int>(i) + 1), QString("  ") + c.name);
    EXPECT_EQ(asked, c.asked_after);
    const json listed = BobsDocument(c.name);
    EXPECT_EQ(listed.value("pages", 0), 5) << listed;
    EXPECT_EQ(listed.value("width", 0), 793) << listed;
    EXPECT_EQ(listed.value("height", 0), 1122) << listed;
    EXPECT_FALSE(setting->show_new_dialog);
  }
}

// "Rename" from the more menu: an empty name and one with ":" are refused
// with their toasts and change nothing; a good one reaches bob.
TEST_F(WhiteboardWindowDocumentsRoomTest,
       RenamingRefusesBadNamesAndReachesBob) {
  ASSERT_NO_FATAL_FAILURE(ShowWindowWithBob());
  ASSERT_EQ(0, business()->AuthorizeDataOperation(kBob, true));
  Expect(kBob, WbEvent("OnAuthorityChanged", {{"authority", true}}),
         "the right to make documents");
  Run(kBob, {{"op", "wb_new_document"},
             {"name", "Lesson 3"},
             {"width", 800},
             {"height", 600},
             {"pages", 1}});
  ASSERT_TRUE(Until([&] { return tabs_->count() == 2; }));
  tabs_->tabBarClicked(1);
  ASSERT_TRUE(Until([&] {
    return window_->pages()->currentIndex() ==
           WhiteboardWindow::kDocumentPageIndex;
  }));

  struct Case {
    const char* typed;
    const char* toast;  // or null
    const char* name_after;
  } const kCases[] = {
      {"", "Document name cannot be empty!", "Lesson 3"},
      {"a:b",
       "Docment name cannot contain any of the following characters: \\ "
       "/:*?<>|!",
       "Lesson 3"},
      {"Lesson 4", nullptr, "Lesson 4"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.typed);
    CloseNotices();
    DialogAnswers answers(QString(), c.typed);
    ASSERT_TRUE(PickFromMoreMenu("Rename"))
        << "the more menu offered no Rename";
    EXPECT_EQ(answers.inputs_answered(), 1);
    if (c.toast) {
      EXPECT_TRUE(ToastShows(c.toast));
    } else {
      EXPECT_TRUE(Until([&] { return tabs_->tabText(1) == "  Lesson 4"; }));
      Expect(kBob, WbEvent("OnDocNameChanged", {{"name", c.name_after}}),
             "the new name");
    }
    EXPECT_EQ(tabs_->tabText(1), QString("  ") + c.name_after);
    const json state = Run(kBob, {{"op", "wb_state"}});
    ASSERT_EQ(state["documents"].size(), 1u) << state;
    EXPECT_EQ(state["documents"][0].value("name", ""), c.name_after) << state;
  }
  CloseNotices();
}

// The more menu's "Save" proposes the document's name with ".ewb" and
// writes the file chosen, which opens again with the same pages. A ".png"
// writes one picture per page beside it.
TEST_F(WhiteboardWindowDocumentsRoomTest,
       TheMoreMenuSavesTheDocumentAndPictures) {
  ASSERT_NO_FATAL_FAILURE(ShowWindowWithBob());
  const QString pdf = files_.filePath("Lesson 3.pdf");
  ASSERT_TRUE(WritePdf(pdf, {kRed, kGreen, kBlue}));
  {
    DialogAnswers answers(pdf, QString());
    ASSERT_NO_FATAL_FAILURE(ClickOpen());
    ASSERT_TRUE(Until([&] { return DocumentTabsAre(2); }));
  }
  ASSERT_NO_FATAL_FAILURE(ExpectPageColours({kRed, kGreen, kBlue}));

  QString proposed;
  QString suffix = ".ewb";
  const QString chosen_folder = files_.filePath("saved");
  ASSERT_TRUE(QDir().mkpath(chosen_folder));
  WBMoreMenu::SetSaveFileChooserForTesting([&](QWidget*, const QString& name) {
    proposed = name;
    return chosen_folder + "/" + QFileInfo(name).completeBaseName() + suffix;
  });
  const auto save = [&] { return PickFromMoreMenu("Save"); };
  ASSERT_TRUE(save()) << "the more menu offered no Save";
  EXPECT_EQ(proposed, "Lesson 3.ewb");
  const QString ewb = chosen_folder + "/Lesson 3.ewb";
  EXPECT_TRUE(Until([&] { return QFileInfo(ewb).size() > 0; }))
      << ewb.toStdString();

  suffix = ".png";
  ASSERT_TRUE(save());
  const QDir pictures(chosen_folder);
  QStringList names;
  EXPECT_TRUE(Until([&] {
    names = pictures.entryList({"*.png"}, QDir::Files, QDir::Name);
    if (names.size() != 3)
      return false;
    for (const QString& name : names) {
      if (QImage(pictures.filePath(name)).isNull())
        return false;
    }
    return true;
  })) << names.join(", ").toStdString();
  WBMoreMenu::SetSaveFileChooserForTesting(nullptr);
  const QRgb colours[] = {kRed, kGreen, kBlue};
  for (int i = 0; i < names.size() && i < 3; ++i) {
    const QImage picture(pictures.filePath(names[i]));
    EXPECT_TRUE(Near(picture.pixel(picture.width() / 2, picture.height() / 2),
                     colours[i]))
        << names[i].toStdString();
  }

  // The saved whiteboard file opens again with the same pages.
  {
    DialogAnswers answers(ewb, QString());
    ASSERT_NO_FATAL_FAILURE(ClickOpen());
    ASSERT_TRUE(Until([&] { return DocumentTabsAre(3); }))
        << ShownBoxTexts().toStdString();
  }
  EXPECT_EQ(tabs_->tabText(2), "  Lesson 3.ewb");
  ASSERT_NO_FATAL_FAILURE(ExpectPageColours({kRed, kGreen, kBlue}));
}

// Closing a tab asks first while the setting says so: "No" and the box's
// close keep the document, "Yes" closes it for everyone; without the
// setting it closes at once. Bob's own close removes chair's tab.
TEST_F(WhiteboardWindowDocumentsRoomTest, ClosingATabAsksFirst) {
  ASSERT_NO_FATAL_FAILURE(ShowWindowWithBob());
  ASSERT_EQ(0, business()->AuthorizeDataOperation(kBob, true));
  Expect(kBob, WbEvent("OnAuthorityChanged", {{"authority", true}}),
         "the right to make documents");
  std::vector<std::pair<QString, json>> made;
  for (const char* name : {"one", "two", "three", "four"}) {
    const json answer = Run(kBob, {{"op", "wb_new_document"},
                                   {"name", name},
                                   {"width", 800},
                                   {"height", 600},
                                   {"pages", 1}});
    made.emplace_back(name, answer.value("id", json()));
    Expect(kBob, WbEvent("OnNewDoc", {{"result", 0}}), name);
  }
  ASSERT_TRUE(Until([&] { return tabs_->count() == 5; }));
  WbSettingData* setting = WbDataCenter::GetInstance(false)->setting();
  ASSERT_NE(setting, nullptr);
  const auto bobs_documents = [&] {
    return Run(kBob, {{"op", "wb_state"}})
        .value("documents", json::array())
        .size();
  };

  struct Case {
    const char* what;
    bool ask;
    const char* answer;  // the button, or "" for the box's close
    bool closes;
  } const kCases[] = {
      {"No keeps it", true, "No", false},
      {"closing the box keeps it", true, "", false},
      {"Yes closes it", true, "Yes", true},
      {"without the question it closes", false, "", true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    setting->show_close_tip = c.ask;
    const int before = tabs_->count();
    const QString first = tabs_->tabText(1);
    BoxAnswer answer(c.answer);
    QWidget* close = tabs_->tabButton(1, QTabBar::RightSide);
    ASSERT_NE(close, nullptr);
    QTest::mouseClick(close, Qt::LeftButton);
    if (c.ask) {
      EXPECT_EQ(answer.asked(), 1);
      EXPECT_EQ(answer.text(), "Do you want to remove the documents?");
    } else {
      EXPECT_EQ(answer.asked(), 0);
    }
    if (c.closes) {
      Expect(kBob, WbEvent("OnCloseDoc"), "the closed document");
      EXPECT_TRUE(Until([&] { return tabs_->count() == before - 1; }));
      EXPECT_NE(tabs_->tabText(1), first);
      EXPECT_EQ(bobs_documents(), static_cast<size_t>(before - 2));
    } else {
      EXPECT_EQ(tabs_->count(), before);
      EXPECT_EQ(tabs_->tabText(1), first);
      EXPECT_EQ(bobs_documents(), static_cast<size_t>(before - 1));
    }
  }

  // Bob closes the last one himself: chair's tab goes, the home page shows.
  ASSERT_EQ(tabs_->count(), 3);
  const QString last = tabs_->tabText(2);
  json last_id;
  for (const auto& [name, id] : made) {
    if ("  " + name == last)
      last_id = id;
  }
  ASSERT_FALSE(last_id.is_null()) << last.toStdString();
  Run(kBob, {{"op", "wb_close_document"}, {"doc", last_id}});
  EXPECT_TRUE(Until([&] { return tabs_->count() == 2; }));
  EXPECT_NE(tabs_->tabText(1), last);
}

// The room's limits (start-up options 36 and 37) reach the window: a file
// of exactly the largest size and a document beyond the count are refused
// with their prompts, and nothing is opened or asked.
class WhiteboardWindowLimitsRoomTest
    : public WhiteboardWindowDocumentsRoomTest {
 protected:
  void DescribeRoom(testserver::RoomDescription* room) override {
    room->whiteboard_max_documents = 2;
    room->whiteboard_max_document_mb = 1;
  }
  void TearDown() override {
    CloseNotices();
    WhiteboardWindowDocumentsRoomTest::TearDown();
  }
};

TEST_F(WhiteboardWindowLimitsRoomTest, TheRoomsLimitsRefuseWithTheirPrompts) {
  ASSERT_NO_FATAL_FAILURE(ShowWindowWithBob());
  const QString size_text =
      "Exceeded the maximum document size that whiteboard can open.";
  const QString count_text =
      "Exceeded the maximum number of documents whiteboard can open.";
  {
    const QString big = files_.filePath("big.png");
    QFile file(big);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(QByteArray(1024 * 1024, 'x')), 1024 * 1024);
    file.close();
    DialogAnswers answers(big, QString());
    ASSERT_NO_FATAL_FAILURE(ClickOpen());
    EXPECT_TRUE(answers.file_answered());
    EXPECT_TRUE(Until([&] { return PromptCount(size_text) == 1; }));
    EXPECT_EQ(tabs_->count(), 1);
    EXPECT_FALSE(window_->findChild<QWidget*>("task_widget")->isVisible());
    CloseNotices();
  }

  // Bob fills the room.
  ASSERT_EQ(0, business()->AuthorizeDataOperation(kBob, true));
  Expect(kBob, WbEvent("OnAuthorityChanged", {{"authority", true}}),
         "the right to make documents");
  for (const char* name : {"one", "two"}) {
    Run(kBob, {{"op", "wb_new_document"},
               {"name", name},
               {"width", 800},
               {"height", 600},
               {"pages", 1}});
    Expect(kBob, WbEvent("OnNewDoc", {{"result", 0}}), name);
  }
  ASSERT_TRUE(Until([&] { return tabs_->count() == 3; }));

  struct Case {
    const char* button;
  } const kCases[] = {{"new_doc_button"}, {"open_doc_button"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.button);
    window_->pages()->setCurrentIndex(WhiteboardWindow::kHomePageIndex);
    DialogAnswers answers(files_.filePath("never.pdf"), QString());
    answers.RefuseOtherDialogs();
    auto* button = window_->findChild<QPushButton*>(c.button);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(Until([&] { return PromptCount(count_text) == 1; }));
    EXPECT_FALSE(answers.file_answered()) << "the open dialog was shown";
    EXPECT_EQ(answers.others_refused(), 0) << "a dialog was shown";
    EXPECT_EQ(tabs_->count(), 3);
    CloseNotices();
  }
  const json state = Run(kBob, {{"op", "wb_state"}});
  EXPECT_EQ(state.value("documents", json::array()).size(), 2u) << state;
}

}  // namespace
}  // namespace conf
