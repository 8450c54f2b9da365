// The text chat on the offscreen platform: the emoji table and menu, the
// input's keys and send-key menu, and the chat window in loopback rooms
// with brivantel-test-client peers, its messages read back from what the
// peers received and from the conversation view.
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QMovie>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QTableWidgetItem>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <QWidgetAction>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/file_util.h"
#include "base/scoped_temp_dir.h"
#include "base/time.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "meeting/conference/ui/brivantel_wrapper/chat/conf_emoji_menu.h"
#include "meeting/conference/ui/brivantel_wrapper/chat/conf_text_message_fonts.h"
#include "meeting/conference/ui/brivantel_wrapper/chat/conf_text_message_window.h"
#include "meeting/conference/ui/brivantel_wrapper/chat/message_text_edit.h"
#include "meeting/conference/ui/brivantel_wrapper/chat/tests/support/chat_room_test.h"
#include "meeting/conference/ui/brivantel_wrapper/chat/text_message_setting_menu.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_resources.h"
#include "meeting/conference/ui/brivantel_wrapper/emoji_manager.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_function_panel.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/program_folder.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/shown_notices.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "widgets/custom_combo_box.h"
#include "widgets/tests/support/file_dialog_choice.h"

namespace conf {
namespace {

using nlohmann::json;

// The input with its paste handling in reach.
class PasteEdit : public MessageTextEdit {
 public:
  PasteEdit() : MessageTextEdit(nullptr) {}
  using MessageTextEdit::insertFromMimeData;
};

// --- The emoji table and menu, without a room.

TEST(EmojiManagerTest, TheFiveEmojiOfEachTheme) {
  EnsureUiThread();
  InitConfResources();
  // The empty theme and the unknown "blue" both expect the light pictures: a theme name that is
  // not known falls back to light instead of leaving the table empty.
  struct Case {
    const char* theme;
    const char* prefix;
  } const kCases[] = {
      {"dark", ":/dark/res/dark/emoji/"},
      {"classic", ":/classic/res/classic/emoji/"},
      {"light", ":/light/res/light/emoji/"},
      {"", ":/light/res/light/emoji/"},
      {"blue", ":/light/res/light/emoji/"},
  };
  const char* const kNames[] = {"emoji_Like", "emoji_OK", "emoji_Applause",
                                "emoji_Raise hands", "emoji_Flowers"};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.theme);
    EmojiManager table;
    table.LoadEmoji(c.theme);
    ASSERT_EQ(table.size(), 5u);
    for (int i = 0; i < 5; ++i) {
      // The id is the decimal text of the position, and the same number names the picture file: id
      // 3 of the dark theme is ":/dark/res/dark/emoji/3.png" with the name kNames[3], "emoji_Raise
      // hands".
      const EmojiInfo* info = table.Find(std::to_string(i));
      ASSERT_NE(info, nullptr);
      EXPECT_EQ(info->id, std::to_string(i));
      EXPECT_EQ(info->image_path, c.prefix + std::to_string(i) + ".png");
      EXPECT_EQ(info->name, kNames[i]);
      // Every theme ships the picture.
      EXPECT_FALSE(QImage(QString::fromStdString(info->image_path)).isNull())
          << info->image_path;
    }
    // Ids are strings, and only the five exist.
    for (const char* id : {"03", "5", "-1", "", " 3", "3 "})
      EXPECT_EQ(table.Find(id), nullptr) << id;
    // A second load and a clashing entry add nothing.
    table.LoadEmoji("dark");
    table.AddEmoji("3", "other.png", "other");
    EXPECT_EQ(table.size(), 5u);
    // In the light case this is still the light path although "dark" was loaded afterwards and
    // "other.png" was offered for the same id: the first entry of an id wins. An id that is free,
    // such as "7" below, is taken in.
    EXPECT_EQ(table.Find("3")->image_path, std::string(c.prefix) + "3.png");
    table.AddEmoji("7", "seven.png", "seven");
    EXPECT_EQ(table.Find("7")->image_path, "seven.png");
  }
}

TEST(EmojiMenuTest, ButtonsReportTheirIdsAndCloseTheMenu) {
  EnsureUiThread();
  // Made on the heap because the menu deletes itself after closing; a menu on the stack would be
  // destroyed twice. The QPointer turns null when that happens, which is how the end of the test
  // sees it.
  auto* menu = new ConfEmojiMenu(nullptr);
  QPointer<ConfEmojiMenu> alive(menu);
  ASSERT_EQ(menu->actions().size(), 1);
  auto* action = qobject_cast<QWidgetAction*>(menu->actions()[0]);
  ASSERT_NE(action, nullptr);
  QWidget* row = action->defaultWidget();
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->objectName(), "emoji_widget");
  const char* const kButtons[] = {
      "emoji_like_button", "emoji_ok_button", "emoji_applause_button",
      "emoji_raise_hands_button", "emoji_flowers_button"};
  // Direct children come back in the order they were added, so the position in this list is the
  // emoji's id: buttons[3] is the raise-hands button and its click has to report "3".
  const QList<QPushButton*> buttons =
      row->findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly);
  ASSERT_EQ(buttons.size(), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(buttons[i]->objectName(), kButtons[i]);
    EXPECT_TRUE(buttons[i]->text().isEmpty());
    EXPECT_TRUE(buttons[i]->icon().isNull());
  }
  QSignalSpy chosen(menu, &ConfEmojiMenu::sig_SelectEmoji);
  menu->show();
  ASSERT_TRUE(PumpUntil([&] { return menu->isVisible(); }));
  buttons[3]->click();
  ASSERT_EQ(chosen.size(), 1);
  EXPECT_EQ(chosen[0][0].toString(), "3");
  EXPECT_FALSE(menu->isVisible());
  // The menu deletes itself once it has closed.
  ASSERT_TRUE(PumpUntil([&] {
    // A deferred deletion is normally carried out when control returns to the event loop that was
    // running when it was asked for. Sending the posted DeferredDelete events by hand makes it
    // happen inside the test body.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return alive.isNull();
  }));

  // The second menu is never shown and is driven through its slot instead. The id has to come from
  // the item's Qt::UserRole data, as the item has no text to take it from, and the test deletes
  // this menu itself.
  auto* second = new ConfEmojiMenu(nullptr);
  QSignalSpy picked(second, &ConfEmojiMenu::sig_SelectEmoji);
  QTableWidgetItem item;
  item.setData(Qt::UserRole, QStringLiteral("4"));
  second->slot_ItemClicked(&item);
  ASSERT_EQ(picked.size(), 1);
  EXPECT_EQ(picked[0][0].toString(), "4");
  delete second;
}

TEST(EmojiItemTest, PlaysWhileTheMouseIsOver) {
  EnsureUiThread();
  InitConfResources();
  EmojiItem item(QStringLiteral(":/dark/res/dark/emoji/2.png"),
                 QStringLiteral("emoji_Applause"), nullptr);
  ASSERT_NE(item.movie(), nullptr);
  EXPECT_EQ(item.movie()->scaledSize(), QSize(30, 30));
  EXPECT_EQ(item.margin(), 4);
  EXPECT_EQ(item.toolTip(), "emoji_Applause");
  EXPECT_EQ(item.movie()->state(), QMovie::NotRunning);
  EXPECT_FALSE(item.movie()->currentImage().isNull());
  QEvent enter(QEvent::Enter);
  QCoreApplication::sendEvent(&item, &enter);
  // Only Paused is ruled out here, so both a movie still running and one that has already come to
  // its end pass.
  EXPECT_NE(item.movie()->state(), QMovie::Paused);
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(&item, &leave);
  EXPECT_EQ(item.movie()->state(), QMovie::NotRunning);
  // Leaving does more than stop the movie: it also goes back to frame 0, so the item rests on the
  // first picture and the next entry starts from there.
  EXPECT_EQ(item.movie()->currentFrameNumber(), 0);
}

// --- The input and the send-key menu, over an initialised data center
// without a room.

class ChatInputTest : public testing::Test {
 protected:
  // The theme is set before Init because Init builds the emoji table from it; set afterwards, the
  // table would still hold the pictures of the earlier theme. The program folder also has to exist
  // by then, and the UI thread comes before everything that makes widgets.
  void SetUp() override {
    EnsureUiThread();
    ASSERT_TRUE(dir_.CreateUniqueTempDir());
    ASSERT_TRUE(MakeTestProgramFolder(dir_.GetPath()));
    center_ = ConfDataCenter::GetInstance(true);
    center_->parameters()->theme = "dark";
    ASSERT_TRUE(center_->Init(nullptr));
  }
  // Toasts are closed while the data center still exists, and Uninit runs before the instance is
  // destroyed. The program root is put back to none at the end, so that the temporary folder of
  // this test does not carry over into the next one.
  void TearDown() override {
    CloseNotices();
    center_->Uninit();
    ConfDataCenter::DestroyInstance();
    ConfDataCenter::SetProgramRootForTesting(std::nullopt);
  }
  ConfSettingData* settings() { return center_->settings(); }

  base::ScopedTempDir dir_;
  // Not owned here: the instance belongs to ConfDataCenter and ends with DestroyInstance in
  // TearDown, so a pointer taken from it, such as settings(), must not be used after that.
  ConfDataCenter* center_ = nullptr;
};

TEST_F(ChatInputTest, InitMakesTheEmojiTableOfTheThemeAndUninitDeletesIt) {
  ASSERT_NE(center_->emoji_manager(), nullptr);
  EXPECT_EQ(center_->emoji_manager()->size(), 5u);
  EXPECT_EQ(center_->emoji_manager()->Find("1")->image_path,
            ":/dark/res/dark/emoji/1.png");
  // Init's step again adds nothing.
  center_->InitEmojiData();
  EXPECT_EQ(center_->emoji_manager()->size(), 5u);
  // The table lives from Init to Uninit. The second Init proves that the cycle can be repeated,
  // and it leaves the center initialised for TearDown, which calls Uninit once more.
  center_->Uninit();
  EXPECT_EQ(center_->emoji_manager(), nullptr);
  ASSERT_TRUE(center_->Init(nullptr));
  EXPECT_NE(center_->emoji_manager(), nullptr);
}

