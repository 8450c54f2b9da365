// Qt's file, font and colour dialogs in the program's own frame, on a real X
// server under openbox, with pointer and key input played through XTest: each
// opens frameless over its parent, modal, the window manager putting no
// frame around it, with the frame's title bar (the caller's title) and
// close button; it drags by the title bar; the close button and Escape
// cancel; Open, Save, Choose and OK answer what the static functions of
// QFileDialog, QFontDialog and QColorDialog answer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSizeGrip>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QWidget>
#include <QWindow>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "input/input_injector.h"
#include "tests/xvfb/x_server_geometry.h"
#include "tests/xvfb/xvfb_environment.h"
#include "widgets/custom_color_dialog.h"
#include "widgets/custom_dialog.h"
#include "widgets/custom_file_dialog.h"
#include "widgets/custom_font_dialog.h"
#include "widgets/tests/openbox/openbox_test_app.h"
#include "widgets/tests/openbox/title_bar_drag.h"
#include "widgets/tests/support/file_dialog_choice.h"

namespace {

const conf::XvfbEnvironment* const kDisplay = conf::InstallXvfbEnvironment(
    {.width = 1280, .height = 800, .window_manager = true});

constexpr int kWaitMs = 20000;
constexpr uint32_t kEscapeKeysym = 0xff1b;

using widgets_testing::QtDialogOf;

class FramedQtDialogsOpenboxTest : public testing::Test {
 protected:
  // One application for the process, made once the X server runs; it lives
  // as long as the process, as Qt's xcb platform expects.
  static void SetUpTestSuite() {
    widgets_testing::MakeOpenboxTestApp();
    // Qt's file dialog keeps its view mode and column widths in the user's
    // settings; the tests neither read a user's nor leave theirs behind.
    static QTemporaryDir settings;
    for (const QSettings::Format format :
         {QSettings::NativeFormat, QSettings::IniFormat})
      QSettings::setPath(format, QSettings::UserScope, settings.path());
  }
  void SetUp() override {
    ASSERT_TRUE(kDisplay->window_manager_ready()) << "openbox did not start";
    ASSERT_EQ("xcb", QGuiApplication::platformName().toStdString());
    input_ = CreateXTestInputInjector();
    ASSERT_TRUE(input_->IsAvailable());
    ASSERT_TRUE(folder_.isValid());
    parent_ = std::make_unique<QWidget>();
    parent_->setWindowTitle(QStringLiteral("Parent"));
    parent_->setGeometry(100, 100, 900, 600);
    parent_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(parent_.get(), kWaitMs));
  }

