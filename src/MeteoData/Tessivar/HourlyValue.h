#pragma once
// One hour of weather data: six values that the writer gives no meaning.
#include "platform/CodePage.h"

#include <memory>
#include <vector>

namespace Meteo::Tessivar
{

class THourlyValue
{
public:
    void SetValue1(double value) noexcept { Value1 = value; }
    void SetValue2(double value) noexcept { Value2 = value; }
    void SetValue3(double value) noexcept { Value3 = value; }
    void SetValue4(double value) noexcept { Value4 = value; }
    void SetValue5(double value) noexcept { Value5 = value; }
    void SetValue6(double value) noexcept { Value6 = value; }

    double GetValue1() const noexcept { return Value1; }
    double GetValue2() const noexcept { return Value2; }
    double GetValue3() const noexcept { return Value3; }
    double GetValue4() const noexcept { return Value4; }
    double GetValue5() const noexcept { return Value5; }
    double GetValue6() const noexcept { return Value6; }

    bool Finite() const noexcept;

    // The data line without its line end: the six values joined by ",".
    AnsiString ToString() const;

private:
    double Value1 = 0.0;
    double Value2 = 0.0;
    double Value3 = 0.0;
    double Value4 = 0.0;
    double Value5 = 0.0;
    double Value6 = 0.0;
};

// Hourly values that a reader and the records it converts to hold together,
// so that a year is not copied from one to the other. A holder that changes
// them while another shares them takes a copy of its own first.
class THourlyValues
{
public:
    const std::vector<THourlyValue>& Values() const noexcept;
    // The values to change, shared with no other holder.
    std::vector<THourlyValue>& Change();

private:
    std::shared_ptr<std::vector<THourlyValue>> values_;
};

} // namespace Meteo::Tessivar