TEST_F(ChatInputTest, ReturnAndEnterFollowTheSendKeySetting) {
  // With enter_send on, only Ctrl makes a difference: keyPressEvent tests no other modifier, so
  // Shift and Alt send as plain Return does. With it off, the keys without Ctrl go on to
  // QTextEdit, which knows Shift+Return as a break inside the paragraph. Where the key sends, the
  // block count stays 1, because nothing is connected to the signal here and the text "ab" is left
  // as it was.
  struct Case {
    bool enter_send;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool sends;
    // The paragraphs the input has afterwards (it held "ab").
    int blocks;
  } const kCases[] = {
      {true, Qt::Key_Return, Qt::NoModifier, true, 1},
      {true, Qt::Key_Enter, Qt::KeypadModifier, true, 1},
      {true, Qt::Key_Return, Qt::ShiftModifier, true, 1},
      {true, Qt::Key_Return, Qt::AltModifier, true, 1},
      {true, Qt::Key_Return, Qt::ControlModifier, false, 2},
      {true, Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier, false, 2},
      {false, Qt::Key_Return, Qt::NoModifier, false, 2},
      {false, Qt::Key_Enter, Qt::KeypadModifier, false, 2},
      // Shift breaks the line inside the paragraph.
      {false, Qt::Key_Return, Qt::ShiftModifier, false, 1},
      {false, Qt::Key_Return, Qt::ControlModifier, true, 1},
      {false, Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier, true, 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "enter_send " << c.enter_send << " key "
                                    << c.key << " modifiers " << c.modifiers);
    // Set before the key press and not before the edit is made, since the edit looks the setting
    // up anew for every Return or Enter.
    settings()->textmessage.enter_send = c.enter_send;
    MessageTextEdit edit(nullptr);
    edit.setPlainText(QStringLiteral("ab"));
    QTextCursor cursor = edit.textCursor();
    cursor.movePosition(QTextCursor::End);
    edit.setTextCursor(cursor);
    QSignalSpy sent(&edit, &MessageTextEdit::sig_SendMessage);
    QTest::keyClick(&edit, c.key, c.modifiers);
    EXPECT_EQ(sent.size(), c.sends ? 1 : 0);
    EXPECT_EQ(edit.document()->blockCount(), c.blocks);
    // A block count of 1 alone could also mean that the key did nothing. The line separator,
    // U+2028, in the raw text proves that the line was broken within the paragraph.
    if (c.modifiers == Qt::ShiftModifier && !c.enter_send) {
      EXPECT_TRUE(edit.document()->toRawText().contains(QChar::LineSeparator));
    }
  }
  // Other keys type as usual.
  MessageTextEdit edit(nullptr);
  QTest::keyClicks(&edit, QStringLiteral("hi"));
  EXPECT_EQ(edit.toPlainText(), "hi");
}

TEST_F(ChatInputTest, TheSendKeyMenuMarksAndSavesTheChoice) {
  const base::FilePath file = center_->folders()->user_settings_file();
  struct Case {
    bool before;
    int choice;
    bool after;
    // Whether the choice writes the settings file. Choosing what is already set changes nothing
    // and so must not write: enter_send true with kEnterSends leaves no file.
    bool saved;
  } const kCases[] = {
      {false, TextMessageSettingMenu::kEnterSends, true, true},
      {true, TextMessageSettingMenu::kEnterSends, true, false},
      {true, TextMessageSettingMenu::kControlEnterSends, false, true},
      {false, TextMessageSettingMenu::kControlEnterSends, false, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.before << " " << c.choice);
    settings()->textmessage.enter_send = c.before;
    // The file is removed before each case, so that its existence afterwards can only come from
    // this case's choice and not from an earlier save.
    base::DeleteFile(file, false);
    // The menu is made after the setting has its starting value, because the check marks tested
    // below show the state found at construction.
    TextMessageSettingMenu menu(nullptr);
    const QList<QAction*> actions = menu.actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0]->text(), "Press enter key to send message");
    EXPECT_EQ(actions[1]->text(), "Press ctrl+enter key to send message");
    EXPECT_EQ(actions[0]->data().toInt(), 0);
    EXPECT_EQ(actions[1]->data().toInt(), 1);
    EXPECT_EQ(actions[0]->isChecked(), c.before);
    EXPECT_EQ(actions[1]->isChecked(), !c.before);
    // The choice serves as an index into the actions, which holds as long as the constants follow
    // the order of the entries: the first one is Enter, the second Ctrl+Enter, as their data 0 and
    // 1 say.
    actions[c.choice]->trigger();
    EXPECT_EQ(settings()->textmessage.enter_send, c.after);
    EXPECT_EQ(base::PathExists(file), c.saved);
    if (c.saved) {
      std::string text;
      ASSERT_TRUE(base::ReadFileToString(file, &text));
      const json saved = json::parse(text, nullptr, false);
      // The fallback is the opposite of what is expected, so a file without "textmessage" or
      // without "enter_send" fails here instead of passing by a lucky default.
      EXPECT_EQ(saved.value("textmessage", json::object())
                    .value("enter_send", !c.after),
                c.after)
          << text;
    }
  }
}

TEST_F(ChatInputTest, OneAnimationPerImageName) {
  InitConfResources();
  MessageTextEdit view(nullptr);
  const QString file = QStringLiteral(":/dark/res/dark/emoji/3.png");
  for (int i = 0; i < 3; ++i) {
    // The name is added three times and its image inserted three times. AddAnimation returns early
    // for a url it already has, so together with "1" below there are two animations, not four.
    view.AddAnimation(QUrl(QStringLiteral("3")), file);
    QTextImageFormat image;
    image.setName(QStringLiteral("3"));
    view.textCursor().insertImage(image);
  }
  view.AddAnimation(QUrl(QStringLiteral("1")),
                    QStringLiteral(":/dark/res/dark/emoji/1.png"));
  EXPECT_EQ(view.animation_count(), 2);
  EXPECT_EQ(view.findChildren<QMovie*>().size(), 2);
  // The first frame is the document's image of that name.
  const QVariant image = view.document()->resource(QTextDocument::ImageResource,
                                                   QUrl(QStringLiteral("3")));
  // No event loop has run since AddAnimation, so the first frame must have been delivered inside
  // movie->start(). ShowMessage relies on the same thing when it inserts an image directly after
  // starting its animation.
  EXPECT_FALSE(image.value<QImage>().isNull());
  EXPECT_TRUE(view.CanReadImage(QStringLiteral("3")));
  EXPECT_FALSE(view.CanReadImage(QStringLiteral("not-there.png")));
}

TEST_F(ChatInputTest, PastedPicturesThatCannotBeReadAreLeftOut) {
  const base::FilePath pictures = dir_.GetPath().AppendASCII("pictures");
  ASSERT_TRUE(base::CreateDirectory(pictures));
  const QString good =
      QString::fromStdString(pictures.AppendASCII("cat.png").value());
  QImage picture(4, 4, QImage::Format_RGB32);
  picture.fill(Qt::red);
  ASSERT_TRUE(picture.save(good));
  const QString broken =
      QString::fromStdString(pictures.AppendASCII("broken.png").value());
  // The name ends in ".png" but the bytes do not decode as a picture. Such a file exists and can
  // be opened, so it tests the decoding in CanReadImage rather than the lookup of the file.
  ASSERT_TRUE(base::WriteFile(base::FilePath(broken.toStdString()), "no png"));
  const QString missing =
      QString::fromStdString(pictures.AppendASCII("missing.png").value());

  struct Case {
    const char* name;
    QString html;
    int images;
    bool toast;
  } const kCases[] = {
      {"readable", "a<img src='" + good + "'/>b", 1, false},
      {"file url", "<img src='" + QUrl::fromLocalFile(good).toString() + "'/>",
       1, false},
      {"missing", "a<img src='" + missing + "'/>b", 0, true},
      {"not a picture", "<img src='" + broken + "'/>", 0, true},
      {"remote", "x<img src='http://192.0.2.1/p.png'/>", 0, true},
      {"mixed",
       "<img src='" + good + "'/><img src='" + missing + "'/><img src='" +
           good + "'/>",
       2, true},
      {"no picture", "<b>bold</b>", 0, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Toasts of the case before are closed first; otherwise the count below would mix them with
    // those of this paste.
    CloseNotices();
    PasteEdit input;
    QMimeData data;
    // Only HTML is set, without Qt's own rich-text format, so the paste goes through the branch
    // that reads source->html().
    data.setHtml(c.html);
    input.insertFromMimeData(&data);
    int images = 0;
    for (QTextBlock b = input.document()->begin(); b.isValid(); b = b.next()) {
      for (auto it = b.begin(); !it.atEnd(); ++it) {
        // Pictures of one name next to each other share a fragment, so lengths are added up rather
        // than fragments counted. In "mixed" the missing picture is taken out from between the two
        // good ones, which can then merge into one fragment of length 2; the result is 2 either
        // way.
        if (it.fragment().charFormat().isImageFormat())
          images += it.fragment().length();
      }
    }
    EXPECT_EQ(images, c.images);
    const std::vector<ShownToast> toasts = ShownToasts();
    if (c.toast) {
      // One toast for the whole paste, however many of its pictures were left out, since the toast
      // is shown after the removal loop and not inside it.
      ASSERT_EQ(toasts.size(), 1u);
      EXPECT_EQ(toasts[0].text, "The image cannot be read.");
      EXPECT_EQ(toasts[0].duration_ms, 3000);
    } else {
      EXPECT_TRUE(toasts.empty());
    }
  }
  // Plain text that looks like markup stays text.
  PasteEdit input;
  QMimeData plain;
  // With text and no HTML the paste takes the plain-text branch, where fromPlainText keeps the
  // angle brackets as characters. No picture is made, so nothing is looked up.
  plain.setText(QStringLiteral("<img src='x.png'/>"));
  input.insertFromMimeData(&plain);
  EXPECT_EQ(input.toPlainText(), "<img src='x.png'/>");
}

// --- The chat in a room.

struct Piece {
  // In the cases below 1 is text, 2 a picture given by its name and 3 a line break, which has no
  // content.
  uint32_t type;
  std::string content;
  bool operator==(const Piece& other) const {
    return type == other.type && content == other.content;
  }
};

// GoogleTest finds this overload through the argument's namespace and uses it to print a piece
// when a comparison fails; without it the message would show raw bytes.
void PrintTo(const Piece& piece, std::ostream* out) {
  *out << "{" << piece.type << ", \"" << piece.content << "\"}";
}

// Fields absent from the JSON become type 0 and an empty content, and a record without "pieces"
// gives an empty list. A malformed record therefore shows up as a mismatch in the caller's
// comparison and not as an exception.
std::vector<Piece> PiecesOf(const json& record) {
  std::vector<Piece> pieces;
  for (const json& piece : record.value("pieces", json::array())) {
    pieces.push_back(
        {piece.value("type", 0u), piece.value("content", std::string())});
  }
  return pieces;
}

// The names of the pictures the view shows, in order.
std::vector<std::string> ViewImages(ConfTextMessageWindow* window) {
  std::vector<std::string> names;
  QTextDocument* document = window->output_edit()->document();
  for (QTextBlock b = document->begin(); b.isValid(); b = b.next()) {
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat format = it.fragment().charFormat();
      if (format.isImageFormat()) {
        // A run of equal pictures is one fragment with one object character per picture, so the
        // name is repeated by the fragment's length: two "3" side by side give {"3", "3"}.
        for (int i = 0; i < it.fragment().length(); ++i)
          names.push_back(format.toImageFormat().name().toStdString());
      }
    }
  }
  return names;
}

QString ViewText(ConfTextMessageWindow* window) {
  return window->output_edit()->toPlainText();
}

// Chooses the receiver by account ("" for "All").
void ChooseReceiver(ConfTextMessageWindow* window, const std::string& account) {
  // "All" stands first and carries no account, hence index 0 for the empty string. findData gives
  // -1 for an unknown account. The ASSERT then leaves only this helper, so the calling test
  // records the failure but goes on with the old receiver.
  CustomComboBox* combo = window->receiver_combo();
  const int index =
      account.empty() ? 0 : combo->findData(QString::fromStdString(account));
  ASSERT_GE(index, 0) << account;
  combo->setCurrentIndex(index);
}

