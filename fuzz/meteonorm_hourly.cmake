tessivar_add_fuzzer(meteonorm_hourly ${CMAKE_CURRENT_SOURCE_DIR}/MeteonormHourlyFuzz.cpp meteo)
