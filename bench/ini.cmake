tessivar_add_benchmark(ini_bench ${CMAKE_CURRENT_SOURCE_DIR}/IniBench.cpp platform)
