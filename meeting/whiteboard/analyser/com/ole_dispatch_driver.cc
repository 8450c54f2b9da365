/*
 * Converts documents by running LibreOffice, or the slide reader that drives it, as a child
 * process. CreateDispatch binds a module; Convert and ReadSlides then check what they need,
 * prepare the profile, build the argument vector and pass it to Run, which starts the child,
 * collects its output and waits for its exit, a cancel or the deadline. The work folder and any
 * cancel check must be set before that. A converted file sits in a folder of its own, which the
 * caller gives back through DeleteConverted.
 */
#include "meeting/whiteboard/analyser/com/ole_dispatch_driver.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>

#include "base/file_util.h"
#include "base/logging.h"
#include "base/time.h"
#include "meeting/whiteboard/analyser/com/office_servers.h"

extern char** environ;

namespace wb {

namespace {

constexpr char kProfileName[] = "office_profile";
constexpr char kExportPrefix[] = "office_export.";
// The longest wait between two looks at the cancel check and the deadline.
constexpr int kPollMs = 100;

// Zero or less stands for the default limit. Run reads it once per child, so a change does not
// reach a child already running.
std::atomic<int64_t> g_time_limit_us{0};

base::TimeDelta TimeLimit() {
  const int64_t us = g_time_limit_us.load();
  return us > 0 ? base::TimeDelta::FromMicroseconds(us)
                : Zt_OleDispatchDriver::kDefaultTimeLimit;
}

// The error is allocated here and owned by whoever catches it; a handler must catch OleError*, not
// OleError.
[[noreturn]] void Throw(const char* message) {
  throw new OleError(message, Zt_OleDispatchDriver::kWhere);
}

// A file URL of |path|: every byte outside the unreserved set and "/" is
// percent-encoded.
std::string FileUrl(const base::FilePath& path) {
  std::string url = "file://";
  // Unsigned, because a byte above 0x7F would otherwise widen to a negative int and print as more
  // than two digits. The UTF-8 bytes C3 A9 give "%C3%A9".
  for (unsigned char c : path.value()) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
        (c >= '0' && c <= '9') || c == '/' || c == '-' || c == '_' ||
        c == '.' || c == '~') {
      url += static_cast<char>(c);
    } else {
      // Room for the percent sign, two digits and the terminating null.
      char escaped[4];
      snprintf(escaped, sizeof(escaped), "%%%02X", c);
      url += escaped;
    }
  }
  return url;
}

// The setting that refuses what a document links to (pictures, frames,
// sections, by any URL, local files too): a document is converted from what
// it holds, never from what it names.
constexpr char kRefuseLinksSetting[] = "BlockUntrustedRefererLinks";