  // Runs `open` (which blocks in the dialog's loop) and, inside that loop
  // once the framed dialog is shown and active, `act` on its frame; a
  // dialog still open afterwards is cancelled, so that the test ends.
  // Unless `settled`, `act` has the frame as it first shows, before Qt and
  // the window manager agree on its place (see Settle).
  void During(const std::function<void()>& open,
              const std::function<void(CustomDialog*)>& act,
              bool settled = true) {
    bool acted = false;
    QTimer::singleShot(0, [&] {
      CustomDialog* frame = nullptr;
      const bool shown = QTest::qWaitFor(
          [&] {
            frame = dynamic_cast<CustomDialog*>(QApplication::activeWindow());
            return frame && frame->isVisible();
          },
          kWaitMs);
      EXPECT_TRUE(shown) << "no framed dialog became the active window";
      if (shown && QTest::qWaitForWindowExposed(frame, kWaitMs) &&
          (!settled || Settle(frame)))
        act(frame);
      acted = true;
      // Whatever is still open ends, so that the test does.
      for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* open = dynamic_cast<CustomDialog*>(window);
            open && open->isVisible())
          open->reject();
      }
    });
    open();
    EXPECT_TRUE(acted);
  }

  // Moves the frame by a pixel and back: until a window first moves, Qt
  // may still hold frame margins it worked out while the window manager
  // was taking the window in, and places its widgets on the screen by
  // them. True once Qt has it where the X server does, with no frame of
  // the window manager's.
  bool Settle(QWidget* frame) {
    const QPoint at = frame->pos();
    for (const QPoint& to : {at + QPoint(0, 1), at}) {
      frame->move(to);
      const bool placed = QTest::qWaitFor(
          [&] {
            return frame->pos() == to &&
                   frame->frameGeometry() == frame->geometry() &&
                   conf::XServerGeometry(frame->windowHandle()) ==
                       frame->geometry();
          },
          kWaitMs);
      EXPECT_TRUE(placed) << frame->frameGeometry().width() << "x"
                          << frame->frameGeometry().height() << " around "
                          << frame->width() << "x" << frame->height()
                          << ", on the server at "
                          << conf::XServerGeometry(frame->windowHandle()).x()
                          << ","
                          << conf::XServerGeometry(frame->windowHandle()).y();
      if (!placed)
        return false;
    }
    return true;
  }

  QPoint Centre(QWidget* widget) const {
    return widget->mapToGlobal(widget->rect().center());
  }
  void Click(QWidget* widget) {
    const QPoint at = Centre(widget);
    input_->MoveTo(at.x(), at.y());
    input_->Button(1, true);
    input_->Button(1, false);
  }
  void Escape() {
    ASSERT_TRUE(input_->Key(kEscapeKeysym, true));
    input_->Key(kEscapeKeysym, false);
  }
  // Clicks the embedded dialog's button once it is enabled (the name typed
  // is checked as the folder's listing arrives).
  void ClickButton(QDialog* dialog, QDialogButtonBox::StandardButton which) {
    auto* box = dialog->findChild<QDialogButtonBox*>();
    ASSERT_NE(box, nullptr);
    QPushButton* button = box->button(which);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return button->isEnabled(); }, kWaitMs))
        << button->text().toStdString() << " stays disabled";
    Click(button);
  }
  // Opens the folder in the framed open dialog (which blocks in its loop).
  void OpenFolder() {
    CustomFileDialog::GetOpenFileName(parent_.get(), QString(), folder_.path());
  }
  // The framed file dialog's detail view, switched to: the folder's entries
  // with their size, type and date.
  static QTreeView* DetailView(CustomDialog* frame) {
    auto* files = QtDialogOf<QFileDialog>(frame);
    if (files == nullptr)
      return nullptr;
    files->setViewMode(QFileDialog::Detail);
    return files->findChild<QTreeView*>(QStringLiteral("treeView"));
  }
  QString Make(const QString& name, const QByteArray& content = "text\n") {
    const QString path = QDir(folder_.path()).filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    return path;
  }

  // The frame as a user sees it: frameless over its parent, modal, no frame
  // of the window manager's, the title bar with `title` and a close button,
  // a size grip, and dragged by its title bar.
  void ExpectOwnFrame(CustomDialog* frame, const QString& title) {
    EXPECT_TRUE(frame->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(frame->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), frame);
    EXPECT_EQ(frame->parentWidget(), parent_.get());
    auto* bar = frame->findChild<QWidget*>(QStringLiteral("title_bar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    auto* label = bar->findChild<QLabel*>(QStringLiteral("title_label"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), title);
    EXPECT_EQ(frame->windowTitle(), title);
    auto* close = bar->findChild<QPushButton*>(QStringLiteral("close_btn"));
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->isVisible());
    // The embedded dialog is a child whose window is the frame.
    for (QDialog* inner : frame->findChildren<QDialog*>())
      EXPECT_EQ(inner->window(), frame);
    // Dragged by its title bar as it first shows.
    widgets_testing::ExpectDraggedAtOnce(frame, bar, input_.get(), kWaitMs);
    // The window manager has put no frame of its own around it.
    EXPECT_TRUE(Settle(frame));
  }

  std::unique_ptr<InputInjector> input_;
  QTemporaryDir folder_;
  std::unique_ptr<QWidget> parent_;
};

