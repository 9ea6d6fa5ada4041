tessivar_add_benchmark(meteo_readers_bench ${CMAKE_CURRENT_SOURCE_DIR}/MeteoReaders.cpp meteo)
# The year files are the readers' test fixtures.
target_include_directories(meteo_readers_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests)
