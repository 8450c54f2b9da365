# Writes the CTest entries of one GoogleTest program. CTest includes this
# before it runs tests (see _brv_test_program), whenever the program is newer
# than the entries it wrote last.
#
# Every test suite is one entry that runs the suite's cases in one process:
# starting a sanitized test program and checking it for leaks at exit costs
# about a third of a second, which per case was a large share of the test run.
# A failing entry's output names the failing case. Suites listed in
# `split_suites` are slow enough that their cases run as entries of their
# own, so that they spread over the cores.
#
# Entries of the suites in `long_suites` get a cost, which CTest orders by
# when it has no timings of an earlier run: they start first.
#
# Expects: exe, entries_file, working_dir, split_suites, long_suites,
# busy_suites, timeout, suite_timeout, labels, sound_server,
# shared_sound_server, processors, busy_processors,
# sound_wrapper, bash, environment, environment_modification.

# CTest reads this with the oldest policies, and a policy set here would warn
# on every run: so the suite checks use list(FIND), not IN_LIST.

# The properties every entry of the program shares, with its time limit.
function(_brv_entry_properties timeout_value)
  set(entry_processors ${processors})
  list(FIND busy_suites "${suite}" suite_busy)
  list(FIND busy_suites "${bare_suite}" bare_busy)
  if(suite_busy GREATER -1 OR bare_busy GREATER -1)
    set(entry_processors ${busy_processors})
  endif()
  set(props "WORKING_DIRECTORY [==[${working_dir}]==] TIMEOUT ${timeout_value}")
  string(APPEND props " LABELS [==[${labels}]==] PROCESSORS ${entry_processors}")
  list(FIND long_suites "${suite}" suite_long)
  list(FIND long_suites "${bare_suite}" bare_long)
  if(suite_long GREATER -1 OR bare_long GREATER -1)
    string(APPEND props " COST 60")
  endif()
  if(sound_server)
    # One private sound server of the resource file for the entry alone.
    string(APPEND props " RESOURCE_GROUPS sound_server:1")
  elseif(shared_sound_server)
    # One of the places on a sound server that several entries share.
    string(APPEND props " RESOURCE_GROUPS shared_sound:1")
  endif()
  string(APPEND props " ENVIRONMENT [==[${environment}]==]")
  string(APPEND props " ENVIRONMENT_MODIFICATION [==[${environment_modification}]==]")
  set(entry_props "${props}" PARENT_SCOPE)
endfunction()

if(NOT EXISTS "${exe}")
  # Not built: one entry that fails and says so, rather than no tests.
  get_filename_component(program "${exe}" NAME)
  file(WRITE "${entries_file}"
    "add_test([==[${program}_NOT_BUILT]==] [==[${exe}]==])\n")
  return()
endif()

execute_process(
  COMMAND "${exe}" --gtest_list_tests
  WORKING_DIRECTORY "${working_dir}"
  TIMEOUT 60
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE listing_errors
  RESULT_VARIABLE listing_result)
if(NOT listing_result EQUAL 0)
  message(FATAL_ERROR
    "Listing the tests of ${exe} failed (${listing_result}):\n${listing}\n${listing_errors}")
endif()

# A sound test starts through the wrapper that points it at its own server.
set(launch "")
if(sound_server)
  set(launch "[==[${bash}]==] [==[${sound_wrapper}]==] ")
elseif(shared_sound_server)
  set(launch "[==[${bash}]==] [==[${sound_wrapper}]==] --shared ")
endif()

set(script "")
set(suite "")
set(suite_has_cases FALSE)
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  # Comments after the name give a parameter's value or a type.
  string(REGEX REPLACE "  #.*$" "" line "${line}")
  if(line MATCHES "^  ([^ ]+)$")
    set(case "${CMAKE_MATCH_1}")
    if(suite STREQUAL "" OR case MATCHES "^DISABLED_" OR suite MATCHES "(^|/)DISABLED_")
      continue()
    endif()
    string(REGEX REPLACE "^.*/" "" bare_suite "${suite}")
    list(FIND split_suites "${suite}" suite_split)
    list(FIND split_suites "${bare_suite}" bare_split)
    if(suite_split GREATER -1 OR bare_split GREATER -1)
      set(name "${suite}.${case}")
      _brv_entry_properties("${timeout}")
      string(APPEND script
        "add_test([==[${name}]==] ${launch}[==[${exe}]==] [==[--gtest_filter=${name}]==])\n"
        "set_tests_properties([==[${name}]==] PROPERTIES ${entry_props}"
        " SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==])\n")
    elseif(NOT suite_has_cases)
      set(suite_has_cases TRUE)
      # A skipped case does not make the whole suite's entry skipped: the
      # other cases' results still count.
      _brv_entry_properties("${suite_timeout}")
      string(APPEND script
        "add_test([==[${suite}]==] ${launch}[==[${exe}]==] [==[--gtest_filter=${suite}.*]==])\n"
        "set_tests_properties([==[${suite}]==] PROPERTIES ${entry_props})\n")
    endif()
  elseif(line MATCHES "^([^ ]+)\\.$")
    set(suite "${CMAKE_MATCH_1}")
    set(suite_has_cases FALSE)
  endif()
endforeach()
file(WRITE "${entries_file}" "${script}")