TEST_F(FramedQtDialogsOpenboxTest, EachWearsTheFrameAndItsCloseButtonCancels) {
  const QFont initial(QStringLiteral("DejaVu Sans"), 11);
  const struct {
    const char* what;
    QString title;
    // Whether the frame has a size grip: the file dialogs resize.
    bool grip;
    // Runs the dialog; true when it answered as a cancelled one does.
    std::function<bool(QWidget* parent, const QString& title)> run;
  } kCases[] = {
      {"open file", QStringLiteral("Open document"), true,
       [&](QWidget* parent, const QString& title) {
         return CustomFileDialog::GetOpenFileName(parent, title, folder_.path())
             .isEmpty();
       }},
      {"save file", QStringLiteral("Save the votes"), true,
       [&](QWidget* parent, const QString& title) {
         return CustomFileDialog::GetSaveFileName(
                    parent, title, QDir(folder_.path()).filePath("votes.xlsx"))
             .isEmpty();
       }},
      {"font", QStringLiteral("Chat font"), false,
       [&](QWidget* parent, const QString& title) {
         bool ok = true;
         const QFont font =
             CustomFontDialog::GetFont(&ok, initial, parent, title);
         return !ok && font == initial;
       }},
      {"colour", QStringLiteral("Pen colour"), false,
       [&](QWidget* parent, const QString& title) {
         return !CustomColorDialog::GetColor(Qt::red, parent, title).isValid();
       }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    bool cancelled = false;
    bool grip = false;
    During([&] { cancelled = c.run(parent_.get(), c.title); },
           [&](CustomDialog* frame) {
             ExpectOwnFrame(frame, c.title);
             grip = frame->findChild<QSizeGrip*>(QStringLiteral("size_grip")) !=
                    nullptr;
             auto* close =
                 frame->findChild<QPushButton*>(QStringLiteral("close_btn"));
             ASSERT_NE(close, nullptr);
             Click(close);
             EXPECT_TRUE(
                 QTest::qWaitFor([&] { return !frame->isVisible(); }, kWaitMs))
                 << "the close button left the dialog open; clicked at "
                 << Centre(close).x() << "," << Centre(close).y() << " frame "
                 << frame->geometry().x() << "," << frame->geometry().y()
                 << " server "
                 << conf::XServerGeometry(frame->windowHandle()).x() << ","
                 << conf::XServerGeometry(frame->windowHandle()).y()
                 << " under the pointer "
                 << (QApplication::widgetAt(Centre(close))
                         ? QApplication::widgetAt(Centre(close))
                               ->objectName()
                               .toStdString()
                         : std::string("none"));
           },
           false);
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(grip, c.grip);
  }
}

TEST_F(FramedQtDialogsOpenboxTest, FileDialogsAnswerAsQtsStaticFunctionsDo) {
  const QString notes = Make(QStringLiteral("notes.txt"));
  const QString plan = Make(QStringLiteral("plan.pdf"));
  const QString saved = QDir(folder_.path()).filePath("tally.csv");
  const std::function<QStringList()> open_one = [&] {
    return QStringList{CustomFileDialog::GetOpenFileName(
        parent_.get(), QString(), folder_.path())};
  };
  enum class End { kButton, kEscape, kCancel };
  const struct {
    const char* what;
    End end;
    QDialogButtonBox::StandardButton button;
    // The name typed, empty for none.
    QString typed;
    // Runs the dialog and answers its chosen paths.
    std::function<QStringList()> run;
    QStringList expected;
  } kCases[] = {
      {"open: a file typed and Open",
       End::kButton,
       QDialogButtonBox::Open,
       QStringLiteral("notes.txt"),
       open_one,
       {notes}},
      {"open: Escape",
       End::kEscape,
       QDialogButtonBox::Open,
       QStringLiteral("notes.txt"),
       open_one,
       {QString()}},
      {"open: Cancel",
       End::kCancel,
       QDialogButtonBox::Open,
       QStringLiteral("notes.txt"),
       open_one,
       {QString()}},
      {"open several",
       End::kButton,
       QDialogButtonBox::Open,
       QStringLiteral("\"notes.txt\" \"plan.pdf\""),
       [&] {
         return CustomFileDialog::GetOpenFileNames(parent_.get(), QString(),
                                                   folder_.path());
       },
       {notes, plan}},
      {"save: the proposed name",
       End::kButton,
       QDialogButtonBox::Save,
       QString(),
       [&] {
         return QStringList{CustomFileDialog::GetSaveFileName(
             parent_.get(), QString(), saved)};
       },
       {saved}},
      {"folder: Choose",
       End::kButton,
       QDialogButtonBox::Open,
       QString(),
       [&] {
         return QStringList{CustomFileDialog::GetExistingDirectory(
             parent_.get(), QString(), folder_.path())};
       },
       {folder_.path()}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    QStringList chosen;
    During([&] { chosen = c.run(); },
           [&](CustomDialog* frame) {
             auto* files = QtDialogOf<QFileDialog>(frame);
             ASSERT_NE(files, nullptr);
             // Qt's own widgets, never the desktop's dialog.
             EXPECT_TRUE(files->testOption(QFileDialog::DontUseNativeDialog));
             // Without a caption the frame wears Qt's title for the mode.
             EXPECT_FALSE(frame->windowTitle().isEmpty());
             if (!c.typed.isEmpty())
               widgets_testing::ChooseInFileDialog(files, c.typed);
             switch (c.end) {
               case End::kButton:
                 ClickButton(files, c.button);
                 break;
               case End::kEscape:
                 Escape();
                 break;
               case End::kCancel:
                 ClickButton(files, QDialogButtonBox::Cancel);
                 break;
             }
             EXPECT_TRUE(
                 QTest::qWaitFor([&] { return !frame->isVisible(); }, kWaitMs))
                 << "the dialog stayed open";
           });
    EXPECT_EQ(chosen, c.expected);
  }
}

TEST_F(FramedQtDialogsOpenboxTest, TheFilterChosenIsAnsweredAsQtDoes) {
  Make(QStringLiteral("notes.txt"));
  const QString filters = QStringLiteral("Pictures (*.png);;Texts (*.txt)");
  QString filter = QStringLiteral("Texts (*.txt)");
  QString chosen;
  During(
      [&] {
        chosen = CustomFileDialog::GetOpenFileName(
            parent_.get(), QString(), folder_.path(), filters, &filter);
      },
      [&](CustomDialog* frame) {
        auto* files = QtDialogOf<QFileDialog>(frame);
        ASSERT_NE(files, nullptr);
        // The caller's filter is the one the dialog opens with.
        EXPECT_EQ(files->selectedNameFilter(), QStringLiteral("Texts (*.txt)"));
        files->selectNameFilter(QStringLiteral("Pictures (*.png)"));
        widgets_testing::ChooseInFileDialog(files, QStringLiteral("notes.txt"));
        ClickButton(files, QDialogButtonBox::Open);
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return !frame->isVisible(); }, kWaitMs))
            << "the dialog stayed open";
      });
  EXPECT_EQ(chosen, QDir(folder_.path()).filePath("notes.txt"));
  EXPECT_EQ(filter, QStringLiteral("Pictures (*.png)"));
}

