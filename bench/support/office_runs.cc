/*
 * Waits for an analyse task by running a loop that the task's callbacks quit, and converts a
 * document to PDF by spawning the office program and blocking until it exits. The two parts share
 * no state.
 */
#include "bench/support/office_runs.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "meeting/whiteboard/analyser/com/office_servers.h"
#include "meeting/whiteboard/analyser/com/ole_dispatch_driver.h"

extern char** environ;

namespace bench {

void AnalyseEndObserver::OnTaskBegin(const wb::AnalyseTaskBegin& begin) {
  // A failed begin ends the wait too, so Wait does not depend on an end callback following it.
  if (begin.result != 0)
    Quit();
}

void AnalyseEndObserver::OnTaskProgress(const wb::AnalysedPage& page) {
  ++pages;
  steps += page.stepCount;
}

void AnalyseEndObserver::OnTaskEnd(const wb::AnalyseTaskEnd&) {
  Quit();
}

// loop_ points at a local, so it is set only while the loop runs. A Quit outside that time is
// dropped and not remembered: the task's callbacks have to arrive while Wait is running.
void AnalyseEndObserver::Wait() {
  base::RunLoop run;
  loop_ = &run;
  run.Run();
  loop_ = nullptr;
}

void AnalyseEndObserver::Quit() {
  if (loop_)
    loop_->Quit();
}

base::FilePath ConvertToPdfDirectly(const base::FilePath& work_folder,
                                    const base::FilePath& source,
                                    const base::FilePath& out) {
  const std::string profile =
      "-env:UserInstallation=file://" +
      wb::Zt_OleDispatchDriver::ProfileFolder(work_folder).value();
  const std::string program = wb::OfficeProgram().value();
  std::vector<std::string> arguments = {
      program,        profile, "--headless", "--norestore", "--nolockcheck",
      "--convert-to", "pdf",   "--outdir",   out.value(),   source.value()};
  // These pointers lead into the strings of `arguments`, which must stay unchanged until the
  // spawn; the closing null marks the end of the list.
  std::vector<char*> argv;
  for (std::string& argument : arguments)
    argv.push_back(&argument[0]);
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int spawned =
      posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  // The raw wait status is 0 only for a normal exit with code 0; exit code 1 shows up as 256, and
  // a death by signal is nonzero too.
  if (spawned != 0 || waitpid(pid, &status, 0) != pid || status != 0)
    return base::FilePath();
  // The name follows from the source: deck.pptx gives deck.pdf in `out`.
  return out.Append(source.BaseName().RemoveExtension().value() + ".pdf");
}

}  // namespace bench
