# Plays the same seeded autoplay match twice, each from a fresh data folder,
# and fails unless the two match reports are equal byte for byte.
# Usage: cmake -DGAME=<flatface> -DWORK=<folder> -P SameMatchTwice.cmake
cmake_minimum_required(VERSION 3.25)
foreach(run a b)
  file(REMOVE_RECURSE ${WORK}/${run})
  file(MAKE_DIRECTORY ${WORK}/${run})
  execute_process(
    COMMAND ${GAME} --headless --autoplay --seed 7 --map BigCity --side Human --frames 1500
            --data-dir ${WORK}/${run}/data --summary-json ${WORK}/${run}/report.json
    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "match ${run} ended with ${rc}: ${err}")
  endif()
endforeach()
file(READ ${WORK}/a/report.json first)
file(READ ${WORK}/b/report.json second)
if(first STREQUAL "")
  message(FATAL_ERROR "the match wrote an empty report")
endif()
if(NOT first STREQUAL second)
  execute_process(COMMAND diff ${WORK}/a/report.json ${WORK}/b/report.json OUTPUT_VARIABLE d)
  message(FATAL_ERROR "two runs of the same seeded match differ:\n${d}")
endif()
message(STATUS "both runs wrote the same report")
