# brv_library(<name>
#   [DEPS <targets...>]          libraries the folder's library links publicly
#   [PRIVATE_DEPS <targets...>]  libraries it links privately
#   [INCLUDE_ROOT <dir>]         public include root (default: the repository root)
#   [TEST_DEPS <targets...>]     extra libraries for the folder's tests
#   [OWN_TEST_PROGRAMS <stems...>] tests/<stem>.cc files that need a program
#                                of their own, <name>_<stem> (one that
#                                makes the one Qt application of its
#                                process, say)
#   [ALLOCATOR_TEST_PROGRAMS <stems...>] own test programs that replace the
#                                global allocator; a ThreadSanitizer tree
#                                does not build them
#   [TEST_SOUND_SERVER]          the folder's tests listen to the sound they
#                                play, or change the sound devices: each
#                                entry gets a private sound server of its
#                                own (brv_test_entries)
#   [TEST_SHARED_SOUND_SERVER]   the folder's tests need sound devices but
#                                check nothing they play or capture: their
#                                entries share sound servers
#   [SHARED_SOUND_PROGRAMS <stems...>] own test programs that share sound
#                                servers in a TEST_SOUND_SERVER folder
#   [TEST_PROCESSORS <n>]        each of the folder's test entries keeps n
#                                of CTest's parallel slots busy (brv_test_entries)
#   [BUSY_SUITES <suites...>]    suites whose entries keep TEST_BUSY_PROCESSORS
#   [TEST_BUSY_PROCESSORS <n>]   slots busy instead
#   [SLOW_SUITES <suites...>]    suites whose cases are entries of their own
#   [LONG_SUITES <suites...>]    suites of a minute or more, started first in
#                                a run without earlier timings
#   [AUTOMOC])                   run Qt's moc over the folder's sources
#
# One static library per source folder: every *.cc and *.h directly in the
# folder (and those of the subfolders that call brv_library_part for it). All tests/*_test.cc of the folder make one test program,
# <name>_tests (tests/support/*.cc is a library of its own, <name>_testsupport,
# that other folders' tests may link too); CTest still has one entry per test
# case. Each fuzz/*_fuzzer.cc is a libFuzzer target, run on the seeds in
# fuzz/corpus/<stem>/ when BRV_FUZZ is on.
#
# The folder's files are compiled in unity batches (BRV_UNITY), so two files of
# one folder must not both define a file-local name, and a file-local macro is
# undefined at the end of its file.

set(BRV_FUZZ_SECONDS 20 CACHE STRING "How long each fuzz target runs in the test suite")

# Sound tests start through this wrapper (brv_test_entries' SOUND_SERVER).
find_program(BRV_BASH bash REQUIRED)
set(BRV_SOUND_WRAPPER "${PROJECT_SOURCE_DIR}/scripts/on-sound-server.sh")

# Compiles the target's own *.cc files of the source tree in batches of
# BRV_UNITY_BATCH. Each batch file includes its sources by their path from the
# repository root, so batch files are the same in every checkout and a
# compiler cache hits across clones (CMake's own unity files name absolute
# paths). Generated sources compile on their own. Sources after the target
# name are batched instead of all the target's sources: the ones a subfolder
# adds to a library of a folder above (brv_library_part), whose batch files
# live in the subfolder's build folder.
function(brv_unity target)
  if(NOT BRV_UNITY)
    return()
  endif()
  if(ARGN)
    set(all ${ARGN})
  else()
    get_target_property(all ${target} SOURCES)
  endif()
  set(batch "")
  set(count 0)
  set(index 0)
  set(members "")
  foreach(src ${all})
    if(NOT src MATCHES "\\.cc$")
      continue()
    endif()
    if(NOT IS_ABSOLUTE "${src}")
      set(src "${CMAKE_CURRENT_SOURCE_DIR}/${src}")
    endif()
    file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}" "${src}")
    if(rel MATCHES "^\\.\\." OR src MATCHES "^${PROJECT_BINARY_DIR}/")
      continue()
    endif()
    string(APPEND batch "#include \"${rel}\"\n")
    list(APPEND members "${src}")
    math(EXPR count "${count} + 1")
    if(count EQUAL BRV_UNITY_BATCH)
      _brv_unity_flush()
    endif()
  endforeach()
  if(count GREATER 0)
    _brv_unity_flush()
  endif()
  target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}")
endfunction()

