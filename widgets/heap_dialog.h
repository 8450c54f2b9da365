// Runs a dialog that was made on the heap in its own modal loop. While the
// loop runs, the program may close and delete windows: the end of a meeting
// closes the main frame, whose end deletes every managed window
// (WidgetManager::CloseAll(true)) and the children of the windows it
// deletes. A dialog on the stack would then be deleted twice; one on the
// heap is only looked after through a guard. UI thread only.
#ifndef WIDGETS_HEAP_DIALOG_H_
#define WIDGETS_HEAP_DIALOG_H_

#include <functional>

#include <QDialog>
#include <QPointer>

// Runs `made` modally and deletes it; true when it was accepted, after
// `accepted` has read it. A dialog deleted meanwhile counts as not accepted;
// whoever called must then look whether it still exists itself.
template <typename Dialog>
bool ExecOnHeap(Dialog* made,
                const std::function<void(Dialog*)>& accepted = nullptr) {
  QPointer<Dialog> dialog(made);
  const bool yes = dialog->exec() == QDialog::Accepted;
  if (!dialog)
    return false;
  if (yes && accepted)
    accepted(dialog.data());
  delete dialog.data();
  return yes;
}

#endif  // WIDGETS_HEAP_DIALOG_H_
