// The four bars WhiteboardWrapper plays towards the whiteboard views, each
// a face of its own: the views' interfaces share operation names (every
// bar has its SetTarget and GetTarget; the tool bar and the document view
// observer both have OnShownDocChanged), which one class could not
// implement apart. A face keeps its target; the face of the tool bar and
// the document observer hand their shown-document calls on under names of
// their own, and the analysis face keeps the document it shows.
#ifndef MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WHITEBOARD_WRAPPER_FACES_H_
#define MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WHITEBOARD_WRAPPER_FACES_H_

#include "meeting/whiteboard/views/ui_base/wb_views_interface.h"

class WBDocRunObserverFace : public wb::IWBViews::DocRunStateChangeObserver {
 public:
  void OnShownDocChanged(const wb::WBID& old_id,
                         const wb::WBID& new_id) override {
    OnRunShownDocChanged(old_id, new_id);
  }

 protected:
  virtual void OnRunShownDocChanged(const wb::WBID& old_id,
                                    const wb::WBID& new_id) = 0;
};

class WBTabBarWrapper : public wb::IWBTabBar {
 public:
  void SetTarget(Target* target) override { target_ = target; }
  Target* GetTarget() const override { return target_; }

 private:
  Target* target_ = nullptr;
};

class WBToolBarWrapper : public wb::IWBToolBar {
 public:
  void SetTarget(Target* target) override { target_ = target; }
  Target* GetTarget() const override { return target_; }
  void OnShownDocChanged(const wb::WBID& old_id,
                         const wb::WBID& new_id) override {
    OnToolBarShownDocChanged(old_id, new_id);
  }

 protected:
  virtual void OnToolBarShownDocChanged(const wb::WBID& old_id,
                                        const wb::WBID& new_id) = 0;

 private:
  Target* target_ = nullptr;
};

class WBPopupMenuWrapper : public wb::IWBPopupMenu {
 public:
  void SetTarget(Target* target) override { target_ = target; }
  Target* GetTarget() const override { return target_; }

 private:
  Target* target_ = nullptr;
};

class WBAnalysisWrapper : public wb::IWBAnalysisWindow {
 public:
  void SetTarget(Target* target) override { target_ = target; }
  Target* GetTarget() const override { return target_; }
  void SetDocId(const wb::WBID& id) override { document_ = id; }
  wb::WBID GetDocId() const override { return document_; }

 private:
  Target* target_ = nullptr;
  wb::WBID document_{-1, std::string()};
};

#endif  // MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WHITEBOARD_WRAPPER_FACES_H_
