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

# No path of the source or the build tree in what is built (debug information, an
# assertion's file name): an installed program names neither tree it came from.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options("-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=" "-ffile-prefix-map=${PROJECT_BINARY_DIR}/=")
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

set(kolo_layer_check "${CMAKE_CURRENT_LIST_DIR}/KoloLayerCheck.cmake")

# kolo_layer(<target> [EXCLUDE <subdir>...] [USES <layer>...] [EXTERNAL <library>...]
#            [DEPS <targets>...])
# Builds every .cpp below the current folder (except the excluded sub-folders, which
# are layers of their own) into one static library named kolo_<layer>. Includes are
# rooted at src/. USES names the layers it stands on: it links exactly those (kolo_<used>),
# each must already be defined (layers are added lowest first, so a layer can never use
# one above it), and the build checks every file of the layer against them before it
# compiles any (cmake/KoloLayerCheck.cmake): an include of a layer it does not use fails
# the build with one line naming the file and the rule. EXTERNAL names the outside
# libraries whose headers it may include: nlohmann_json (linked here) and SDL2 (the engine
# links SDL's targets through DEPS). DEPS: further targets to link.
function(kolo_layer target)
  cmake_parse_arguments(ARG "" "" "EXCLUDE;USES;EXTERNAL;DEPS" ${ARGN})
  string(REGEX REPLACE "^kolo_" "" layer "${target}")
  set(links ${ARG_DEPS})
  foreach(used IN LISTS ARG_USES)
    if(NOT TARGET kolo_${used})
      message(FATAL_ERROR "${layer} may not use ${used}: ${used} is no layer below ${layer} "
                          "(layers are added lowest first in src/CMakeLists.txt)")
    endif()
    list(APPEND links kolo_${used})
  endforeach()
  if("nlohmann_json" IN_LIST ARG_EXTERNAL)
    list(APPEND links nlohmann_json::nlohmann_json)
  endif()
  file(GLOB_RECURSE files CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp"
       "${CMAKE_CURRENT_SOURCE_DIR}/*.hpp")
  foreach(sub IN LISTS ARG_EXCLUDE)
    list(FILTER files EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${sub}/")
  endforeach()
  set(sources ${files})
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  set(relative)
  foreach(file IN LISTS files)
    file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}" "${file}")
    list(APPEND relative "${rel}")
  endforeach()
  set(stamp "${CMAKE_CURRENT_BINARY_DIR}/${target}.layer-rule")
  set(rule "${CMAKE_CURRENT_BINARY_DIR}/${target}.layer-rule.cmake")
  file(RELATIVE_PATH list_file "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_LIST_FILE}")
  file(CONFIGURE OUTPUT "${rule}" CONTENT "set(LAYER \"${layer}\")
set(USES \"${ARG_USES}\")
set(EXTERNAL \"${ARG_EXTERNAL}\")
set(ROOT \"${PROJECT_SOURCE_DIR}\")
set(FILES \"${relative}\")
set(STAMP \"${stamp}\")
set(LIST_FILE \"${list_file}\")
" @ONLY)
  add_custom_command(OUTPUT "${stamp}"
    COMMAND "${CMAKE_COMMAND}" "-DRULE=${rule}" -P "${kolo_layer_check}"
    DEPENDS ${files} "${rule}" "${kolo_layer_check}"
    COMMENT "Checking the layer rule of ${layer}"
    VERBATIM)
  add_custom_target(${target}_layer_rule DEPENDS "${stamp}")
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${target} PUBLIC ${links})
    kolo_warnings(${target})
    add_dependencies(${target} ${target}_layer_rule)
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${target} INTERFACE ${links})
    add_dependencies(${target} ${target}_layer_rule)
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
    KOLO_LOCALE_DIR="${KOLO_LOCALE_BUILD_DIR}"
    KOLO_PO_DIR="${PROJECT_SOURCE_DIR}/po"
    KOLO_PROJECT_VERSION="${PROJECT_VERSION}")
  kolo_warnings(${target})
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
endfunction()