std::vector<std::string> ReceiverItems(ConfTextMessageWindow* window) {
  std::vector<std::string> items;
  CustomComboBox* combo = window->receiver_combo();
  for (int i = 0; i < combo->count(); ++i) {
    // Each entry becomes "shown text=account", such as "Bobby=bob". "All" has no data, which makes
    // it "All=". One comparison thus covers the text, the account behind it and the order.
    items.push_back(combo->itemText(i).toStdString() + "=" +
                    combo->itemData(i).toString().toStdString());
  }
  return items;
}

// A time-of-day stamp as the view writes it.
const char kStamp[] = "\\([0-9][0-9]:[0-9][0-9]:[0-9][0-9]\\)";

// A name as a header's sentence holds it: inside a Unicode isolate (FSI
// U+2068 ... PDI U+2069), in UTF-8 and as text.
std::string Iso(const std::string& name) {
  return "\xE2\x81\xA8" + name + "\xE2\x81\xA9";
}
QString IsoText(const char* name) {
  return QString::fromStdString(Iso(name));
}

class ChatTest : public ChatRoomTest {
 protected:
  void SetUp() override {
    ChatRoomTest::SetUp();
    // A failed ASSERT in the base class returns only from its own SetUp. Without this check the
    // lines below would go on to make a window and start peers in a room that was not set up.
    if (HasFatalFailure())
      return;
    // The chat font is kept for the whole process, not in the window, so a test that ran earlier
    // could have left its own choice behind.
    ResetChatFontForTesting();
    // As at start-up: the window is made right after the entry, and the
    // others arrive later.
    window_ = MakeWindow();
    ASSERT_NE(window_, nullptr);
    // One peer with a nickname and one without, so that the tests meet both ways of naming
    // somebody: "Bobby" for bob, and the account "carl" for carl.
    ASSERT_TRUE(StartPeer("bob", "Bobby"));
    ASSERT_TRUE(StartPeer("carl", ""));
  }

  // The tests may delete this window and make another, and it may also delete itself on closing,
  // so the fixture keeps only a plain pointer and does not delete it.
  ConfTextMessageWindow* window_ = nullptr;
};

struct InputFont {
  // What a record carries when the input has no format of its own. The family is the name in the
  // settings, which goes out as it is even where no such font is installed. The colour is ARGB:
  // opaque black.
  std::string family = "microsoft yahei";
  uint32_t weight = 50;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeout = false;
  uint32_t color = 0xFF000000u;
};

// Where the cursor ends up matters: SendMessage takes the record's one font from the format at the
// cursor, not from the text as a whole, so these helpers leave it at the end.
void Html(MessageTextEdit* input, const QString& html) {
  input->setHtml(html);
  input->moveCursor(QTextCursor::End);
}

void Plain(MessageTextEdit* input, const QString& text) {
  input->setPlainText(text);
  input->moveCursor(QTextCursor::End);
}

// Formats the whole input with `apply`, leaving the cursor at the end.
void Styled(MessageTextEdit* input,
            const QString& text,
            const std::function<void(QTextCharFormat*)>& apply) {
  Plain(input, text);
  input->selectAll();
  QTextCharFormat format;
  apply(&format);
  // Merged into the selection, so that only the properties set by `apply` change. After the move
  // to the end the cursor takes the format of the character before it, which has just been
  // changed, and the record's font follows.
  input->mergeCurrentCharFormat(format);
  input->moveCursor(QTextCursor::End);
}

TEST_F(ChatTest, InputsGiveTheirMessages) {
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  // The folder has a telling name with a space in it: the expected pieces hold just "cat.png" or
  // "dog.jpg", so a path that slipped into a message would fail the comparison.
  const base::FilePath folder = dir.GetPath().AppendASCII("holiday pictures");
  ASSERT_TRUE(base::CreateDirectory(folder));
  QImage picture(6, 6, QImage::Format_RGB32);
  picture.fill(Qt::blue);
  const QString cat =
      QString::fromStdString(folder.AppendASCII("cat.png").value());
  const QString dog =
      QString::fromStdString(folder.AppendASCII("dog.jpg").value());
  ASSERT_TRUE(picture.save(cat));
  // PNG data under a ".jpg" name. The picture still has to count as readable, and it travels under
  // the name its file has.
  ASSERT_TRUE(picture.save(dog, "PNG"));
  const QString missing =
      QString::fromStdString(folder.AppendASCII("gone.png").value());
  const QString img_cat = "<img src='" + cat + "'/>";
  // Longer than the view shows of one message, which the later test of oversized records puts
  // below 4,100 characters. The peer must still receive all 5,000, as cutting belongs to the
  // display and not to the sending.
  const QString long_text(5000, QLatin1Char('x'));

  using Fill = std::function<void(MessageTextEdit*)>;
  // These helpers return functions that hold their text by value, because the functions run in the
  // loop further down, long after the helpers' own arguments are gone.
  auto plain = [](QString text) -> Fill {
    return [text](MessageTextEdit* in) { Plain(in, text); };
  };
  auto html = [](QString text) -> Fill {
    return [text](MessageTextEdit* in) { Html(in, text); };
  };
  auto styled = [](QString text,
                   std::function<void(QTextCharFormat*)> apply) -> Fill {
    return [text, apply](MessageTextEdit* in) { Styled(in, text, apply); };
  };
  InputFont bold;
  bold.weight = 75;
  bold.bold = true;
  // The two weights on either side of the limit. A font counts as bold above 57, so 63 gives bold,
  // while the medium weight of 57 does not. The weight itself is sent unchanged in both cases.
  InputFont demi;
  demi.weight = 63;
  demi.bold = true;
  InputFont medium;
  medium.weight = 57;
  InputFont italic;
  italic.italic = true;
  InputFont underline;
  underline.underline = true;
  InputFont strike;
  strike.strikeout = true;
  InputFont serif;
  serif.family = "DejaVu Serif";
  InputFont red;
  red.color = 0xFFFF0000u;
  InputFont all_styles = bold;
  all_styles.italic = all_styles.underline = all_styles.strikeout = true;

  struct Case {
    Case(const char* name,
         Fill fill,
         std::string receiver,
         std::vector<Piece> pieces,
         InputFont font = InputFont())
        : name(name),
          fill(std::move(fill)),
          receiver(std::move(receiver)),
          pieces(std::move(pieces)),
          font(std::move(font)) {}
    const char* name;
    Fill fill;
    std::string receiver;
    std::vector<Piece> pieces;  // empty: nothing is sent
    InputFont font;
  };
  // A break piece stands between blocks, not after each one: "a\n\nb" is three blocks, of which
  // the middle one is empty, and gives text, break, break, text. Every run of one format is a
  // piece of its own, but a message has only one font. So "a<i>b</i>" goes out as italic, because
  // the cursor stands after the b, and "<u>a</u>b" goes out without underline.
  const std::vector<Case> kCases = {
      {"text", plain("hello"), "", {{1, "hello"}}},
      {"unicode",
       plain(QString::fromUtf8("h\xC3\xA9llo \xE4\xBD\xA0\xE5\xA5\xBD "
                               "\xF0\x9F\x98\x80")),
       "",
       {{1, "h\xC3\xA9llo \xE4\xBD\xA0\xE5\xA5\xBD \xF0\x9F\x98\x80"}}},
      {"spaces kept", plain("  x  "), "", {{1, "  x  "}}},
      {"only a space", plain(" "), "", {{1, " "}}},
      {"tab", plain("a\tb"), "", {{1, "a\tb"}}},
      {"markup as text",
       plain("<b>not bold</b>"),
       "",
       {{1, "<b>not bold</b>"}}},
      {"long", plain(long_text), "", {{1, long_text.toStdString()}}},
      {"two paragraphs", plain("a\nb"), "", {{1, "a"}, {3, ""}, {1, "b"}}},
      {"three paragraphs",
       plain("a\nb\nc"),
       "",
       {{1, "a"}, {3, ""}, {1, "b"}, {3, ""}, {1, "c"}}},
      {"empty paragraph between",
       plain("a\n\nb"),
       "",
       {{1, "a"}, {3, ""}, {3, ""}, {1, "b"}}},
      {"leading empty paragraph", plain("\nb"), "", {{3, ""}, {1, "b"}}},
      {"trailing empty paragraph", plain("a\n"), "", {{1, "a"}, {3, ""}}},
      {"line break inside a paragraph",
       plain(QStringLiteral("a") + QChar(QChar::LineSeparator) + "b"),
       "",
       {{1,
         "a\xE2\x80\xA8"
         "b"}}},
      {"runs of formats",
       html("a<b>b</b>c"),
       "",
       {{1, "a"}, {1, "b"}, {1, "c"}}},
      {"italic run", html("a<i>b</i>"), "", {{1, "a"}, {1, "b"}}, italic},
      {"underlined run", html("<u>a</u>b"), "", {{1, "a"}, {1, "b"}}},
      {"coloured run",
       html("a<span style='color:#ff0000'>b</span>"),
       "",
       {{1, "a"}, {1, "b"}},
       red},
      {"runs in two paragraphs",
       html("<p>a<b>b</b></p><p>c</p>"),
       "",
       {{1, "a"}, {1, "b"}, {3, ""}, {1, "c"}}},
      {"picture", html(img_cat), "", {{2, "cat.png"}}},
      {"picture by file url",
       html("<img src='" + QUrl::fromLocalFile(dog).toString() + "'/>"),
       "",
       {{2, "dog.jpg"}}},
      {"text and picture",
       html("a" + img_cat + "b"),
       "",
       {{1, "a"}, {2, "cat.png"}, {1, "b"}}},
      {"two pictures side by side",
       html(img_cat + img_cat),
       "",
       {{2, "cat.png"}, {2, "cat.png"}}},
      {"picture in the second paragraph",
       html("<p>a</p><p>" + img_cat + "</p>"),
       "",
       {{1, "a"}, {3, ""}, {2, "cat.png"}}},
      {"theme picture",
       html("<img src=':/light/res/light/emoji/3.png'/>"),
       "",
       {{2, "3.png"}}},
      {"unreadable picture beside text",
       html("a<img src='" + missing + "'/>b"),
       "",
       {{1, "a"}, {1, "b"}}},
      {"only an unreadable picture",
       html("<img src='" + missing + "'/>"),
       "",
       {}},
      {"empty", plain(""), "", {}},
      {"bold",
       styled("b", [](QTextCharFormat* f) { f->setFontWeight(75); }),
       "",
       {{1, "b"}},
       bold},
      {"demi-bold counts as bold",
       styled("d", [](QTextCharFormat* f) { f->setFontWeight(63); }),
       "",
       {{1, "d"}},
       demi},
      {"medium is not bold",
       styled("m", [](QTextCharFormat* f) { f->setFontWeight(57); }),
       "",
       {{1, "m"}},
       medium},
      {"italic",
       styled("i", [](QTextCharFormat* f) { f->setFontItalic(true); }),
       "",
       {{1, "i"}},
       italic},
      {"underline",
       styled("u", [](QTextCharFormat* f) { f->setFontUnderline(true); }),
       "",
       {{1, "u"}},
       underline},
      {"strike-out",
       styled("s", [](QTextCharFormat* f) { f->setFontStrikeOut(true); }),
       "",
       {{1, "s"}},
       strike},
      {"family",
       styled("f",
              [](QTextCharFormat* f) {
                f->setFontFamily(QStringLiteral("DejaVu Serif"));
              }),
       "",
       {{1, "f"}},
       serif},
      {"colour",
       styled("c",
              [](QTextCharFormat* f) { f->setForeground(QColor(255, 0, 0)); }),
       "",
       {{1, "c"}},
       red},
      {"half-transparent colour is sent opaque",
       styled(
           "c",
           [](QTextCharFormat* f) { f->setForeground(QColor(255, 0, 0, 40)); }),
       "",
       {{1, "c"}},
       red},
      {"every style",
       styled("e",
              [](QTextCharFormat* f) {
                f->setFontWeight(75);
                f->setFontItalic(true);
                f->setFontUnderline(true);
                f->setFontStrikeOut(true);
              }),
       "",
       {{1, "e"}},
       all_styles},
      {"the font at the cursor: bold end",
       html("a<b>b</b>"),
       "",
       {{1, "a"}, {1, "b"}},
       bold},
      {"the font at the cursor: plain start",
       [](MessageTextEdit* in) {
         // Html leaves the cursor behind the bold b. Moved to the start and one step right it
         // stands after the a, whose format is plain, so the record is not bold although part of
         // its text is.
         Html(in, "a<b>b</b>");
         in->moveCursor(QTextCursor::Start);
         in->moveCursor(QTextCursor::Right);
       },
       "",
       {{1, "a"}, {1, "b"}}},
      {"to bob", plain("psst"), "bob", {{1, "psst"}}},
      {"to carl", plain("hey"), "carl", {{1, "hey"}}},
      {"to bob, two paragraphs",
       plain("x\ny"),
       "bob",
       {{1, "x"}, {3, ""}, {1, "y"}}},
      {"to bob, a picture", html(img_cat), "bob", {{2, "cat.png"}}},
      {"to carl, nothing", plain(""), "carl", {}},
      {"to all again", plain("end"), "", {{1, "end"}}},
  };

  MessageTextEdit* input = window_->input_edit();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ChooseReceiver(window_, c.receiver);
    input->clear();
    // Clearing removes the text, but the format set for the next typing can stay. Without this
    // reset, a case that expects the plain font could inherit the bold or the colour of the one
    // before it.
    input->setCurrentCharFormat(QTextCharFormat());
    c.fill(input);
    const size_t shown = window_->shown_count();
    // Microseconds since the Windows epoch, the unit in which send_time is compared below. It is
    // taken before the send, so it can serve as the lower bound.
    const uint64_t before = static_cast<uint64_t>(
        base::Time::Now().ToDeltaSinceWindowsEpoch().InMicroseconds());
    window_->SendMessage();
    // For an empty input or one with only unreadable pictures no line will reach a peer, so the
    // case ends here; waiting for one would just run into the time limit.
    if (c.pieces.empty()) {
      EXPECT_EQ(window_->shown_count(), shown);
      continue;
    }
    EXPECT_EQ(window_->shown_count(), shown + 1);
    EXPECT_TRUE(input->toPlainText().isEmpty());
    // Carl hears the texts to all too; its own are the private ones.
    const std::optional<json> line =
        c.receiver == "carl"
            ? PeerText("carl", {{"private", true}})
            : PeerText(c.receiver.empty() ? "bob" : c.receiver);
    // Checked with ASSERT since the next lines read the value. PeerText gives an empty optional
    // when no fitting line arrives.
    ASSERT_TRUE(line.has_value());
    const json record = line->value("record", json::object());
    EXPECT_EQ(PiecesOf(record), c.pieces);
    // The fallback "?" differs from the expected empty text, so the field has to be present and
    // empty; a missing field fails. The receiver fields below use the same device.
    EXPECT_EQ(record.value("version", "?"), "");
    EXPECT_EQ(record.value("sender", ""), "chair");
    EXPECT_EQ(record.value("sender_nickname", ""), "Chair");
    EXPECT_EQ(record.value("receiver", "?"), c.receiver);
    // The receiver's nickname falls back to the account: bob gives "Bobby", carl, who has none,
    // gives "carl", and a message to all leaves it empty.
    EXPECT_EQ(record.value("receiver_nickname", "?"),
              c.receiver == "bob" ? "Bobby" : c.receiver);
    EXPECT_EQ(record.value("private_chat", false), !c.receiver.empty());
    EXPECT_EQ(line->value("private", false), !c.receiver.empty());
    const uint64_t sent = record.value("send_time", uint64_t{0});
    EXPECT_GE(sent, before);
    // One minute, 60 x 1,000 x 1,000 microseconds, leaves room for a slow machine while a wrong
    // unit or epoch would still miss the range.
    EXPECT_LE(sent, before + 60u * 1000 * 1000);
    EXPECT_EQ(record.value("font_facename", ""), c.font.family);
    EXPECT_EQ(record.value("font_weight", 0u), c.font.weight);
    EXPECT_EQ(record.value("font_bold", false), c.font.bold);
    EXPECT_EQ(record.value("font_italic", false), c.font.italic);
    EXPECT_EQ(record.value("font_underline", false), c.font.underline);
    EXPECT_EQ(record.value("font_strikeout", false), c.font.strikeout);
    EXPECT_EQ(record.value("font_color", 0u), c.font.color);
  }
}

