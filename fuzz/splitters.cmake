tessivar_add_fuzzer(splitters ${CMAKE_CURRENT_SOURCE_DIR}/Splitters.cpp platform)
