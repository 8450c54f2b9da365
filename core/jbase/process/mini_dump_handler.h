// The process's dump handler object: one instance, made on first use and
// deleted by the kit's at-exit manager. Init makes it the handler of the
// fatal signals; on a crash it writes one dump into its folder, tells its
// observer and puts back the handlers that were there before.
//
// Dump files are named "YYYY-MM-DD hhmmss <random hex>.dmp" and hold what the
// crash dumps of crash_dump.h hold: signal, address, registers, back trace.
#ifndef CORE_JBASE_PROCESS_MINI_DUMP_HANDLER_H_
#define CORE_JBASE_PROCESS_MINI_DUMP_HANDLER_H_

#include <signal.h>

#include <climits>

#include "base/file_path.h"
#include "base/singleton.h"
#include "core/jbase/process/crash_dump.h"

namespace base {

class MiniDumpHandler {
 public:
  class Observer {
   public:
    // Called with the path of each dump written (on a crash, inside the
    // signal handler: only async-signal-safe work belongs here).
    virtual void OnDumpWritten(const char* path) = 0;

   protected:
    virtual ~Observer() = default;
  };

  static MiniDumpHandler* GetInstance();

  MiniDumpHandler(const MiniDumpHandler&) = delete;
  MiniDumpHandler& operator=(const MiniDumpHandler&) = delete;

  // An empty folder means "<program folder>/log/dmp". Creates the folder,
  // keeps the observer (may be null) and installs the handler, remembering
  // the handlers it replaces. False when the folder cannot be had.
  bool Init(const FilePath& folder, Observer* observer);
  // Forgets the observer and puts back the remembered handlers.
  void Restore();
  // Writes one dump of `pointers` (null: the calling thread's own context);
  // 0, or -1 when the file cannot be made.
  int WriteMinidump(const ExceptionPointers* pointers);

  const char* folder() const { return folder_; }

 private:
  friend struct DefaultSingletonTraits<MiniDumpHandler>;

  MiniDumpHandler();
  ~MiniDumpHandler();

  static void OnSignal(int signal, siginfo_t* info, void* context);
  int WriteDumpFile(const ExceptionPointers* pointers, bool in_signal_handler);

  // Fixed storage: the signal handler builds names without the heap.
  char folder_[PATH_MAX] = {};
  Observer* observer_ = nullptr;
  bool installed_ = false;
  struct sigaction previous_[8] = {};
};

}  // namespace base

#endif  // CORE_JBASE_PROCESS_MINI_DUMP_HANDLER_H_
