// The application's style: a group box looks exactly as Qt's own Fusion
// draws it, without Fusion's costs at the first frame.
#include "platform/qt/QtWindowSystem.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGroupBox>
#include <QImage>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>

#include <memory>
#include <set>
#include <string>

namespace
{

// Painted over a colour, so that the frame's translucent pixels show how
// they were blended.
QImage Painted(QGroupBox& box, QStyle* style)
{
    box.setStyle(style);
    QImage image(box.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(40, 90, 160));
    box.render(&image);
    return image;
}

std::set<std::string> MappedImagePlugins()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    std::set<std::string> plugins;
    if (!maps.open(QIODevice::ReadOnly))
        return plugins;
    for (const QByteArray& line : maps.readAll().split('\n'))
    {
        if (line.contains("/imageformats/"))
            plugins.insert(line.mid(line.lastIndexOf(' ') + 1).toStdString());
    }
    return plugins;
}

qsizetype ThreadCount()
{
    return QDir(QStringLiteral("/proc/self/task"))
        .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
        .size();
}

struct TBoxCase
{
    const char* Title;
    bool Checkable;
    QSize Size;
    int PointSize;
};

} // namespace

TEST(QtStyle, GroupBoxesLookAsFusionDrawsThem)
{
    TQtWindowSystem windows("platform_qt_tests");
    windows.Initialize();
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    ASSERT_NE(fusion, nullptr);
    const auto* ours = qobject_cast<QProxyStyle*>(QApplication::style());
    ASSERT_NE(ours, nullptr);
    ASSERT_EQ(ours->baseStyle()->name().toLower(), "fusion");

    // The frame is drawn in bands of lines: boxes taller than one band, with
    // and without the title that cuts the top lines, and one smaller than
    // the picture's borders, in height or in width.
    const TBoxCase cases[] = {
        {"Location", false, {297, 188}, 8},
        {"", false, {200, 300}, 8},
        {"Location", true, {297, 188}, 8},
        {"\xE5\xA0\xB4\xE6\x89\x80", false, {120, 61}, 12},
        {"", false, {9, 7}, 8},
        {"", false, {9, 100}, 8},
    };
    for (const TBoxCase& c : cases)
    {
        SCOPED_TRACE(c.Title);
        SCOPED_TRACE(c.Size.height());
        QGroupBox box(QString::fromUtf8(c.Title));
        box.setCheckable(c.Checkable);
        QFont font({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans")});
        font.setPointSize(c.PointSize);
        box.setFont(font);
        box.resize(c.Size);
        const QImage painted = Painted(box, nullptr);
        EXPECT_TRUE(painted == Painted(box, fusion.get()));
    }
}

TEST(QtStyle, AGroupBoxFrameLoadsNoImagePluginAndStartsNoThread)
{
    TQtWindowSystem windows("platform_qt_tests");
    windows.Initialize();
    QGroupBox box(QStringLiteral("Location"));
    box.resize(297, 188);
    const std::set<std::string> plugins = MappedImagePlugins();
    const qsizetype threads = ThreadCount();
    Painted(box, nullptr);
    EXPECT_EQ(MappedImagePlugins(), plugins);
    EXPECT_EQ(ThreadCount(), threads);
}
