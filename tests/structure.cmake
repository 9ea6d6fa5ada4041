# The boundaries of the libraries, kept by the build and the tests.

# The direction of the includes, read from the source tree.
tessivar_add_tests(structure_tests structure test_support)

# Every static library linked whole into a program of its own with only the
# libraries it declares, so that a use of a library it does not declare fails
# the build, where the programs, which link them all, would hide it. Each
# program is also run: the library's static initialisers run without the
# programs around them. Called once every target of the project is defined.
function(tessivar_link_alone_checks)
  set(folders ${PROJECT_SOURCE_DIR})
  set(libraries "")
  while(folders)
    list(POP_FRONT folders folder)
    get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    list(APPEND folders ${subfolders})
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "STATIC_LIBRARY")
        list(APPEND libraries ${target})
      endif()
    endforeach()
  endwhile()
  # The seed replay's main calls the fuzz target that each replay program
  # brings.
  list(REMOVE_ITEM libraries fuzz_replay_main)
  foreach(library IN LISTS libraries)
    set(check link_alone_${library})
    add_executable(${check} ${PROJECT_SOURCE_DIR}/tests/structure/link/LinkAlone.cpp)
    target_link_libraries(${check} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${library}>")
    set_target_properties(${check} PROPERTIES
      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/link_alone)
    add_test(NAME link_alone.${library} COMMAND ${check})
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL tessivar_link_alone_checks)
