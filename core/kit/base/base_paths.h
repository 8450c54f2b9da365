// The keys of the standard paths that base::PathService knows.
#ifndef BASE_BASE_PATHS_H_
#define BASE_BASE_PATHS_H_

namespace base {

// The numbers are the kit's: callers written for it pass them unchanged.
enum BasePathKey {
  PATH_START = 0,
  DIR_CURRENT,       // The current working directory.
  DIR_EXE,           // The folder of FILE_EXE.
  DIR_MODULE,        // The folder of FILE_MODULE (the program's folder).
  DIR_ASSETS,        // Read-only files of the program (its folder).
  DIR_TEMP,          // The temporary folder.
  DIR_HOME,          // The user's home folder.
  FILE_EXE,          // The running executable.
  FILE_MODULE,       // The module holding this code (the executable).
  DIR_SOURCE_ROOT,   // $BRV_SOURCE_ROOT, else the current directory.
  DIR_USER_DESKTOP,  // ~/Desktop.
  DIR_TEST_DATA,     // $BRV_TEST_DATA, else DIR_SOURCE_ROOT.
  DIR_CACHE,         // $XDG_CACHE_HOME, else ~/.cache.
  DIR_APP_DATA,      // $XDG_CONFIG_HOME, else ~/.config.
  PATH_END
};

}  // namespace base

#endif  // BASE_BASE_PATHS_H_
