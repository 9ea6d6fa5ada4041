# Peak memory of every read of the programs' inputs, each read in a process of
# its own (MemoryBench.cpp says how to run it).
add_executable(memory_bench ${CMAKE_CURRENT_SOURCE_DIR}/MemoryBench.cpp)
target_link_libraries(memory_bench PRIVATE brisvane_core weather_fixtures localization
  catalogue_brisvane catalogue_tessivar catalogue_resourcestring)
