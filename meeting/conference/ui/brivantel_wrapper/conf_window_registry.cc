#include "meeting/conference/ui/brivantel_wrapper/conf_window_registry.h"

#include <array>
#include <cstddef>
#include <iterator>
#include <type_traits>
#include <utility>

#include "base/lock.h"

namespace conf {
namespace {

constexpr size_t kRegistryWindowCount = std::size(kConfWindowAvailability);

// Whether the window has a row in ConfWindowMakerOf.
template <ConfWindow window, typename = void>
struct HasWindowMakerRow : std::false_type {};
template <ConfWindow window>
struct HasWindowMakerRow<window, std::void_t<ConfWindowMaker<window>>>
    : std::true_type {};

template <size_t index>
constexpr bool WindowTakesOpener() {
  constexpr ConfWindow window = static_cast<ConfWindow>(index);
  if constexpr (HasWindowMakerRow<window>::value)
    return std::is_same_v<ConfWindowMaker<window>, ConfWindowOpener>;
  else
    return false;
}

template <size_t... index>
constexpr std::array<bool, kRegistryWindowCount> WindowsTakingOpeners(
    std::index_sequence<index...>) {
  return {WindowTakesOpener<index>()...};
}

// Per window, whether its maker is a plain opener: the windows that may
// be named at run time.
constexpr std::array<bool, kRegistryWindowCount> kWindowTakesOpener =
    WindowsTakingOpeners(std::make_index_sequence<kRegistryWindowCount>());

bool WindowTakesOpener(ConfWindow window) {
  const auto index = static_cast<size_t>(window);
  return index < kRegistryWindowCount && kWindowTakesOpener[index];
}

}  // namespace

struct ConfWindowRegistryEntries {
  base::Lock lock;
  // By ConfWindow.
  std::array<ConfWindowRegistry::Entry, kRegistryWindowCount> entries;  // lock
};

namespace {

ConfWindowRegistryEntries& RegistryEntries() {
  // Kept for the process: windows may be asked for until its very end.
  static ConfWindowRegistryEntries* const entries =
      new ConfWindowRegistryEntries();
  return *entries;
}

}  // namespace

bool ConfWindowRegistry::Has(ConfWindow window) {
  return !std::holds_alternative<std::monostate>(Find(window));
}

ConfWindowOpener ConfWindowRegistry::FindOpener(ConfWindow window) {
  const Entry entry = Find(window);
  const auto* opener = std::get_if<ConfWindowOpener>(&entry);
  return opener ? *opener : nullptr;
}

bool ConfWindowRegistry::SetOpener(ConfWindow window, ConfWindowOpener opener) {
  if (!WindowTakesOpener(window))
    return false;
  Exchange(window, ToEntry(opener));
  return true;
}

ConfWindowRegistry::Entry ConfWindowRegistry::Find(ConfWindow window) {
  const auto index = static_cast<size_t>(window);
  if (index >= kRegistryWindowCount)
    return Entry();
  ConfWindowRegistryEntries& table = RegistryEntries();
  base::AutoLock hold(table.lock);
  return table.entries[index];
}

ConfWindowRegistry::Entry ConfWindowRegistry::Exchange(ConfWindow window,
                                                       Entry entry) {
  const auto index = static_cast<size_t>(window);
  if (index >= kRegistryWindowCount)
    return Entry();
  ConfWindowRegistryEntries& table = RegistryEntries();
  base::AutoLock hold(table.lock);
  std::swap(table.entries[index], entry);
  return entry;
}

}  // namespace conf
