#pragma once
// The reader of a weather file's site header.
#include "MeteoData/Location.h"
#include "platform/CodePage.h"

namespace Meteo
{

// One object serves one file: Read once, and only after a yes the getters.
class IHeader
{
public:
    virtual ~IHeader() = default;
    // Opens the file, reads its site header and closes it again.
    virtual bool Read(const AnsiString& path) = 0;
    virtual AnsiString GetName() const = 0;
    virtual Location::TCoordinate GetCoordinate() const = 0;
    virtual double GetTimeZone() const = 0;
};

} // namespace Meteo