// The profile's settings, written before LibreOffice first starts with it:
// the highest macro security level, and macros off outright, so that no
// document's macro runs while it is converted; and links refused.
constexpr char kProfileSettings[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
    "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
    "<item oor:path=\"/org.openoffice.Office.Common/Security/Scripting\">"
    "<prop oor:name=\"MacroSecurityLevel\" oor:op=\"fuse\">"
    "<value>3</value></prop></item>\n"
    "<item oor:path=\"/org.openoffice.Office.Common/Security/Scripting\">"
    "<prop oor:name=\"DisableMacrosExecution\" oor:op=\"fuse\">"
    "<value>true</value></prop></item>\n"
    "<item oor:path=\"/org.openoffice.Office.Common/Security/Scripting\">"
    "<prop oor:name=\"BlockUntrustedRefererLinks\" oor:op=\"fuse\">"
    "<value>true</value></prop></item>\n"
    "</oor:items>\n";

// Runs |argv| with its output on the null device; whether it exited 0.
bool RunsCleanly(const std::vector<const char*>& argv) {
  // This runner has no time limit or cancel, so it suits only programs that end quickly by
  // themselves.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> arguments;
  for (const char* argument : argv)
    arguments.push_back(const_cast<char*>(argument));
  arguments.push_back(nullptr);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, arguments[0], &actions, nullptr,
                                  arguments.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0)
    return false;
  int status = 0;
  // A signal may interrupt the wait; giving up then would leave the child unreaped and report a
  // false failure.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR)
      return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The words that start a program in a network namespace of its own (only
// a loopback that is down: no address reaches anything), found once: a
// user namespace mapped to the caller, which an unprivileged user may make
// where the system allows it, else a bare network namespace, which needs
// root. Empty where neither works: the refused links then stand alone.
const std::vector<std::string>& NoNetworkPrefix() {
  // The static's initialiser runs once per process, even with several threads arriving together,
  // and an empty result is kept just like a found one.
  static const std::vector<std::string> prefix = [] {
    for (const char* program : {"/usr/bin/unshare", "/bin/unshare"}) {
      if (access(program, X_OK) != 0)
        continue;
      for (const char* options : {"-rn", "-n"}) {
        // Really runs a trivial program through the prefix, since the presence of unshare does not
        // tell whether the system lets this user create the namespace.
        if (RunsCleanly({program, options, "--", "/bin/true"}))
          return std::vector<std::string>{program, options, "--"};
      }
      // The first unshare that exists decides; the other path is tried only when this one is
      // absent.
      break;
    }
    LOG(WARNING) << "no network namespace for the office conversions";
    return std::vector<std::string>();
  }();
  return prefix;
}

// An absolute path starts with a slash, so a document named like an option ("-x.doc") cannot be
// read as one. Empty when the current folder is unknown, which the callers report as not started.
base::FilePath AbsolutePath(const base::FilePath& path) {
  if (path.IsAbsolute())
    return path;
  base::FilePath current;
  if (!base::GetCurrentDirectory(&current))
    return base::FilePath();
  return current.Append(path);
}

// Owns one file descriptor, with -1 for none. Run leaves by exceptions in several places, and the
// destructor closes the descriptor on each of them. Copying is disabled because two owners would
// close the same number twice.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() { Reset(); }
  void Reset() {
    if (fd_ >= 0)
      close(fd_);
    // Makes a second Reset harmless, and poll skips a negative descriptor.
    fd_ = -1;
  }
  int get() const { return fd_; }
  int* receive() { return &fd_; }

 private:
  int fd_;
};

}  // namespace

// Before C++17 these members need a definition outside the class once their address is taken, as
// passing the texts to Throw does.
constexpr char Zt_OleDispatchDriver::kFailed[];
constexpr char Zt_OleDispatchDriver::kNotStarted[];
constexpr char Zt_OleDispatchDriver::kWhere[];
constexpr size_t Zt_OleDispatchDriver::kMaxOutput;
constexpr base::TimeDelta Zt_OleDispatchDriver::kDefaultTimeLimit;

Zt_OleDispatchDriver::Zt_OleDispatchDriver() = default;
Zt_OleDispatchDriver::~Zt_OleDispatchDriver() = default;

bool Zt_OleDispatchDriver::CreateDispatch(const std::string& prog_id) {
  if (prog_id.empty() || prog_id[0] == '{')
    return false;
  const std::string module = OfficeModuleOf(prog_id);
  // A refused ProgID returns before module_ is touched, so an earlier binding stays in force.
  if (module.empty() || !FindLocalServer(std::string(), nullptr, prog_id))
    return false;
  module_ = module;
  return true;
}

// Only the binding goes; the work folder, the cancel check and the last output stay.
void Zt_OleDispatchDriver::ReleaseDispatch() {
  module_.clear();
}

// static
base::FilePath Zt_OleDispatchDriver::ProfileFolder(
    const base::FilePath& work_folder) {
  return work_folder.Append(kProfileName);
}

// static
void Zt_OleDispatchDriver::SetTimeLimitForTesting(base::TimeDelta limit) {
  g_time_limit_us.store(limit.InMicroseconds());
}

