tessivar_add_fuzzer(ini ${CMAKE_CURRENT_SOURCE_DIR}/Ini.cpp platform)
