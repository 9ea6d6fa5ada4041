tessivar_add_benchmark(quillet_bench ${CMAKE_CURRENT_SOURCE_DIR}/QuilletBench.cpp
  translation_quillet)
target_compile_definitions(quillet_bench PRIVATE
  SUITE_TABLE="${PROJECT_SOURCE_DIR}/src/Localization/Catalogues/Tessivar.tsv"
  MESSAGE_TABLE="${PROJECT_SOURCE_DIR}/src/Localization/Catalogues/resourcestring.tsv")
