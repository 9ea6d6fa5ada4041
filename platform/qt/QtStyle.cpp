#include "platform/qt/QtStyle.h"

#include <QGroupBox>
#include <QImageReader>
#include <QPaintDevice>
#include <QPainter>
#include <QStyleOption>
#include <qdrawutil.h>

#include <algorithm>

namespace
{

// Fusion's frame picture, its border width and the room it leaves above.
const char* const FusionGroupBoxPicture =
    ":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png";
constexpr int FusionGroupBoxBorder = 6;
constexpr int FusionGroupBoxTopMargin = 3;

// The raster engine hands a blend of 96 spans or more to its thread pool; a
// band of this many device lines stays below that even where a title cuts
// each line in two.
constexpr int BandDeviceLines = 32;

} // namespace

TQtStyle::TQtStyle(QStyle* base)
    : QProxyStyle(base),
      fusion_(baseStyle()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0)
{
}

void TQtStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                             QPainter* painter, const QWidget* widget) const
{
    if (element == PE_FrameGroupBox && fusion_ && DrawGroupBoxFrame(option, painter, widget))
        return;
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

bool TQtStyle::DrawGroupBoxFrame(const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const
{
    const auto* frameOption = qstyleoption_cast<const QStyleOptionFrame*>(option);
    if (frameOption == nullptr || (frameOption->features & QStyleOptionFrame::Flat) ||
        painter == nullptr || painter->device() == nullptr)
        return false;
    if (!groupBoxFrameRead_)
    {
        groupBoxFrameRead_ = true;
        QImageReader reader(QString::fromLatin1(FusionGroupBoxPicture), "png");
        reader.setAutoDetectImageFormat(false);
        const QImage picture = reader.read();
        if (!picture.isNull())
            groupBoxFrame_ = QPixmap::fromImage(picture);
    }
    if (groupBoxFrame_.isNull())
        return false;

    // Where Fusion puts the frame: below the title's line, or just below the
    // top when there is neither title nor check box.
    const auto* box = qobject_cast<const QGroupBox*>(widget);
    const int topMargin = box != nullptr && !box->isCheckable() && box->title().isEmpty()
                              ? FusionGroupBoxTopMargin
                              : std::max(baseStyle()->pixelMetric(PM_ExclusiveIndicatorHeight),
                                         option->fontMetrics.height()) +
                                    FusionGroupBoxTopMargin;
    const QRect frame = option->rect.adjusted(0, topMargin, 0, 0);
    const QMargins border(FusionGroupBoxBorder, FusionGroupBoxBorder, FusionGroupBoxBorder,
                          FusionGroupBoxBorder);

    // The same stretched picture, one band of lines at a time: a pixel's
    // colour depends on the picture and the frame alone, not on the band.
    // A frame of one band or less is drawn at once; it may be smaller than
    // the borders, whose pieces then reach beyond it.
    const int band =
        std::max(1, static_cast<int>(BandDeviceLines / painter->device()->devicePixelRatioF()));
    if (frame.height() <= band)
    {
        qDrawBorderPixmap(painter, frame, border, groupBoxFrame_);
        return true;
    }
    const QRect reach = frame.marginsAdded(border);
    for (int top = frame.top(); top <= frame.bottom(); top += band)
    {
        painter->save();
        painter->setClipRect(QRect(reach.left(), top, reach.width(), band), Qt::IntersectClip);
        qDrawBorderPixmap(painter, frame, border, groupBoxFrame_);
        painter->restore();
    }
    return true;
}
