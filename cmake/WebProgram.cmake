# The web build's program: flatface.js + flatface.wasm + flatface.data (the content,
# packed) and the page, index.html, in <build>/site. The browser drives the frames;
# the saved data lives in the browser's IndexedDB (web/pre.js, web/post.js).
# Off in the web build, and why: outside services (no libcurl, and a page shares no
# threads with the game here: see src/engine/net/HttpRequestOff.cpp); gamepads and
# haptics work where the browser offers them through SDL.
set(FLATFACE_HOST_ASSETS "" CACHE PATH "The desktop build's generated content (build/assets)")
if(NOT FLATFACE_HOST_ASSETS OR NOT EXISTS ${FLATFACE_HOST_ASSETS}/manifest.json)
  message(FATAL_ERROR "The web build packs the desktop build's content: build the `content` target of build/ "
                      "and pass -DFLATFACE_HOST_ASSETS=<build>/assets (scripts/web.sh does both)")
endif()
message(STATUS "Web build: outside services (consent look-up, analytics upload) are off: no libcurl and no threads in the page")

set(WEB_SITE ${CMAKE_BINARY_DIR}/site)
add_executable(flatface src/app/main.cpp src/app/WebPage.cpp)
target_link_libraries(flatface PRIVATE game)
set_target_properties(flatface PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${WEB_SITE})

# The files the page reads, where the desktop program finds them: under /assets the
# generated content and the hand-written data beside the configuration (the agents', the
# player's and the weapons' tunables and animators; not content/, the generators' inputs),
# and the two fonts the game asks for.
set(WEB_FONTS /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set(WEB_PACK
  "SHELL:--preload-file ${FLATFACE_HOST_ASSETS}@/assets"
  "SHELL:--exclude-file */sheets" "SHELL:--exclude-file */manifest.d"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/assets/content")
foreach(font IN LISTS WEB_FONTS)
  if(NOT EXISTS ${font})
    message(FATAL_ERROR "The web build packs ${font}: install fonts-dejavu-core")
  endif()
  list(APPEND WEB_PACK "SHELL:--preload-file ${font}@${font}")
endforeach()

set(WEB_EXPORTS _main _flatface_frames _flatface_status _flatface_report _flatface_controls)
string(REPLACE ";" "," WEB_EXPORTS "${WEB_EXPORTS}")
target_link_options(flatface PRIVATE
  -sUSE_WEBGL2=1 -sFULL_ES3=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sENVIRONMENT=web -sFORCE_FILESYSTEM=1
  -sEXPORTED_FUNCTIONS=${WEB_EXPORTS} -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString,FS
  -lidbfs.js
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js" "SHELL:--post-js ${CMAKE_SOURCE_DIR}/web/post.js"
  ${WEB_PACK})
file(GLOB_RECURSE WEB_DATA_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*.json)
set_property(TARGET flatface APPEND PROPERTY LINK_DEPENDS
  ${CMAKE_SOURCE_DIR}/web/pre.js ${CMAKE_SOURCE_DIR}/web/post.js ${FLATFACE_HOST_ASSETS}/manifest.json ${WEB_DATA_FILES})
add_custom_command(OUTPUT ${WEB_SITE}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/index.html ${WEB_SITE}/index.html
  DEPENDS ${CMAKE_SOURCE_DIR}/web/index.html
  VERBATIM)
add_custom_target(web_page ALL DEPENDS ${WEB_SITE}/index.html)
