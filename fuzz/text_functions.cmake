tessivar_add_fuzzer(text_functions ${CMAKE_CURRENT_SOURCE_DIR}/TextFunctionsFuzz.cpp meteo)