// static
void Zt_OleDispatchDriver::DeleteConverted(const base::FilePath& file) {
  if (file.empty())
    return;
  base::DeleteFile(file, false);
  const base::FilePath folder = file.DirName();
  // A starts-with test on the folder's name. For "/w/office_export.a1B2c3/x.pdf" the whole folder
  // is deleted, for "/w/x.pdf" just the file. Nothing else may therefore be kept in a folder with
  // this prefix.
  if (folder.BaseName().value().rfind(kExportPrefix, 0) == 0)
    base::DeleteFile(folder, true);
}

bool Zt_OleDispatchDriver::EnsureProfile() {
  const base::FilePath profile = ProfileFolder(work_folder_);
  const base::FilePath settings =
      profile.Append("user").Append("registrymodifications.xcu");
  std::string existing;
  // Looks for the link setting rather than the mere file, so a profile that lacks it is written
  // anew. A file that has it is left alone, with whatever LibreOffice has added since.
  if (base::ReadFileToString(settings, &existing) &&
      existing.find(kRefuseLinksSetting) != std::string::npos) {
    return true;
  }
  if (!base::CreateDirectory(profile.Append("user")))
    return false;
  // Owner only: other users cannot pass through this folder, whatever the mode of the folders
  // inside it.
  chmod(profile.value().c_str(), 0700);
  return base::WriteFile(settings, kProfileSettings);
}

base::FilePath Zt_OleDispatchDriver::ConvertToPdf(
    const base::FilePath& source) {
  // An empty driver also lands on the Writer filter, which does no harm because Convert refuses to
  // run without a binding.
  const char* filter = module_ == "calc"      ? "pdf:calc_pdf_Export"
                       : module_ == "impress" ? "pdf:impress_pdf_Export"
                                              : "pdf:writer_pdf_Export";
  return Convert(source, filter, "pdf");
}

// The filter is Calc's whatever module is bound, so the driver should hold a Calc ProgID.
base::FilePath Zt_OleDispatchDriver::ConvertSheetsToPdf(
    const base::FilePath& source) {
  // LibreOffice takes the filter's options as JSON after its name.
  return Convert(source,
                 "pdf:calc_pdf_Export:{\"SinglePageSheets\":{\"type\":"
                 "\"boolean\",\"value\":\"true\"}}",
                 "pdf");
}

base::FilePath Zt_OleDispatchDriver::Convert(const base::FilePath& source,
                                             const std::string& filter,
                                             const std::string& extension) {
  // Cleared before any check, so that output() does not show an earlier child's text when this
  // call throws early.
  output_.clear();
  const base::FilePath program = OfficeProgram();
  const base::FilePath absolute = AbsolutePath(source);
  // The order matters: EnsureProfile comes last because it writes to disk, and with an empty work
  // folder it would create the profile at a relative path.
  if (!has_dispatch() || program.empty() || work_folder_.empty() ||
      absolute.empty() || !EnsureProfile()) {
    Throw(kNotStarted);
  }
  // Checked here: behind the namespace's program a failed start would read
  // as a failed conversion.
  if (access(program.value().c_str(), X_OK) != 0)
    Throw(kNotStarted);
  std::string pattern =
      work_folder_.Append(std::string(kExportPrefix) + "XXXXXX").value();
  // Replaces the six X's in place and creates the folder with mode 0700. As the folder is new and
  // empty, a file found in it later comes from this run.
  if (!mkdtemp(&pattern[0]))
    Throw(kNotStarted);
  const base::FilePath folder(pattern);
  // A copy of the shared prefix. When that is empty, soffice itself becomes the first argument and
  // is started directly.
  std::vector<std::string> arguments = NoNetworkPrefix();
  arguments.insert(
      arguments.end(),
      {
          program.value(),
          "-env:UserInstallation=" + FileUrl(ProfileFolder(work_folder_)),
          "--headless",
          "--norestore",
          "--nolockcheck",
          "--convert-to",
          filter,
          "--outdir",
          folder.value(),
          absolute.value(),
      });
  try {
    Run(arguments);
  } catch (OleError*) {
    // Run failed, so no caller will learn of this folder; it is removed here. The bare throw
    // passes the same pointer on, so the error must not be deleted here.
    base::DeleteFile(folder, true);
    throw;
  }
  // LibreOffice names its output after the source with the extension replaced: "report.docx"
  // converted to "pdf" is expected as "report.pdf".
  const base::FilePath written = folder.Append(
      absolute.BaseName().RemoveExtension().value() + "." + extension);
  // An exit code of 0 is not enough; the conversion counts as done only when the file is there.
  if (!base::PathExists(written)) {
    LOG(WARNING) << "soffice wrote no " << extension << " file: " << output_;
    base::DeleteFile(folder, true);
    Throw(kFailed);
  }
  return written;
}