// The first cell of the detail view's size, type and date columns shown
// with its text cut, described; empty when each shows its text whole.
std::string FirstCutCell(QTreeView* details) {
  const QAbstractItemModel* model = details->model();
  const QModelIndex root = details->rootIndex();
  // The delegate keeps this margin either side of a cell's text.
  const int margin = 2 * (details->style()->pixelMetric(
                              QStyle::PM_FocusFrameHMargin, nullptr, details) +
                          1);
  const QFontMetrics metrics = details->fontMetrics();
  for (int row = 0; row < model->rowCount(root); ++row) {
    for (int column = 1; column < model->columnCount(root); ++column) {
      const QModelIndex cell = model->index(row, column, root);
      if (details->isColumnHidden(column) ||
          !details->visualRect(cell).intersects(details->viewport()->rect()))
        continue;
      const QString text = cell.data(Qt::DisplayRole).toString();
      const int wanted = metrics.horizontalAdvance(text) + margin;
      const int width = details->header()->sectionSize(column);
      if (wanted > width) {
        return "\"" + text.toStdString() + "\" needs " +
               std::to_string(wanted) + " of its column's " +
               std::to_string(width);
      }
    }
  }
  return std::string();
}

TEST_F(FramedQtDialogsOpenboxTest, TheDetailColumnsShowTheirTextsWhole) {
  // A size in bytes and one in KiB, and today's date, each wider than the
  // text Qt sizes its column by.
  Make(QStringLiteral("minutes.txt"), QByteArray(858, 'm'));
  Make(QStringLiteral("recording.webm"), QByteArray(109568, 'r'));
  During([&] { OpenFolder(); },
         [&](CustomDialog* frame) {
           QTreeView* details = DetailView(frame);
           ASSERT_NE(details, nullptr);
           ASSERT_TRUE(QTest::qWaitFor(
               [&] {
                 const QModelIndex root = details->rootIndex();
                 const QAbstractItemModel* model = details->model();
                 if (!details->isVisible() || model->rowCount(root) != 2)
                   return false;
                 for (int row = 0; row < 2; ++row) {
                   if (model->index(row, 1, root).data().toString().isEmpty())
                     return false;
                 }
                 return true;
               },
               kWaitMs))
               << "the folder's two files were not listed";
           std::string cut;
           EXPECT_TRUE(QTest::qWaitFor(
               [&] {
                 cut = FirstCutCell(details);
                 return cut.empty();
               },
               kWaitMs))
               << cut;
           // The name takes the width left, and is not squeezed out by them.
           const int name = details->header()->sectionSize(0);
           EXPECT_GE(name, details->viewport()->width() / 4);
         });
}