TEST_F(ChatTest, EnterAndControlEnterSendAsChosen) {
  struct Case {
    bool enter_send;
    Qt::KeyboardModifiers modifiers;
    bool sends;
  } const kCases[] = {
      {false, Qt::NoModifier, false},
      {false, Qt::ControlModifier, true},
      {true, Qt::NoModifier, true},
      {true, Qt::ControlModifier, false},
  };
  MessageTextEdit* input = window_->input_edit();
  int n = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.enter_send << " " << c.modifiers);
    center()->settings()->textmessage.enter_send = c.enter_send;
    input->clear();
    // A text with a number of its own per case, so that a line left over from an earlier case
    // cannot be taken for this one's.
    const QString text = QStringLiteral("key %1").arg(++n);
    QTest::keyClicks(input, text);
    QTest::keyClick(input, Qt::Key_Return, c.modifiers);
    if (!c.sends) {
      // The break went into the input and nothing was sent: "key 1" is followed by an empty second
      // paragraph. The case ends here, because no peer has anything to report.
      EXPECT_EQ(input->document()->blockCount(), 2);
      continue;
    }
    EXPECT_TRUE(input->toPlainText().isEmpty());
    const std::optional<json> line = PeerText("bob");
    ASSERT_TRUE(line.has_value());
    EXPECT_EQ(line->value("text", ""), text.toStdString());
  }
  // The Send button sends too.
  input->setPlainText(QStringLiteral("button"));
  window_->button(ConfTextMessageWindow::kSendButton)->click();
  const std::optional<json> line = PeerText("bob");
  ASSERT_TRUE(line.has_value());
  EXPECT_EQ(line->value("text", ""), "button");
}

TEST_F(ChatTest, PeersMessagesAppearWithTheirHeadersInOrder) {
  ASSERT_TRUE(PeerStep("bob", {{"op", "text_all"}, {"text", "one"}}));
  // The wait between the steps fixes the order. Bob and carl are separate clients, and without it
  // their messages could arrive in either order while the expected lines allow just one.
  ASSERT_TRUE(PumpUntil([&] { return window_->shown_count() == 1; }));
  ASSERT_TRUE(PeerStep(
      "carl",
      {{"op", "text_private"}, {"receiver", "chair"}, {"text", "two"}}));
  ASSERT_TRUE(PumpUntil([&] { return window_->shown_count() == 2; }));
  // Unknown piece types and unknown emoji go; the rest is shown.
  ASSERT_TRUE(PeerStep("bob", {{"op", "text_all"},
                               {"pieces",
                                {{{"type", 1}, {"content", "x"}},
                                 {{"type", 7}, {"content", "skipped"}},
                                 {{"type", 0}, {"content", "also skipped"}},
                                 {{"type", 2}, {"content", "9"}},
                                 {{"type", 2}, {"content", "03"}},
                                 {{"type", 2}, {"content", "3"}},
                                 {{"type", 3}},
                                 {{"type", 1}, {"content", "<b>y</b>"}}}}}));
  ASSERT_TRUE(PumpUntil([&] { return window_->shown_count() == 3; }));
  // A message without pieces shows nothing.
  ASSERT_TRUE(PeerStep("bob", {{"op", "text_all"}, {"pieces", json::array()}}));
  // A sender whose name field is empty is named by the room's record.
  ASSERT_TRUE(PeerStep(
      "carl",
      {{"op", "text_all"}, {"text", "unnamed"}, {"sender_nickname", ""}}));
  // The record without pieces changes no count that could be waited for. Had it been shown, its
  // header would turn up as an extra line in the comparison below, which expects four headers and
  // five body lines.
  ASSERT_TRUE(PumpUntil([&] { return window_->shown_count() == 4; }));

  // Split at both possible paragraph marks, so the comparison does not depend on which of them the
  // text holds. Empty lines are dropped afterwards for the same reason.
  const QStringList lines = ViewText(window_)
                                .split(QChar::ParagraphSeparator)
                                .join(QLatin1Char('\n'))
                                .split(QLatin1Char('\n'));
  const std::vector<std::string> expected = {
      "^" + Iso("Bobby") + " say: " + kStamp + "$",
      "^one$",
      "^" + Iso("carl") + " said to " + Iso("Chair") + ":" + kStamp +
          "\\[Private chat\\]$",
      "^two$",
      "^" + Iso("Bobby") + " say: " + kStamp + "$",
      // The picture stands in the text as the object character.
      "^x\xEF\xBF\xBC$",
      "^<b>y</b>$",
      // (carl entered without a nickname: the room names it by its
      // account.)
      "^" + Iso("carl") + " say: " + kStamp + "$",
      "^unnamed$",
  };
  std::vector<std::string> non_empty;
  for (const QString& line : lines) {
    if (!line.isEmpty())
      non_empty.push_back(line.toStdString());
  }
  ASSERT_EQ(non_empty.size(), expected.size())
      << ViewText(window_).toStdString();
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_THAT(non_empty[i], testing::MatchesRegex(expected[i])) << i;
  // Of the three emoji pieces, "9" and "03" are not in the table and leave nothing behind. The ids
  // are compared as strings, so "03" is not taken for 3.
  EXPECT_EQ(ViewImages(window_), std::vector<std::string>{"3"});
  // One animation for the one emoji shown.
  EXPECT_EQ(window_->output_edit()->animation_count(), 1);
}

