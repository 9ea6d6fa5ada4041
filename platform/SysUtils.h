#pragma once
// Exceptions, number conversions, message formatting and text trimming of our
// class library.
//
// No number code here depends on the C or C++ global locale (Qt's application
// object calls setlocale(LC_ALL, "")): the user's decimal separator is read
// once from the environment's locale and kept as process-wide state.
#include "platform/CodePage.h"

#include <cstdint>
#include <exception>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

// ---------------------------------------------------------------- exceptions

class Exception : public std::exception
{
public:
    explicit Exception(AnsiString message) : Message(std::move(message)) {}
    const char* what() const noexcept override { return Message.c_str(); }

    AnsiString Message;
};

class EConvertError : public Exception
{
public:
    using Exception::Exception;
};

class EFOpenError : public Exception
{
public:
    using Exception::Exception;
};

class EFCreateError : public Exception
{
public:
    using Exception::Exception;
};

class EStringListError : public Exception
{
public:
    using Exception::Exception;
};

// ---------------------------------------------------------- format settings

// The process-wide decimal separator used by StrToFloat, FloatToStr and
// FormatFloat. Starts as the user's separator.
char DecimalSeparator() noexcept;
void SetDecimalSeparator(char separator) noexcept;

// The user's separator: the numeric radix of the environment's locale
// (newlocale and nl_langinfo_l), single byte; "." when unsure. Read once.
char UserDecimalSeparator() noexcept;
// The same for a locale name ("" for the environment's), read at each call.
char LocaleDecimalSeparator(const char* localeName) noexcept;

// Sets the separator for a scope and restores the previous one on every path.
class TDecimalSeparatorScope
{
public:
    explicit TDecimalSeparatorScope(char separator) noexcept;
    ~TDecimalSeparatorScope();
    TDecimalSeparatorScope(const TDecimalSeparatorScope&) = delete;
    TDecimalSeparatorScope& operator=(const TDecimalSeparatorScope&) = delete;

private:
    char previous_;
};

// ----------------------------------------------------------------- numbers

// Text to number by the class library's grammar: blanks around, an optional
// sign, digits with at most one decimal separator, an optional exponent; no hex,
// no inf or nan; a result that is not finite is a conversion error.
// StrToFloat raises EConvertError with the built-in message
// "'%s' は浮動小数点数ではありません".
double StrToFloat(const AnsiString& text);
bool TryStrToFloat(const AnsiString& text, double& value) noexcept;
// The same with an explicit separator, leaving the process-wide one alone.
bool TryStrToFloat(const AnsiString& text, double& value, char separator) noexcept;

// General form with up to 15 significant digits ("40", "1234.5", "-3", "1E20").
AnsiString FloatToStr(double value);
AnsiString FloatToStr(double value, char separator);

// Patterns of digit placeholders such as "0.00" or "#0.00": the value is first
// expressed with 18 significant digits, then rounded half away from zero at the
// last decimal of the pattern; a result that rounds to zero has no sign. Any
// magnitude.
AnsiString FormatFloat(const AnsiString& pattern, double value);
AnsiString FormatFloat(const AnsiString& pattern, double value, char separator);

AnsiString IntToStr(long long value);
// Optional blanks, optional sign, decimal digits (or "$"/"0x" hex as the class
// library reads them); out of the int range is an error. StrToInt raises
// EConvertError.
int StrToInt(const AnsiString& text);
bool TryStrToInt(const AnsiString& text, int& value) noexcept;
int StrToIntDef(const AnsiString& text, int defaultValue) noexcept;

// ------------------------------------------------------------------- texts

// Without leading and trailing bytes of value 32 or less.
AnsiString Trim(const AnsiString& text);
AnsiString TrimLeft(const AnsiString& text);
AnsiString TrimRight(const AnsiString& text);

// The text between two quote characters, each quote character in it doubled;
// a trail byte of the code page that has the quote's value is not one.
AnsiString AnsiQuotedStr(const AnsiString& text, char quote);
// The same, appended to out.
void AppendQuotedStr(AnsiString& out, std::string_view text, char quote);

// ------------------------------------------------------- message formatting

// One argument of Format.
class TVarRec
{
public:
    TVarRec(int v) : value_(static_cast<long long>(v)) {}
    TVarRec(long v) : value_(static_cast<long long>(v)) {}
    TVarRec(long long v) : value_(v) {}
    TVarRec(unsigned v) : value_(static_cast<long long>(v)) {}
    TVarRec(double v) : value_(v) {}
    TVarRec(const char* v) : value_(AnsiString(v ? v : "")) {}
    TVarRec(AnsiString v) : value_(std::move(v)) {}

    const std::variant<long long, double, AnsiString>& Value() const noexcept { return value_; }

private:
    std::variant<long long, double, AnsiString> value_;
};

// Delphi-style formatting: "%s", "%d", "%u", "%x", "%f", "%e", "%g", "%n",
// indexes ("%0:s"), "-", width and precision ("%*d" not supported), "%%".
// A placeholder whose argument is missing or of the wrong kind raises
// EConvertError; nothing reads past the arguments. The format is never handed
// to printf.
AnsiString Format(const AnsiString& format, std::initializer_list<TVarRec> args);
bool TryFormat(const AnsiString& format, std::initializer_list<TVarRec> args, AnsiString& out);
