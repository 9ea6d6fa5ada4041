tessivar_add_tests(platform_tests platform platform test_support)

# A program that prints a name's hash under its own key, started twice by the
# tests to see that each process draws a key of its own.
add_executable(name_hash_probe ${CMAKE_CURRENT_SOURCE_DIR}/platform/name_hash_probe/NameHashProbe.cpp)
target_link_libraries(name_hash_probe PRIVATE platform)
if(TARGET platform_tests)
  target_compile_definitions(platform_tests PRIVATE NAME_HASH_PROBE="$<TARGET_FILE:name_hash_probe>")
  add_dependencies(platform_tests name_hash_probe)
endif()
