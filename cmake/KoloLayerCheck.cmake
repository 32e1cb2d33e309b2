# The layer rule, checked on one layer's files (run by the build through kolo_layer; see
# docs/ARCHITECTURE.md). cmake -DRULE=<file> -P, where the file (written by kolo_layer)
# sets:
#   LAYER     the layer's name (engine, world, ecs, ...)
#   USES      the layers it may include, besides its own (a ;-list, may be empty)
#   EXTERNAL  the outside libraries whose headers it may include (a ;-list of names:
#             SDL2, nlohmann_json)
#   ROOT      the source root; FILES the layer's files, relative to ROOT
#   STAMP     written when every file keeps the rule
#   LIST_FILE the layer's CMakeLists.txt, relative to ROOT
#
# An include that reaches a layer's header ("physics/...", "world/ecs/...", found as the
# compiler finds it: beside the file, through "..", or in angle brackets under src/) must
# reach this layer or one it uses, and none reaches out of src/; an angled include of SDL
# or of the JSON library must be one this layer names as external, and a layer that does
# not name SDL2 names nothing of SDL's (SDL_...) at all. Each layer it uses must be
# included somewhere: a layer links exactly what it includes. Every broken rule is one
# line, file:line: what and why.

cmake_minimum_required(VERSION 3.25)
include("${RULE}")

set(kolo_layer_folders base engine store i18n world/ecs world level physics session services
    presentation flow)

function(kolo_layer_of include out)
  foreach(folder IN LISTS kolo_layer_folders)
    string(LENGTH "${folder}/" length)
    string(SUBSTRING "${include}" 0 ${length} head)
    if(head STREQUAL "${folder}/")
      get_filename_component(name "${folder}" NAME)
      set(${out} "${name}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

# Where the compiler finds an include of `file`, relative to the include root src/: a
# quoted one first beside the including file, then, as an angled one, under src/. A path
# through ".." is followed as the compiler follows it, so it names the header it reaches.
function(kolo_include_target file path quoted out)
  set(found "${ROOT}/src/${path}")
  if(quoted)
    get_filename_component(folder "${ROOT}/${file}" DIRECTORY)
    if(EXISTS "${folder}/${path}")
      set(found "${folder}/${path}")
    endif()
  endif()
  cmake_path(NORMAL_PATH found)
  cmake_path(RELATIVE_PATH found BASE_DIRECTORY "${ROOT}/src" OUTPUT_VARIABLE relative)
  set(${out} "${relative}" PARENT_SCOPE)
endfunction()

if(USES)
  string(REPLACE ";" ", " uses_text "${USES}")
  set(rule "${LAYER} uses ${uses_text}")
else()
  set(rule "${LAYER} uses no other layer")
endif()

set(broken 0)
set(included "")
foreach(file IN LISTS FILES)
  file(STRINGS "${ROOT}/${file}" lines REGEX "^[ \t]*#[ \t]*include")
  # file(STRINGS) gives no line numbers: each include's is counted in the text.
  file(READ "${ROOT}/${file}" text)
  foreach(line IN LISTS lines)
    set(target "")
    set(why "")
    set(path "")
    if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(path "${CMAKE_MATCH_1}")
      kolo_include_target("${file}" "${path}" TRUE reached)
    elseif(line MATCHES "#[ \t]*include[ \t]*<(SDL[^>]*)>")
      if(NOT "SDL2" IN_LIST EXTERNAL)
        set(why "${LAYER} may not include <${CMAKE_MATCH_1}>: SDL is the engine's alone (docs/ARCHITECTURE.md)")
      endif()
    elseif(line MATCHES "#[ \t]*include[ \t]*<(nlohmann/[^>]*)>")
      if(NOT "nlohmann_json" IN_LIST EXTERNAL)
        set(why "${LAYER} may not include <${CMAKE_MATCH_1}>: it does not use the JSON library (docs/ARCHITECTURE.md)")
      endif()
    elseif(line MATCHES "#[ \t]*include[ \t]*<([^>]+)>" AND EXISTS "${ROOT}/src/${CMAKE_MATCH_1}")
      # A layer's header in angle brackets is found through src/ all the same.
      set(path "${CMAKE_MATCH_1}")
      kolo_include_target("${file}" "${path}" FALSE reached)
    endif()
    if(path)
      kolo_layer_of("${reached}" target)
      if(target AND NOT target STREQUAL LAYER)
        if(target IN_LIST USES)
          list(APPEND included "${target}")
        else()
          set(why "${LAYER} may not include ${path} (${rule}; docs/ARCHITECTURE.md)")
        endif()
      elseif(reached MATCHES "^\\.\\./" AND EXISTS "${ROOT}/src/${reached}")
        set(why "${LAYER} may not include ${path}: it lies outside the layers in src/ (docs/ARCHITECTURE.md)")
      endif()
    endif()
    if(why)
      string(FIND "${text}" "${line}" at)
      string(SUBSTRING "${text}" 0 ${at} before)
      string(REGEX MATCHALL "\n" breaks "${before}")
      list(LENGTH breaks number)
      math(EXPR number "${number} + 1")
      message(NOTICE "${file}:${number}: ${why}")
      math(EXPR broken "${broken} + 1")
    endif()
  endforeach()
endforeach()

# Outside the layers that name SDL2, no file names SDL at all (not even a scancode that
# an engine header brought in): what those layers know of input is the engine's actions.
if(NOT "SDL2" IN_LIST EXTERNAL)
  foreach(file IN LISTS FILES)
    file(STRINGS "${ROOT}/${file}" named REGEX "SDL_")
    if(named)
      list(GET named 0 first)
      file(READ "${ROOT}/${file}" text)
      string(FIND "${text}" "${first}" at)
      string(SUBSTRING "${text}" 0 ${at} before)
      string(REGEX MATCHALL "\n" breaks "${before}")
      list(LENGTH breaks number)
      math(EXPR number "${number} + 1")
      message(NOTICE "${file}:${number}: ${LAYER} may not name SDL: SDL is the engine's alone (docs/ARCHITECTURE.md)")
      math(EXPR broken "${broken} + 1")
    endif()
  endforeach()
endif()

foreach(used IN LISTS USES)
  if(NOT used IN_LIST included)
    message(NOTICE "${LIST_FILE}: ${LAYER} links ${used} but no file of it includes ${used}: drop it from its USES (docs/ARCHITECTURE.md)")
    math(EXPR broken "${broken} + 1")
  endif()
endforeach()

if(broken GREATER 0)
  message(FATAL_ERROR "the layer rule is broken in ${LAYER} (${broken} above)")
endif()
file(WRITE "${STAMP}" "")
