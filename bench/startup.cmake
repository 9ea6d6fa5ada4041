# Start to first paint of Brisvane's window against a bare Qt program. The
# two programs it starts carry the paint hook; Brisvane's links the same start
# code as the shipped program.
if(TARGET platform_qt)
  add_executable(brisvane_first_paint
    ${CMAKE_CURRENT_SOURCE_DIR}/BrisvaneFirstPaint.cpp
    ${PROJECT_SOURCE_DIR}/src/BrisvaneTranslation.cpp)
  target_link_libraries(brisvane_first_paint PRIVATE brisvane_window platform_qt)
  add_executable(bare_first_paint ${CMAKE_CURRENT_SOURCE_DIR}/BareFirstPaint.cpp)
  target_link_libraries(bare_first_paint PRIVATE Qt6::Widgets)

  tessivar_add_benchmark(startup_bench ${CMAKE_CURRENT_SOURCE_DIR}/StartupBench.cpp)
  target_compile_definitions(startup_bench PRIVATE
    BRISVANE_FIRST_PAINT="$<TARGET_FILE:brisvane_first_paint>"
    BARE_FIRST_PAINT="$<TARGET_FILE:bare_first_paint>")
  add_dependencies(startup_bench brisvane_first_paint bare_first_paint)
endif()
