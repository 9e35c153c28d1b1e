# Plays two autoplay rounds headless on one map of each game type and checks the
# match report and the saved data: two rounds finished, each with a winner, each
# paying the round gold of the rule (150 to the player's winning side, 30
# otherwise, times the video multiplier 1, 2 or 3), and the coins saved on disk
# after the program exits are the gold the report says was paid.
# Usage: cmake -DGAME=<flatface> -DWORK=<folder> -P TwoRoundsEachType.cmake
cmake_minimum_required(VERSION 3.25)
foreach(match "Hotel;Human" "Deathmatch;SuperTitan")
  list(GET match 0 map)
  list(GET match 1 side)
  set(dir ${WORK}/${map})
  file(REMOVE_RECURSE ${dir})
  file(MAKE_DIRECTORY ${dir})
  execute_process(
    COMMAND ${GAME} --headless --autoplay --seed 11 --rounds 2 --map ${map} --side ${side}
            --data-dir ${dir}/data --summary-json ${dir}/report.json
    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${map}: the run ended with ${rc}: ${err}")
  endif()
  file(READ ${dir}/report.json report)
  string(JSON rounds LENGTH "${report}" rounds)
  if(NOT rounds EQUAL 2)
    message(FATAL_ERROR "${map}: ${rounds} rounds finished, not 2")
  endif()
  set(paid 0)
  foreach(i 0 1)
    string(JSON winner GET "${report}" rounds ${i} winner)
    string(JSON gold GET "${report}" rounds ${i} gold_paid)
    if(NOT winner MATCHES "^(Humans|Nextbots)$")
      message(FATAL_ERROR "${map}: round ${i} has no winner (${winner})")
    endif()
    # The bot keeps its side for the first two rounds.
    set(base 30)
    if((side STREQUAL "Human" AND winner STREQUAL "Humans") OR (side STREQUAL "Nextbot" AND winner STREQUAL "Nextbots"))
      set(base 150)
    endif()
    math(EXPR x2 "${base} * 2")
    math(EXPR x3 "${base} * 3")
    if(NOT (gold EQUAL base OR gold EQUAL x2 OR gold EQUAL x3))
      message(FATAL_ERROR "${map}: round ${i} won by ${winner} paid ${gold}, the rule gives ${base} x 1..3")
    endif()
    math(EXPR paid "${paid} + ${gold}")
  endforeach()
  file(READ ${dir}/data/prefs.json prefs)
  string(JSON coins GET "${prefs}" ints Coins)
  if(NOT coins EQUAL paid)
    message(FATAL_ERROR "${map}: ${coins} coins saved on disk, the report paid ${paid}")
  endif()
  message(STATUS "${map} as ${side}: 2 rounds, ${paid} gold paid and saved")
endforeach()
