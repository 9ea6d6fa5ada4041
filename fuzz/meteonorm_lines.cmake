tessivar_add_fuzzer(meteonorm_lines ${CMAKE_CURRENT_SOURCE_DIR}/MeteonormLinesFuzz.cpp meteo)
