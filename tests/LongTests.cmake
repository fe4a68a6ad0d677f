# Read by ctest after the discovered test cases: the longest cases start first, so that on a
# fresh build folder (no timings recorded yet) they do not begin last and stretch the run.
set(_runewick_long_tests
  "Levels/GamebotLevel.WinsTheLevelThroughItsStates/Level13sBattle"
  "BoardHint.ComesBackWhileTheBoardRestsAndAfterAMove"
  "Levels/GamebotLevel.WinsTheLevelThroughItsStates/Level10sObstacleLesson"
  "Gems/GamebotPowerUp.BuysABombInTheLevelAndFiresIt/0"
  "Gems/GamebotPowerUp.BuysABombInTheLevelAndFiresIt/1"
  "Gamebot.RepairsADecayedZoneThroughTheZonesPanel"
  "Levels/GamebotLevel.WinsTheLevelThroughItsStates/AWinCountedAtItsSummary"
  "Gamebot.ANewPlayerWinsTheFirstLevelThroughTheInterfaceAndTheProfileRoundTrips"
  "Windows/WindowLayout.StaysOnTheScreenWithItsTextsClearAndItsCloseButtonReachable/LevelSummary_1280x720"
  "InvisiblePaintingBoardTest.EveryLevelFitsTheScreenBesideTheWindowsButtons"
  # a picture check redraws every picture (some on several cores) when its drawing tool or
  # its pictures changed since the tool last drew them
  "difference_art_check"
  "pipes_art_check"
  "gears_art_check"
  "reward_art_check"
  "story_art_check")
foreach(_test IN LISTS _runewick_long_tests)
  set_tests_properties("${_test}" PROPERTIES COST 900)
endforeach()
foreach(_slice RANGE 0 31)
  set_tests_properties("Slice/LevelCheckTest.EveryLevelOfTheBalanceTablePasses/${_slice}" PROPERTIES COST 500)
endforeach()
