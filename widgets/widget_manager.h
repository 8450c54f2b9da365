// A mix-in for the client's closable windows: every object of a class that
// derives from it (beside its Qt base) is listed in one process-wide
// registry, oldest first, for exactly as long as it exists, so that the main
// frame can close (and at shut-down also delete) every such window with one
// call without knowing their classes. UI thread only; the registry has no
// lock.
#ifndef WIDGETS_WIDGET_MANAGER_H_
#define WIDGETS_WIDGET_MANAGER_H_

#include <cstdint>

class WidgetManager {
 public:
  WidgetManager();
  virtual ~WidgetManager();

  WidgetManager(const WidgetManager&) = delete;
  WidgetManager& operator=(const WidgetManager&) = delete;

  // Each window closes itself here (or declines while its state forbids).
  virtual void CloseWidget() = 0;

  // Closes every window registered when the call begins, oldest first, and
  // with `destroy` deletes each one after closing it. A window is visited
  // only if it is still registered at its turn: one deleted meanwhile (by
  // another window's deletion, say) is skipped, and windows created by the
  // calls are left alone.
  static void CloseAll(bool destroy);

  // How many windows are registered.
  static int RegisteredCount();

 private:
  // Tells this registration from a later one that reuses the address.
  const std::uint64_t serial_;
};

#endif  // WIDGETS_WIDGET_MANAGER_H_
