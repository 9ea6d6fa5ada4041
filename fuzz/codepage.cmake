tessivar_add_fuzzer(codepage ${CMAKE_CURRENT_LIST_DIR}/CodePageFuzz.cpp platform)
