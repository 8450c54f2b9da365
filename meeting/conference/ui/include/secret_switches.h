// Secrets on the command line (`rp`, `pp`, `rtoken`) are still taken, since
// launchers pass them so, but the process list must not show them. Once the
// kit has copied the command line, the values are overwritten in the
// process's own argument memory, which is what /proc/<pid>/cmdline and `ps`
// read.
#ifndef MEETING_CONFERENCE_UI_INCLUDE_SECRET_SWITCHES_H_
#define MEETING_CONFERENCE_UI_INCLUDE_SECRET_SWITCHES_H_

namespace conf {

// Overwrites with '*' the value of every secret switch in `argv` (any case,
// one or two dashes, up to a lone "--"). Returns how many it overwrote.
int HideSecretSwitches(int argc, char** argv);

// base::CommandLine::Init, then HideSecretSwitches. False when the
// process-wide command line was already set up (nothing is overwritten
// then, since the kit's copy may not be the one of this argv).
bool InitCommandLineHidingSecrets(int argc, char** argv);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_INCLUDE_SECRET_SWITCHES_H_
