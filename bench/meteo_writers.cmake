# The import reads a year file written by the weather fixtures; the floor
# hashes the data file with libcrypto.
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
tessivar_add_benchmark(meteo_writers_bench ${CMAKE_CURRENT_SOURCE_DIR}/MeteoWriters.cpp
  brisvane_core meteo weather_fixtures OpenSSL::Crypto)
