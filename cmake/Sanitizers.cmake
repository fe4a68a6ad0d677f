# AddressSanitizer and UndefinedBehaviorSanitizer for the test build.
add_library(rw_sanitizers INTERFACE)
if(RUNEWICK_SANITIZE)
  target_compile_options(rw_sanitizers INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(rw_sanitizers INTERFACE -fsanitize=address,undefined)
endif()
