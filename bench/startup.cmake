# Brisvane's start until it is idle against a bare Qt program. The two
# programs it starts carry the benchmark's hook; Brisvane's links the same
# start code as the shipped program.
if(TARGET platform_qt)
  add_executable(brisvane_until_idle
    ${CMAKE_CURRENT_SOURCE_DIR}/BrisvaneStartup.cpp
    ${PROJECT_SOURCE_DIR}/src/Brisvane/BrisvaneTranslation.cpp)
  target_link_libraries(brisvane_until_idle PRIVATE brisvane_window platform_qt)
  add_executable(bare_until_idle ${CMAKE_CURRENT_SOURCE_DIR}/BareStartup.cpp)
  target_link_libraries(bare_until_idle PRIVATE Qt6::Widgets)

  tessivar_add_benchmark(startup_bench ${CMAKE_CURRENT_SOURCE_DIR}/StartupBench.cpp)
  target_compile_definitions(startup_bench PRIVATE
    BRISVANE_PROGRAM="$<TARGET_FILE:brisvane_until_idle>"
    BARE_PROGRAM="$<TARGET_FILE:bare_until_idle>")
  add_dependencies(startup_bench brisvane_until_idle bare_until_idle)
endif()
