# The folder-order check (cmake/FolderLayers.cmake) on small trees written here: it passes
# a tree that only looks down, and fails, naming the line, on each fault it is there for.
# Usage: cmake -DCHECK=<FolderLayers.cmake> -DWORK=<scratch dir> -P FolderLayersCatches.cmake
cmake_minimum_required(VERSION 3.25)

# One case: its name, whether the check must pass, the text its output must hold, and the
# files of its tree as "path=content" (content lines joined by "|").
set(cases
  "downward_and_within_a_layer\;PASS\;0 named exceptions\;src/game/agents/Walker.h=#include \"game/player/Aim.h\"|#include \"game/data/Table.h\"\;src/game/player/Aim.h=#include \"game/agents/Walker.h\"\;src/game/data/Table.h=\;src/game/ui/match/Hud.h=#include \"game/ui/menu/Menu.h\"\;src/game/ui/menu/Menu.h=#include \"game/match/Level.h\"\;src/game/match/Level.h="
  "upward_include\;FAIL\;agents/Walker.h: game/shell/Host.h\;src/game/agents/Walker.h=#include \"game/shell/Host.h\"\;src/game/shell/Host.h="
  "upward_include_with_angle_brackets\;FAIL\;ui/match/Hud.cpp: game/autoplay/Bot.h\;src/game/ui/match/Hud.cpp=  #  include <game/autoplay/Bot.h>\;src/game/autoplay/Bot.h="
  "engine_includes_game\;FAIL\;src/engine/core/Thing.h: the engine includes the game\;src/engine/core/Thing.h=#include \"game/data/Table.h\"\;src/game/data/Table.h="
  "folder_without_a_place\;FAIL\;the folder extras/ has no place\;src/game/extras/Thing.h=\;src/game/data/Table.h="
  "named_exception\;PASS\;1 named exceptions\;src/game/match/Level.cpp=#include \"game/ui/Hud.h\"\;src/game/ui/Hud.h=\;src/game/match/UpwardIncludes.txt=# why each stays|match/Level.cpp -> ui/Hud.h : the HUD is not yet behind its seam"
  "exception_without_a_reason\;FAIL\;an entry needs\;src/game/match/Level.cpp=#include \"game/ui/Hud.h\"\;src/game/ui/Hud.h=\;src/game/match/UpwardIncludes.txt=match/Level.cpp -> ui/Hud.h"
  "stale_exception\;FAIL\;no longer there\;src/game/match/Level.cpp=\;src/game/match/UpwardIncludes.txt=match/Level.cpp -> ui/Hud.h : gone since")

set(failures "")
foreach(case IN LISTS cases)
  set(fields ${case})
  list(POP_FRONT fields name expect text)
  set(root ${WORK}/${name})
  file(REMOVE_RECURSE ${root})
  foreach(entry IN LISTS fields)
    string(FIND "${entry}" "=" eq)
    string(SUBSTRING "${entry}" 0 ${eq} path)
    math(EXPR start "${eq} + 1")
    string(SUBSTRING "${entry}" ${start} -1 content)
    string(REPLACE "|" "\n" content "${content}")
    file(WRITE ${root}/${path} "${content}\n")
  endforeach()
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE=${root} -P ${CHECK}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(out "${out}${err}")
  string(REGEX REPLACE "[ \t\r\n]+" " " flat "${out}")
  if(expect STREQUAL "PASS" AND NOT rc EQUAL 0)
    list(APPEND failures "${name}: the check failed a tree it must pass:\n${out}")
  elseif(expect STREQUAL "FAIL" AND rc EQUAL 0)
    list(APPEND failures "${name}: the check passed a tree it must fail:\n${out}")
  else()
    string(FIND "${flat}" "${text}" at)
    if(at EQUAL -1)
      list(APPEND failures "${name}: the output does not say \"${text}\":\n${out}")
    endif()
  endif()
endforeach()

if(failures)
  string(REPLACE ";" "\n" failures "${failures}")
  message(FATAL_ERROR "${failures}")
endif()
list(LENGTH cases n)
message(STATUS "the folder-order check passed and failed each of ${n} trees as it should")