// The output folder and the presets path are passed on as given; relative ones still work because
// the child inherits the current folder. Whatever was written there before a failure stays for the
// caller to remove.
void Zt_OleDispatchDriver::ReadSlides(const base::FilePath& source,
                                      const base::FilePath& out_folder,
                                      const base::FilePath& presets) {
  output_.clear();
  const base::FilePath program = OfficeProgram();
  const base::FilePath script = SlideReaderScript();
  const base::FilePath python = SlideReaderPython();
  const base::FilePath absolute = AbsolutePath(source);
  if (!has_dispatch() || program.empty() || script.empty() || python.empty() ||
      work_folder_.empty() || absolute.empty() || !EnsureProfile() ||
      access(program.value().c_str(), X_OK) != 0) {
    Throw(kNotStarted);
  }
  std::vector<std::string> arguments = NoNetworkPrefix();
  // The script receives these by position, so the order here must match the order in which it
  // reads them.
  arguments.insert(arguments.end(),
                   {
                       python.value(),
                       // No user site folder, bytecode cache or environment
                       // settings: only the system's modules run.
                       "-I",
                       "-B",
                       script.value(),
                       program.value(),
                       FileUrl(ProfileFolder(work_folder_)),
                       absolute.value(),
                       out_folder.value(),
                       presets.value(),
                   });
  Run(arguments);
}

