#include "meeting/whiteboard/analyser/ppt/office_effect_codes.h"

namespace wb {

namespace {

struct PresetRow {
  const char* preset;
  // Null: every sub-type.
  const char* sub_type;
  int code;
};

// The application's codes: 3844 appear, 3329.. fly in from the left, top,
// right, bottom, top-left, top-right, bottom-left, bottom-right; 1793 fade;
// 2817.. wipe moving left, up, right, down; 3585.. split horizontal out and
// in, vertical out and in; 769/770 blinds horizontal and vertical;
// 3073/3074 box out and in; 1025/1026 checkerboard across and down;
// 3845 circle out; 3846 diamond out; 1537 dissolve; 3337.. peek from the
// left, bottom, right, top; 2305/2306 random bars horizontal and vertical;
// 2565.. strips left-up, right-up, left-down, right-down; 3856 wedge;
// 3857.. wheel of 1, 2, 3, 4, 8 spokes; 3345.. zoom in, in slightly, out,
// out slightly, from the centre; 513 random; 3341.. crawl from the left,
// top, right, bottom; 3351.. stretch across, from the left, top, right,
// bottom; 3356 swivel; 3357 spiral; 3851 plus.
constexpr PresetRow kPresets[] = {
    {"ooo-entrance-appear", nullptr, 3844},
    {"ooo-entrance-fly-in", "from-left", 3329},
    {"ooo-entrance-fly-in", "from-top", 3330},
    {"ooo-entrance-fly-in", "from-right", 3331},
    {"ooo-entrance-fly-in", "from-bottom", 3332},
    {"ooo-entrance-fly-in", "from-top-left", 3333},
    {"ooo-entrance-fly-in", "from-top-right", 3334},
    {"ooo-entrance-fly-in", "from-bottom-left", 3335},
    {"ooo-entrance-fly-in", "from-bottom-right", 3336},
    {"ooo-entrance-fade-in", nullptr, 1793},
    // A wipe "from the left" reveals from the left edge: it moves right.
    {"ooo-entrance-wipe", "from-left", 2819},
    {"ooo-entrance-wipe", "from-right", 2817},
    {"ooo-entrance-wipe", "from-top", 2820},
    {"ooo-entrance-wipe", "from-bottom", 2818},
    {"ooo-entrance-split", "horizontal-out", 3585},
    {"ooo-entrance-split", "horizontal-in", 3586},
    {"ooo-entrance-split", "vertical-out", 3587},
    {"ooo-entrance-split", "vertical-in", 3588},
    {"ooo-entrance-venetian-blinds", "horizontal", 769},
    {"ooo-entrance-venetian-blinds", "vertical", 770},
    {"ooo-entrance-box", "out", 3073},
    {"ooo-entrance-box", "in", 3074},
    {"ooo-entrance-checkerboard", "across", 1025},
    {"ooo-entrance-checkerboard", "downward", 1026},
    {"ooo-entrance-circle", "out", 3845},
    {"ooo-entrance-diamond", "out", 3846},
    {"ooo-entrance-dissolve-in", nullptr, 1537},
    {"ooo-entrance-peek-in", "from-left", 3337},
    {"ooo-entrance-peek-in", "from-bottom", 3338},
    {"ooo-entrance-peek-in", "from-right", 3339},
    {"ooo-entrance-peek-in", "from-top", 3340},
    {"ooo-entrance-random-bars", "horizontal", 2305},
    {"ooo-entrance-random-bars", "vertical", 2306},
    {"ooo-entrance-diagonal-squares", "left-to-top", 2565},
    {"ooo-entrance-diagonal-squares", "right-to-top", 2566},
    {"ooo-entrance-diagonal-squares", "left-to-bottom", 2567},
    {"ooo-entrance-diagonal-squares", "right-to-bottom", 2568},
    {"ooo-entrance-wedge", nullptr, 3856},
    {"ooo-entrance-wheel", "1", 3857},
    {"ooo-entrance-wheel", "2", 3858},
    {"ooo-entrance-wheel", "3", 3859},
    {"ooo-entrance-wheel", "4", 3860},
    {"ooo-entrance-wheel", "8", 3861},
    {"ooo-entrance-zoom", "in", 3345},
    {"ooo-entrance-zoom", "in-slightly", 3346},
    {"ooo-entrance-zoom", "out", 3347},
    {"ooo-entrance-zoom", "out-slightly", 3348},
    {"ooo-entrance-zoom", "in-from-screen-center", 3349},
    {"ooo-entrance-random", nullptr, 513},
    {"ooo-entrance-crawl-in", "from-left", 3341},
    {"ooo-entrance-crawl-in", "from-top", 3342},
    {"ooo-entrance-crawl-in", "from-right", 3343},
    {"ooo-entrance-crawl-in", "from-bottom", 3344},
    {"ooo-entrance-stretchy", "across", 3351},
    {"ooo-entrance-stretchy", "from-left", 3352},
    {"ooo-entrance-stretchy", "from-top", 3353},
    {"ooo-entrance-stretchy", "from-right", 3354},
    {"ooo-entrance-stretchy", "from-bottom", 3355},
    {"ooo-entrance-swivel", nullptr, 3356},
    {"ooo-entrance-spiral-in", nullptr, 3357},
    {"ooo-entrance-plus", "out", 3851},
};

// LibreOffice's TransitionType and TransitionSubType numbers.
constexpr int kBarWipe = 1;
constexpr int kBarnDoorWipe = 4;
constexpr int kIrisWipe = 12;
constexpr int kEllipseWipe = 17;
constexpr int kMiscShapeWipe = 21;
constexpr int kPinWheelWipe = 23;
constexpr int kFanWipe = 25;
constexpr int kPushWipe = 35;
constexpr int kSlideWipe = 36;
constexpr int kFade = 37;
constexpr int kRandomBarWipe = 38;
constexpr int kCheckerboardWipe = 39;
constexpr int kDissolve = 40;
constexpr int kBlindsWipe = 41;
constexpr int kRandom = 42;

constexpr int kAny = -1;
constexpr int kLeftToRight = 1;
constexpr int kTopToBottom = 2;
constexpr int kVertical = 13;
constexpr int kHorizontal = 14;
constexpr int kDown = 19;
constexpr int kRectangle = 25;
constexpr int kDiamond = 26;
constexpr int kCircle = 27;
constexpr int kTwoBladeVertical = 37;
constexpr int kFourBlade = 39;
constexpr int kCenterTop = 48;
constexpr int kFromLeft = 97;
constexpr int kFromTop = 98;
constexpr int kFromRight = 99;
constexpr int kFromBottom = 100;
constexpr int kCrossfade = 101;
constexpr int kFadeOverColor = 104;
constexpr int kThreeBlade = 105;
constexpr int kEightBlade = 106;
constexpr int kOneBlade = 107;
constexpr int kAcross = 108;

struct TransitionRow {
  int type;
  int sub_type;
  // -1 either direction, 0 forwards, 1 backwards.
  int reverse;
  int code;
};

// 3849 fade smoothly, 1793 fade through black, 1537 dissolve, 513 random,
// 2817.. wipe left, up, right, down; 769/770 blinds; 1025/1026
// checkerboard; 2305/2306 random bars; 3852.. push down, left, right, up;
// 1281.. cover left, up, right, down; 2049.. uncover left, up, right, down;
// 3073/3074 box out and in; 3845 circle; 3846 diamond; 3585.. split;
// 3856 wedge; 3857.. wheel.
constexpr TransitionRow kTransitions[] = {
    {kFade, kCrossfade, -1, 3849},
    {kFade, kFadeOverColor, -1, 1793},
    {kFade, kAny, -1, 1793},
    {kDissolve, kAny, -1, 1537},
    {kRandom, kAny, -1, 513},
    {kBarWipe, kLeftToRight, 0, 2819},
    {kBarWipe, kLeftToRight, 1, 2817},
    {kBarWipe, kTopToBottom, 0, 2820},
    {kBarWipe, kTopToBottom, 1, 2818},
    {kBlindsWipe, kVertical, -1, 770},
    {kBlindsWipe, kHorizontal, -1, 769},
    {kCheckerboardWipe, kAcross, -1, 1025},
    {kCheckerboardWipe, kDown, -1, 1026},
    {kRandomBarWipe, kVertical, -1, 2306},
    {kRandomBarWipe, kHorizontal, -1, 2305},
    {kPushWipe, kFromTop, -1, 3852},
    {kPushWipe, kFromRight, -1, 3853},
    {kPushWipe, kFromLeft, -1, 3854},
    {kPushWipe, kFromBottom, -1, 3855},
    {kSlideWipe, kFromRight, 0, 1281},
    {kSlideWipe, kFromBottom, 0, 1282},
    {kSlideWipe, kFromLeft, 0, 1283},
    {kSlideWipe, kFromTop, 0, 1284},
    {kSlideWipe, kFromLeft, 1, 2049},
    {kSlideWipe, kFromTop, 1, 2050},
    {kSlideWipe, kFromRight, 1, 2051},
    {kSlideWipe, kFromBottom, 1, 2052},
    {kIrisWipe, kRectangle, 0, 3073},
    {kIrisWipe, kRectangle, 1, 3074},
    {kEllipseWipe, kCircle, 0, 3845},
    {kMiscShapeWipe, kDiamond, 0, 3846},
    {kBarnDoorWipe, kHorizontal, 0, 3585},
    {kBarnDoorWipe, kHorizontal, 1, 3586},
    {kBarnDoorWipe, kVertical, 0, 3587},
    {kBarnDoorWipe, kVertical, 1, 3588},
    {kFanWipe, kCenterTop, -1, 3856},
    {kPinWheelWipe, kOneBlade, -1, 3857},
    {kPinWheelWipe, kTwoBladeVertical, -1, 3858},
    {kPinWheelWipe, kThreeBlade, -1, 3859},
    {kPinWheelWipe, kFourBlade, -1, 3860},
    {kPinWheelWipe, kEightBlade, -1, 3861},
};

}  // namespace

int EntryEffectOfPreset(const std::string& preset,
                        const std::string& sub_type) {
  for (const PresetRow& row : kPresets) {
    if (preset == row.preset && (!row.sub_type || sub_type == row.sub_type))
      return row.code;
  }
  return 0;
}

std::vector<std::string> KnownPresets() {
  std::vector<std::string> known;
  for (const PresetRow& row : kPresets) {
    known.push_back(row.sub_type ? std::string(row.preset) + "/" + row.sub_type
                                 : std::string(row.preset));
  }
  return known;
}

int TransitionEffectOf(int type, int sub_type, bool reverse) {
  for (const TransitionRow& row : kTransitions) {
    if (type == row.type &&
        (row.sub_type == kAny || sub_type == row.sub_type) &&
        (row.reverse < 0 || (row.reverse == 1) == reverse)) {
      return row.code;
    }
  }
  return 0;
}

}  // namespace wb
