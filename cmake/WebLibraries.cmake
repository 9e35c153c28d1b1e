# The libraries of the web build (Emscripten), under the names the desktop build finds
# them by, so the engine's and the game's targets read the same on both.
# scripts/web.sh builds SDL2, Bullet, Recast/Detour, FreeType, zlib, libogg and libvorbis from
# their Debian source packages into FLATFACE_WEB_DEPS and links the Debian header
# packages (nlohmann/json, GLM, stb) under FLATFACE_WEB_DEPS/../headers; OpenAL and
# OpenGL ES 3 (WebGL 2) are Emscripten's own.
set(FLATFACE_WEB_DEPS "" CACHE PATH "Prefix of the libraries built for the browser (scripts/web.sh)")
if(NOT FLATFACE_WEB_DEPS OR NOT EXISTS ${FLATFACE_WEB_DEPS}/lib/libSDL2.a)
  message(FATAL_ERROR "The web build needs its libraries: build it with scripts/web.sh")
endif()
set(WEB_LIB ${FLATFACE_WEB_DEPS}/lib)
set(WEB_INCLUDE ${FLATFACE_WEB_DEPS}/include)
get_filename_component(WEB_HEADERS ${FLATFACE_WEB_DEPS}/../headers ABSOLUTE)

# The game catches the JSON reader's exceptions at its loaders: they must be catchable here too.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Its C++ library has coroutines only as the Coroutines TS (src/engine/core/Routine.h).
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fcoroutines-ts> $<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)
# A routine hands over to the one it awaits by a tail call (symmetric transfer).
add_compile_options(-mtail-call)
add_link_options(-mtail-call)

function(flatface_web_library name)
  cmake_parse_arguments(ARG "" "" "INCLUDES;LIBS;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED)
  set(files)
  foreach(lib IN LISTS ARG_LIBS)
    if(NOT EXISTS ${WEB_LIB}/lib${lib}.a)
      message(FATAL_ERROR "The web build's library ${lib} is missing from ${WEB_LIB}: run scripts/web.sh")
    endif()
    list(APPEND files ${WEB_LIB}/lib${lib}.a)
  endforeach()
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${files}"
    INTERFACE_LINK_OPTIONS "${ARG_OPTIONS}")
endfunction()

flatface_web_library(SDL2::SDL2 INCLUDES ${WEB_INCLUDE}/SDL2 LIBS SDL2)
flatface_web_library(PkgConfig::BULLET INCLUDES ${WEB_INCLUDE}/bullet
  LIBS BulletDynamics BulletCollision LinearMath)
flatface_web_library(PkgConfig::FREETYPE INCLUDES ${WEB_INCLUDE}/freetype2 LIBS freetype)
flatface_web_library(PkgConfig::VORBISFILE INCLUDES ${WEB_INCLUDE} LIBS vorbisfile vorbis ogg)
flatface_web_library(PkgConfig::OPENAL OPTIONS -lopenal)
flatface_web_library(ZLIB::ZLIB INCLUDES ${WEB_INCLUDE} LIBS z)
flatface_web_library(nlohmann_json::nlohmann_json INCLUDES ${WEB_HEADERS})
# WebGL 2 through Emscripten's OpenGL ES 3 layer (linked by the program's options).
set(GLESV2_LIBRARY "")
foreach(lib Recast Detour DetourCrowd DetourTileCache)
  string(TOUPPER ${lib} upper)
  string(REPLACE "DETOURCROWD" "DETOUR_CROWD" upper ${upper})
  string(REPLACE "DETOURTILECACHE" "DETOUR_TILECACHE" upper ${upper})
  set(${upper}_LIBRARY ${WEB_LIB}/lib${lib}.a)
endforeach()
set(RECAST_INCLUDE_DIR ${WEB_INCLUDE})
set(STB_INCLUDE_DIR ${WEB_HEADERS})
set(GLM_INCLUDE_DIR ${WEB_HEADERS})
