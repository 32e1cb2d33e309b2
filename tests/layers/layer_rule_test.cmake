# The build keeps the layer rule: a small project of two layers, store below world, made
# with the real kolo_layer (cmake/KoloTargets.cmake), is built clean, then with one
# breach planted at a time; each breach must fail the build (or its configuration) with
# the one line that names the file and the rule.
#   cmake -DSOURCE=<repository> -DWORK=<scratch folder> -DGENERATOR=<generator>
#         -DCXX=<compiler> -P layer_rule_test.cmake

set(project_dir "${WORK}/project")
set(build_dir "${WORK}/build")

function(write_project store_cpp world_cpp world_uses store_uses)
  file(REMOVE_RECURSE "${project_dir}" "${build_dir}")
  file(WRITE "${project_dir}/CMakeLists.txt" "cmake_minimum_required(VERSION 3.25)
project(planted LANGUAGES CXX)
include(\"${SOURCE}/cmake/KoloTargets.cmake\")
add_subdirectory(src/store)
add_subdirectory(src/world)
")
  file(WRITE "${project_dir}/src/store/CMakeLists.txt" "kolo_layer(kolo_store ${store_uses})\n")
  file(WRITE "${project_dir}/src/world/CMakeLists.txt" "kolo_layer(kolo_world ${world_uses})\n")
  file(WRITE "${project_dir}/src/store/store.hpp" "#pragma once\nint Stored();\n")
  file(WRITE "${project_dir}/src/store/store.cpp" "${store_cpp}")
  file(WRITE "${project_dir}/src/world/world.hpp" "#pragma once\nint World();\n")
  file(WRITE "${project_dir}/src/world/world.cpp" "${world_cpp}")
endfunction()

# Configures and builds; sets `status` and `output` in the caller.
macro(configure_and_build)
  execute_process(COMMAND "${CMAKE_COMMAND}" -S "${project_dir}" -B "${build_dir}" -G "${GENERATOR}"
                          "-DCMAKE_CXX_COMPILER=${CXX}" -DCMAKE_CXX_COMPILER_LAUNCHER=
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(status EQUAL 0)
    execute_process(COMMAND "${CMAKE_COMMAND}" --build "${build_dir}"
                    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  endif()
endmacro()

function(expect_failure name line)
  configure_and_build()
  if(status EQUAL 0)
    message(FATAL_ERROR "${name}: the build passed\n${output}")
  endif()
  string(FIND "${output}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${name}: the build failed without the line\n  ${line}\n${output}")
  endif()
endfunction()

set(store_ok "#include \"store/store.hpp\"\nint Stored() { return 1; }\n")
set(world_ok "#include \"world/world.hpp\"\n#include \"store/store.hpp\"\nint World() { return Stored(); }\n")

# The two layers as they should be: the build passes.
write_project("${store_ok}" "${world_ok}" "USES store" "")
configure_and_build()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "clean: the build failed\n${output}")
endif()

# The lower layer includes the higher one's header.
write_project("#include \"store/store.hpp\"\n#include \"world/world.hpp\"\nint Stored() { return 1; }\n"
              "${world_ok}" "USES store" "")
expect_failure(upward_include
  "src/store/store.cpp:2: store may not include world/world.hpp (store uses no other layer; docs/ARCHITECTURE.md)")

# A header, not only a source, is held to the rule.
write_project("${store_ok}" "${world_ok}" "USES store" "")
file(WRITE "${project_dir}/src/store/store.hpp" "#pragma once\n\n#include \"world/world.hpp\"\nint Stored();\n")
expect_failure(upward_include_in_a_header
  "src/store/store.hpp:3: store may not include world/world.hpp (store uses no other layer; docs/ARCHITECTURE.md)")

# The same header reached by a path through "..", which the compiler finds from the
# including file's own folder.
write_project("#include \"store/store.hpp\"\n#include \"../world/world.hpp\"\nint Stored() { return 1; }\n"
              "${world_ok}" "USES store" "")
expect_failure(upward_include_through_dot_dot
  "src/store/store.cpp:2: store may not include ../world/world.hpp (store uses no other layer; docs/ARCHITECTURE.md)")
write_project("#include \"store/../world/world.hpp\"\nint Stored() { return 1; }\n"
              "${world_ok}" "USES store" "")
expect_failure(upward_include_through_its_own_folder
  "src/store/store.cpp:1: store may not include store/../world/world.hpp (store uses no other layer; docs/ARCHITECTURE.md)")

# Or in angle brackets, which the compiler finds through the include root src/.
write_project("#include \"store/store.hpp\"\n#include <world/world.hpp>\nint Stored() { return 1; }\n"
              "${world_ok}" "USES store" "")
expect_failure(upward_include_in_angle_brackets
  "src/store/store.cpp:2: store may not include world/world.hpp (store uses no other layer; docs/ARCHITECTURE.md)")

# Nor may a layer reach out of src/ to the programs' code.
write_project("#include \"store/store.hpp\"\n#include \"../../app/tool.hpp\"\nint Stored() { return 1; }\n"
              "${world_ok}" "USES store" "")
file(WRITE "${project_dir}/app/tool.hpp" "#pragma once\n")
expect_failure(include_out_of_the_layers
  "src/store/store.cpp:2: store may not include ../../app/tool.hpp: it lies outside the layers in src/")

# A header of the layer's own, named from its folder, is its own.
write_project("${store_ok}"
              "#include \"world.hpp\"\n#include \"../store/store.hpp\"\nint World() { return Stored(); }\n"
              "USES store" "")
configure_and_build()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "relative includes of a used layer: the build failed\n${output}")
endif()

# A layer that links another it never includes.
write_project("${store_ok}" "#include \"world/world.hpp\"\nint World() { return 2; }\n" "USES store" "")
expect_failure(link_without_include
  "src/world/CMakeLists.txt: world links store but no file of it includes store")

# SDL outside the layers that name it.
write_project("${store_ok}" "#include <SDL_scancode.h>\n${world_ok}" "USES store" "")
expect_failure(sdl_outside_the_engine
  "src/world/world.cpp:1: world may not include <SDL_scancode.h>: SDL is the engine's alone")

# Nor a name of SDL's that came in through another header.
write_project("${store_ok}" "${world_ok}int Key() { return SDL_SCANCODE_UP; }\n" "USES store" "")
expect_failure(sdl_named_outside_the_engine
  "src/world/world.cpp:4: world may not name SDL: SDL is the engine's alone")

# A lower layer that asks to use a higher one is refused when the build is configured.
write_project("${store_ok}" "${world_ok}" "USES store" "USES world")
expect_failure(lower_uses_higher "store may not use world: world is no layer below store")

file(REMOVE_RECURSE "${WORK}")
