tessivar_add_fuzzer(numbers ${CMAKE_CURRENT_SOURCE_DIR}/Numbers.cpp platform)