TEST_F(FramedQtDialogsOpenboxTest, SizesAndDatesAreWrittenInTheProgramsLocale) {
  // Qt's own model writes them in the system's locale (here C), whatever
  // the program's language.
  const QStringList made = {
      Make(QStringLiteral("minutes.txt"), QByteArray(858, 'm')),
      Make(QStringLiteral("recording.webm"), QByteArray(109568, 'r'))};
  ASSERT_TRUE(QDir(folder_.path()).mkdir(QStringLiteral("notes")));
  const QLocale before;
  for (const char* name : {"en_US", "zh_CN", "zh_TW"}) {
    SCOPED_TRACE(name);
    const QLocale locale{QString::fromLatin1(name)};
    ASSERT_EQ(locale.name().toStdString(), name);
    QLocale::setDefault(locale);
    During(
        [&] { OpenFolder(); },
        [&](CustomDialog* frame) {
          QTreeView* details = DetailView(frame);
          ASSERT_NE(details, nullptr);
          const QAbstractItemModel* model = details->model();
          // Each entry's text of a column, by name.
          const auto cell = [&](const QString& entry, int column) {
            const QModelIndex root = details->rootIndex();
            for (int row = 0; row < model->rowCount(root); ++row) {
              if (model->index(row, 0, root).data().toString() == entry)
                return model->index(row, column, root).data().toString();
            }
            return QString();
          };
          ASSERT_TRUE(QTest::qWaitFor(
              [&] {
                return model->rowCount(details->rootIndex()) == 3 &&
                       !cell(QStringLiteral("minutes.txt"), 3).isEmpty() &&
                       !cell(QStringLiteral("recording.webm"), 1).isEmpty();
              },
              kWaitMs))
              << "the folder's entries were not listed";
          for (const QString& path : made) {
            const QFileInfo info(path);
            SCOPED_TRACE(info.fileName().toStdString());
            EXPECT_EQ(cell(info.fileName(), 1).toStdString(),
                      locale.formattedDataSize(info.size()).toStdString());
            EXPECT_EQ(cell(info.fileName(), 3).toStdString(),
                      locale.toString(info.lastModified(), QLocale::ShortFormat)
                          .toStdString());
          }
          // A folder has no size, and its date too is the locale's.
          const QFileInfo notes(QDir(folder_.path()).filePath("notes"));
          EXPECT_EQ(cell(QStringLiteral("notes"), 1).toStdString(), "");
          EXPECT_EQ(cell(QStringLiteral("notes"), 3).toStdString(),
                    locale.toString(notes.lastModified(), QLocale::ShortFormat)
                        .toStdString());
        });
  }
  QLocale::setDefault(before);
}

