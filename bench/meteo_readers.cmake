# The year files are the readers' test fixtures.
tessivar_add_benchmark(meteo_readers_bench ${CMAKE_CURRENT_SOURCE_DIR}/MeteoReaders.cpp
  meteo weather_fixtures)
