// How each screen layout code (1 to 20) arranges a frame's video area: the
// root container's layout type, its fixed cell count (-1 when the count
// follows the videos) and whether the count follows the videos. The video
// area lays out its cells by this table, and the build draws the layout
// dialog's pictures from it.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VIDEO_CONTAINER_CONF_SCREEN_LAYOUTS_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VIDEO_CONTAINER_CONF_SCREEN_LAYOUTS_H_

namespace conf {

struct ScreenLayoutRow {
  int code;
  int type;
  int fixed;
  bool follows;
};

inline constexpr ScreenLayoutRow kScreenLayouts[] = {
    {1, 5, -1, true},    {2, 4, 2, false},   {3, 1, -1, true},
    {4, 2, -1, true},    {5, 3, -1, true},   {6, 4, 2, false},
    {7, 7, -1, false},   {8, 8, -1, false},  {9, 9, -1, false},
    {10, 10, -1, false}, {11, 11, -1, true}, {12, 12, -1, true},
    {13, 0, -1, true},   {14, 0, 1, false},  {15, 6, -1, false},
    {16, 0, 4, false},   {17, 0, 9, false},  {18, 0, 16, false},
    {19, 0, 25, false},  {20, 13, -1, true},
};

// The places of the layout types with a fixed arrangement (6 to 10); 0 for
// the others.
inline constexpr int FixedPlacesOfLayoutType(int type) {
  switch (type) {
    case 6:
      return 2;
    case 7:
    case 8:
      return 3;
    case 9:
    case 10:
      return 5;
    default:
      return 0;
  }
}

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VIDEO_CONTAINER_CONF_SCREEN_LAYOUTS_H_
