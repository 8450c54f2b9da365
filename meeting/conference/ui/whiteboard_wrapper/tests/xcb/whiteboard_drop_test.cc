// Files and folders dropped on the whiteboard window's home page, over the
// views of an engine of an in-process room, on a private X server with
// openbox: which dropped file is opened (the suffix matched without case,
// a missing suffix or a prefix of a listed one taken too, the first of
// several, a folder's first match by name), what is skipped, and that a
// drop never moves the folder the open dialog starts in while the dialog
// does.
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QStackedLayout>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "meeting/conference/ui/whiteboard_wrapper/init_whiteboard_wrapper.h"
#include "meeting/conference/ui/whiteboard_wrapper/tests/support/whiteboard_test_room.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_data_center.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_setting_data.h"
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_window.h"
#include "tests/xvfb/xvfb_environment.h"
#include "widgets/tests/support/file_dialog_choice.h"
#include "widgets/toast_widget.h"

namespace {

using wb_testing::QuietSetting;

const auto* const kDisplay = conf::InstallXvfbEnvironment(
    {.width = 1280, .height = 900, .window_manager = true});

// The engine's code for a file no analyser takes.
constexpr int kFileUnusable = -8;

void WritePdf(const QString& path) {
  QPdfWriter writer(path);
  writer.setResolution(72);
  QPainter painter(&writer);
  painter.fillRect(QRect(0, 0, 200, 200), Qt::red);
}

void WritePng(const QString& path) {
  QImage image(40, 30, QImage::Format_RGB32);
  image.fill(Qt::green);
  ASSERT_TRUE(image.save(path, "PNG"));
}

void WriteBytes(const QString& path) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("not a document of any kind\n");
}

class WhiteboardDropTest : public wb_testing::WhiteboardRoomTest {
 protected:
  void SetUp() override {
    ASSERT_NE(kDisplay, nullptr);
    ASSERT_TRUE(files_.isValid());
    ASSERT_TRUE(Start(QuietSetting()));
    window_ = wb_testing::ShowWhiteboardWindow(&top_);
    ASSERT_NE(window_, nullptr);
    tabs_ = window_->findChild<QTabBar*>("wb_doc_tabbar");
    ASSERT_NE(tabs_, nullptr);
    home_ = window_->pages()->widget(WhiteboardWindow::kHomePageIndex);
    ASSERT_NE(home_, nullptr);
  }
  void TearDown() override { top_.reset(); }

  WbSettingData* Setting() {
    return WbDataCenter::GetInstance(false)->setting();
  }
  QString Path(const QString& name) { return files_.filePath(name); }

  // A drag entering the home page and dropping `paths`, as Qt delivers
  // them; false when the page refused the drag.
  bool Drop(const QStringList& paths) {
    QList<QUrl> urls;
    for (const QString& path : paths)
      urls.append(QUrl::fromLocalFile(path));
    QMimeData mime;
    mime.setUrls(urls);
    const QPoint at = home_->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton,
                          Qt::NoModifier);
    enter.ignore();
    QApplication::sendEvent(home_, &enter);
    if (!enter.isAccepted())
      return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(home_, &drop);
    return true;
  }

  // The toasts shown on the home page (ToastWidget has no meta-object of
  // its own, so they are told apart by their class).
  std::vector<ToastWidget*> ToastWidgets() {
    std::vector<ToastWidget*> toasts;
    for (QWidget* widget :
         home_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
      if (auto* toast = dynamic_cast<ToastWidget*>(widget))
        toasts.push_back(toast);
    }
    return toasts;
  }
  std::vector<QString> Toasts() {
    std::vector<QString> texts;
    for (ToastWidget* toast : ToastWidgets()) {
      if (auto* label = toast->findChild<QLabel*>("message_label"))
        texts.push_back(label->text());
    }
    return texts;
  }
  void DropToasts() {
    for (ToastWidget* toast : ToastWidgets())
      delete toast;
  }

  QTemporaryDir files_;
  std::unique_ptr<QWidget> top_;
  WhiteboardWindow* window_ = nullptr;
  QTabBar* tabs_ = nullptr;
  QWidget* home_ = nullptr;
};

