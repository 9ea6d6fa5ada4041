#pragma once
// The application's style: the one Qt chose, with a cheaper road to the same
// pixels where that style's own road is slow at start-up. Internal to the Qt
// backend.
//
// Fusion draws a group box's frame from a picture it loads by file name.
// Qt's image reader then loads every image-format plugin (and the libraries
// behind them) to ask each whether it reads PNG, and stretching the picture
// over the whole box in one call makes the raster engine start a pool of
// threads to share the lines. Here the picture is read by the built-in PNG
// reader alone, once, and the same frame is drawn in bands of lines few
// enough to stay on this thread.
#include <QPixmap>
#include <QProxyStyle>

class TQtStyle : public QProxyStyle
{
public:
    // Takes base over.
    explicit TQtStyle(QStyle* base);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;

private:
    bool DrawGroupBoxFrame(const QStyleOption* option, QPainter* painter,
                           const QWidget* widget) const;

    bool fusion_;
    // Read at the first frame; null if Qt no longer has the picture.
    mutable QPixmap groupBoxFrame_;
    mutable bool groupBoxFrameRead_ = false;
};
