# Precompiled headers for the test programs. Compiling tests/ is about half of
# a clean build, and much of each test file's time goes into the same system
# headers (GoogleTest alone brings in <regex>, <map>, <sstream> and <iostream>;
# half the files reach nlohmann/json through the headers they test). A test
# program with many files parses them once into a precompiled header.
#
# Only system headers go in: the header then reads the same in every clone, so
# ccache serves it (and the objects built with it) to a fresh clone, and no
# test sees a header of the system it does not include itself (an include
# against the layer order still fails to build). GCC only: the fuzz build and
# the browser build use clang and build no tests.
#
# Each program makes its own: GCC takes a precompiled header only where the
# macros of the command line are the same (SDL's and cpp-httplib's flags), so
# one program cannot reuse another's (REUSE_FROM). No path of the clone is among
# those macros (tests/support/BuildPaths.cpp alone has them), so the header and
# the objects built with it are the same in a clone in any folder. The small
# programs (the allocation and the rules' tests) have too few files for one.
option(QD_PCH "Precompile the system headers the test programs share (GCC)" ON)

set(QD_TEST_PCH_HEADERS
    <gtest/gtest.h> <algorithm> <chrono> <cmath> <cstdint> <filesystem> <fstream>
    <functional> <map> <memory> <optional> <string> <string_view> <thread> <vector>
    <glm/glm.hpp> <nlohmann/json.hpp>)

function(qd_test_pch target)
  if(QD_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_precompile_headers(${target} PRIVATE ${QD_TEST_PCH_HEADERS})
  endif()
endfunction()
