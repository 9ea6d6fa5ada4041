# Brisvane's main window on the Qt backend, offscreen; one test saves the
# screenshot that the README shows (scripts/screenshot.sh).
if(TARGET platform_qt)
  tessivar_add_tests(brisvane_qt_tests Brisvane/Qt
    brisvane_window platform_qt localization_test_support weather_fixtures test_support Qt6::Test)
endif()
