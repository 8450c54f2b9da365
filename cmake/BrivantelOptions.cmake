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

set(BRV_SANITIZER_FLAGS "")
if(BRV_SANITIZE STREQUAL "address")
  set(BRV_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined
                          -fno-omit-frame-pointer)
elseif(BRV_SANITIZE STREQUAL "thread")
  set(BRV_SANITIZER_FLAGS -fsanitize=thread -fno-omit-frame-pointer)
elseif(NOT BRV_SANITIZE STREQUAL "")
  message(FATAL_ERROR "BRV_SANITIZE must be '', 'address' or 'thread'")
endif()

if(BRV_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "BRV_FUZZ needs clang (-DCMAKE_CXX_COMPILER=clang++)")
  endif()
  # Every library is instrumented for coverage; only the fuzz targets link
  # libFuzzer's main.
  set(BRV_SANITIZER_FLAGS -fsanitize=fuzzer-no-link,address,undefined
                          -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
endif()

if(BRV_SANITIZER_FLAGS)
  add_compile_options(${BRV_SANITIZER_FLAGS})
  if(NOT BRV_FUZZ)
    add_link_options(${BRV_SANITIZER_FLAGS})
  else()
    add_link_options(-fsanitize=address,undefined)
  endif()
  # Sanitized debug builds are slow at -O0; -O1 keeps stacks readable.
  if(CMAKE_BUILD_TYPE STREQUAL "Debug")
    add_compile_options(-O1)
  endif()
endif()
