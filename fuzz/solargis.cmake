tessivar_add_fuzzer(solargis ${CMAKE_CURRENT_SOURCE_DIR}/SolarGisFuzz.cpp meteo)
