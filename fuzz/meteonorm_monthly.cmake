tessivar_add_fuzzer(meteonorm_monthly ${CMAKE_CURRENT_SOURCE_DIR}/MeteonormMonthlyFuzz.cpp meteo)
