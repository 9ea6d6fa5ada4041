# Brisvane: the import driver, the main window and the program. The window
# and the program join brisvane_core's users here; src/BrisvaneTranslation.cpp
# (the program's global translation object) belongs to the program alone.
add_library(brisvane_core STATIC
  ${CMAKE_CURRENT_SOURCE_DIR}/CountryMap.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/Importer.cpp)
target_include_directories(brisvane_core PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(brisvane_core PUBLIC meteo platform)

# Brisvane's translation object (BrisvaneTranslation.h) as library code
# reaches it, Translation::Current(). The program binds its global to it; a
# test binary may install another.
add_library(translation_brisvane STATIC ${CMAKE_CURRENT_SOURCE_DIR}/CurrentTranslation.cpp)
target_include_directories(translation_brisvane PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(translation_brisvane PUBLIC
  localization catalogue_brisvane catalogue_resourcestring)

# The catalogue's region and interval names for the weather data model.
add_library(brisvane_names STATIC ${CMAKE_CURRENT_SOURCE_DIR}/BrisvaneNames.cpp)
target_link_libraries(brisvane_names PUBLIC meteo translation_brisvane)

# The main window and the start, on the plain component model: the tests drive
# them without any window system.
add_library(brisvane_window STATIC
  ${CMAKE_CURRENT_SOURCE_DIR}/MainForm.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/Program.cpp)
target_link_libraries(brisvane_window PUBLIC brisvane_core brisvane_names translation_brisvane)

if(TARGET platform_qt)
  add_executable(brisvane
    ${CMAKE_CURRENT_SOURCE_DIR}/Brisvane.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/BrisvaneTranslation.cpp)
  target_link_libraries(brisvane PRIVATE brisvane_window platform_qt)
endif()
