# Brisvane: the import driver, the main window and the program. The window
# and the program join brisvane_core's users here; src/BrisvaneTranslation.cpp
# (the program's global translation object) belongs to the program alone.
add_library(brisvane_core STATIC ${CMAKE_CURRENT_SOURCE_DIR}/Importer.cpp)
target_include_directories(brisvane_core PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(brisvane_core PUBLIC meteo platform)
