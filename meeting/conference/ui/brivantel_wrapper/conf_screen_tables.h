// The four small per-screen tables that the main frames and the video area
// read and write, by screen key 0 (the primary frame) to 7: the layout a
// frame shows now, the last of the two module layouts it showed, the last
// video layout it showed and its screen layout. A key outside 0 to 7 reads
// as 0 and is ignored when set. Also the translation of the first frame's
// video layout and the lookup of a screen by its number.
//
// UI thread, with the data center.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_SCREEN_TABLES_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_SCREEN_TABLES_H_

#include <array>
#include <cstdint>

class QScreen;

namespace conf {

inline constexpr int kMaxScreenKeys = 8;
// A frame's video layout before the settings name one.
inline constexpr int32_t kDefaultVideoLayout = 13;

class ConfScreenTables {
 public:
  using Table = std::array<int32_t, kMaxScreenKeys>;

  ConfScreenTables();

  void SetFrameMainLayout(int key, int32_t value);
  int32_t GetFrameMainLayout(int key) const;
  void SetFrameModuleLayout(int key, int32_t value);
  int32_t GetFrameModuleLayout(int key) const;
  void SetFrameVideoLayout(int key, int32_t value);
  int32_t GetFrameVideoLayout(int key) const;
  void SetFrameScreenLayout(int key, int32_t value);
  int32_t GetFrameScreenLayout(int key) const;
  // The data module a frame shows (1 whiteboard at first).
  void SetFrameDataModule(int key, int32_t value);
  int32_t GetFrameDataModule(int key) const;

  // The settings' eight default video layouts, one per screen key.
  void SetVideoLayouts(const Table& layouts) { video_ = layouts; }

  // The first frame's video layout in the codes the layout change takes.
  int32_t GetFirstFrameLayoutCode() const;
  // The first frame's video layout as stored, untranslated.
  int32_t GetFirstFrameVideoLayout() const { return video_[0]; }

 private:
  static void Set(Table* table, int key, int32_t value);
  static int32_t Get(const Table& table, int key);

  Table main_;
  Table module_;
  Table video_;
  Table screen_;
  Table data_module_;
};

// The layout code a stored video layout stands for when the first frame
// restores it; 20 for a value without one (0, 1, 2, 13, above 20).
int32_t TranslateFirstFrameLayoutCode(int32_t video_layout);

// The screen of screen number |n|. Windows names its screens "DISPLAY1"
// and so on, and a name holding "DISPLAY<n + 1>" is taken first; X11 gives
// no such names, and there screen n is the n-th screen in Qt's order.
QScreen* FindScreenByIndex(int n);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_SCREEN_TABLES_H_
