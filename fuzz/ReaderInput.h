#pragma once
// The input of the weather-reader fuzz targets: one byte of settings (bit 0:
// the CP932 code page), then the file. The user's decimal separator is ","
// throughout, and no reader may leave it changed.
#include "platform/Assert.h"
#include "platform/CodePage.h"
#include "platform/SysUtils.h"

#include <cstddef>
#include <cstdint>
#include <string>

class TReaderInput
{
public:
    TReaderInput(const std::uint8_t* data, std::size_t size) : separator_(',')
    {
        if (size == 0)
            return;
        SetSystemCodePage((data[0] & 1) != 0 ? TCodePage::Cp932 : TCodePage::Utf8);
        File.assign(reinterpret_cast<const char*>(data) + 1, size - 1);
        Valid = true;
    }
    ~TReaderInput() { RUNTIME_ASSERT(DecimalSeparator() == ','); }
    TReaderInput(const TReaderInput&) = delete;
    TReaderInput& operator=(const TReaderInput&) = delete;

    bool Valid = false;
    std::string File;

private:
    TDecimalSeparatorScope separator_;
};
