// The program's keyboard shortcuts by hot-key action: system-wide hot keys
// (grabbed from the X display, reaching the program whichever window has
// the focus) and application shortcuts (while one of its windows is
// active). Every object carries the Qt property "type" holding its action,
// so the window its activation reaches can tell which function was asked
// for. The registry owns the objects; an object made again under the same
// action replaces the earlier one, which is deleted.
//
// Lives on the UI thread, under a QApplication, with the data center.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_HOT_KEY_REGISTRY_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_HOT_KEY_REGISTRY_H_

#include <QKeySequence>
#include <QObject>

#include <cstdint>
#include <map>

class QHotkey;
class QShortcut;
class QWidget;

namespace conf {

inline constexpr char kHotKeyTypeProperty[] = "type";

class ConfHotKeyRegistry {
 public:
  ConfHotKeyRegistry();
  ~ConfHotKeyRegistry();
  ConfHotKeyRegistry(const ConfHotKeyRegistry&) = delete;
  ConfHotKeyRegistry& operator=(const ConfHotKeyRegistry&) = delete;

  // A new, unregistered hot key for |id|, parented to the registry's owner
  // object.
  QHotkey* CreateHotKey(int32_t id);
  QHotkey* GetHotKey(int32_t id) const;
  void RemoveHotKey(int32_t id);

  // A new application-wide shortcut on |parent| for |id|.
  QShortcut* CreateShortcut(int32_t id, QWidget* parent);
  QShortcut* GetShortcut(int32_t id) const;
  void RemoveShortcut(int32_t id);

  // Whether |sequence| cannot be given to |id|: another action's hot key or
  // shortcut has it, or the system would not register it (another program
  // holds it, or it is not a chord the keyboard has). The same sequence
  // under the same action is never a conflict.
  bool FindHotKeyConflict(int32_t id, const QKeySequence& sequence) const;
  // Whether another action's hot key or shortcut holds |sequence|; the
  // system is not asked.
  bool IsHeldByAnotherAction(int32_t id, const QKeySequence& sequence) const;

 private:
  // The parent of every hot key, so that none outlives the registry.
  QObject owner_;
  std::map<int32_t, QHotkey*> hot_keys_;
  std::map<int32_t, QShortcut*> shortcuts_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_HOT_KEY_REGISTRY_H_
