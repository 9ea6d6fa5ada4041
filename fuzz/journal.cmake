tessivar_add_fuzzer(journal ${CMAKE_CURRENT_SOURCE_DIR}/JournalFuzz.cpp meteo)
