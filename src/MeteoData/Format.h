#pragma once
// The reader of a whole weather file.
#include "platform/CodePage.h"

#include <memory>

namespace Meteo
{

namespace Tessivar
{
class TTessiFormat;
}

// One object serves one file: Read once, and only after a yes Convert once.
class IFormat
{
public:
    virtual ~IFormat() = default;
    // Opens the file, reads it whole and closes it again.
    virtual bool Read(const AnsiString& path) = 0;
    // A new record of what was read; never null.
    virtual std::unique_ptr<Tessivar::TTessiFormat> Convert() = 0;
};

} // namespace Meteo
