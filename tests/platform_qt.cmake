# The Qt backend on the offscreen platform.
if(TARGET platform_qt)
  tessivar_add_tests(platform_qt_tests platform_qt platform_qt test_support Qt6::Test)
endif()