TEST_F(FramedQtDialogsOpenboxTest, ALongFilterIsElidedWithinTheParentsWidth) {
  // The whiteboard's list of the kinds it opens, all in its first filter.
  QStringList suffixes;
  for (const char* suffix :
       {"ewb", "txt", "doc", "dot", "docx", "xls", "xlsx", "ppt", "pptx", "pot",
        "pps", "ppsx", "pdf", "bmp", "jpg", "jpeg", "png", "dwg", "dcm"})
    suffixes << QStringLiteral("*.") + QLatin1String(suffix);
  const QString all =
      QStringLiteral("All supported files(%1)").arg(suffixes.join(';'));
  const QString pictures = QStringLiteral("Image file(*.bmp;*.jpg;*.png)");
  // Framed combo boxes, as the program's sheets draw them.
  parent_->setStyleSheet(QStringLiteral(
      "QComboBox { border: 1px solid gray; padding: 2px 4px; }"));
  During(
      [&] {
        CustomFileDialog::GetOpenFileName(
            parent_.get(), QString(), folder_.path(), all + ";;" + pictures);
      },
      [&](CustomDialog* frame) {
        // No wider than the window it opens over, and on the screen.
        EXPECT_LE(frame->width(), parent_->width());
        EXPECT_TRUE(frame->screen()->availableGeometry().contains(
            frame->frameGeometry()));
        auto* files = QtDialogOf<QFileDialog>(frame);
        ASSERT_NE(files, nullptr);
        auto* combo =
            files->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(combo, nullptr);
        ASSERT_EQ(combo->currentText(), all);
        // Shorter than the filter, which its tool tip holds whole.
        EXPECT_LT(combo->width(), combo->fontMetrics().horizontalAdvance(all));
        EXPECT_EQ(combo->toolTip().toStdString(), all.toStdString());
        files->selectNameFilter(pictures);
        EXPECT_EQ(combo->toolTip().toStdString(), pictures.toStdString());
      });
}

TEST_F(FramedQtDialogsOpenboxTest, TheFontDialogAnswersAsQtsGetFontDoes) {
  const QFont initial(QStringLiteral("DejaVu Sans"), 11);
  const struct {
    const char* what;
    bool ok_button;
    bool ok;
    const char* family;
  } kCases[] = {
      {"OK", true, true, "DejaVu Serif"},
      {"Escape", false, false, "DejaVu Sans"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    bool ok = !c.ok;
    QFont font;
    During(
        [&] { font = CustomFontDialog::GetFont(&ok, initial, parent_.get()); },
        [&](CustomDialog* frame) {
          auto* fonts = QtDialogOf<QFontDialog>(frame);
          ASSERT_NE(fonts, nullptr);
          EXPECT_TRUE(fonts->testOption(QFontDialog::DontUseNativeDialog));
          // Without a title the frame wears Qt's own.
          EXPECT_EQ(frame->windowTitle(), fonts->windowTitle());
          EXPECT_EQ(QFontInfo(fonts->currentFont()).family(),
                    QFontInfo(initial).family());
          fonts->setCurrentFont(QFont(QStringLiteral("DejaVu Serif"), 14));
          if (c.ok_button)
            ClickButton(fonts, QDialogButtonBox::Ok);
          else
            Escape();
          EXPECT_TRUE(
              QTest::qWaitFor([&] { return !frame->isVisible(); }, kWaitMs))
              << "the dialog stayed open";
        });
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(QFontInfo(font).family().toStdString(), c.family);
  }
}

TEST_F(FramedQtDialogsOpenboxTest, TheColorDialogAnswersAsQtsGetColorDoes) {
  const QColor initial(0x20, 0x60, 0xa0);
  const QColor picked(0xc0, 0x30, 0x10);
  const struct {
    const char* what;
    bool ok_button;
    // What GetColor answers: invalid when cancelled.
    QColor expected;
  } kCases[] = {
      {"OK", true, picked},
      {"Escape", false, QColor()},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    QColor color = Qt::green;
    During([&] { color = CustomColorDialog::GetColor(initial, parent_.get()); },
           [&](CustomDialog* frame) {
             auto* colors = QtDialogOf<QColorDialog>(frame);
             ASSERT_NE(colors, nullptr);
             EXPECT_TRUE(colors->testOption(QColorDialog::DontUseNativeDialog));
             // Without a title the frame wears Qt's own.
             EXPECT_EQ(frame->windowTitle(), colors->windowTitle());
             EXPECT_FALSE(frame->windowTitle().isEmpty());
             EXPECT_EQ(colors->currentColor(), initial);
             colors->setCurrentColor(picked);
             if (c.ok_button)
               ClickButton(colors, QDialogButtonBox::Ok);
             else
               Escape();
             EXPECT_TRUE(
                 QTest::qWaitFor([&] { return !frame->isVisible(); }, kWaitMs))
                 << "the dialog stayed open";
           });
    EXPECT_EQ(color.isValid(), c.expected.isValid());
    if (c.expected.isValid()) {
      EXPECT_EQ(color.rgba(), c.expected.rgba());
    }
  }
}

}  // namespace
