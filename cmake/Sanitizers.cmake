# AddressSanitizer and UndefinedBehaviorSanitizer for the test build.
add_library(rw_sanitizers INTERFACE)
if(RUNEWICK_SANITIZE)
  target_compile_options(rw_sanitizers INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(rw_sanitizers INTERFACE -fsanitize=address,undefined)
endif()
# The fuzz build: every project target gets libFuzzer's coverage hooks and both sanitizers,
# optimised lightly (-O1) so that a fuzzer runs many inputs a second while assertions stay;
# the fuzz executables add the fuzzer's own main (tests/fuzz/CMakeLists.txt).
if(RUNEWICK_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "RUNEWICK_FUZZ needs Clang (configure with CXX=clang++)")
  endif()
  target_compile_options(rw_sanitizers INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined -O1)
  target_link_options(rw_sanitizers INTERFACE -fsanitize=address,undefined)
endif()
# Clang before 16 cannot compile a coroutine with UBSan's function-type check ("Cannot represent
# a difference across sections"); the routines are coroutines, so that one check stays off. It
# comes after the -fsanitize flags above, which would turn it on again.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND (RUNEWICK_SANITIZE OR RUNEWICK_FUZZ))
  target_compile_options(rw_sanitizers INTERFACE -fno-sanitize=function)
endif()
