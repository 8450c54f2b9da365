// Zt_OleDispatchDriver: the holder of one office program, here a LibreOffice
// conversion job. CreateDispatch binds it to the module of a ProgID; each
// conversion then runs
//   soffice -env:UserInstallation=<private profile> --headless --norestore
//           --nolockcheck --convert-to <filter> --outdir <fresh folder> <file>
// as a child process in its own process group: an argument vector (no
// shell), standard input from the null device, its output kept to the first
// 64 KiB for the log. The profile lives in the work folder, is made once and
// reused, keeps document macros from running and refuses every link a
// document makes (linked pictures, local or remote). The child runs in a
// network namespace of its own (`unshare -rn`, else `unshare -n` as root,
// where either works), so nothing a document names reaches the network. A
// conversion that passes the time limit, or whose cancel check answers true
// (asked every 100 ms), ends the child's whole process group.
//
// Failures are thrown as OleError pointers, which the catcher deletes.
//
// Threads: a driver is made and used on one thread (the analyser thread).
#ifndef MEETING_WHITEBOARD_ANALYSER_COM_OLE_DISPATCH_DRIVER_H_
#define MEETING_WHITEBOARD_ANALYSER_COM_OLE_DISPATCH_DRIVER_H_

#include <functional>
#include <string>
#include <vector>

#include "base/file_path.h"
#include "base/time.h"

namespace wb {

struct OleError {
  OleError(const char* message, const char* where)
      : message(message), where(where) {}
  std::string message;
  const char* where;
};

class Zt_OleDispatchDriver {
 public:
  // The texts of the two failures.
  static constexpr char kFailed[] = "FAILED";
  static constexpr char kNotStarted[] = "non-exception error code";
  static constexpr char kWhere[] = "Zt_OleDispatchDriver::InvokeHelperV";
  // The output kept of one child.
  static constexpr size_t kMaxOutput = 64 * 1024;
  static constexpr base::TimeDelta kDefaultTimeLimit =
      base::TimeDelta::FromSeconds(120);

  Zt_OleDispatchDriver();
  Zt_OleDispatchDriver(const Zt_OleDispatchDriver&) = delete;
  Zt_OleDispatchDriver& operator=(const Zt_OleDispatchDriver&) = delete;
  ~Zt_OleDispatchDriver();

  // True when the ProgID's module is installed; a CLSID text ("{...}") or
  // an unknown ProgID answers false and changes nothing.
  bool CreateDispatch(const std::string& prog_id);
  void ReleaseDispatch();
  bool has_dispatch() const { return !module_.empty(); }
  const std::string& module() const { return module_; }

  // The folder that holds the profile and the conversions' folders; needed
  // before a conversion.
  void set_work_folder(const base::FilePath& folder) { work_folder_ = folder; }
  // Asked every 100 ms while a child runs; true ends it.
  void set_cancel_check(std::function<bool()> cancelled) {
    cancelled_ = std::move(cancelled);
  }

  // Converts |source| with |filter| ("pdf", "calc_pdf_Export:{...}", "docx"
  // ...) into a fresh owner-only folder of the work folder and answers the
  // written file, named after the source with |extension| ("pdf"). Throws
  // OleError*: kNotStarted when the child cannot start, is cancelled or
  // passes the time limit; kFailed when it exits with an error or writes no
  // file. An empty driver throws kNotStarted.
  base::FilePath Convert(const base::FilePath& source,
                         const std::string& filter,
                         const std::string& extension);
  // The module's PDF export, pages as the document prints them.
  base::FilePath ConvertToPdf(const base::FilePath& source);
  // Calc's PDF export with each sheet whole on one page.
  base::FilePath ConvertSheetsToPdf(const base::FilePath& source);

  // Runs the slide reader (SlideReaderScript) over the presentation
  // |source| in the same sandbox, profile, time limit and cancel as a
  // conversion; it writes slides.json and its pictures into |out_folder|
  // and records the effects listed in |presets| (a file, one per line).
  // Throws OleError*: kNotStarted when it cannot start, is cancelled or
  // passes the time limit; kFailed when LibreOffice cannot open the file
  // or the reader fails.
  void ReadSlides(const base::FilePath& source,
                  const base::FilePath& out_folder,
                  const base::FilePath& presets);

  // What the last child wrote to its output and error streams, cut at
  // kMaxOutput bytes.
  const std::string& output() const { return output_; }

  // Deletes a file a conversion wrote and its folder; other paths lose only
  // the file.
  static void DeleteConverted(const base::FilePath& file);
  // The private profile inside |work_folder|.
  static base::FilePath ProfileFolder(const base::FilePath& work_folder);

  // The limit for every driver of the process (zero restores the default).
  static void SetTimeLimitForTesting(base::TimeDelta limit);

 private:
  // Runs the child to its end; throws as Convert does.
  void Run(const std::vector<std::string>& arguments);
  bool EnsureProfile();

  std::string module_;
  base::FilePath work_folder_;
  std::function<bool()> cancelled_;
  std::string output_;
};

// Binds |application| to the presentation program: WPS Presentation's
// ProgID when |use_wps|, else PowerPoint's. What CreateDispatch answers.
bool CreatePowerPointApplication(Zt_OleDispatchDriver* application,
                                 bool use_wps);

}  // namespace wb

#endif  // MEETING_WHITEBOARD_ANALYSER_COM_OLE_DISPATCH_DRIVER_H_
