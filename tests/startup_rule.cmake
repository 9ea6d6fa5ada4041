# The start-up rule: the translation object is built during static
# initialisation, so nothing in the libraries it or the programs can reach may
# have a dynamic initialiser, whose order against it nothing decides. The
# programs' own globals lie in the programs. Sanitizers and coverage add
# initialisers of their own, so only plain builds are checked.
if(NOT CMAKE_CXX_FLAGS MATCHES "sanitize" AND NOT TESSIVAR_FUZZ)
  set(libraries platform localization catalogue_brisvane catalogue_resourcestring
      catalogue_tessivar meteo brisvane_core translation_brisvane brisvane_names brisvane_window)
  if(TARGET platform_qt)
    list(APPEND libraries platform_qt)
  endif()
  set(files "")
  foreach(library IN LISTS libraries)
    list(APPEND files "$<TARGET_FILE:${library}>")
  endforeach()
  # A list would be cut into arguments here; the script cuts it at "|".
  string(JOIN "|" files ${files})
  add_test(NAME startup_rule.no_dynamic_initialisers
    COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} "-DLIBRARIES=${files}"
            -P ${CMAKE_CURRENT_SOURCE_DIR}/startup/NoDynamicInitialisers.cmake)
endif()
