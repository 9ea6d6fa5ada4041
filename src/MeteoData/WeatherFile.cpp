#include "MeteoData/WeatherFile.h"

#include "platform/Files.h"
#include "platform/Paths.h"

#include <optional>

namespace Meteo
{

bool LoadWeatherFile(const AnsiString& path, std::string& buffer)
{
    buffer.clear();
    const std::optional<FsPath> native = GivenPath(path);
    return native && ReadWholeFile(*native, buffer) == TReadStatus::Ok;
}

} // namespace Meteo
