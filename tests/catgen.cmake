# The catalogue generator, run as a program on tables of the tests' own, and
# Brisvane's generated catalogue against its golden copy.
tessivar_add_tests(catgen_tests catgen test_support)
if(TARGET catgen_tests)
  target_compile_definitions(catgen_tests PRIVATE
    CATGEN="$<TARGET_FILE:catgen>"
    BRISVANE_GENERATED="$<TARGET_PROPERTY:catalogue_brisvane,BINARY_DIR>/generated")
  add_dependencies(catgen_tests catgen catalogue_brisvane)
endif()
