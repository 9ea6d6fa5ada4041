# The benchmarks' pairing and batch sizing, over sides whose costs are made
# up, so that nothing depends on the machine's speed. Built with the
# benchmarks.
if(TARGET benchmark::benchmark)
  tessivar_add_tests(bench_reporter_tests bench benchmark::benchmark)
  target_include_directories(bench_reporter_tests PRIVATE ${PROJECT_SOURCE_DIR}/bench)
endif()
