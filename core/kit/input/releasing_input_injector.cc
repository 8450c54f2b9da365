#include "input/releasing_input_injector.h"

#include <algorithm>
#include <utility>

namespace {

template <typename T>
bool Contains(const std::vector<T>& held, T value) {
  return std::find(held.begin(), held.end(), value) != held.end();
}

template <typename T>
void Erase(std::vector<T>& held, T value) {
  held.erase(std::remove(held.begin(), held.end(), value), held.end());
}

}  // namespace

ReleasingInputInjector::ReleasingInputInjector(
    std::unique_ptr<InputInjector> target)
    : target_(std::move(target)) {}

ReleasingInputInjector::~ReleasingInputInjector() {
  ReleaseAll();
}

bool ReleasingInputInjector::IsAvailable() {
  return target_ && target_->IsAvailable();
}

InputInjector::Size ReleasingInputInjector::DesktopSize() {
  return target_ ? target_->DesktopSize() : Size();
}

void ReleasingInputInjector::MoveTo(int x, int y) {
  if (target_)
    target_->MoveTo(x, y);
}

void ReleasingInputInjector::Button(int button, bool press) {
  if (!target_)
    return;
  if (press) {
    target_->Button(button, true);
    if (!Contains(buttons_, button))
      buttons_.push_back(button);
    return;
  }
  if (!Contains(buttons_, button))
    return;
  target_->Button(button, false);
  Erase(buttons_, button);
}

bool ReleasingInputInjector::Key(uint32_t keysym, bool press) {
  if (!target_)
    return false;
  if (press) {
    if (!target_->Key(keysym, true))
      return false;
    if (!Contains(keys_, keysym))
      keys_.push_back(keysym);
    return true;
  }
  if (!Contains(keys_, keysym))
    return false;
  Erase(keys_, keysym);
  return target_->Key(keysym, false);
}

void ReleasingInputInjector::ReleaseAll() {
  if (!target_)
    return;
  // Taken out first: a release that fails is not tried again for ever.
  std::vector<uint32_t> keys = std::move(keys_);
  std::vector<int> buttons = std::move(buttons_);
  keys_.clear();
  buttons_.clear();
  for (auto key = keys.rbegin(); key != keys.rend(); ++key)
    target_->Key(*key, false);
  for (auto button = buttons.rbegin(); button != buttons.rend(); ++button)
    target_->Button(*button, false);
}

bool ReleasingInputInjector::HoldsInput() const {
  return !keys_.empty() || !buttons_.empty();
}