TEST_F(WhiteboardDropTest, TheFirstMatchingFileOfADropIsOpened) {
  ASSERT_TRUE(QDir(files_.path()).mkpath("folder/a.png"));  // a folder
  WritePdf(Path("Scan.PDF"));
  WriteBytes(Path("notes"));
  WriteBytes(Path("memo.do"));
  WriteBytes(Path("memo.xyz"));
  WritePng(Path("b.png"));
  WritePng(Path("a.png"));
  WritePng(Path("folder/c.png"));
  WritePng(Path("folder/b.png"));
  WritePng(Path("folder/.a.png"));  // hidden
  WriteBytes(Path("folder/0.xyz"));

  // The folder the open dialog starts in, which no drop changes.
  const QString start_folder = QDir::rootPath();
  Setting()->last_open_path = start_folder;

  struct Case {
    const char* what;
    QStringList dropped;
    // The document that opens, or none.
    const char* opened;
    // The failure code a taken file ends in, or 0.
    int error;
  } const kCases[] = {
      {"a capital suffix", {"Scan.PDF"}, "Scan.PDF", 0},
      {"no suffix is taken", {"notes"}, nullptr, kFileUnusable},
      {"a prefix of a listed suffix is taken",
       {"memo.do"},
       nullptr,
       kFileUnusable},
      {"an unlisted suffix is skipped", {"memo.xyz"}, nullptr, 0},
      {"of two files the first", {"b.png", "a.png"}, "b.png", 0},
      {"skipped ones before the first match",
       {"memo.xyz", "a.png", "b.png"},
       "a.png",
       0},
      {"a folder's first plain visible match by name", {"folder"}, "b.png", 0},
      {"nothing that exists", {"missing.pdf"}, nullptr, 0},
  };
  int documents = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    QStringList paths;
    for (const QString& name : c.dropped)
      paths.append(Path(name));
    DropToasts();
    ASSERT_TRUE(Drop(paths));
    if (c.opened) {
      ++documents;
      ASSERT_TRUE(WaitFor([&] {
        return tabs_->count() == documents + 1 &&
               tabs_->isTabEnabled(documents) &&
               room_.EveryoneLoaded(documents);
      }));
      EXPECT_EQ(tabs_->tabText(documents), QString("  ") + c.opened);
    } else {
      Settle();
      EXPECT_EQ(tabs_->count(), documents + 1);
    }
    EXPECT_EQ(alice_->engine.GetDocumentCount(), documents);
    const std::vector<QString> toasts = Toasts();
    if (c.error != 0) {
      ASSERT_EQ(toasts.size(), 1u);
      EXPECT_TRUE(toasts[0].startsWith("Open document failed failure! "));
      EXPECT_TRUE(toasts[0].endsWith(QString("(Error code %1)").arg(c.error)))
          << toasts[0].toStdString();
    } else {
      EXPECT_TRUE(toasts.empty()) << toasts[0].toStdString();
    }
    EXPECT_EQ(Setting()->last_open_path, start_folder);
  }
  // Only whole drops opened documents: bob has each of them too.
  EXPECT_TRUE(WaitFor([&] { return bob_->engine.GetDocumentCount() == 4; }));
  EXPECT_TRUE(launcher_.saved.empty());
}

// The same file through the open dialog remembers its folder and saves
// the settings; a drop from another folder afterwards leaves it.
TEST_F(WhiteboardDropTest, TheOpenDialogRemembersTheFolderADropDoesNot) {
  ASSERT_TRUE(QDir(files_.path()).mkpath("chosen"));
  ASSERT_TRUE(QDir(files_.path()).mkpath("dropped"));
  WritePng(Path("chosen/picked.png"));
  WritePng(Path("dropped/dragged.png"));
  Setting()->last_open_path = files_.path();

  QString dialog_folder;
  QTimer::singleShot(0, [&] {
    // The open dialog is modal; it is answered from the loop it runs.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* dialog = widgets_testing::QtDialogOf<QFileDialog>(widget);
      if (!dialog || !dialog->isVisible())
        continue;
      dialog_folder = dialog->directory().absolutePath();
      widgets_testing::ChooseInFileDialog(dialog, Path("chosen/picked.png"));
      static_cast<QDialog*>(dialog)->accept();
      return;
    }
  });
  auto* open = window_->findChild<QPushButton*>("open_doc_button");
  ASSERT_NE(open, nullptr);
  QTest::mouseClick(open, Qt::LeftButton);
  EXPECT_EQ(dialog_folder, QDir(files_.path()).absolutePath());
  // The document's own tab, no longer the import's (which cannot be
  // chosen).
  ASSERT_TRUE(
      WaitFor([&] { return tabs_->count() == 2 && tabs_->isTabEnabled(1); }));
  EXPECT_EQ(tabs_->tabText(1), "  picked.png");
  const QString chosen = QDir(Path("chosen")).absolutePath();
  EXPECT_EQ(Setting()->last_open_path, chosen);
  ASSERT_FALSE(launcher_.saved.empty());
  EXPECT_EQ(launcher_.saved.back().last_open_path, chosen);
  const size_t saves = launcher_.saved.size();

  ASSERT_TRUE(WaitFor([&] { return room_.EveryoneLoaded(1); }));
  ASSERT_TRUE(Drop({Path("dropped/dragged.png")}));
  ASSERT_TRUE(
      WaitFor([&] { return tabs_->count() == 3 && tabs_->isTabEnabled(2); }));
  EXPECT_EQ(tabs_->tabText(2), "  dragged.png");
  EXPECT_EQ(Setting()->last_open_path, chosen);
  EXPECT_EQ(launcher_.saved.size(), saves);
}

