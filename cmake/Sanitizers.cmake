# -DQUORINEL_SANITIZE=address,undefined (any list -fsanitize takes) builds and
# links everything with those sanitizers. Undefined behaviour aborts instead of
# printing and going on, so a finding fails the test that ran into it.
set(QUORINEL_SANITIZE "" CACHE STRING "Sanitizers for every target, e.g. address,undefined")

if(QUORINEL_SANITIZE)
  string(REPLACE ";" "," quorinel_sanitizers "${QUORINEL_SANITIZE}")
  set(quorinel_sanitize_flags -fsanitize=${quorinel_sanitizers} -fno-omit-frame-pointer)
  if(quorinel_sanitizers MATCHES "undefined")
    list(APPEND quorinel_sanitize_flags -fno-sanitize-recover=undefined)
  endif()
  add_compile_options(${quorinel_sanitize_flags})
  add_link_options(${quorinel_sanitize_flags})
  message(STATUS "Sanitizers: ${quorinel_sanitizers}")
endif()

# The build type of scripts/test --sanitize: optimised enough for the
# sanitizers' speed, line tables for their reports, quicker to compile than
# full debug information.
set(CMAKE_CXX_FLAGS_SANITIZE "-O1 -g1" CACHE STRING "Flags of the Sanitize build type")
