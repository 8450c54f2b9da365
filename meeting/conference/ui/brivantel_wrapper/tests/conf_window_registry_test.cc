#include "meeting/conference/ui/brivantel_wrapper/conf_window_registry.h"

#include <atomic>
#include <string>
#include <thread>

#include <QPoint>

#include "gtest/gtest.h"

namespace conf {
namespace {

int g_opened = 0;
void OpenA() {
  g_opened = 1;
}
void OpenB() {
  g_opened = 2;
}
QDialog* MakeNoDialog(QWidget*, int) {
  return nullptr;
}
void OpenForAccount(const std::string&) {}
void OpenMenu(const std::string&, const QPoint&) {}

// Every case leaves the windows it used without an entry.
class ConfWindowRegistryTest : public testing::Test {
 protected:
  void TearDown() override {
    ConfWindowRegistry::Set<ConfWindow::kVote>(nullptr);
    ConfWindowRegistry::Set<ConfWindow::kSystemSetting>(nullptr);
    ConfWindowRegistry::Set<ConfWindow::kMonitoring>(nullptr);
    ConfWindowRegistry::Set<ConfWindow::kParticipantMenu>(nullptr);
  }
};

TEST_F(ConfWindowRegistryTest, AMakerSetIsFoundUntilRemoved) {
  EXPECT_FALSE(ConfWindowRegistry::Has(ConfWindow::kVote));
  ConfWindowRegistry::Set<ConfWindow::kVote>(&OpenA);
  EXPECT_TRUE(ConfWindowRegistry::Has(ConfWindow::kVote));
  EXPECT_EQ(ConfWindowRegistry::Get<ConfWindow::kVote>(), &OpenA);
  EXPECT_EQ(ConfWindowRegistry::FindOpener(ConfWindow::kVote), &OpenA);
  // A second maker replaces the first.
  ConfWindowRegistry::Set<ConfWindow::kVote>(&OpenB);
  EXPECT_EQ(ConfWindowRegistry::Get<ConfWindow::kVote>(), &OpenB);
  // Windows of other shapes keep entries of their own.
  ConfWindowRegistry::Set<ConfWindow::kSystemSetting>(&MakeNoDialog);
  ConfWindowRegistry::Set<ConfWindow::kMonitoring>(&OpenForAccount);
  ConfWindowRegistry::Set<ConfWindow::kParticipantMenu>(&OpenMenu);
  EXPECT_EQ(ConfWindowRegistry::Get<ConfWindow::kSystemSetting>(),
            &MakeNoDialog);
  EXPECT_EQ(ConfWindowRegistry::Get<ConfWindow::kMonitoring>(),
            &OpenForAccount);
  EXPECT_EQ(ConfWindowRegistry::Get<ConfWindow::kParticipantMenu>(), &OpenMenu);
  EXPECT_EQ(ConfWindowRegistry::Get<ConfWindow::kVote>(), &OpenB);
  // Null removes the entry.
  ConfWindowRegistry::Set<ConfWindow::kVote>(nullptr);
  EXPECT_FALSE(ConfWindowRegistry::Has(ConfWindow::kVote));
  EXPECT_EQ(ConfWindowRegistry::Get<ConfWindow::kVote>(), nullptr);
  EXPECT_TRUE(ConfWindowRegistry::Has(ConfWindow::kSystemSetting));
}

TEST_F(ConfWindowRegistryTest, AScopedMakerGivesTheEntryBack) {
  // Over an entry: that entry comes back.
  ConfWindowRegistry::Set<ConfWindow::kVote>(&OpenA);
  {
    ScopedConfWindowMaker<ConfWindow::kVote> own(&OpenB);
    EXPECT_EQ(ConfWindowRegistry::Get<ConfWindow::kVote>(), &OpenB);
    {
      // Nested, and one that takes the entry away for a while.
      ScopedConfWindowMaker<ConfWindow::kVote> none(nullptr);
      EXPECT_FALSE(ConfWindowRegistry::Has(ConfWindow::kVote));
    }
    EXPECT_EQ(ConfWindowRegistry::Get<ConfWindow::kVote>(), &OpenB);
  }
  EXPECT_EQ(ConfWindowRegistry::Get<ConfWindow::kVote>(), &OpenA);
  // Over no entry: none is left.
  ConfWindowRegistry::Set<ConfWindow::kVote>(nullptr);
  {
    ScopedConfWindowMaker<ConfWindow::kVote> own(&OpenB);
    EXPECT_TRUE(ConfWindowRegistry::Has(ConfWindow::kVote));
  }
  EXPECT_FALSE(ConfWindowRegistry::Has(ConfWindow::kVote));
}

// A window named at run time gets or runs a plain opener only when its
// declared maker is one; anything else is answered with false or null and
// leaves the entries alone.
TEST_F(ConfWindowRegistryTest, AWindowNamedAtRunTimeTakesOnlyItsOwnShape) {
  ConfWindowRegistry::Set<ConfWindow::kSystemSetting>(&MakeNoDialog);
  const struct {
    ConfWindow window;
    bool takes_opener;
  } kCases[] = {
      {ConfWindow::kVote, true},
      {ConfWindow::kSubtitles, true},
      {ConfWindow::kRoomAuthority, true},
      // A dialog maker, an account's window, a side window.
      {ConfWindow::kSystemSetting, false},
      {ConfWindow::kMonitoring, false},
      {ConfWindow::kParticipantsWindow, false},
      // No maker at all, and no such window.
      {ConfWindow::kMoreAudioSetting, false},
      {static_cast<ConfWindow>(1000), false},
  };
  for (const auto& c : kCases) {
    const int window = static_cast<int>(c.window);
    EXPECT_EQ(ConfWindowRegistry::FindOpener(c.window), nullptr) << window;
    EXPECT_EQ(ConfWindowRegistry::SetOpener(c.window, &OpenA), c.takes_opener)
        << window;
    EXPECT_EQ(ConfWindowRegistry::FindOpener(c.window),
              c.takes_opener ? &OpenA : nullptr)
        << window;
    EXPECT_EQ(ConfWindowRegistry::SetOpener(c.window, nullptr), c.takes_opener)
        << window;
    EXPECT_EQ(ConfWindowRegistry::FindOpener(c.window), nullptr) << window;
  }
  // The dialog maker was never replaced by an opener.
  EXPECT_EQ(ConfWindowRegistry::Get<ConfWindow::kSystemSetting>(),
            &MakeNoDialog);
  EXPECT_FALSE(ConfWindowRegistry::Has(static_cast<ConfWindow>(1000)));
  // The opener found is the one that runs.
  g_opened = 0;
  ConfWindowRegistry::Set<ConfWindow::kVote>(&OpenB);
  ConfWindowRegistry::FindOpener(ConfWindow::kVote)();
  EXPECT_EQ(g_opened, 2);
}

// Entries may be read on one thread while another sets them: every read
// sees one whole entry.
TEST_F(ConfWindowRegistryTest, ReadersOnOtherThreadsSeeWholeEntries) {
  constexpr int kRounds = 2000;
  std::atomic<bool> torn{false};
  std::thread reader([&] {
    for (int i = 0; i < kRounds; ++i) {
      const ConfWindowOpener opener =
          ConfWindowRegistry::Get<ConfWindow::kVote>();
      if (opener && opener != &OpenA && opener != &OpenB)
        torn = true;
    }
  });
  for (int i = 0; i < kRounds; ++i)
    ConfWindowRegistry::Set<ConfWindow::kVote>(i % 2 ? &OpenA : &OpenB);
  reader.join();
  EXPECT_FALSE(torn);
}

}  // namespace
}  // namespace conf