// The open dialog starts with "All supported files", every kind a drop
// takes; the same file opened again while its document is open shows that
// document's tab instead of a second copy.
TEST_F(WhiteboardDropTest, AllSupportedFirstAndAFileOpenedAgainShowsItsTab) {
  WritePng(Path("picked.png"));
  Setting()->last_open_path = files_.path();
  QStringList filters;
  QString first_selected;
  QTimer::singleShot(0, [&] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* dialog = widgets_testing::QtDialogOf<QFileDialog>(widget);
      if (!dialog || !dialog->isVisible())
        continue;
      filters = dialog->nameFilters();
      first_selected = dialog->selectedNameFilter();
      widgets_testing::ChooseInFileDialog(dialog, Path("picked.png"));
      static_cast<QDialog*>(dialog)->accept();
      return;
    }
  });
  auto* open = window_->findChild<QPushButton*>("open_doc_button");
  ASSERT_NE(open, nullptr);
  QTest::mouseClick(open, Qt::LeftButton);
  ASSERT_FALSE(filters.isEmpty());
  EXPECT_TRUE(filters.first().startsWith("All supported files("))
      << filters.first().toStdString();
  EXPECT_EQ(first_selected, filters.first());
  for (const char* pattern : {"*.pdf", "*.png", "*.docx", "*.pptx", "*.ewb",
                              "*.dcm", "*.txt", "*.xlsx"}) {
    EXPECT_TRUE(filters.first().contains(QString(pattern) + " ") ||
                filters.first().contains(QString(pattern) + ")"))
        << pattern;
  }
  ASSERT_TRUE(
      WaitFor([&] { return tabs_->count() == 2 && room_.EveryoneLoaded(1); }));

  // Home, then the same file again (a drop, as the dialog would): the
  // document's tab is shown, nothing new is opened.
  tabs_->tabBarClicked(0);
  ASSERT_TRUE(WaitFor([&] {
    return window_->pages()->currentIndex() == WhiteboardWindow::kHomePageIndex;
  }));
  ASSERT_TRUE(Drop({Path("picked.png")}));
  ASSERT_TRUE(WaitFor([&] {
    return window_->pages()->currentIndex() ==
           WhiteboardWindow::kDocumentPageIndex;
  }));
  Settle();
  EXPECT_EQ(tabs_->count(), 2);
  EXPECT_EQ(tabs_->currentIndex(), 1);
  EXPECT_EQ(alice_->engine.GetDocumentCount(), 1);
  EXPECT_TRUE(Toasts().empty());

  // Closed, it opens anew.
  ASSERT_NE(alice_->engine.GetActiveDocument(), nullptr);
  ASSERT_EQ(0, alice_->engine.CloseDocument(
                   alice_->engine.GetActiveDocument()->GetId(), nullptr));
  ASSERT_TRUE(WaitFor([&] { return tabs_->count() == 1; }));
  ASSERT_TRUE(Drop({Path("picked.png")}));
  ASSERT_TRUE(
      WaitFor([&] { return tabs_->count() == 2 && room_.EveryoneLoaded(1); }));
}

}  // namespace