TEST_F(ChatTest, TheOwnTextToAllIsShownOnceAndNeverUnread) {
  // Hidden, because an unread message can count only while the window cannot be seen. A copy of
  // the own text that was wrongly counted would then show up in unread_count.
  window_->hide();
  window_->input_edit()->setPlainText(QStringLiteral("mine"));
  window_->SendMessage();
  // Shown without waiting for the room: SendTextMessage calls ShowMessage itself as soon as the
  // session has taken the message.
  EXPECT_EQ(window_->shown_count(), 1u);
  // Bob hears it; by then the room's copy to the sender has come back.
  ASSERT_TRUE(PeerText("bob").has_value());
  ASSERT_TRUE(PeerStep("bob", {{"op", "text_all"}, {"text", "marker"}}));
  ASSERT_TRUE(PumpUntil([&] { return window_->shown_count() == 2; }));
  // Only bob's marker counts. If the room's copy of "mine" had been handled like a peer's message,
  // it would have come before the marker and made both counts one higher.
  EXPECT_EQ(window_->unread_count(), 1);
  EXPECT_EQ(ViewText(window_).count(QStringLiteral("mine")), 1);
}

TEST_F(ChatTest, EmojiChosenFromTheMenuIsSentAtOnce) {
  window_->input_edit()->setPlainText(QStringLiteral("kept"));
  window_->OnSelectEmoji(QStringLiteral("4"));
  const std::optional<json> line = PeerText("bob");
  ASSERT_TRUE(line.has_value());
  const json record = line->value("record", json::object());
  EXPECT_EQ(PiecesOf(record), (std::vector<Piece>{{2, "4"}}));
  // An emoji is sent without looking at the input, so the record has no font at all. The fallbacks
  // "?", 9 and true differ from the expected values and would expose a missing field. The text
  // waiting in the input stays untouched.
  EXPECT_EQ(record.value("font_facename", "?"), "");
  EXPECT_EQ(record.value("font_weight", 9u), 0u);
  EXPECT_EQ(record.value("font_bold", true), false);
  EXPECT_EQ(window_->input_edit()->toPlainText(), "kept");
  EXPECT_EQ(ViewImages(window_), std::vector<std::string>{"4"});
  // An id the table lacks sends nothing.
  window_->OnSelectEmoji(QStringLiteral("5"));
  window_->OnSelectEmoji(QStringLiteral("04"));
  // Still the one message from above: neither "5" nor "04" is an id of the table, so both calls
  // ended before anything was sent or shown.
  EXPECT_EQ(window_->shown_count(), 1u);
  ChooseReceiver(window_, "carl");
  window_->OnSelectEmoji(QStringLiteral("0"));
  const std::optional<json> to_carl = PeerText("carl", {{"private", true}});
  ASSERT_TRUE(to_carl.has_value());
  EXPECT_EQ(PiecesOf(to_carl->value("record", json::object())),
            (std::vector<Piece>{{2, "0"}}));
}

TEST_F(ChatTest, UnreadCountOnTheTabWhileTheChatCannotBeSeen) {
  // A participants window the panel shows first.
  struct Stand : public QWidget, public ConfDockableWindow {
    // The least a window has to offer to be docked: the widget, and the frame index that the panel
    // sets, with -1 for not docked.
    QWidget* window() override { return this; }
    int frame_index() const override { return index; }
    void SetFrameIndex(int i) override { index = i; }
    int index = -1;
  };
  auto* participants = new Stand;
  // Registered before the panel is made, so that the panel finds two windows and puts this one in
  // front. The chat is then docked but covered, which is the state in which messages count as
  // unread.
  center()->SetDockableWindow(ConfDockableKind::kParticipants, participants);
  auto panel = std::make_unique<ConfFunctionPanel>(0, nullptr);
  panel->resize(280, 600);
  panel->show();
  EXPECT_EQ(window_->frame_index(), 0);
  QAbstractButton* tab = panel->button(ConfFunctionPanel::kTextMessageButton);
  ASSERT_NE(tab, nullptr);
  EXPECT_TRUE(tab->isEnabled());
  EXPECT_EQ(tab->text(), "Text message");
  EXPECT_FALSE(window_->isVisible());
  for (int i = 1; i <= 3; ++i) {
    ASSERT_TRUE(PeerStep(
        "bob", {{"op", "text_all"}, {"text", "unseen " + std::to_string(i)}}));
    // One message at a time, so that the count is seen going through 1, 2 and 3 and not just
    // ending at 3.
    ASSERT_TRUE(PumpUntil([&] { return window_->unread_count() == i; }));
  }
  EXPECT_EQ(tab->text(), "Text message(3)");
  EXPECT_EQ(window_->windowTitle(), "Text message(3)");
  // Sending never counts.
  window_->input_edit()->setPlainText(QStringLiteral("own"));
  window_->SendMessage();
  EXPECT_EQ(window_->unread_count(), 3);
  // Bringing the chat to the front is what clears the count, and the tab's text and the window's
  // title lose their "(3)" along with it.
  center()->control_center()->SwitchFunctionPanelModule(
      0, FUNCTION_PANEL_TEXT_MESSAGE);
  EXPECT_TRUE(window_->isVisible());
  EXPECT_EQ(window_->unread_count(), 0);
  EXPECT_EQ(tab->text(), "Text message");
  EXPECT_EQ(window_->windowTitle(), "Text message");
  // Seen: nothing counts.
  ASSERT_TRUE(PeerStep("bob", {{"op", "text_all"}, {"text", "seen"}}));
  // Five by now: the three unseen ones, the own one and this one. The own message was shown too,
  // though it did not count as unread.
  ASSERT_TRUE(PumpUntil([&] { return window_->shown_count() == 5; }));
  EXPECT_EQ(window_->unread_count(), 0);
  // A message without pieces still counts while unseen.
  center()->control_center()->SwitchFunctionPanelModule(
      0, FUNCTION_PANEL_PARTICIPANTS);
  ASSERT_TRUE(PeerStep("bob", {{"op", "text_all"}, {"pieces", json::array()}}));
  // The unread count follows the arrival of a message and not what it adds to the view: with no
  // pieces ShowMessage returns early, so shown_count stays at 5 while the tab already says (1).
  ASSERT_TRUE(PumpUntil([&] { return window_->unread_count() == 1; }));
  EXPECT_EQ(window_->shown_count(), 5u);
  EXPECT_EQ(tab->text(), "Text message(1)");

  // Popped out: a window of its own, 330 x 600 in the middle of its
  // screen; the tab is disabled until it is docked back by its close.
  center()->control_center()->PopupTextMessage(0, true);
  EXPECT_EQ(window_->parentWidget(), nullptr);
  EXPECT_TRUE(window_->isWindow());
  EXPECT_TRUE(window_->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(window_->size(), QSize(330, 600));
  const QRect screen = window_->screen()->geometry();
  // Centred on its screen. On one of 1330 x 800 at the origin, the corner would be at ((1330 -
  // 330) / 2, (800 - 600) / 2), that is (500, 100).
  EXPECT_EQ(window_->pos(), QPoint(screen.x() + (screen.width() - 330) / 2,
                                   screen.y() + (screen.height() - 600) / 2));
  EXPECT_FALSE(tab->isEnabled());
  // Popping out keeps the frame index. closeEvent needs it to know where to dock back to, and
  // takes -1 to mean a window that may really close.
  EXPECT_EQ(window_->frame_index(), 0);
  // Moved away from the centre, so that the next pop-out can tell a remembered place from the
  // default one.
  window_->move(40, 50);
  // The frame index is 0, so closeEvent ignores the event and asks the control center to dock the
  // window. It therefore has a parent again afterwards and still exists.
  window_->close();
  EXPECT_NE(ConfTextMessageWindow::GetInstance(false), nullptr);
  EXPECT_NE(window_->parentWidget(), nullptr);
  EXPECT_TRUE(tab->isEnabled());
  EXPECT_EQ(panel->stack()->currentWidget(), window_);
  // The second pop-out takes the place the window had.
  center()->control_center()->PopupTextMessage(0, true);
  // SetPopup(false) saved the geometry when the window was docked, and SetPopup(true) handed it to
  // ShowDockablePopup, so the place chosen by the move is back.
  EXPECT_EQ(window_->pos(), QPoint(40, 50));
  center()->control_center()->PopupTextMessage(0, false);
  EXPECT_NE(window_->parentWidget(), nullptr);

  // Undocked, a close ends the window.
  panel->UndockWindow(ConfDockableKind::kTextMessage);
  // With the index at -1 closeEvent accepts the close, where the same call docked the window
  // before. The object then goes by a deferred deletion, so it has to be watched through a
  // QPointer.
  EXPECT_EQ(window_->frame_index(), -1);
  QPointer<ConfTextMessageWindow> alive(window_);
  window_->close();
  ASSERT_TRUE(PumpUntil([&] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return alive.isNull();
  }));
  EXPECT_EQ(ConfTextMessageWindow::GetInstance(false), nullptr);
  EXPECT_EQ(center()->GetDockableWindow(ConfDockableKind::kTextMessage),
            nullptr);
  center()->SetDockableWindow(ConfDockableKind::kParticipants, nullptr);
  // The panel takes the docked stand-in with it.
  QPointer<QWidget> stand(participants);
  panel.reset();
  delete stand.data();
}

