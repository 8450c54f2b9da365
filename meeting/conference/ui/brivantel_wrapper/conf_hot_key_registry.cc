#include "meeting/conference/ui/brivantel_wrapper/conf_hot_key_registry.h"

#include <QShortcut>
#include <QVariant>
#include <QWidget>

#include "hotkey/qhotkey.h"

namespace conf {

ConfHotKeyRegistry::ConfHotKeyRegistry() = default;

ConfHotKeyRegistry::~ConfHotKeyRegistry() {
  // The hot keys go with |owner_|; shortcuts belong to their widgets' trees,
  // which may already be gone.
  const std::map<int32_t, QShortcut*> shortcuts = std::move(shortcuts_);
  shortcuts_.clear();
  for (const auto& [id, shortcut] : shortcuts)
    delete shortcut;
}

QHotkey* ConfHotKeyRegistry::CreateHotKey(int32_t id) {
  RemoveHotKey(id);
  auto* hot_key = new QHotkey(&owner_);
  hot_key->setProperty(kHotKeyTypeProperty, id);
  hot_keys_[id] = hot_key;
  return hot_key;
}

QHotkey* ConfHotKeyRegistry::GetHotKey(int32_t id) const {
  auto it = hot_keys_.find(id);
  return it == hot_keys_.end() ? nullptr : it->second;
}

void ConfHotKeyRegistry::RemoveHotKey(int32_t id) {
  auto it = hot_keys_.find(id);
  if (it == hot_keys_.end())
    return;
  delete it->second;  // releases its grab
  hot_keys_.erase(it);
}

QShortcut* ConfHotKeyRegistry::CreateShortcut(int32_t id, QWidget* parent) {
  RemoveShortcut(id);
  auto* shortcut = new QShortcut(parent);
  shortcut->setContext(Qt::ApplicationShortcut);
  shortcut->setProperty(kHotKeyTypeProperty, id);
  // A shortcut deleted with its widget leaves the map at once.
  QObject::connect(shortcut, &QObject::destroyed, &owner_,
                   [this, id, shortcut] {
                     auto it = shortcuts_.find(id);
                     if (it != shortcuts_.end() && it->second == shortcut)
                       shortcuts_.erase(it);
                   });
  shortcuts_[id] = shortcut;
  return shortcut;
}

QShortcut* ConfHotKeyRegistry::GetShortcut(int32_t id) const {
  auto it = shortcuts_.find(id);
  return it == shortcuts_.end() ? nullptr : it->second;
}

void ConfHotKeyRegistry::RemoveShortcut(int32_t id) {
  auto it = shortcuts_.find(id);
  if (it == shortcuts_.end())
    return;
  QShortcut* shortcut = it->second;
  shortcuts_.erase(it);
  delete shortcut;
}

bool ConfHotKeyRegistry::IsHeldByAnotherAction(
    int32_t id,
    const QKeySequence& sequence) const {
  for (const auto& [other, hot_key] : hot_keys_) {
    if (other != id && hot_key->shortcut() == sequence)
      return true;
  }
  for (const auto& [other, shortcut] : shortcuts_) {
    if (other != id && shortcut->key() == sequence)
      return true;
  }
  return false;
}

bool ConfHotKeyRegistry::FindHotKeyConflict(
    int32_t id,
    const QKeySequence& sequence) const {
  if (IsHeldByAnotherAction(id, sequence))
    return true;
  // The registry's own hot key under |id| may hold the chord; asking the
  // system again would then fail for no other program's sake.
  if (const QHotkey* own = GetHotKey(id);
      own && own->isRegistered() && own->shortcut() == sequence) {
    return false;
  }
  QHotkey probe;
  return !probe.setShortcut(sequence, true);
}

}  // namespace conf
