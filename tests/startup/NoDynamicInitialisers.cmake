# cmake -DNM=<nm> -DLIBRARIES=<a.a|b.a|...> -P NoDynamicInitialisers.cmake
# Fails, naming each object file, when one holds a dynamic initialiser: the
# _GLOBAL__sub_I_ function that g++ and clang emit for a file's initialisers.
string(REPLACE "|" ";" libraries "${LIBRARIES}")
set(found "")
foreach(library IN LISTS libraries)
  execute_process(COMMAND ${NM} -A ${library}
    OUTPUT_VARIABLE symbols RESULT_VARIABLE result ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${NM} ${library}: ${errors}")
  endif()
  string(REGEX MATCHALL "[^\n]*_GLOBAL__sub_I_[^\n]*" lines "${symbols}")
  list(APPEND found ${lines})
endforeach()
if(found)
  list(JOIN found "\n" report)
  message(FATAL_ERROR "Dynamic initialisers:\n${report}")
endif()
list(LENGTH libraries count)
message(STATUS "${count} libraries without dynamic initialisers")