macro(_brv_unity_flush)
  set(unity "${CMAKE_CURRENT_BINARY_DIR}/${target}_unity_${index}.cc")
  file(CONFIGURE OUTPUT "${unity}" CONTENT "${batch}")
  set_source_files_properties(${members} TARGET_DIRECTORY ${target}
                              PROPERTIES HEADER_FILE_ONLY ON)
  target_sources(${target} PRIVATE "${unity}")
  set(batch "")
  set(members "")
  set(count 0)
  math(EXPR index "${index} + 1")
endmacro()

# CTest entries of a GoogleTest program, listed from the program itself each
# time it is rebuilt (cmake/BrivantelTestEntries.cmake): one entry per suite,
# and one per case for the suites named in SPLIT_SUITES. Entries run in the
# program's build folder under the offscreen Qt platform. SOUND_SERVER: each
# entry holds one "sound_server" of CTest's resource file and runs on it
# (scripts/on-sound-server.sh), so entries that play and record never hear
# each other. SHARED_SOUND_SERVER: each entry holds a slot of a
# "shared_sound" server, which others use at the same time; for tests whose
# clients play and capture without anything checking what. PROCESSORS: how
# many of CTest's slots (-j) each entry counts for. Test phases run twice as
# many entries as there are cores, most of them waiting, so an entry that
# keeps k cores busy (a room of several sending clients) counts for about
# 2k; otherwise a run that starts several such rooms at once starves them.
# BUSY_SUITES: suites (or, when split, each of their cases) whose entries
# count for BUSY_PROCESSORS slots instead: the rooms of a program whose other
# suites are light.
# LONG_SUITES: suites (or, when split, each of their cases) that take about
# a minute or more; CTest starts their entries first when it has no timings
# of an earlier run (a fresh clone), so that the run does not end waiting on
# one of them while the cores have nothing else to do.
function(brv_test_entries exe)
  cmake_parse_arguments(ARG "SOUND_SERVER;SHARED_SOUND_SERVER" "PROCESSORS;BUSY_PROCESSORS"
                        "SPLIT_SUITES;LONG_SUITES;BUSY_SUITES;ENVIRONMENT" ${ARGN})
  if(NOT ARG_PROCESSORS)
    set(ARG_PROCESSORS 1)
  endif()
  if(NOT ARG_BUSY_PROCESSORS)
    set(ARG_BUSY_PROCESSORS ${ARG_PROCESSORS})
  endif()
  set(labels unit)
  list(FIND BRV_RELEASE_CHECK_PROGRAMS ${exe} release_index)
  if(release_index GREATER -1)
    list(APPEND labels release)
  endif()
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${exe}_include.cmake")
  set(entries_file "${CMAKE_CURRENT_BINARY_DIR}/${exe}_entries.cmake")
  file(GENERATE OUTPUT "${include_file}" CONTENT
"set(exe [==[$<TARGET_FILE:${exe}>]==])
set(entries_file [==[${entries_file}]==])
set(working_dir [==[${CMAKE_CURRENT_BINARY_DIR}]==])
set(split_suites [==[${ARG_SPLIT_SUITES}]==])
set(long_suites [==[${ARG_LONG_SUITES}]==])
set(busy_suites [==[${ARG_BUSY_SUITES}]==])
set(busy_processors ${ARG_BUSY_PROCESSORS})
set(timeout 300)
set(suite_timeout 600)
set(labels ${labels})
set(sound_server ${ARG_SOUND_SERVER})
set(shared_sound_server ${ARG_SHARED_SOUND_SERVER})
set(processors ${ARG_PROCESSORS})
set(sound_wrapper [==[${BRV_SOUND_WRAPPER}]==])
set(bash [==[${BRV_BASH}]==])
set(environment [==[${ARG_ENVIRONMENT}]==])
set(environment_modification [==[QT_QPA_PLATFORM=set:offscreen]==])
if(NOT EXISTS \"\${entries_file}\" OR \"\${exe}\" IS_NEWER_THAN \"\${entries_file}\"
   OR [==[${include_file}]==] IS_NEWER_THAN \"\${entries_file}\"
   OR [==[${PROJECT_SOURCE_DIR}/cmake/BrivantelTestEntries.cmake]==] IS_NEWER_THAN \"\${entries_file}\")
  include([==[${PROJECT_SOURCE_DIR}/cmake/BrivantelTestEntries.cmake]==])
endif()
include(\"\${entries_file}\")
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()

# One GoogleTest program of a folder's tests, with CTest entries per suite.
# Called from brv_library, whose name, support_lib, ARG_TEST_DEPS,
# ARG_TEST_SOUND_SERVER, ARG_TEST_SHARED_SOUND_SERVER, shared_sound_programs,
# ARG_TEST_PROCESSORS, ARG_TEST_BUSY_PROCESSORS, ARG_SLOW_SUITES,
# ARG_LONG_SUITES, ARG_BUSY_SUITES and ARG_AUTOMOC it reads.
macro(_brv_test_program exe sources)
  add_executable(${exe} ${sources})
  brv_unity(${exe})
  target_compile_options(${exe} PRIVATE ${BRV_WARNING_FLAGS})
  target_link_libraries(${exe} PRIVATE ${name} ${support_lib} ${ARG_TEST_DEPS}
                                       GTest::gmock GTest::gtest_main)
  if(ARG_AUTOMOC)
    set_target_properties(${exe} PROPERTIES AUTOMOC ON)
  endif()
  set(sound "")
  if(ARG_TEST_SHARED_SOUND_SERVER)
    set(sound SHARED_SOUND_SERVER)
  elseif(ARG_TEST_SOUND_SERVER)
    list(FIND shared_sound_programs ${exe} shared_index)
    if(shared_index GREATER -1)
      set(sound SHARED_SOUND_SERVER)
    else()
      set(sound SOUND_SERVER)
    endif()
  endif()
  set(processors "")
  if(ARG_TEST_PROCESSORS)
    set(processors PROCESSORS ${ARG_TEST_PROCESSORS})
  endif()
  if(ARG_TEST_BUSY_PROCESSORS)
    list(APPEND processors BUSY_PROCESSORS ${ARG_TEST_BUSY_PROCESSORS})
  endif()
  brv_test_entries(${exe} ${sound} ${processors}
    SPLIT_SUITES ${ARG_SLOW_SUITES}
    LONG_SUITES ${ARG_LONG_SUITES}
    BUSY_SUITES ${ARG_BUSY_SUITES}
    ENVIRONMENT "BRV_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
  set_property(GLOBAL APPEND PROPERTY BRV_TEST_PROGRAMS ${exe})
endmacro()

# The tests of a folder whose code is in <library>: tests/support/*.cc make
# <prefix>_testsupport, tests/*_test.cc make <prefix>_tests (and the
# programs of their own, <prefix>_<stem>), fuzz/*_fuzzer.cc make
# <prefix>_<stem> with a CTest entry each. Called from brv_library and
# brv_library_part, whose parsed arguments it reads.
macro(_brv_folder_checks prefix library)
  set(name ${library})
  set(shared_sound_programs "")
  foreach(stem ${ARG_SHARED_SOUND_PROGRAMS})
    list(APPEND shared_sound_programs ${prefix}_${stem})
  endforeach()
  # Test helpers serve the fuzz targets of the folder as well.
  set(support_lib "")
  if(BRV_TESTS OR BRV_FUZZ)
    file(GLOB support CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tests/support/*.cc"
                                        "${CMAKE_CURRENT_SOURCE_DIR}/tests/support/*.h")
    if(support)
      set(support_lib ${prefix}_testsupport)
      add_library(${support_lib} STATIC ${support})
      brv_unity(${support_lib})
      target_compile_options(${support_lib} PRIVATE ${BRV_WARNING_FLAGS})
      target_link_libraries(${support_lib} PUBLIC ${library} ${ARG_TEST_DEPS} GTest::gtest GTest::gmock)
      if(ARG_AUTOMOC)
        set_target_properties(${support_lib} PROPERTIES AUTOMOC ON)
      endif()
    endif()
  endif()

  if(BRV_TESTS)
    file(GLOB tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tests/*_test.cc")
    # Programs of their own first; the rest of the folder's tests share one.
    foreach(stem ${ARG_OWN_TEST_PROGRAMS} ${ARG_ALLOCATOR_TEST_PROGRAMS})
      set(own "${CMAKE_CURRENT_SOURCE_DIR}/tests/${stem}.cc")
      list(REMOVE_ITEM tests "${own}")
      # ThreadSanitizer's runtime owns the allocator outright.
      if(NOT (BRV_SANITIZE STREQUAL "thread" AND stem IN_LIST ARG_ALLOCATOR_TEST_PROGRAMS))
        _brv_test_program(${prefix}_${stem} "${own}")
      endif()
    endforeach()
    if(tests)
      _brv_test_program(${prefix}_tests "${tests}")
    endif()
  endif()

  if(BRV_FUZZ)
    file(GLOB fuzzers CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/fuzz/*_fuzzer.cc")
    foreach(fuzz_src ${fuzzers})
      get_filename_component(stem "${fuzz_src}" NAME_WE)
      set(exe ${prefix}_${stem})
      add_executable(${exe} "${fuzz_src}")
      target_compile_options(${exe} PRIVATE ${BRV_COVERAGE_FLAGS})
      target_link_libraries(${exe} PRIVATE ${library} ${support_lib})
      target_link_options(${exe} PRIVATE -fsanitize=fuzzer)
      add_dependencies(brv_fuzzers ${exe})
      set(seeds "${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/${stem}")
      set(work "${CMAKE_CURRENT_BINARY_DIR}/fuzz_corpus/${stem}")
      # New inputs go to the build folder; the seeds in the tree stay as they are.
      add_test(NAME fuzz.${exe}
               COMMAND sh -c "mkdir -p '${work}' && exec '$<TARGET_FILE:${exe}>' -max_total_time=${BRV_FUZZ_SECONDS} -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 '${work}' '${seeds}'")
      set_tests_properties(fuzz.${exe} PROPERTIES TIMEOUT 600 LABELS fuzz)
    endforeach()
  endif()
endmacro()

# brv_library_part(<library> <part>
#   [DEPS <targets...>] [PRIVATE_DEPS <targets...>]
#   and the test arguments of brv_library)
#
# A subfolder whose code belongs to <library>, made by brv_library in a folder
# above: a library whose code falls into folders that call each other both
# ways (an engine and the drivers it builds, which use the engine's basics)
# stays one library. The subfolder's *.cc and *.h join <library>'s sources
# and its DEPS and PRIVATE_DEPS join <library>'s links. Its tests, test
# helpers and fuzz targets are built as brv_library builds a folder's, named
# after <part> (<part>_tests, <part>_testsupport, <part>_<stem>) and linked
# to <library>.
function(brv_library_part library part)
  cmake_parse_arguments(ARG "AUTOMOC;TEST_SOUND_SERVER;TEST_SHARED_SOUND_SERVER"
                        "TEST_PROCESSORS;TEST_BUSY_PROCESSORS"
                        "DEPS;PRIVATE_DEPS;TEST_DEPS;OWN_TEST_PROGRAMS;ALLOCATOR_TEST_PROGRAMS;SLOW_SUITES;LONG_SUITES;BUSY_SUITES;SHARED_SOUND_PROGRAMS"
                        ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cc" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  file(GLOB compiled CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cc")
  if(sources)
    target_sources(${library} PRIVATE ${sources})
    brv_unity(${library} ${compiled})
  endif()
  if(ARG_DEPS OR ARG_PRIVATE_DEPS)
    target_link_libraries(${library} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  endif()
  _brv_folder_checks(${part} ${library})
endfunction()

function(brv_library name)
  cmake_parse_arguments(ARG "AUTOMOC;TEST_SOUND_SERVER;TEST_SHARED_SOUND_SERVER"
                        "INCLUDE_ROOT;TEST_PROCESSORS;TEST_BUSY_PROCESSORS"
                        "DEPS;PRIVATE_DEPS;TEST_DEPS;OWN_TEST_PROGRAMS;ALLOCATOR_TEST_PROGRAMS;SLOW_SUITES;LONG_SUITES;BUSY_SUITES;SHARED_SOUND_PROGRAMS"
                        ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cc" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  if(NOT ARG_INCLUDE_ROOT)
    set(ARG_INCLUDE_ROOT "${PROJECT_SOURCE_DIR}")
  endif()
  file(GLOB compiled CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cc")
  if(NOT compiled)
    # A folder of headers only (or none yet) still names its include root and deps.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${ARG_INCLUDE_ROOT}")
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  else()
    add_library(${name} STATIC ${sources})
    brv_unity(${name})
    target_include_directories(${name} PUBLIC "${ARG_INCLUDE_ROOT}")
    target_compile_options(${name} PRIVATE ${BRV_COVERAGE_FLAGS} ${BRV_WARNING_FLAGS})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    if(ARG_AUTOMOC)
      set_target_properties(${name} PROPERTIES AUTOMOC ON)
    endif()
    set_property(GLOBAL APPEND PROPERTY BRV_LIBRARIES ${name})
  endif()

  _brv_folder_checks(${name} ${name})
endfunction()

# brv_benchmark(<name> <source> DEPS <targets...>)
function(brv_benchmark name source)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} "${source}")
  target_compile_options(${name} PRIVATE ${BRV_WARNING_FLAGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  set_property(GLOBAL APPEND PROPERTY BRV_TEST_PROGRAMS ${name})
endfunction()

if(BRV_FUZZ)
  add_custom_target(brv_fuzzers)
endif()

# Adds every immediate subfolder of the current folder that has a CMakeLists.txt.
macro(brv_add_subdirectories)
  file(GLOB _brv_children LIST_DIRECTORIES true CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*")
  foreach(_brv_child ${_brv_children})
    if(IS_DIRECTORY "${_brv_child}" AND EXISTS "${_brv_child}/CMakeLists.txt")
      add_subdirectory("${_brv_child}")
    endif()
  endforeach()
endmacro()

# The build's phases as targets: every library, then every test program and
# benchmark (the fuzz targets are brv_fuzzers).
function(brv_add_phase_targets)
  get_property(libraries GLOBAL PROPERTY BRV_LIBRARIES)
  get_property(programs GLOBAL PROPERTY BRV_TEST_PROGRAMS)
  add_custom_target(brv_libraries)
  if(libraries)
    add_dependencies(brv_libraries ${libraries})
  endif()
  add_custom_target(brv_tests)
  if(programs)
    add_dependencies(brv_tests ${programs})
  endif()
  brv_add_test_pch()
  brv_lower_test_code_optimisation()
endfunction()

# Appends the targets defined in <dir> and its subfolders to <out>.
function(_brv_targets_below dir out)
  get_property(here DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(children DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  set(all ${${out}} ${here})
  foreach(child ${children})
    _brv_targets_below("${child}" all)
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# BRV_TEST_CODE_FLAGS go to every compiled target that is not a folder's
# library, the shipped program or a fuzz target: the test programs, their
# support libraries, the helper programs and the benchmarks.
function(brv_lower_test_code_optimisation)
  if(NOT BRV_TEST_CODE_FLAGS)
    return()
  endif()
  get_property(libraries GLOBAL PROPERTY BRV_LIBRARIES)
  set(targets "")
  _brv_targets_below("${PROJECT_SOURCE_DIR}" targets)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|MODULE_LIBRARY|SHARED_LIBRARY)$")
      continue()
    endif()
    if(target IN_LIST libraries OR target STREQUAL "brivantel" OR target MATCHES "_fuzzer$")
      continue()
    endif()
    target_compile_options(${target} PRIVATE ${BRV_TEST_CODE_FLAGS})
    if(TARGET brv_test_pch AND NOT target STREQUAL "brv_test_pch")
      get_target_property(links ${target} LINK_LIBRARIES)
      if(links MATCHES "GTest::")
        target_precompile_headers(${target} REUSE_FROM brv_test_pch)
      endif()
    endif()
  endforeach()
endfunction()

# GoogleTest's and GoogleMock's headers cost about three seconds of every
# test file's compile, as much as many a test file itself. Parsed once into
# one precompiled header, every test program and support library of the tree
# reuses it (brv_lower_test_code_optimisation). A precompiled header serves
# only compiles of the very same language options, so this needs the uniform
# test code flags of a sanitized debug tree; other trees compile as before.
function(brv_add_test_pch)
  if(NOT BRV_TEST_PCH OR NOT BRV_TESTS OR NOT BRV_TEST_CODE_FLAGS
     OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    return()
  endif()
  add_library(brv_test_pch STATIC "${PROJECT_SOURCE_DIR}/cmake/brv_test_pch.cc")
  target_compile_options(brv_test_pch PRIVATE ${BRV_WARNING_FLAGS})
  target_link_libraries(brv_test_pch PRIVATE GTest::gmock GTest::gtest)
  target_precompile_headers(brv_test_pch PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
endfunction()

# brv_test_client_beside(<targets...>): the test programs that run the
# headless brivantel-test-client find it in program/ beside them (the
# client's own folder layout); existing targets only.
function(brv_test_client_beside)
  foreach(target ${ARGN})
    if(TARGET ${target})
      add_dependencies(${target} brivantel-test-client)
      add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E make_directory
                "$<TARGET_FILE_DIR:${target}>/program"
        # Programs of one folder share the link and may be linked at the
        # same time: the link is made under a name of its own and renamed
        # over the old one, which replaces it in one step.
        COMMAND sh -c "ln -sfn \"$0\" \"$1.$$\" && mv -Tf \"$1.$$\" \"$1\""
                "$<TARGET_FILE:brivantel-test-client>"
                "$<TARGET_FILE_DIR:${target}>/program/brivantel-test-client"
        VERBATIM)
    endif()
  endforeach()
endfunction()
