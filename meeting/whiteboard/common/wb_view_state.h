// The view-state values that documents, the engine and its observers pass
// around: zoom, slide show, view position and slide steps of one document,
// the room-wide scene and the announced synchronisation user. The document
// scene (WBDocScene) stores them field by field; the accessors here read
// and write them in that record.
#ifndef MEETING_WHITEBOARD_COMMON_WB_VIEW_STATE_H_
#define MEETING_WHITEBOARD_COMMON_WB_VIEW_STATE_H_

#include <cstdint>
#include <string>

#include "meeting/whiteboard/common/wb_id.h"
#include "meeting/whiteboard/common/wb_records.h"

namespace wb {

// Mode 0 uses the value (thousandths); modes 1 (fit page) and 2 (fit width)
// ignore it.
struct WBZoom {
  WBZoom() = default;
  WBZoom(int32_t mode, int32_t value) : mode(mode), value(value) {}
  static WBZoom FromMode(int32_t mode) { return {mode, mode == 0 ? 1000 : 0}; }
  // Equal modes, and for mode 0 equal values.
  bool SameAs(const WBZoom& other) const {
    return mode == other.mode && (mode != 0 || value == other.value);
  }
  friend bool operator==(const WBZoom&, const WBZoom&) = default;

  int32_t mode = 0;
  int32_t value = 1000;
};

struct WBPlayState {
  friend bool operator==(const WBPlayState&, const WBPlayState&) = default;

  // Non-zero while a slide show runs.
  int32_t playing = 0;
  int32_t param1 = 0;
  int32_t param2 = 1;
  WBID startPage;
};

struct WBDocView {
  // Reset views are equal whatever their x and y.
  bool SameAs(const WBDocView& other) const {
    return reset == other.reset &&
           (reset != 0 || (x == other.x && y == other.y));
  }

  // 1: the default position; 0: x and y hold the position.
  uint8_t reset = 1;
  int32_t x = 0;
  int32_t y = 0;
};

struct WBSlideStep {
  friend bool operator==(const WBSlideStep&, const WBSlideStep&) = default;

  // Slide steps of the page (1 for a plain page).
  int32_t count = 0;
  // -1: not played.
  int32_t current = -1;
};

// The room-wide whiteboard scene (the body of SyncWBScene).
struct WBScene {
  friend bool operator==(const WBScene&, const WBScene&) = default;

  WBID activeDoc;
  int32_t reserved = 0;
  bool thumbViewShown = false;
  std::string reservedText;
};

// The last user that announced a synchronisation state (the body of
// UserSync).
struct WBSyncUser {
  friend bool operator==(const WBSyncUser&, const WBSyncUser&) = default;

  int32_t syncState = 0;
  int32_t userSlot = -1;
  std::string userId;
};

// The document scene's fields as the values above.
inline WBZoom GetSceneZoom(const WBDocScene& scene) {
  return {scene.zoomMode, scene.zoomScale};
}
inline void SetSceneZoom(WBDocScene& scene, const WBZoom& zoom) {
  scene.zoomMode = zoom.mode;
  scene.zoomScale = zoom.value;
}
inline WBPlayState GetScenePlayState(const WBDocScene& scene) {
  return {scene.playMode, scene.playParamA, scene.playParamB,
          scene.playStartPage};
}
inline void SetScenePlayState(WBDocScene& scene, const WBPlayState& state) {
  scene.playMode = state.playing;
  scene.playParamA = state.param1;
  scene.playParamB = state.param2;
  scene.playStartPage = state.startPage;
}
inline WBDocView GetSceneView(const WBDocScene& scene) {
  return {static_cast<uint8_t>(scene.viewFlag ? 1 : 0), scene.viewX,
          scene.viewY};
}
inline void SetSceneView(WBDocScene& scene, const WBDocView& view) {
  scene.viewFlag = view.reset != 0;
  scene.viewX = view.x;
  scene.viewY = view.y;
}
inline WBSlideStep GetSceneSteps(const WBDocScene& scene) {
  return {scene.slideStepCount, scene.slideStep};
}
inline void SetSceneSteps(WBDocScene& scene, const WBSlideStep& steps) {
  scene.slideStepCount = steps.count;
  scene.slideStep = steps.current;
}

}  // namespace wb

#endif  // MEETING_WHITEBOARD_COMMON_WB_VIEW_STATE_H_
