# Warnings as an interface target, so they apply to our code only, never to dependencies.
add_library(rw_warnings INTERFACE)
target_compile_options(rw_warnings INTERFACE -Wall -Wextra)
if(RUNEWICK_WERROR)
  target_compile_options(rw_warnings INTERFACE -Werror)
endif()
