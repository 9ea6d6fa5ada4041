tessivar_add_fuzzer(nsrdb ${CMAKE_CURRENT_SOURCE_DIR}/NsrdbFuzz.cpp meteo)
