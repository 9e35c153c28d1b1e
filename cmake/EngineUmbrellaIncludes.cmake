# Game code (src/game, src/app) reaches the engine only through each module's
# public header: core/Core.h, physics/Physics.h, nav/Navigation.h,
# render/Render.h, ui/UI.h, audio/Audio.h, anim/Animation.h,
# platform/Platform.h, resources/Resources.h, json/Json.h, net/Net.h. Fails, naming each line, when a
# game file includes any other engine header (a private detail/ one included).
# Usage: cmake -DSOURCE=<source dir> -P EngineUmbrellaIncludes.cmake
cmake_minimum_required(VERSION 3.25)
set(allowed core/Core.h physics/Physics.h nav/Navigation.h render/Render.h ui/UI.h audio/Audio.h
            anim/Animation.h platform/Platform.h resources/Resources.h json/Json.h net/Net.h)
file(GLOB_RECURSE files ${SOURCE}/src/game/*.h ${SOURCE}/src/game/*.cpp ${SOURCE}/src/app/*.h ${SOURCE}/src/app/*.cpp)
list(LENGTH files count)
if(count EQUAL 0)
  message(FATAL_ERROR "no game sources under ${SOURCE}/src")
endif()
set(bad "")
foreach(f IN LISTS files)
  file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]engine/")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]engine/([^\">]+)[\">].*$" "\\1" header "${line}")
    if(NOT header IN_LIST allowed)
      file(RELATIVE_PATH rel ${SOURCE} ${f})
      list(APPEND bad "${rel}: engine/${header}")
    endif()
  endforeach()
endforeach()
if(bad)
  string(REPLACE ";" "\n  " bad "${bad}")
  message(FATAL_ERROR "game code includes engine headers other than the module headers:\n  ${bad}")
endif()
message(STATUS "${count} game files include only engine module headers")
