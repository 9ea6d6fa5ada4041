tessivar_add_benchmark(meteo_writers_bench ${CMAKE_CURRENT_SOURCE_DIR}/MeteoWriters.cpp meteo)
