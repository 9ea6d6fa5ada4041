# The localization library: catalogues, entry routines, message replacement
# and the translation object.

# In place of the program's global for test binaries (Translation::Current).
add_library(localization_test_support STATIC
  ${CMAKE_CURRENT_SOURCE_DIR}/support/localization/CurrentTranslation.cpp)
target_include_directories(localization_test_support PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(localization_test_support PUBLIC
  translation_brisvane brisvane_names test_support)

# A catalogue of the tests' own: both kinds of entry in one section, keys
# around 17 characters, the table's escapes.
tessivar_add_catalogue(catalogue_walktest
  TABLE ${CMAKE_CURRENT_SOURCE_DIR}/localization/WalkTest.tsv CLASS Ondrel_WalkTestIni NAME WalkTest
  SECTIONS First:4 Second:4 ENTRIES 8 INTEGERS 2
  LIBS localization)

# Brisvane's real global in a program of its own that prints what it read;
# the tests start a copy of it from a temporary folder.
add_executable(translation_probe
  ${CMAKE_CURRENT_SOURCE_DIR}/localization/probe/TranslationProbe.cpp
  ${PROJECT_SOURCE_DIR}/src/Brisvane/BrisvaneTranslation.cpp)
target_link_libraries(translation_probe PRIVATE translation_brisvane)

tessivar_add_tests(localization_tests localization
  localization_test_support catalogue_walktest)
if(TARGET localization_tests)
  target_compile_definitions(localization_tests PRIVATE
    TRANSLATION_PROBE="$<TARGET_FILE:translation_probe>")
  add_dependencies(localization_tests translation_probe)
endif()
