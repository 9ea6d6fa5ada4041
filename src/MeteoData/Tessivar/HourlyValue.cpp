#include "MeteoData/Tessivar/HourlyValue.h"

#include "MeteoData/Tessivar/DelimitedText.h"

#include <cmath>

namespace Meteo::Tessivar
{

bool THourlyValue::Finite() const noexcept
{
    return std::isfinite(Value1) && std::isfinite(Value2) && std::isfinite(Value3) &&
           std::isfinite(Value4) && std::isfinite(Value5) && std::isfinite(Value6);
}

AnsiString THourlyValue::ToString() const
{
    Utils::TDelimitedText line(',');
    line.Add(Value1);
    line.Add(Value2);
    line.Add(Value3);
    line.Add(Value4);
    line.Add(Value5);
    line.Add(Value6);
    return line.Str();
}

const std::vector<THourlyValue>& THourlyValues::Values() const noexcept
{
    static const std::vector<THourlyValue> none;
    return values_ ? *values_ : none;
}

std::vector<THourlyValue>& THourlyValues::Change()
{
    // The program has one thread, so the count of holders cannot change
    // under this test.
    if (!values_)
        values_ = std::make_shared<std::vector<THourlyValue>>();
    else if (values_.use_count() > 1)
        values_ = std::make_shared<std::vector<THourlyValue>>(*values_);
    return *values_;
}

} // namespace Meteo::Tessivar
