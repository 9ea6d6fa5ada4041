tessivar_add_benchmark(translation_bench ${CMAKE_CURRENT_SOURCE_DIR}/TranslationBench.cpp
  translation_brisvane)
target_compile_definitions(translation_bench PRIVATE
  MESSAGE_TABLE="${PROJECT_SOURCE_DIR}/src/Localization/Catalogues/resourcestring.tsv")
