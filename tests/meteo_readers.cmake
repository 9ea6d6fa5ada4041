# The weather-file readers, one binary per format, and the format table.
tessivar_add_tests(meteonorm_tests MeteoData/Meteonorm meteo weather_fixtures test_support)
tessivar_add_tests(nsrdb_tests MeteoData/NSRDB meteo weather_fixtures test_support)
tessivar_add_tests(solargis_tests MeteoData/SolarGis meteo weather_fixtures test_support)
# What the NSRDB and SolarGIS readers share, through both.
tessivar_add_tests(hourly_readers_tests MeteoData/HourlyReaders meteo weather_fixtures test_support)
tessivar_add_tests(meteo_format_tests MeteoData/FormatTable meteo localization_test_support test_support)
