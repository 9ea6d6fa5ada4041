tessivar_add_benchmark(translation_bench ${CMAKE_CURRENT_SOURCE_DIR}/TranslationBench.cpp
  translation_brisvane)
