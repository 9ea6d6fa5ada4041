# The weather-file readers, one binary per format, and the format table.
tessivar_add_tests(meteonorm_tests MeteoData/Meteonorm meteo weather_fixtures test_support)
tessivar_add_tests(nsrdb_tests MeteoData/NSRDB meteo weather_fixtures test_support)
tessivar_add_tests(solargis_tests MeteoData/SolarGis meteo weather_fixtures test_support)
tessivar_add_tests(meteo_format_tests MeteoData/FormatTable meteo localization_test_support test_support)