TEST_F(ChatTest, TheReceiverListFollowsTheRoom) {
  // Arrivals, with and without a nickname, in order.
  EXPECT_EQ(ReceiverItems(window_),
            (std::vector<std::string>{"All=", "Bobby=bob", "carl=carl"}));
  ASSERT_TRUE(StopPeer("bob"));
  ASSERT_TRUE(StartPeer("dora", "Dora"));
  ASSERT_TRUE(StartPeer("eve", ""));
  EXPECT_EQ(
      ReceiverItems(window_),
      (std::vector<std::string>{"All=", "carl=carl", "Dora=dora", "eve=eve"}));
  // A list delivered twice adds nobody twice, and the own account is not
  // skipped here.
  const std::optional<QConfAttendee> dora = center()->FindAttendee("dora");
  const std::optional<QConfAttendee> self = center()->FindAttendee("chair");
  // Dora is already in the list and is also given twice in one call. The count stays 4, "All",
  // carl, dora and eve, so duplicates are caught against the list itself.
  window_->OnAttendeesAdded({*dora, *dora});
  EXPECT_EQ(window_->receiver_combo()->count(), 4);
  window_->OnAttendeesAdded({*self});
  EXPECT_EQ(window_->receiver_combo()->findData(QStringLiteral("chair")), 4);
  // Taken out again by hand, as the steps below expect a list without the own account.
  window_->receiver_combo()->removeItem(4);
  // Renamed; a nickname taken back leaves the account's name.
  ASSERT_TRUE(RenamePeer("eve", "Evelyn"));
  EXPECT_EQ(ReceiverItems(window_),
            (std::vector<std::string>{"All=", "carl=carl", "Dora=dora",
                                      "Evelyn=eve"}));
  ASSERT_TRUE(RenamePeer("carl", "Carl"));
  ASSERT_TRUE(RenamePeer("carl", ""));
  // A nickname taken back shows as "Account(carl)", unlike the plain "carl" of somebody who came
  // without one. The entry is found at index 1, because renaming changes the text and not the
  // place.
  EXPECT_EQ(window_->receiver_combo()->itemText(1), "Account(carl)");
  ChooseReceiver(window_, "eve");
  ASSERT_TRUE(RenamePeer("eve", "Eve"));
  // The chosen entry is renamed in place, so the choice itself is kept and only the text shown for
  // it changes.
  EXPECT_EQ(window_->receiver_combo()->currentText(), "Eve");
  // A receiver who leaves while chosen stays; a send says it left.
  ASSERT_TRUE(StopPeer("eve"));
  EXPECT_EQ(window_->receiver_combo()->currentText(), "Eve");
  // Removing the chosen entry would silently move the choice to somebody else, and the next
  // private text would go to the wrong person. So the entry stays and its account is noted, to be
  // removed at the next choice.
  EXPECT_EQ(window_->pending_removal(), "eve");
  window_->input_edit()->setPlainText(QStringLiteral("still there?"));
  window_->SendMessage();
  std::vector<ShownToast> toasts = ShownToasts();
  ASSERT_EQ(toasts.size(), 1u);
  EXPECT_EQ(toasts[0].text, "The user is not online.");
  EXPECT_EQ(toasts[0].duration_ms, 3000);
  EXPECT_EQ(window_->input_edit()->toPlainText(), "still there?");
  EXPECT_EQ(window_->shown_count(), 0u);
  // Closed here, so that the two toasts counted below come from the emoji and from the empty send
  // alone.
  CloseNotices();
  // An emoji too; and an empty input still hears it.
  window_->OnSelectEmoji(QStringLiteral("1"));
  window_->input_edit()->clear();
  // SendMessage checks the receiver before it looks at the text, so even an empty input gets the
  // answer that the user is not online.
  window_->SendMessage();
  EXPECT_EQ(ShownToasts().size(), 2u);
  EXPECT_EQ(window_->shown_count(), 0u);
  // Choosing another removes it.
  ChooseReceiver(window_, "dora");
  EXPECT_EQ(
      ReceiverItems(window_),
      (std::vector<std::string>{"All=", "Account(carl)=carl", "Dora=dora"}));
  EXPECT_TRUE(window_->pending_removal().empty());
  // One who leaves unchosen goes at once; one who comes back before
  // another choice stays chosen and is not doubled.
  ASSERT_TRUE(StopPeer("carl"));
  ASSERT_TRUE(StopPeer("dora"));
  // carl was not chosen and is gone at once; dora was and is only marked. When she comes back, the
  // mark is dropped and her old entry is used again, which keeps both the choice and a list
  // without doubles.
  EXPECT_EQ(window_->pending_removal(), "dora");
  ASSERT_TRUE(StartPeer("dora", "Dora"));
  EXPECT_TRUE(window_->pending_removal().empty());
  EXPECT_EQ(ReceiverItems(window_),
            (std::vector<std::string>{"All=", "Dora=dora"}));
  EXPECT_EQ(window_->receiver_combo()->currentText(), "Dora");
  // Joining a discussion group leaves "All" alone.
  emit center()->control_center()->sig_PrepareJoinGroupDiscussion(7);
  // Everybody except "All" goes, and that includes dora, who is the chosen receiver at this
  // moment: here the choice is not held back as it is when a single person leaves.
  EXPECT_EQ(ReceiverItems(window_), (std::vector<std::string>{"All="}));
}

TEST_F(ChatTest, TheFirstListComesFromTheAccountInformation) {
  // SetUp's window was made before the peers came and learned of them by their arrival. A new
  // window, made with the peers already in the room, has to find them in what is recorded about
  // the accounts.
  delete window_;
  // What the entry dialog records of the room's attendees.
  for (const char* account : {"chair", "carl", "bob", "gone"})
    center()->GetAccountInfo(account);
  window_ = MakeWindow();
  // Two of the four recorded accounts are missing: "chair" is the own one, and "gone" is not in
  // the room. bob stands before carl although carl was asked for first.
  EXPECT_EQ(ReceiverItems(window_),
            (std::vector<std::string>{"All=", "Bobby=bob", "carl=carl"}));
  EXPECT_EQ(window_->objectName(), "text_message_window");
}

// Whether the characters of `part` in the one-line `text` are laid out
// from left to right in `font`.
bool ReadsLeftToRight(const QString& text,
                      const QString& part,
                      const QFont& font) {
  const int at = text.indexOf(part);
  // A part that is not in the text counts as not reading left to right, so an unexpected header
  // fails the positive checks instead of passing unexamined.
  if (at < 0)
    return false;
  QTextLayout layout(text, font);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  // Wide enough that the text is not wrapped. All positions then lie on one line and their x
  // values can be compared.
  line.setLineWidth(100000);
  layout.endLayout();
  for (int i = at; i + 1 < at + part.size(); ++i) {
    // In text that runs left to right, the caret moves to the right with each character. In a
    // reversed run a later index has a smaller x, so the first pair that does not grow decides.
    if (line.cursorToX(i) >= line.cursorToX(i + 1))
      return false;
  }
  return true;
}

// A peer whose name holds a right-to-left override: its header's words keep
// their order, the name reversed inside its isolate only.
TEST_F(ChatTest, ANameThatOverridesTheDirectionStaysInsideItsHeader) {
  const std::string name =
      "\xE2\x80\xAE"
      "evil";  // U+202E before "evil"
  ASSERT_TRUE(StartPeer("mallory", name));
  ASSERT_TRUE(PeerStep("mallory", {{"op", "text_all"}, {"text", "hi"}}));
  ASSERT_TRUE(PumpUntil([&] { return window_->shown_count() == 1; }));
  const QTextBlock header = window_->output_edit()->document()->firstBlock();
  const QString text = header.text();
  EXPECT_TRUE(text.startsWith(QString::fromStdString(Iso(name) + " say: (")))
      << text.toStdString();
  const QFont font = header.begin().fragment().charFormat().font();
  // Only the words after the name are measured. The name itself may well be drawn reversed, as
  // that is what its override asks for within the isolate.
  EXPECT_TRUE(ReadsLeftToRight(text, QStringLiteral(" say: ("), font));
  // Without the isolate the override turns the rest of the header round.
  QString bare = text;
  bare.remove(QChar(0x2068)).remove(QChar(0x2069));
  // The counter-check: an override holds until the end of the paragraph unless an isolate ends it,
  // so without the two marks " say: (" is reversed as well. It shows that the measurement can tell
  // the difference.
  EXPECT_FALSE(ReadsLeftToRight(bare, QStringLiteral(" say: ("), font));
  // A name that closes isolates of its own cannot close this one.
  QConfTextMessage closing;
  // This name brings two closing marks, U+2069, ahead of its override. Kept as they are, the first
  // would end the header's isolate early and let the override out into the sentence.
  closing.Mutable()->set_sender("mallory");
  closing.Mutable()->set_sender_nickname(
      "\xE2\x81\xA9\xE2\x81\xA9"
      "\xE2\x80\xAE"
      "x");
  ConfTextMessage::Message* piece = closing.Mutable()->add_message_list();
  piece->set_type(1);
  piece->set_content("body");
  window_->output_edit()->clear();
  window_->ShowMessage(closing);
  const QString closed =
      window_->output_edit()->document()->firstBlock().text();
  // One mark is left, the header's own, so those of the name were taken out before it was wrapped.
  EXPECT_EQ(closed.count(QChar(0x2069)), 1) << closed.toStdString();
  EXPECT_TRUE(ReadsLeftToRight(closed, QStringLiteral(" say: ("), font));
}

TEST_F(ChatTest, HeadersAndBodiesAsTheRecordsSay) {
  auto message = [](const std::string& sender, const std::string& sender_name,
                    const std::string& receiver,
                    const std::string& receiver_name, bool is_private) {
    QConfTextMessage m;
    m.Mutable()->set_sender(sender);
    m.Mutable()->set_sender_nickname(sender_name);
    m.Mutable()->set_receiver(receiver);
    m.Mutable()->set_receiver_nickname(receiver_name);
    m.Mutable()->set_private_chat(is_private);
    ConfTextMessage::Message* piece = m.Mutable()->add_message_list();
    piece->set_type(1);
    piece->set_content("body");
    return m;
  };
  struct Case {
    // The cases cover where a name comes from: the record's nickname first ("B" although the room
    // knows bob as "Bobby"), then the room's record for the account, and nothing for "left", who
    // is unknown; an empty name gets no isolate marks either. The blue of the last two cases marks
    // a message that the own account, "chair", has sent or received.
    QConfTextMessage message;
    std::string header;  // a pattern
    QColor colour;       // the light theme's
  } const kCases[] = {
      {message("bob", "Bobby", "", "", false), Iso("Bobby") + " say: " + kStamp,
       QColor(0, 114, 193)},
      {message("bob", "", "", "", false), Iso("Bobby") + " say: " + kStamp,
       QColor(0, 114, 193)},
      {message("left", "", "", "", false), std::string(" say: ") + kStamp,
       QColor(0, 114, 193)},
      {message("bob", "B", "carl", "", true),
       Iso("B") + " said to " + Iso("carl") + ":" + kStamp +
           "\\[Private chat\\]",
       QColor(0, 114, 193)},
      {message("bob", "B", "carl", "C", false),
       Iso("B") + " said to " + Iso("C") + ":" + kStamp, QColor(0, 114, 193)},
      {message("bob", "B", "chair", "", true),
       Iso("B") + " said to " + Iso("Chair") + ":" + kStamp +
           "\\[Private chat\\]",
       QColor(0, 0, 255)},
      {message("chair", "Me", "", "", false), Iso("Me") + " say: " + kStamp,
       QColor(0, 0, 255)},
  };
  for (const Case& c : kCases) {
    // Emptying the view from outside also makes ShowMessage forget its message positions, so each
    // case starts with its header in the first block.
    window_->output_edit()->clear();
    window_->ShowMessage(c.message);
    QTextDocument* document = window_->output_edit()->document();
    const QTextBlock header = document->firstBlock();
    EXPECT_THAT(header.text().toStdString(), testing::MatchesRegex(c.header));
    EXPECT_EQ(header.begin().fragment().charFormat().foreground().color(),
              c.colour);
    EXPECT_EQ(header.begin().fragment().charFormat().font().pointSize(), 9);
    // The body indented under the header, with margins above and below.
    ASSERT_EQ(document->blockCount(), 2);
    const QTextBlock body_block = header.next();
    EXPECT_EQ(body_block.text(), "body");
    EXPECT_EQ(body_block.blockFormat().leftMargin(), 10);
    EXPECT_EQ(body_block.blockFormat().topMargin(), 5);
    EXPECT_EQ(body_block.blockFormat().bottomMargin(), 5);
    const QTextCharFormat body = body_block.begin().fragment().charFormat();
    EXPECT_EQ(body.foreground().color(), QColor(Qt::black));
  }

  // The body's font: the sender's family and styles on the local size.
  QConfTextMessage styled = message("bob", "B", "", "", false);
  styled.Mutable()->set_font_facename("DejaVu Serif");
  // A light weight together with the bold flag. The flag decides, so the body is drawn at 75, and
  // the 10 is not used.
  styled.Mutable()->set_font_weight(10);
  styled.Mutable()->set_font_bold(true);
  styled.Mutable()->set_font_italic(true);
  styled.Mutable()->set_font_underline(true);
  styled.Mutable()->set_font_strikeout(true);
  styled.Mutable()->set_font_color(0xFFFF0000u);
  // A body of paragraphs: the margin above the first and below the last.
  ConfTextMessage::Message* more = styled.Mutable()->add_message_list();
  more->set_type(3);
  more = styled.Mutable()->add_message_list();
  more->set_type(1);
  more->set_content("second");
  window_->output_edit()->clear();
  window_->ShowMessage(styled);
  QTextDocument* document = window_->output_edit()->document();
  ASSERT_EQ(document->blockCount(), 3);
  const QTextBlock first = document->firstBlock().next();
  const QTextBlock second = first.next();
  EXPECT_EQ(first.text(), "body");
  EXPECT_EQ(second.text(), "second");
  EXPECT_EQ(first.blockFormat().topMargin(), 5);
  // Just the outer edges get a margin: 5 above the first paragraph, 5 below the last, and 0 where
  // the two meet. The bottom margin is set after all the pieces are in, on the block the cursor is
  // in then.
  EXPECT_EQ(first.blockFormat().bottomMargin(), 0);
  EXPECT_EQ(second.blockFormat().topMargin(), 0);
  EXPECT_EQ(second.blockFormat().bottomMargin(), 5);
  EXPECT_EQ(second.blockFormat().leftMargin(), 10);
  const QFont font = first.begin().fragment().charFormat().font();
  EXPECT_EQ(font.family(), "DejaVu Serif");
  EXPECT_EQ(font.weight(), 75);
  EXPECT_TRUE(font.italic());
  EXPECT_TRUE(font.underline());
  EXPECT_TRUE(font.strikeOut());
  EXPECT_EQ(font.pointSize(), 9);
  styled.Mutable()->set_font_bold(false);
  // A number beyond the range of an int, to show that a peer's weight is not passed on to the
  // font: without the bold flag the body has the normal weight of 50.
  styled.Mutable()->set_font_weight(4000000000u);
  window_->output_edit()->clear();
  window_->ShowMessage(styled);
  EXPECT_EQ(window_->output_edit()
                ->document()
                ->firstBlock()
                .next()
                .begin()
                .fragment()
                .charFormat()
                .font()
                .weight(),
            50);
}

