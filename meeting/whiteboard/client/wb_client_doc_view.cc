// The document's view state: page switches, the slide show, the view
// position, the name, locally and as received.
#include "meeting/whiteboard/client/wb_client_doc.h"
#include "meeting/whiteboard/client/wb_engine_context.h"

namespace wb {

bool WBClientDoc::ViewCommandsSent() const {
  return context_->sync_mode() != 0;
}

void WBClientDoc::UpdateActivePageFields() {
  IWBPage* page = GetPage(activeIndex_);
  if (!page)
    return;
  scene_.currentPage = page->GetId();
  SetSceneSteps(scene_,
                pages_[static_cast<size_t>(activeIndex_)]->GetSlideSteps());
}

void WBClientDoc::SetView(const WBDocView& view) {
  if (IWBPage* page = GetPage(viewIndex_))
    scene_.viewPage = page->GetId();
  SetSceneView(scene_, view);
}

void WBClientDoc::ResetSlideSteps(int32_t from) {
  for (int32_t i = std::max(from, 0); i < GetPageCount(); ++i)
    pages_[static_cast<size_t>(i)]->ResetSlideStep();
}

int WBClientDoc::SwitchPage(int32_t index, bool reset_view) {
  if (index < 0 || index >= GetPageCount())
    return kWBRefused;
  IWBPage* old_page = GetActivePage();
  if (!old_page || index == activeIndex_)
    return kWBOk;
  activeIndex_ = index;
  UpdateActivePageFields();
  IWBPage* page = GetActivePage();
  SwitchPageCommand command;
  command.doc = info_.doc;
  command.page = page->GetId();
  if (reset_view) {
    viewIndex_ = activeIndex_;
    SetView(WBDocView());
  }
  command.viewPage = scene_.viewPage;
  const WBDocView view = GetView();
  command.viewFlag = view.reset != 0;
  command.viewX = view.x;
  command.viewY = view.y;
  Notify(
      [&](IWBClientObserver* o) { o->OnPageSwitched(this, old_page, page); });
  context_->SendCommand(command, ViewCommandsSent());
  return kWBOk;
}

int WBClientDoc::SwitchPage(IWBPage* page, bool reset_view) {
  return page ? SwitchPage(page->GetIndex(), reset_view) : kWBRefused;
}

int WBClientDoc::ApplySwitchPage(const SwitchPageCommand& command) {
  IWBPage* old_page = GetActivePage();
  if (!old_page)
    return kWBRefused;
  const int32_t index = FindPageIndex(command.page);
  if (index < 0)
    return kWBOk;
  activeIndex_ = index;
  UpdateActivePageFields();
  const int32_t view_index = FindPageIndex(command.viewPage);
  if (view_index >= 0) {
    viewIndex_ = view_index;
    scene_.viewPage = command.viewPage;
    SetSceneView(scene_, {static_cast<uint8_t>(command.viewFlag ? 1 : 0),
                          command.viewX, command.viewY});
  }
  IWBPage* page = GetActivePage();
  Notify(
      [&](IWBClientObserver* o) { o->OnPageSwitched(this, old_page, page); });
  return kWBOk;
}

int WBClientDoc::PlaySlide(const WBPlayState& state) {
  const WBPlayState current = GetPlayState();
  if (pages_.empty() ||
      (state.playing == current.playing && state.param1 == current.param1 &&
       state.param2 == current.param2)) {
    return kWBOk;
  }
  IWBPage* old_page = GetActivePage();
  WBPlayState next = state;
  next.startPage = pages_.front()->id();
  SetScenePlayState(scene_, next);
  activeIndex_ = 0;
  UpdateActivePageFields();
  viewIndex_ = 0;
  SetView(WBDocView());
  ResetSlideSteps(0);
  UpdateActivePageFields();
  PlaySlideCommand command;
  command.doc = info_.doc;
  command.playMode = next.playing;
  command.playParamA = next.param1;
  command.playParamB = next.param2;
  command.playStartPage = next.startPage;
  context_->SendCommand(command, ViewCommandsSent());
  IWBPage* first = pages_.front().get();
  Notify([&](IWBClientObserver* o) {
    o->OnPlaySlideChanged(this, old_page, current, first, next);
  });
  return kWBOk;
}

int WBClientDoc::StopSlide() {
  const WBPlayState current = GetPlayState();
  if (current.playing == 0)
    return kWBOk;
  WBPlayState next = current;
  next.playing = 0;
  SetScenePlayState(scene_, next);
  PlaySlideCommand command;
  command.doc = info_.doc;
  command.playMode = 0;
  command.playParamA = next.param1;
  command.playParamB = next.param2;
  command.playStartPage = next.startPage;
  context_->SendCommand(command, ViewCommandsSent());
  IWBPage* page = GetActivePage();
  Notify([&](IWBClientObserver* o) {
    o->OnPlaySlideChanged(this, page, current, page, next);
  });
  return kWBOk;
}

int WBClientDoc::ResetSlides() {
  ResetSlideSteps(0);
  UpdateActivePageFields();
  return kWBOk;
}

int WBClientDoc::ApplyPlaySlide(const PlaySlideCommand& command) {
  const WBPlayState current = GetPlayState();
  const WBPlayState next{command.playMode, command.playParamA,
                         command.playParamB, command.playStartPage};
  if (next == current)
    return kWBOk;
  const int32_t start = FindPageIndex(command.playStartPage);
  if (start < 0)
    return kWBRefused;
  IWBPage* old_page = GetActivePage();
  SetScenePlayState(scene_, next);
  if (next.playing != 0) {
    activeIndex_ = start;
    UpdateActivePageFields();
    viewIndex_ = activeIndex_;
    SetView(WBDocView());
    ResetSlideSteps(activeIndex_ + 1);
  }
  IWBPage* page = GetActivePage();
  Notify([&](IWBClientObserver* o) {
    o->OnPlaySlideChanged(this, old_page, current, page, next);
  });
  return kWBOk;
}

int WBClientDoc::SwitchSlide(int32_t index, const WBSlideStep& step) {
  if (index < 0 || index >= GetPageCount())
    return kWBOk;
  WBClientPage* page = pages_[static_cast<size_t>(index)].get();
  if (index == activeIndex_ && page->GetSlideSteps() == step) {
    Notify([&](IWBClientObserver* o) {
      o->OnSlideSwitched(this, page, step, page, step);
    });
    return kWBOk;
  }
  IWBPage* old_page = GetActivePage();
  const WBSlideStep old_step = page->GetSlideSteps();
  activeIndex_ = index;
  viewIndex_ = activeIndex_;
  SetView(WBDocView());
  page->set_slide_steps(step);
  UpdateActivePageFields();
  Notify([&](IWBClientObserver* o) {
    o->OnSlideSwitched(this, old_page, old_step, page, step);
  });
  SwitchSlideCommand command;
  command.doc = info_.doc;
  command.page = page->id();
  command.slideStepCount = step.count;
  command.slideStep = step.current;
  context_->SendCommand(command, ViewCommandsSent());
  return kWBOk;
}

int WBClientDoc::SwitchSlide(IWBPage* page, const WBSlideStep& step) {
  return page ? SwitchSlide(page->GetIndex(), step) : kWBRefused;
}

int WBClientDoc::ApplySwitchSlide(const SwitchSlideCommand& command) {
  const int32_t index = FindPageIndex(command.page);
  if (index < 0)
    return kWBOk;
  WBClientPage* page = pages_[static_cast<size_t>(index)].get();
  IWBPage* old_page = GetActivePage();
  const WBSlideStep old_step = page->GetSlideSteps();
  activeIndex_ = index;
  UpdateActivePageFields();
  viewIndex_ = activeIndex_;
  SetView(WBDocView());
  if (!IsPlaying()) {
    const WBPlayState previous = GetPlayState();
    WBPlayState next = previous;
    next.playing = 1;
    SetScenePlayState(scene_, next);
    ResetSlideSteps(activeIndex_ + 1);
    Notify([&](IWBClientObserver* o) {
      o->OnPlaySlideChanged(this, old_page, previous, page, next);
    });
  } else if (page->GetSlideSteps().current != -1) {
    ResetSlideSteps(activeIndex_ + 1);
  }
  const WBSlideStep step{command.slideStepCount, command.slideStep};
  page->set_slide_steps(step);
  UpdateActivePageFields();
  Notify([&](IWBClientObserver* o) {
    o->OnSlideSwitched(this, old_page, old_step, page, step);
  });
  return kWBOk;
}

int WBClientDoc::SyncDocView(int32_t index, const WBPoint& position) {
  if (index < 0 || index >= GetPageCount())
    return kWBRefused;
  const WBDocView view{0, position.x, position.y};
  const WBDocView old_view = GetView();
  if (index == viewIndex_ && old_view.reset == 0 && old_view.x == view.x &&
      old_view.y == view.y) {
    return kWBOk;
  }
  IWBPage* old_page = GetPage(viewIndex_);
  viewIndex_ = index;
  SetView(view);
  SyncDocViewCommand command;
  command.doc = info_.doc;
  command.page = scene_.viewPage;
  command.viewFlag = false;
  command.viewX = view.x;
  command.viewY = view.y;
  command.zoomMode = scene_.zoomMode;
  command.zoomScale = scene_.zoomScale;
  command.viewValue3 = scene_.sceneValue;
  context_->SendCommand(command, ViewCommandsSent());
  IWBPage* page = GetPage(viewIndex_);
  Notify([&](IWBClientObserver* o) {
    o->OnDocViewChanged(this, old_page, old_view, page, view);
  });
  return kWBOk;
}

int WBClientDoc::ApplySyncDocView(const SyncDocViewCommand& command) {
  const int32_t index = FindPageIndex(command.page);
  if (index < 0)
    return kWBOk;
  const WBDocView view{static_cast<uint8_t>(command.viewFlag ? 1 : 0),
                       command.viewX, command.viewY};
  const WBZoom zoom{command.zoomMode, command.zoomScale};
  const WBDocView old_view = GetView();
  const WBZoom old_zoom = GetZoom();
  if (command.page == scene_.viewPage && view.SameAs(old_view) &&
      zoom.SameAs(old_zoom)) {
    return kWBOk;
  }
  IWBPage* old_page = GetPage(viewIndex_);
  viewIndex_ = index;
  scene_.viewPage = command.page;
  SetSceneView(scene_, view);
  const int32_t old_rotation = GetRotation();
  SetRotation(command.viewValue3);
  if (old_rotation != command.viewValue3) {
    Notify([&](IWBClientObserver* o) {
      o->OnDocRotationChanged(this, old_rotation, command.viewValue3);
    });
  }
  if (!context_->HasFlag(kEngineIgnoreRemoteZoom) && !zoom.SameAs(old_zoom)) {
    SetZoom(zoom);
    Notify([&](IWBClientObserver* o) {
      o->OnDocZoomChanged(this, old_zoom, zoom);
    });
  }
  IWBPage* page = GetPage(viewIndex_);
  Notify([&](IWBClientObserver* o) {
    o->OnDocViewChanged(this, old_page, old_view, page, view);
  });
  return kWBOk;
}

int WBClientDoc::ApplySyncDocScene(const SyncDocSceneCommand& command) {
  const WBDocScene& next = command.scene;
  const int32_t view_index = FindPageIndex(next.viewPage);
  const int32_t active_index = FindPageIndex(next.currentPage);
  if (view_index < 0 || active_index < 0)
    return kWBOk;
  IWBPage* old_active = GetActivePage();
  IWBPage* old_view_page = GetPage(viewIndex_);
  const WBDocScene old_scene = scene_;
  viewIndex_ = view_index;
  activeIndex_ = active_index;
  scene_ = next;
  if (old_scene.sceneValue != scene_.sceneValue) {
    Notify([&](IWBClientObserver* o) {
      o->OnDocRotationChanged(this, old_scene.sceneValue, scene_.sceneValue);
    });
  }
  const WBPlayState old_play = GetScenePlayState(old_scene);
  const WBPlayState new_play = GetPlayState();
  const WBZoom old_zoom = GetSceneZoom(old_scene);
  const WBZoom new_zoom = GetZoom();
  if (old_play.playing == new_play.playing) {
    if (!new_zoom.SameAs(old_zoom)) {
      if (context_->HasFlag(kEngineIgnoreRemoteZoom)) {
        SetZoom(old_zoom);
      } else {
        Notify([&](IWBClientObserver* o) {
          o->OnDocZoomChanged(this, old_zoom, new_zoom);
        });
      }
    }
  } else {
    if (new_play.playing != 0) {
      const int32_t start = FindPageIndex(new_play.startPage);
      ResetSlideSteps(start < 0 ? 0 : start + 1);
    }
    IWBPage* active = GetActivePage();
    Notify([&](IWBClientObserver* o) {
      o->OnPlaySlideChanged(this, old_active, old_play, active, new_play);
    });
  }
  IWBPage* active = GetActivePage();
  if (!(old_scene.currentPage == scene_.currentPage)) {
    Notify([&](IWBClientObserver* o) {
      o->OnPageSwitched(this, old_active, active);
    });
  }
  const WBDocView old_view = GetSceneView(old_scene);
  const WBDocView new_view = GetView();
  if (!(old_scene.viewPage == scene_.viewPage) || !new_view.SameAs(old_view)) {
    IWBPage* view_page = GetPage(viewIndex_);
    Notify([&](IWBClientObserver* o) {
      o->OnDocViewChanged(this, old_view_page, old_view, view_page, new_view);
    });
  }
  const WBDocScene new_scene = scene_;
  Notify([&](IWBClientObserver* o) {
    o->OnDocSceneChanged(this, old_scene, new_scene);
  });
  return kWBOk;
}

int WBClientDoc::SetDocName(const std::string& name) {
  if (name == info_.name)
    return kWBRefused;
  info_.renameCounter += 1;
  info_.renamer = context_->user_id();
  info_.name = name;
  UpdateDocNameCommand command;
  command.doc = info_.doc;
  command.renamer = info_.renamer;
  command.renameCounter = info_.renameCounter;
  command.name = name;
  context_->SendCommand(command, true);
  Notify([&](IWBClientObserver* o) { o->OnDocNameChanged(this, name); });
  return kWBOk;
}

int WBClientDoc::ApplyUpdateDocName(const UpdateDocNameCommand& command) {
  if (command.renamer == info_.renamer &&
      command.renameCounter == info_.renameCounter) {
    return kWBOk;
  }
  info_.renamer = command.renamer;
  info_.renameCounter = command.renameCounter;
  info_.name = command.name;
  Notify([&](IWBClientObserver* o) { o->OnDocNameChanged(this, info_.name); });
  return kWBOk;
}

}  // namespace wb
