#include "tests/integration/program/whiteboard_area_report.h"

#include <cstdio>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPoint>
#include <QString>
#include <QTabBar>

#include "tests/integration/program/server_pixels.h"

namespace integration {

namespace {

// The buttons reported by their object names.
const char* const kButtons[] = {
    "whiteboard_button", "doc_mark_button",        "handtool_button",
    "selector_button",   "fluorescent_pen_button", "graphical_button",
    "text_button",       "eraser_button",          "screenshots_button",
};

bool Shown(QWidget* widget, QWidget* top) {
  return top->isVisible() && widget->isVisible() && widget->window() == top;
}

QRect InTop(QWidget* widget, QWidget* top, const QRect& rect) {
  return QRect(widget->mapTo(top, rect.topLeft()), rect.size())
      .intersected(top->rect());
}

}  // namespace

void WhiteboardAreaReport::Note(std::map<Key, Place>* now,
                                const std::string& name,
                                QWidget* top,
                                const QRect& in_top,
                                bool checked) {
  const Key key(name, top->internalWinId());
  const QRect rect = InServerPixels(in_top, top->devicePixelRatioF());
  // A shown control wins over a hidden one of the same name.
  if (!now->count(key) || !rect.isEmpty())
    (*now)[key] = Place{rect, !rect.isEmpty() && checked};
}

void WhiteboardAreaReport::Look() {
  std::map<Key, Place> now;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (!top->internalWinId())
      continue;
    for (const char* name : kButtons) {
      for (auto* button :
           top->findChildren<QAbstractButton*>(QString::fromLatin1(name))) {
        if (button->window() == top)
          Note(
              &now, name, top,
              Shown(button, top) ? InTop(button, top, button->rect()) : QRect(),
              button->isChecked());
      }
    }
    for (auto* tabs :
         top->findChildren<QTabBar*>(QStringLiteral("wb_doc_tabbar"))) {
      for (int i = 0; i < tabs->count(); ++i) {
        Note(&now, "wb_doc_tabbar#" + std::to_string(i), top,
             Shown(tabs, top) ? InTop(tabs, top, tabs->tabRect(i)) : QRect());
      }
    }
    for (QWidget* widget : top->findChildren<QWidget*>()) {
      if (widget->window() == top && widget->inherits("wb::WBViewsMainWindow"))
        Note(&now, "wb_page_area", top,
             Shown(widget, top) ? InTop(widget, top, widget->rect()) : QRect());
    }
    // The graphical menu is a pop-up window of its own.
    if (top->objectName() == QLatin1String("wb_graphical_menu")) {
      if (auto* menu = qobject_cast<QMenu*>(top)) {
        for (QAction* action : menu->actions()) {
          if (action->data().isNull())
            continue;
          Note(&now,
               "wb_graphical_menu#" + std::to_string(action->data().toInt()),
               top, menu->isVisible() ? menu->actionGeometry(action) : QRect());
        }
      }
    }
  }
  // Controls gone with their window are reported as no longer shown.
  for (const auto& [key, place] : reported_) {
    if (!now.count(key) && !place.rect.isEmpty())
      now[key] = Place();
  }
  for (const auto& [key, place] : now) {
    auto known = reported_.find(key);
    if (known != reported_.end() && known->second.rect == place.rect &&
        known->second.checked == place.checked)
      continue;
    reported_[key] = place;
    const QRect& rect = place.rect;
    std::printf(
        "widget_area name=%s window=%llu x=%d y=%d width=%d height=%d "
        "checked=%d\n",
        key.first.c_str(), static_cast<unsigned long long>(key.second),
        rect.x(), rect.y(), rect.isEmpty() ? 0 : rect.width(),
        rect.isEmpty() ? 0 : rect.height(), place.checked ? 1 : 0);
    std::fflush(stdout);
  }
}

}  // namespace integration
