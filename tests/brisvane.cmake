tessivar_add_tests(brisvane_tests Brisvane
  brisvane_window localization_test_support weather_fixtures test_support)

# One of the programs that the concurrency test starts side by side.
add_executable(importer_child ${CMAKE_CURRENT_SOURCE_DIR}/Brisvane/importer_child/ImporterChild.cpp)
target_include_directories(importer_child PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/Brisvane)
target_link_libraries(importer_child PRIVATE brisvane_core)
if(TARGET brisvane_tests)
  target_compile_definitions(brisvane_tests PRIVATE IMPORTER_CHILD="$<TARGET_FILE:importer_child>")
  add_dependencies(brisvane_tests importer_child)
endif()