TEST_F(ChatTest, TheViewKeepsTheLatestMessages) {
  // Every second message also has a line break and an emoji. Messages thus differ in length and
  // number of paragraphs, which a trim that worked by a fixed size or by blocks would get wrong.
  auto numbered = [](int i) {
    QConfTextMessage m;
    m.Mutable()->set_sender_nickname("n");
    ConfTextMessage::Message* piece = m.Mutable()->add_message_list();
    piece->set_type(1);
    piece->set_content("message " + std::to_string(i));
    if (i % 2 == 0) {
      m.Mutable()->add_message_list()->set_type(3);
      ConfTextMessage::Message* emoji = m.Mutable()->add_message_list();
      emoji->set_type(2);
      emoji->set_content("2");
    }
    return m;
  };
  // A small cap, exactly.
  center()->settings()->textmessage.max_messages = 3;
  for (int i = 1; i <= 5; ++i)
    window_->ShowMessage(numbered(i));
  // Messages 3, 4 and 5 are left. Only 4 is even, so the view holds one picture although two were
  // inserted, and the three headers match the three messages.
  EXPECT_EQ(window_->shown_count(), 3u);
  QString text = ViewText(window_);
  EXPECT_FALSE(text.contains(QStringLiteral("message 2")));
  for (int i = 3; i <= 5; ++i)
    EXPECT_TRUE(text.contains(QStringLiteral("message %1").arg(i))) << i;
  // A trim removes the distance between the starts of the two oldest messages, so what remains
  // must begin exactly with a header; one character too many or too few would show here.
  EXPECT_TRUE(text.startsWith(IsoText("n") + QStringLiteral(" say: ")));
  EXPECT_EQ(text.count(IsoText("n") + QStringLiteral(" say: ")), 3);
  EXPECT_EQ(ViewImages(window_), (std::vector<std::string>{"2"}));
  // The default cap: the 10,001st message takes the first one's place.
  center()->settings()->textmessage.max_messages =
      ConfSettingData::kDefaultMaxChatMessages;
  window_->output_edit()->clear();
  delete window_;
  window_ = MakeWindow();
  for (int i = 1; i <= 10000; ++i)
    window_->ShowMessage(numbered(i));
  EXPECT_EQ(window_->shown_count(), 10000u);
  text = ViewText(window_);
  // The line end belongs to the search, as "message 1" alone would also be found in "message 10".
  // Message 1 is odd and has no emoji, so its text ends the paragraph.
  EXPECT_TRUE(text.contains(QStringLiteral("message 1\n")));
  window_->ShowMessage(numbered(10001));
  EXPECT_EQ(window_->shown_count(), 10000u);
  text = ViewText(window_);
  EXPECT_FALSE(text.contains(QStringLiteral("message 1\n")));
  EXPECT_TRUE(text.contains(QStringLiteral("message 2")));
  EXPECT_TRUE(text.contains(QStringLiteral("message 10001")));
  EXPECT_TRUE(text.startsWith(IsoText("n") + QStringLiteral(" say: ")));
  // Counting the headers checks the document itself and not just the window's list of starts,
  // which is what shown_count reports.
  EXPECT_EQ(text.count(IsoText("n") + QStringLiteral(" say: ")), 10000);
}

// What a peer's record may make the view hold is bounded: families only
// from the local font database (in its own spelling), names, texts and
// piece counts cut short with a mark, and the whole view's characters
// and paragraphs besides its cap on messages.
TEST_F(ChatTest, OversizedRecordsFromPeersAreCutAndTheViewStaysBounded) {
  auto record = [](const std::string& nickname, const std::string& family) {
    QConfTextMessage m;
    m.Mutable()->set_sender_nickname(nickname);
    m.Mutable()->set_font_facename(family);
    return m;
  };
  auto text_piece = [](QConfTextMessage* m, const std::string& text) {
    ConfTextMessage::Message* piece = m->Mutable()->add_message_list();
    piece->set_type(1);
    piece->set_content(text);
  };
  // The second block is the body, the first being the header, and its first fragment carries the
  // family that was finally chosen for the sender's font.
  auto body_font = [this] {
    return window_->output_edit()
        ->document()
        ->firstBlock()
        .next()
        .begin()
        .fragment()
        .charFormat()
        .font()
        .family()
        .toStdString();
  };
  // The user's own chat font is one the peers' names never give: a face
  // the database lacks is drawn in the theme's face (the application
  // font's), not in the font system's stand-in for it, which may be a serif
  // one.
  SetChatFont(QFont(QStringLiteral("DejaVu Serif"), 12));
  const QStringList installed = QFontDatabase().families();
  struct FontCase {
    // What the peer asks for. A name that differs only in case is matched and takes the database's
    // spelling; unknown names, the empty one and one of five million characters all end in the
    // same fallback.
    std::string facename;
    std::string shown;  // empty: an installed family other than the own
  } const kFonts[] = {
      {"DejaVu Sans Mono", "DejaVu Sans Mono"},
      {"dejavu sans MONO", "DejaVu Sans Mono"},
      {"No Such Family", ""},
      {"microsoft yahei", ""},
      {"SimSun", ""},
      {"Times New Roman", ""},
      {std::string(300, 'x'), ""},
      {std::string(5000000, 'D'), ""},
      {"", ""},
  };
  for (const FontCase& c : kFonts) {
    QConfTextMessage m = record("n", c.facename);
    text_piece(&m, "body");
    window_->output_edit()->clear();
    window_->ShowMessage(m);
    const std::string shown = body_font();
    if (c.shown.empty()) {
      // The fallback is the family that the application font really resolves to, so QFontInfo is
      // asked rather than QFont, which would only repeat the name that was requested.
      EXPECT_EQ(shown,
                QFontInfo(QGuiApplication::font()).family().toStdString())
          << c.facename.substr(0, 20);
      EXPECT_NE(shown, "DejaVu Serif") << c.facename.substr(0, 20);
      EXPECT_TRUE(installed.contains(QString::fromStdString(shown)))
          << shown << " for " << c.facename.substr(0, 20);
    } else {
      EXPECT_EQ(shown, c.shown) << c.facename.substr(0, 20);
    }
  }
  ResetChatFontForTesting();

  // Names, texts and pieces beyond what one message may show.
  const QString mark(QChar(0x2026));
  // Cut to 256 characters plus the mark. With the isolate marks, " say: (", the time and the
  // bracket, a line end and "hi", that makes about 278, which is why 300 is enough as a limit
  // below.
  QConfTextMessage long_name = record(std::string(10000, 'N'), "");
  text_piece(&long_name, "hi");
  QConfTextMessage long_text = record("n", "");
  text_piece(&long_text, std::string(100000, 't'));
  // A piece after the one that was cut. ShowMessage stops at the cut, so this text does not appear
  // even though it is short.
  text_piece(&long_text, "after");
  // Characters of two UTF-16 units: the cut never splits one.
  QConfTextMessage wide_text = record("n", "");
  // The single "a" shifts the pairs to odd positions, so a cut at an even length falls between the
  // two halves of a character. The whole is 6,001 UTF-16 units, well beyond what one message may
  // show.
  std::string wide = "a";
  for (int i = 0; i < 3000; ++i)
    wide += "\xF0\x9F\x98\x80";
  text_piece(&wide_text, wide);
  // A thousand pieces are taken, so the view gets 1,000 breaks: with the header and the first body
  // paragraph that is 1,002 blocks, the limit given below. The emoji record is cut at the same
  // count, but its pictures all stand in one paragraph.
  QConfTextMessage many_breaks = record("n", "");
  for (int i = 0; i < 50000; ++i)
    many_breaks.Mutable()->add_message_list()->set_type(3);
  QConfTextMessage many_emoji = record("n", "");
  for (int i = 0; i < 3000; ++i) {
    ConfTextMessage::Message* piece = many_emoji.Mutable()->add_message_list();
    piece->set_type(2);
    piece->set_content("1");
  }
  QConfTextMessage within = record("n", "");
  text_piece(&within, std::string(4000, 'w'));
  struct CutCase {
    const char* name;
    const QConfTextMessage* message;
    int max_length;  // of the view's plain text
    int max_blocks;
    bool cut;
  } const kCuts[] = {
      {"long name", &long_name, 300, 2, true},
      {"long text", &long_text, 4100, 2, true},
      {"wide text", &wide_text, 4100, 2, true},
      {"many breaks", &many_breaks, 1100, 1002, true},
      {"many emoji", &many_emoji, 1100, 2, true},
      {"within", &within, 4100, 2, false},
  };
  for (const CutCase& c : kCuts) {
    window_->output_edit()->clear();
    window_->ShowMessage(*c.message);
    const QString text = ViewText(window_);
    QTextDocument* document = window_->output_edit()->document();
    EXPECT_LE(text.size(), c.max_length) << c.name;
    EXPECT_LE(document->blockCount(), c.max_blocks) << c.name;
    // The mark appears exactly where something was left out. A message of 4,000 characters is
    // still shown whole and must not have it.
    EXPECT_EQ(text.contains(mark), c.cut) << c.name;
    // Every high half of a character must be followed by its low half. The first ASSERT keeps a
    // text that ends in a lone high half from being read past its end.
    for (int i = 0; i < text.size(); ++i) {
      if (text.at(i).isHighSurrogate()) {
        ASSERT_LT(i + 1, text.size()) << c.name;
        ASSERT_TRUE(text.at(i + 1).isLowSurrogate()) << c.name << " " << i;
      }
    }
    EXPECT_FALSE(text.contains(QChar::ReplacementCharacter)) << c.name;
  }
  EXPECT_TRUE(ViewText(window_).endsWith(QString(4000, 'w')));

  // Many families and many long messages: the oldest go before the view's
  // formats, characters or paragraphs pile up.
  center()->settings()->textmessage.max_messages = 50;
  window_->output_edit()->clear();
  // Five hundred different family names, none of them meant to exist, end up in one fallback
  // family. The number of formats therefore stays small, although the document keeps every format
  // it has once used until it is cleared.
  for (int i = 0; i < 500; ++i) {
    QConfTextMessage m = record("n", "Family " + std::to_string(i));
    text_piece(&m, "body");
    window_->ShowMessage(m);
  }
  EXPECT_LT(window_->output_edit()->document()->allFormats().size(), 40);
  center()->settings()->textmessage.max_messages =
      ConfSettingData::kDefaultMaxChatMessages;
  window_->output_edit()->clear();
  // The view's bounds, small: each trim as the default bounds give it.
  window_->SetViewBoundsForTesting(100000, 5000);
  QString words;
  // "lorem " has 6 characters, so the loop ends at 665 words or 3,990 characters. With the number
  // in front the text stays just under the 4,000 that the test above shows uncut.
  while (words.size() < 3990)
    words += QStringLiteral("lorem ");
  for (int i = 0; i < 40; ++i) {
    QConfTextMessage m = record("n", "");
    text_piece(&m, std::to_string(i) + ":" + words.toStdString());
    window_->ShowMessage(m);
  }
  QTextDocument* document = window_->output_edit()->document();
  EXPECT_LE(document->characterCount(), 100000);
  EXPECT_LT(window_->shown_count(), 40u);
  // A message takes about 4,014 characters here: 19 for the header, up to 3,993 for the body and 2
  // paragraph ends. 24 of them make 96,336 and a 25th would pass 100,000, so the count lies
  // between the two limits.
  EXPECT_GT(window_->shown_count(), 20u);
  EXPECT_TRUE(ViewText(window_).contains(QStringLiteral("39:lorem")));
  // Searched for with the line end in front, because "0:lorem" alone is also part of "30:lorem",
  // which is still in the view.
  EXPECT_FALSE(ViewText(window_).contains(QStringLiteral("\n0:lorem")));
  window_->output_edit()->clear();
  for (int i = 0; i < 12; ++i)
    window_->ShowMessage(many_breaks);
  EXPECT_LE(document->blockCount(), 5000);
  // Each of these messages has 1,002 blocks. Four make 4,008, and five would make 5,010, more than
  // the 5,000 allowed, so the paragraph bound and not the cap on messages decides.
  EXPECT_EQ(window_->shown_count(), 4u);
  // One message beyond the bounds alone still shows.
  window_->SetViewBoundsForTesting(10, 1);
  window_->ShowMessage(within);
  // The trimming stops at one message even when the bounds are still exceeded; otherwise a single
  // long message would vanish as soon as it was shown.
  EXPECT_EQ(window_->shown_count(), 1u);
  EXPECT_TRUE(ViewText(window_).endsWith(QString(4000, 'w')));
  window_->SetViewBoundsForTesting(ConfTextMessageWindow::kMaxViewCharacters,
                                   ConfTextMessageWindow::kMaxViewBlocks);
  // The view's text starts with a header, also after these trims.
  EXPECT_TRUE(
      ViewText(window_).startsWith(IsoText("n") + QStringLiteral(" say: ")));
}

