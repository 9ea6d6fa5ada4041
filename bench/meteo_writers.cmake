tessivar_add_benchmark(meteo_writers_bench ${CMAKE_CURRENT_SOURCE_DIR}/MeteoWriters.cpp
  brisvane_core meteo)
# The import reads a year file of the readers' test fixtures.
target_include_directories(meteo_writers_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests)
