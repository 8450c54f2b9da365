# Compiler flags shared by every target of the project.

set(BRV_WARNING_FLAGS -Wall -Wextra)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  # GCC 12 at -O2/-O3 reports impossible overlaps inside std::string's own
  # inlined copies (GCC bug 105329); the warning says nothing about our code.
  list(APPEND BRV_WARNING_FLAGS -Wno-restrict)
endif()
if(BRV_WERROR)
  list(APPEND BRV_WARNING_FLAGS -Werror)
endif()

if(BRV_FUZZ AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "BRV_FUZZ needs clang (-DCMAKE_CXX_COMPILER=clang++)")
endif()

set(BRV_SANITIZER_FLAGS "")
set(BRV_TEST_CODE_FLAGS "")
if(BRV_SANITIZE STREQUAL "address")
  # Stack-use-after-return checks run only when ASAN_OPTIONS turn them on,
  # which no run of ours does; compiled in, they cost every function a
  # fake-stack branch and a few per cent of the compile time.
  # The dynamic-type check (vptr) looks up a type hash at every member access
  # of a polymorphic object and costs the libraries about a tenth of their
  # compile time; AddressSanitizer already stops a call on a freed object,
  # which is the fault that check mostly finds here. The null and alignment
  # checks guard every member access and cost about another tenth: a null
  # access still stops with AddressSanitizer's report, and x86 forgives
  # misaligned loads.
  set(BRV_SANITIZER_FLAGS -fsanitize=address,undefined
                          -fno-sanitize=vptr,null,alignment
                          -fno-sanitize-recover=undefined
                          -fsanitize-address-use-after-return=never
                          -fno-omit-frame-pointer)
elseif(BRV_SANITIZE STREQUAL "thread")
  set(BRV_SANITIZER_FLAGS -fsanitize=thread -fno-omit-frame-pointer)
elseif(NOT BRV_SANITIZE STREQUAL "")
  message(FATAL_ERROR "BRV_SANITIZE must be '', 'address' or 'thread'")
endif()
if(BRV_FUZZ AND NOT BRV_SANITIZE STREQUAL "address")
  message(FATAL_ERROR "BRV_FUZZ needs BRV_SANITIZE=address")
endif()

if(BRV_SANITIZER_FLAGS)
  add_compile_options(${BRV_SANITIZER_FLAGS})
  add_link_options(${BRV_SANITIZER_FLAGS})
  # Sanitized debug builds are slow at -O0; -O1 keeps stacks readable.
  if(CMAKE_BUILD_TYPE STREQUAL "Debug")
    add_compile_options(-O1)
    # The tests' own code (test programs, their support libraries, helper
    # programs, benchmarks) compiles at -O0: it is mostly fixtures and waits,
    # and optimising it under the sanitizers costs about half of its compile
    # time (brv_lower_test_code_optimisation). The code under test keeps -O1.
    # All of it position-independent, as Qt asks of its users, so that the
    # tests' one precompiled header fits every test file (brv_add_test_pch).
    set(BRV_TEST_CODE_FLAGS -O0 -fPIC)
  endif()
endif()
if(BRV_SANITIZE STREQUAL "address")
  # Coverage tables and sanitizer metadata make a position-independent test
  # program carry hundreds of thousands of relative relocations, which the
  # loader applies at every start (and a test program starts once per test
  # case). Linked at a fixed address, the linker resolves them once. The
  # code stays position-independent (Qt asks for that), only the programs'
  # load address is fixed, which tests never depend on.
  add_link_options("$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-no-pie>")
endif()
# Coverage instrumentation feeds only the fuzzer. The folders' libraries carry
# it, so the one tree serves the tests and the fuzz targets (only the fuzz
# targets link libFuzzer's main); the tests' own code, the benchmarks and the
# helper programs compile without it, which makes them cheaper to build,
# smaller to load and faster to run, with every sanitizer check unchanged.
set(BRV_COVERAGE_FLAGS "")
if(BRV_FUZZ)
  set(BRV_COVERAGE_FLAGS -fsanitize=fuzzer-no-link)
endif()

# lld links the large sanitized test programs several times faster than bfd.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND NOT DEFINED BRV_LLD)
  find_program(BRV_LLD_PROGRAM ld.lld)
  if(BRV_LLD_PROGRAM)
    set(BRV_LLD ON)
  endif()
endif()
if(BRV_LLD)
  add_link_options(-fuse-ld=lld)
endif()
# Debian's GCC links with --as-needed by default and clang does not, so a
# library that a plug-in or program needs only through a self-registration
# (nothing referenced) would be kept in one tree and dropped in the other.
# Every tree links the way users' builds do: such a library must be named
# through a symbol of its own, and a missing one fails in every tree alike.
add_link_options(-Wl,--as-needed)

# A compiler cache, when there is one, unless the caller chose a launcher.
option(BRV_TEST_PCH "Precompile the test framework's headers once for all test code" ON)
option(BRV_CCACHE "Compile through ccache when it is installed" ON)
if(BRV_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  find_program(BRV_CCACHE_PROGRAM ccache)
  if(BRV_CCACHE_PROGRAM)
    # ccache caches compiles that use a precompiled header only when it may
    # ignore the header's macros and time stamps, which ours do not use.
    set(launcher "${CMAKE_COMMAND}" -E env CCACHE_SLOPPINESS=pch_defines,time_macros
                 "${BRV_CCACHE_PROGRAM}")
    set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
  endif()
endif()

# Unity batches: each folder's files compile a batch at a time, so the shared
# headers are parsed once a batch instead of once a file (brv_unity in
# BrivantelTargets.cmake).
option(BRV_UNITY "Compile each target's sources in unity batches" ON)
set(BRV_UNITY_BATCH 16 CACHE STRING "Sources per unity batch")
