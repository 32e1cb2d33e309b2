# Helpers shared by every layer: one library per layer folder, tests per layer folder.

if(KOLO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()

# The fuzz build instruments every library for coverage and checks it with the
# sanitizers; each fuzzer adds libFuzzer's main at link time (fuzz/CMakeLists.txt).
if(KOLO_BUILD_FUZZERS)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "KOLO_BUILD_FUZZERS needs clang++ (configure with CXX=clang++)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
    -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=address,undefined)
endif()

# Warnings on our own targets only. They are errors through COMPILE_WARNING_AS_ERROR, so a
# packager can turn that off with --compile-no-warning-as-error.
#   -Wshadow: a local hiding a member or outer name has bitten rule code before.
#   -Wnon-virtual-dtor, -Woverloaded-virtual: listener and system bases are deleted and
#     overridden through base pointers.
#   -Wconversion stays off: the rules' arithmetic is deliberately 32-bit with explicit
#     wrapping helpers, and the narrowing casts it would demand add noise, not safety.
function(kolo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    -Woverloaded-virtual)
  set_target_properties(${target} PROPERTIES COMPILE_WARNING_AS_ERROR ON)
endfunction()

# kolo_layer(<target> [EXCLUDE <subdir>...] DEPS <targets...>)
# Builds every .cpp below the current folder (except the excluded sub-folders, which
# are layers of their own) into one static library. Includes are rooted at src/.
function(kolo_layer target)
  cmake_parse_arguments(ARG "" "" "EXCLUDE;DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  foreach(sub IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${sub}/")
  endforeach()
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
    kolo_warnings(${target})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# kolo_test_folder(<name> DEPS <targets...>)
# One GoogleTest program per folder under tests/, from every .cpp in it.
function(kolo_test_folder name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp")
  if(NOT sources)
    return()
  endif()
  set(target kolo_tests_${name})
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest_main GTest::gmock)
  target_include_directories(${target} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
  target_compile_definitions(${target} PRIVATE
    KOLO_ASSETS_DIR="${KOLO_ASSETS_DIR}"
    KOLO_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
    KOLO_BINARY_DIR="${PROJECT_BINARY_DIR}"
    KOLO_PROJECT_VERSION="${PROJECT_VERSION}")
  kolo_warnings(${target})
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
endfunction()