// Each round of the loop takes in output, then looks for the child's end, then for a cancel or the
// deadline. The first argument must be a full path, as posix_spawn does not search PATH.
void Zt_OleDispatchDriver::Run(const std::vector<std::string>& arguments) {
  Descriptor null_input(open("/dev/null", O_RDONLY | O_CLOEXEC));
  int pipe_ends[2];
  // Non-blocking, so that read_output can drain the pipe until it is empty without hanging.
  // Close-on-exec keeps both ends out of children that other threads start meanwhile.
  if (null_input.get() < 0 || pipe2(pipe_ends, O_CLOEXEC | O_NONBLOCK) != 0)
    Throw(kNotStarted);
  Descriptor read_end(pipe_ends[0]);
  Descriptor write_end(pipe_ends[1]);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, null_input.get(), 0);
  posix_spawn_file_actions_adddup2(&actions, write_end.get(), 1);
  posix_spawn_file_actions_adddup2(&actions, write_end.get(), 2);
  // Must follow the dup2 actions, which still need the originals. It closes descriptors that other
  // code opened without close-on-exec, which the child would otherwise inherit.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t no_signals;
  sigemptyset(&no_signals);
  sigset_t every_signal;
  sigfillset(&every_signal);
  // A blocked mask and ignored signals survive exec, so without these two the child would start
  // with whatever the calling thread had set.
  posix_spawnattr_setsigmask(&attributes, &no_signals);
  posix_spawnattr_setsigdefault(&attributes, &every_signal);
  // Zero makes the child the leader of a new group whose id is its own pid; the kill(-pid) calls
  // below depend on that.
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP |
                                            POSIX_SPAWN_SETSIGMASK |
                                            POSIX_SPAWN_SETSIGDEF);
  std::vector<char*> argv;
  for (const std::string& argument : arguments)
    argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int spawned =
      posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // While the parent holds a write end, the pipe cannot report end of file.
  write_end.Reset();
  if (spawned != 0) {
    LOG(WARNING) << "cannot start " << argv[0] << ": errno " << spawned;
    Throw(kNotStarted);
  }

  // Becomes readable when the child exits, so poll wakes at once. Where the call is not supported
  // it yields -1, which poll ignores, and the exit is noticed after at most one poll interval.
  Descriptor exited(static_cast<int>(syscall(SYS_pidfd_open, pid, 0)));
  const base::TimeTicks deadline = base::TimeTicks::Now() + TimeLimit();
  auto read_output = [&] {
    char buffer[16384];
    for (;;) {
      const ssize_t got = read(read_end.get(), buffer, sizeof(buffer));
      if (got > 0) {
        // Text past the limit is still read but dropped, so the child is not held up by a full
        // pipe. With 60000 bytes kept and 16384 read, 5536 are appended to reach 65536.
        const size_t room = kMaxOutput - output_.size();
        output_.append(buffer, std::min(room, static_cast<size_t>(got)));
        continue;
      }
      // At end of file the descriptor is closed; left open, its hang-up would end every poll
      // immediately and the loop would spin.
      if (got == 0 || (errno != EINTR && errno != EAGAIN))
        read_end.Reset();
      if (got < 0 && errno == EINTR)
        continue;
      return;
    }
  };
  int status = 0;
  for (;;) {
    pollfd watched[2] = {{read_end.get(), POLLIN, 0},
                         {exited.get(), POLLIN, 0}};
    // The result is not needed: after an event, a timeout or an interruption the same checks
    // follow.
    poll(watched, 2, kPollMs);
    if (read_end.get() >= 0 && (watched[0].revents & (POLLIN | POLLHUP)))
      read_output();
    // Seen ended but not yet reaped, so that its process group, which it
    // leads, cannot be taken by another process before the rest of the
    // group is ended below.
    siginfo_t ended = {};
    // While the child still runs, WNOHANG makes this return 0 and leave si_pid at zero, hence the
    // comparison with pid. WNOWAIT leaves the ended child to be reaped below.
    const int seen = waitid(P_PID, static_cast<id_t>(pid), &ended,
                            WEXITED | WNOHANG | WNOWAIT);
    if (seen == 0 && ended.si_pid == pid) {
      // What the child started and left behind (LibreOffice under the
      // slide reader) ends with it.
      kill(-pid, SIGKILL);
      // The child had already ended before the kill, so the status collected here is its own and
      // not that of the SIGKILL.
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      break;
    }
    if (seen < 0 && errno == ECHILD) {
      // Reaped elsewhere (children ignored): its outcome is unknown.
      Throw(kFailed);
    }
    // Reached only when the child was not seen ended in this round, so a conversion that finishes
    // right at the deadline still counts.
    if ((cancelled_ && cancelled_()) || base::TimeTicks::Now() >= deadline) {
      kill(-pid, SIGKILL);
      // SIGKILL cannot be caught, so this wait is short; it keeps the child from staying behind as
      // a zombie.
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      Throw(kNotStarted);
    }
  }
  // Picks up what was written between the last read and the exit. It does not block even if some
  // process still holds the write end.
  if (read_end.get() >= 0)
    read_output();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    // The number logged is the raw wait status, not the exit code: exit code 1 shows as 256, death
    // by SIGKILL as 9.
    LOG(WARNING) << "soffice failed (status " << status << "): " << output_;
    Throw(kFailed);
  }
}

// Either ProgID binds the driver to "impress", so both choices run the same program. The pointer
// must not be null.
bool CreatePowerPointApplication(Zt_OleDispatchDriver* application,
                                 bool use_wps) {
  return application->CreateDispatch(use_wps ? "kwpp.Application"
                                             : "Powerpoint.Application");
}

}  // namespace wb
