tessivar_add_fuzzer(delimited_lines ${CMAKE_CURRENT_SOURCE_DIR}/DelimitedLines.cpp meteo)
