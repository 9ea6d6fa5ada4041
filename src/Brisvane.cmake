# Brisvane: the import driver, the main window and the program. The window
# and the program join brisvane_core's users here; src/BrisvaneTranslation.cpp
# (the program's global translation object) belongs to the program alone.
add_library(brisvane_core STATIC ${CMAKE_CURRENT_SOURCE_DIR}/Importer.cpp)
target_include_directories(brisvane_core PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(brisvane_core PUBLIC meteo platform)

# The main window and the start, on the plain component model: the tests drive
# them without any window system.
add_library(brisvane_window STATIC
  ${CMAKE_CURRENT_SOURCE_DIR}/MainForm.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/Program.cpp)
target_link_libraries(brisvane_window PUBLIC brisvane_core localization)

if(TARGET platform_qt)
  add_executable(brisvane
    ${CMAKE_CURRENT_SOURCE_DIR}/Brisvane.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/BrisvaneTranslation.cpp)
  target_link_libraries(brisvane PRIVATE brisvane_window platform_qt)
endif()
