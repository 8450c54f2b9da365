#include "meeting/conference/ui/brivantel_wrapper/conf_hot_keys.h"

#include <QString>

#include "base/values.h"

namespace conf {

namespace {

struct BuiltIn {
  const char* label;
  const char* key;
};

const BuiltIn kBuiltIn[kHotkeyCount] = {
    {"Apply/Cancel speak:", "Alt+S"},      {"Apply/Cancel keynote:", "Alt+E"},
    {"Local mute/Cancel mute:", "Alt+B"},  {"Share/Cancel video:", "Alt+V"},
    {"Start/Stop screen share:", "Alt+D"}, {"Start/Stop record:", "Alt+R"},
    {"Start/Stop video tour:", "Alt+T"},   {"Switch video screen:", "Alt+1"},
    {"Switch whiteboard:", "Alt+2"},       {"Switch media player:", "Alt+3"},
    {"Switch file share:", "Alt+4"},       {"Switch video layout:", "Alt+5"},
    {"Switch fullscreen:", "Alt+6"},       {"Switch main video:", "Alt+M"},
};

// Text Qt cannot read gives an empty sequence, not one of unknown keys.
QKeySequence KeyFromText(const std::string& text) {
  const QKeySequence key = QKeySequence::fromString(
      QString::fromStdString(text), QKeySequence::PortableText);
  for (int i = 0; i < key.count(); ++i) {
    if ((key[i] & ~Qt::KeyboardModifierMask) == Qt::Key_unknown)
      return QKeySequence();
  }
  return key;
}

}  // namespace

const char* HotkeyLabel(int type) {
  if (type < 0 || type >= kHotkeyCount)
    return "";
  return kBuiltIn[type].label;
}

HotKeySet BuiltInHotKeys() {
  HotKeySet set;
  for (int type = 0; type < kHotkeyCount; ++type)
    set[type] = {HOTKEY_STATE_PROGRAM, KeyFromText(kBuiltIn[type].key)};
  return set;
}

void ReadHotKeyList(const base::Value& settings_root, HotKeySet* set) {
  const base::Value* list = settings_root.FindPathOfType(
      {"hotkey", "key_list"}, base::Value::Type::LIST);
  if (!list)
    return;
  int position = 0;
  for (const base::Value& element : list->GetList()) {
    if (position >= kHotkeyCount)
      break;
    const base::Value* state =
        element.is_dict()
            ? element.FindKeyOfType("state", base::Value::Type::INTEGER)
            : nullptr;
    const base::Value* key =
        element.is_dict()
            ? element.FindKeyOfType("key", base::Value::Type::STRING)
            : nullptr;
    if (state && key)
      (*set)[position] = {state->GetInt(), KeyFromText(key->GetString())};
    ++position;
  }
}

ConfHotKeys::ConfHotKeys() {
  SetDefaultHotKeys();
}

void ConfHotKeys::SetDefaultHotKeys() {
  default_set_ = BuiltInHotKeys();
  current_set_ = default_set_;
}

void ConfHotKeys::ApplyDefaultFile(const base::Value& root) {
  ReadHotKeyList(root, &default_set_);
}

void ConfHotKeys::ApplyUserFile(const base::Value& root) {
  ReadHotKeyList(root, &current_set_);
}

void ConfHotKeys::ApplyFixedFile(const base::Value& root) {
  ReadHotKeyList(root, &current_set_);
}

void ConfHotKeys::Write(base::Value* root) const {
  base::Value* hotkey =
      root->FindKeyOfType("hotkey", base::Value::Type::DICTIONARY);
  if (!hotkey)
    hotkey = root->SetKey("hotkey", base::Value(base::Value::Type::DICTIONARY));
  hotkey->SetKey("open", base::Value(open_));
  base::Value list(base::Value::Type::LIST);
  for (const HotKeyEntry& entry : current_set_) {
    base::Value element(base::Value::Type::DICTIONARY);
    element.SetKey("state", base::Value(static_cast<int>(entry.state)));
    element.SetKey(
        "key",
        base::Value(
            entry.key.toString(QKeySequence::PortableText).toStdString()));
    list.GetList().push_back(std::move(element));
  }
  hotkey->SetKey("key_list", std::move(list));
}

}  // namespace conf
