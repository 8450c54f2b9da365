/*
 * Converts text between UTF-16 callers and a UTF-8 clipboard held as a bare pointer, which must be
 * cleared before that clipboard is destroyed.
 */
#include "meeting/whiteboard/views/ui_base/wb_clipboard.h"

#include "base/utf_string_conversions.h"

namespace wb {
namespace uibase {
namespace {

IWBClipboard* g_clipboard = nullptr;

}  // namespace

void SetClipboard(IWBClipboard* clipboard) {
  g_clipboard = clipboard;
}

IWBClipboard* GetClipboard() {
  return g_clipboard;
}

base::string16 GetClipboardText() {
  if (!g_clipboard)
    return base::string16();
  return base::UTF8ToUTF16(g_clipboard->GetText());
}

bool SetClipboardText(const base::string16& text) {
  if (!g_clipboard)
    return false;
  g_clipboard->SetText(base::UTF16ToUTF8(text));
  // True means only that the text was handed over.
  return true;
}

}  // namespace uibase
}  // namespace wb
