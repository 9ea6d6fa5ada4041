# The import reads a year file written by the weather fixtures.
tessivar_add_benchmark(meteo_writers_bench ${CMAKE_CURRENT_SOURCE_DIR}/MeteoWriters.cpp
  brisvane_core meteo weather_fixtures)
