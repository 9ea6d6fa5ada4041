// Number parsing and message formatting on arbitrary bytes: no crash, no
// undefined behaviour, and every finite float read back from its own text.
#include "platform/SysUtils.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// Text of a finite value reads back to the same text. The largest doubles
// are the exception: at 15 digits they round beyond the largest double.
void CheckRoundTrip(double value, char separator)
{
    const AnsiString text = FloatToStr(value, separator);
    double back = 0.0;
    if (!TryStrToFloat(text, back, separator))
    {
        Check(std::fabs(value) >= 1.797693134862315e308);
        return;
    }
    Check(FloatToStr(back, separator) == text);
    FormatFloat("0.00", value, separator);
    FormatFloat("#0.0##", value, separator);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const AnsiString text(reinterpret_cast<const char*>(data), size);

    for (char separator : {'.', ','})
    {
        double value = 0.0;
        if (TryStrToFloat(text, value, separator))
        {
            Check(std::isfinite(value));
            CheckRoundTrip(value, separator);
        }
    }

    int integer = 0;
    const bool isInt = TryStrToInt(text, integer);
    try
    {
        Check(StrToInt(text) == integer && isInt);
    }
    catch (const EConvertError&)
    {
        Check(!isInt);
    }

    AnsiString out;
    const bool formatted = TryFormat(text, {42, -7, 3.25, "abc", AnsiString("\x82\xa0"), 1e300}, out);
    try
    {
        Check(Format(text, {42, -7, 3.25, "abc", AnsiString("\x82\xa0"), 1e300}) == out && formatted);
    }
    catch (const EConvertError&)
    {
        Check(!formatted);
    }
    return 0;
}
