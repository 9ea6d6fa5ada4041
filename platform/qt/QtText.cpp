#include "platform/qt/QtText.h"

#include <QStringList>

QString ToQString(const AnsiString& text)
{
    std::string utf8;
    if (CodePageToUtf8(text, utf8))
        return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    // Character by character, so that one bad byte loses only itself.
    QString out;
    std::size_t pos = 0;
    while (pos < text.size())
    {
        const std::size_t length = CharLengthAt(text, pos);
        std::string character;
        if (CodePageToUtf8(text.substr(pos, length), character))
            out += QString::fromUtf8(character.data(), static_cast<qsizetype>(character.size()));
        else
            out += QChar(QChar::ReplacementCharacter);
        pos += length;
    }
    return out;
}

std::optional<AnsiString> FromQString(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    const std::string bytes(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    AnsiString out;
    if (!Utf8ToCodePage(bytes, out))
        return std::nullopt;
    return out;
}

QString FsBytesToQString(const std::string& fsBytes)
{
    return QString::fromUtf8(fsBytes.data(), static_cast<qsizetype>(fsBytes.size()));
}

std::string QStringToFsBytes(const QString& fileName)
{
    const QByteArray utf8 = fileName.toUtf8();
    return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

namespace
{

void TakeOurFaces(QFont& qfont, const AnsiString& name)
{
    // A face the system lacks (Tahoma, on most) would be fontconfig's choice
    // for the locale: under Japanese a face with fixed-width Latin whose
    // period and comma look alike at 8 points. The proportional sans face
    // behind it takes the Latin text then; only the characters it lacks fall
    // back further.
    qfont.setFamilies({ToQString(name), QStringLiteral("DejaVu Sans")});
    qfont.setStyleHint(QFont::SansSerif);
}

} // namespace

QFont ToQFont(const TFont& font)
{
    QFont qfont;
    TakeOurFaces(qfont, font.Name());
    if (font.Size() > 0)
        qfont.setPointSize(font.Size());
    return qfont;
}

QFont WithTheFormsFaces(QFont platformFont)
{
    TakeOurFaces(platformFont, TFont().Name());
    return platformFont;
}
