# Quillet: its translation object and suite catalogue, the catalogue's exchange
# and the program itself.
set(suite_table ${PROJECT_SOURCE_DIR}/src/Localization/Catalogues/Tessivar.tsv)

# Quillet's real global in a program of its own that prints what it read;
# the tests start a copy of it from a temporary folder, as they do quillet.
add_executable(quillet_probe
  ${CMAKE_CURRENT_SOURCE_DIR}/Quillet/probe/QuilletProbe.cpp
  ${PROJECT_SOURCE_DIR}/src/Quillet/QuilletTranslation.cpp)
target_link_libraries(quillet_probe PRIVATE translation_quillet)

tessivar_add_tests(quillet_tests Quillet translation_quillet test_support)
if(TARGET quillet_tests)
  target_compile_definitions(quillet_tests PRIVATE
    SUITE_TABLE="${suite_table}"
    QUILLET="$<TARGET_FILE:quillet>"
    QUILLET_PROBE="$<TARGET_FILE:quillet_probe>")
  add_dependencies(quillet_tests quillet quillet_probe)
endif()

# The generated catalogue once more, linked with recording entry routines in
# place of the library's.
tessivar_add_tests(quillet_exchange_tests Quillet/exchange platform test_support)
if(TARGET quillet_exchange_tests)
  get_target_property(catalogue_dir catalogue_tessivar BINARY_DIR)
  set(catalogue_source ${catalogue_dir}/generated/Ondrel_TessivarIni.cpp)
  set_source_files_properties(${catalogue_source} PROPERTIES
    GENERATED TRUE
    COMPILE_OPTIONS $<$<CXX_COMPILER_ID:GNU>:-fno-var-tracking>)
  target_sources(quillet_exchange_tests PRIVATE ${catalogue_source})
  target_include_directories(quillet_exchange_tests PRIVATE
    ${catalogue_dir}/generated ${PROJECT_SOURCE_DIR}/src)
  target_compile_definitions(quillet_exchange_tests PRIVATE SUITE_TABLE="${suite_table}")
  add_dependencies(quillet_exchange_tests catalogue_tessivar)
endif()