TEST_F(ChatTest, TheFontButtonChangesTheChatFontForTheRun) {
  // The dialog opens on the face the input is drawn in (the settings'
  // "microsoft yahei" is not installed here).
  const QFontInfo drawn(window_->input_edit()->font());
  QFont opened_on;
  // The click below does not return while the dialog is open, so the answer has to be arranged
  // beforehand. The timer fires inside the dialog's own event loop, waits until it is visible, and
  // accepts it, which lets click() return. That also keeps the captured local alive throughout.
  QTimer::singleShot(0, [&opened_on] {
    ASSERT_TRUE(PumpUntil([&opened_on] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* dialog = widgets_testing::QtDialogOf<QFontDialog>(w);
            dialog && dialog->isVisible()) {
          // Noted before another font is set, since it is the font the dialog was opened with that
          // is compared below.
          opened_on = dialog->currentFont();
          QFont chosen(QStringLiteral("DejaVu Serif"), 12);
          dialog->setCurrentFont(chosen);
          dialog->accept();
          return true;
        }
      }
      return false;
    }));
  });
  window_->button(ConfTextMessageWindow::kFontButton)->click();
  EXPECT_EQ(opened_on.family(), drawn.family());
  EXPECT_EQ(opened_on.pointSize(), drawn.pointSize());
  EXPECT_EQ(opened_on.italic(), drawn.italic());
  EXPECT_EQ(window_->input_edit()->font().family(), "DejaVu Serif");
  EXPECT_EQ(ChatFont().family(), "DejaVu Serif");
  // Not among the settings that are saved.
  EXPECT_EQ(center()->settings()->fonts[kChatFontIndex].family(),
            "microsoft yahei");
  window_->input_edit()->setPlainText(QStringLiteral("serif"));
  window_->SendMessage();
  const std::optional<json> line = PeerText("bob");
  ASSERT_TRUE(line.has_value());
  EXPECT_EQ(line->value("record", json::object()).value("font_facename", ""),
            "DejaVu Serif");

  // A peer's message that names no face is shown on the chosen size, but
  // not in the chosen face: that is the user's own.
  const size_t shown = window_->shown_count();
  ASSERT_TRUE(PeerStep("bob", {{"op", "text_all"}, {"text", "plain"}}));
  ASSERT_TRUE(PumpUntil([&] { return window_->shown_count() == shown + 1; }));
  const QTextBlock body = window_->output_edit()->document()->lastBlock();
  ASSERT_EQ(body.text(), "plain");
  const QFont font = body.begin().fragment().charFormat().font();
  EXPECT_NE(font.family(), "DejaVu Serif");
  // Size and face go separate ways: the 12 points come from the user's choice, while the face of a
  // message that names none is the fallback and not "DejaVu Serif".
  EXPECT_EQ(font.pointSize(), 12);
  ResetChatFontForTesting();
}

// The own participant as role 1 (may read, may not write), and one of role
// 0 (restricted).
class ReadOnlyChatTest : public ChatRoomTest {
 protected:
  // Roles go by account and have to be in the description before the room starts. bob is not
  // listed and so keeps whatever role the room gives by default.
  void DescribeRoom(testserver::RoomDescription* room) override {
    room->roles["viewer"] = 1;
    room->roles["dana"] = 0;
  }
  // The account is read from a member, so that a derived fixture can enter as somebody else
  // without overriding these functions again. It must be set before SetUp enters the room.
  std::string SelfAccount() const override { return account_; }
  std::string SelfNickname() const override { return account_; }
  std::string Theme() const override { return "dark"; }
  std::string account_ = "viewer";
};

TEST_F(ReadOnlyChatTest, RoleOneReadsButCannotWrite) {
  ASSERT_TRUE(StartPeer("bob", "Bobby"));
  ConfTextMessageWindow* window = MakeWindow();
  EXPECT_FALSE(window->receiver_combo()->isEnabled());
  EXPECT_FALSE(window->input_edit()->isEnabled());
  for (int id : {0, 1, 3, 4})
    EXPECT_FALSE(window->button(id)->isEnabled()) << id;
  // Only writing is barred: the conversation view stays enabled, and the message that follows has
  // to appear in it as usual.
  EXPECT_TRUE(window->output_edit()->isEnabled());
  ASSERT_TRUE(PeerStep("bob", {{"op", "text_all"}, {"text", "hello viewer"}}));
  ASSERT_TRUE(PumpUntil([&] { return window->shown_count() == 1; }));
  EXPECT_TRUE(ViewText(window).contains(QStringLiteral("hello viewer")));
  // The dark theme's colours: another's header and the grey body.
  QTextDocument* document = window->output_edit()->document();
  // Neither sender nor receiver is "viewer", so this is the dark theme's colour for other people's
  // messages and not the green of one's own.
  EXPECT_EQ(document->firstBlock()
                .begin()
                .fragment()
                .charFormat()
                .foreground()
                .color(),
            QColor(0, 194, 193));
  EXPECT_EQ(document->firstBlock()
                .next()
                .begin()
                .fragment()
                .charFormat()
                .foreground()
                .color(),
            QColor(187, 187, 187));
}

class RestrictedChatTest : public ReadOnlyChatTest {
 protected:
  // Set in the constructor, which GoogleTest runs before SetUp; in a SetUp of this class, after
  // the base's, it would come too late for entering the room.
  RestrictedChatTest() { account_ = "dana"; }
};

TEST_F(RestrictedChatTest, ARoomThatProhibitsTextStopsRestrictedSenders) {
  ASSERT_TRUE(StartPeer("bob", "Bobby"));
  ConfTextMessageWindow* window = MakeWindow();
  EXPECT_TRUE(window->input_edit()->isEnabled());
  ASSERT_TRUE(server()->SetRoomAttribute(2, 1));
  ASSERT_TRUE(PumpUntil([&] {
    // The attribute is set at the server and reaches the client on its own time. Sending before
    // the flag has arrived would test the room as it was, and the text would go through.
    return (center()->GetRunState()->Get().mode_flags() & 0x4) != 0;
  }));
  window->input_edit()->setPlainText(QStringLiteral("blocked"));
  window->SendMessage();
  std::vector<ShownToast> toasts = ShownToasts();
  ASSERT_EQ(toasts.size(), 1u);
  EXPECT_EQ(toasts[0].text, "Current conference room prohibit text message.");
  EXPECT_EQ(toasts[0].duration_ms, 3000);
  // A refused text stays in the input, as SendMessage clears it only after a successful send. The
  // same text can therefore go out below without being typed again.
  EXPECT_EQ(window->input_edit()->toPlainText(), "blocked");
  EXPECT_EQ(window->shown_count(), 0u);
  // Emoji take the same way through SendTextMessage, so the ban holds for them as well and nothing
  // is added to the view.
  window->OnSelectEmoji(QStringLiteral("2"));
  EXPECT_EQ(window->shown_count(), 0u);
  ASSERT_TRUE(server()->SetRoomAttribute(2, 0));
  ASSERT_TRUE(PumpUntil([&] {
    return (center()->GetRunState()->Get().mode_flags() & 0x4) == 0;
  }));
  window->SendMessage();
  const std::optional<json> line = PeerText("bob");
  ASSERT_TRUE(line.has_value());
  // The flag is the only thing that has changed since the refusal, so this proves that the room's
  // setting was the cause and that lifting it takes effect without a new window.
  EXPECT_EQ(line->value("text", ""), "blocked");
  // The own header is the dark theme's green.
  EXPECT_EQ(window->output_edit()
                ->document()
                ->firstBlock()
                .begin()
                .fragment()
                .charFormat()
                .foreground()
                .color(),
            QColor(0, 200, 0));
}

}  // namespace
}  // namespace conf
