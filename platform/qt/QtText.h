#pragma once
// The one crossing of texts between the model and Qt: through the code page,
// never through Qt's idea of the local 8-bit encoding.
#include "platform/CodePage.h"
#include "platform/Graphics.h"

#include <QFont>
#include <QString>

#include <optional>
#include <string>

// A model text for Qt. A byte that the code page cannot name shows as U+FFFD.
QString ToQString(const AnsiString& text);
// A Qt text for the model; nullopt when a character does not encode in the
// code page (CP932 lacks it), so that nothing is substituted.
std::optional<AnsiString> FromQString(const QString& text);

// Paths in the file system's encoding (UTF-8 bytes) and Qt's file names.
QString FsBytesToQString(const std::string& fsBytes);
std::string QStringToFsBytes(const QString& fileName);

// The model's face where the system has it, else DejaVu Sans (Debian's
// fonts-dejavu-core), at the model's size.
QFont ToQFont(const TFont& font);
// The faces that ToQFont gives a form's default font, at the size and in
// the style of the platform's font: for what Qt shows outside the forms.
QFont WithTheFormsFaces(QFont platformFont);
