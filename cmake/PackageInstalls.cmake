# The desktop package installs and starts. cpack makes the .deb from this build tree (it
# only installs what is built, so it builds nothing while other tests run), dpkg -x unpacks
# it into a scratch root, and the installed program runs from there as a player would start
# it: from another working folder, with no FLATFACE_ASSETS, finding its content beside its
# own folder. Every scratch file lives under WORK.
#   cmake -DCPACK=<cpack> -DBUILD=<build dir> -DSOURCE=<source dir> -DWORK=<scratch>
#         -DVERSION=<project version> -DAPP_ID=<application id> -P PackageInstalls.cmake
# The desktop entry, the software-centre description and the package itself are checked
# with desktop-file-validate, appstreamcli and lintian when those are installed.
cmake_minimum_required(VERSION 3.25)
foreach(v CPACK BUILD SOURCE WORK VERSION APP_ID)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "PackageInstalls.cmake needs -D${v}=...")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out
    WORKING_DIRECTORY ${WORK})
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${what} failed (${rc}):\n${out}")
  endif()
  set(run_output "${out}" PARENT_SCOPE)
endfunction()

# ---- The package ---------------------------------------------------------------------
run("cpack" ${CPACK} -G DEB -B ${WORK}/out --config ${BUILD}/CPackConfig.cmake)
file(GLOB debs ${WORK}/out/*.deb)
list(LENGTH debs count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "cpack made ${count} .deb files in ${WORK}/out, not one")
endif()
set(deb ${debs})
file(SIZE ${deb} bytes)
message(STATUS "package: ${deb} (${bytes} bytes)")

run("dpkg-deb -f" dpkg-deb -f ${deb} Package Version Depends Section)
set(fields "${run_output}")
foreach(expected "Package: flatface" "Version: ${VERSION}" "Section: games" "fonts-dejavu-core"
                 "libsdl2-2.0-0" "libbullet" "libopenal1" "libgles2")
  string(FIND "${fields}" "${expected}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the package's control fields lack \"${expected}\":\n${fields}")
  endif()
endforeach()

# The version is said in three places: the project, the changelog and the description's releases.
file(STRINGS ${SOURCE}/packaging/linux/changelog top LIMIT_COUNT 1)
if(NOT top MATCHES "^flatface \\(${VERSION}\\) ")
  message(FATAL_ERROR "packaging/linux/changelog starts \"${top}\": its newest entry must be ${VERSION}")
endif()
file(READ ${SOURCE}/packaging/linux/flatface.metainfo.xml.in metainfo)
string(REGEX MATCH "<release version=\"([^\"]*)\"" release "${metainfo}")
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
  message(FATAL_ERROR "the metainfo's newest release is \"${CMAKE_MATCH_1}\", the project's version ${VERSION}")
endif()

# ---- Unpacked: the files a desktop needs --------------------------------------------
set(root ${WORK}/root)
run("dpkg -x" dpkg -x ${deb} ${root})
set(game ${root}/usr/games/flatface)
set(assets ${root}/usr/share/games/flatface/assets)
foreach(f ${game} ${assets}/manifest.json ${assets}/configuration.json ${assets}/agents/Human.json
          ${assets}/weapons/weapons.json ${root}/usr/share/applications/${APP_ID}.desktop
          ${root}/usr/share/metainfo/${APP_ID}.metainfo.xml ${root}/usr/share/man/man6/flatface.6.gz
          ${root}/usr/share/doc/flatface/copyright ${root}/usr/share/doc/flatface/changelog.gz)
  if(NOT EXISTS ${f})
    message(FATAL_ERROR "the package lacks ${f}")
  endif()
endforeach()
foreach(leftover ${assets}/sheets ${assets}/manifest.d ${assets}/content)
  if(EXISTS ${leftover})
    message(FATAL_ERROR "the package carries ${leftover}, which the game never reads")
  endif()
endforeach()
# Each icon is a PNG of the size its folder names (width and height at bytes 16..23).
foreach(size 16 22 24 32 48 64 128 256 512)
  set(icon ${root}/usr/share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
  if(NOT EXISTS ${icon})
    message(FATAL_ERROR "the package lacks the ${size} px icon ${icon}")
  endif()
  file(READ ${icon} header LIMIT 24 HEX)
  math(EXPR hex "${size}" OUTPUT_FORMAT HEXADECIMAL)
  string(SUBSTRING "${hex}" 2 -1 hex)
  string(LENGTH "${hex}" digits)
  while(digits LESS 8)
    string(PREPEND hex "0")
    math(EXPR digits "${digits} + 1")
  endwhile()
  string(TOLOWER "89504e470d0a1a0a0000000d49484452${hex}${hex}" expected)
  if(NOT header STREQUAL expected)
    message(FATAL_ERROR "${icon} is not a ${size}x${size} PNG (header ${header})")
  endif()
endforeach()

# ---- The installed program starts -----------------------------------------------------
# A short headless run with its own data folder: it exits 0 and writes its report.
run("the installed program (menu)" ${CMAKE_COMMAND} -E env --unset=FLATFACE_ASSETS ALSOFT_DRIVERS=null
    ${game} --headless --frames 120 --data-dir ${WORK}/data --summary-json ${WORK}/s.json)
if(NOT EXISTS ${WORK}/s.json)
  message(FATAL_ERROR "the installed program wrote no report:\n${run_output}")
endif()
file(READ ${WORK}/s.json report)
string(JSON frames GET "${report}" frames)
if(NOT frames EQUAL 120)
  message(FATAL_ERROR "the installed program's report says ${frames} frames, not 120")
endif()

# A match played by the bot, with no --data-dir: the save goes to the user's preference
# folder (SDL's, under HOME here), and every file the match reads is found (no error line).
file(MAKE_DIRECTORY ${WORK}/home)
run("the installed program (match)" ${CMAKE_COMMAND} -E env --unset=FLATFACE_ASSETS --unset=XDG_DATA_HOME
    HOME=${WORK}/home ALSOFT_DRIVERS=null
    ${game} --headless --map Backrooms --side Human --autoplay --seed 2 --frames 1200 --summary-json ${WORK}/match.json)
string(REGEX MATCHALL "(^|\n)error: [^\n]*" errors "${run_output}")
if(errors)
  string(REPLACE ";" "" errors "${errors}")
  message(FATAL_ERROR "the installed program logged errors in a match:${errors}")
endif()
file(READ ${WORK}/match.json report)
string(JSON loaded GET "${report}" levelLoaded)
string(JSON status GET "${report}" gameStatus)
if(NOT loaded OR NOT status STREQUAL "Game")
  message(FATAL_ERROR "the installed program's match did not start (levelLoaded ${loaded}, gameStatus ${status})")
endif()
set(pref ${WORK}/home/.local/share/Flatface/Flatface)
foreach(f log.txt prefs.json data)
  if(NOT EXISTS ${pref}/${f})
    message(FATAL_ERROR "the installed program kept no ${f} in the preference folder ${pref}")
  endif()
endforeach()
file(GLOB beside ${root}/usr/games/* ${root}/usr/share/games/flatface/*)
list(REMOVE_ITEM beside ${game} ${assets})
if(beside)
  message(FATAL_ERROR "the installed program wrote beside itself: ${beside}")
endif()

# ---- The desktop's checkers, where installed --------------------------------------------
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(DESKTOP_FILE_VALIDATE)
  run("desktop-file-validate" ${DESKTOP_FILE_VALIDATE} ${root}/usr/share/applications/${APP_ID}.desktop)
endif()
find_program(APPSTREAMCLI appstreamcli)
if(APPSTREAMCLI)
  run("appstreamcli validate-tree" ${APPSTREAMCLI} validate-tree --no-net ${root})
endif()
find_program(LINTIAN lintian)
if(LINTIAN)
  run("lintian" ${LINTIAN} --fail-on error ${deb})
  if(run_output MATCHES "(^|\n)E: ")
    message(FATAL_ERROR "lintian reports errors:\n${run_output}")
  endif()
endif()
