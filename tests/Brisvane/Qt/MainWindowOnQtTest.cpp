// Brisvane's main window on the real Qt backend, offscreen: the start state
// and the room every text gets, a press that reads the header before Import
// clicks, the country refill, a dropped file imported, input and a resize
// while an import runs, the keyboard, numbers under Japanese, the file
// dialog, and the README's pictures of the window.
#include "Brisvane/MainForm.h"

#include "Brisvane/WindowScenario.h"
#include "platform/FolderLock.h"
#include "platform/ResString.h"
#include "platform/qt/QtText.h"
#include "platform/qt/QtWindowSystem.h"
#include "platform_qt/AnsweredBoxes.h"
#include "support/FaultyFileIo.h"
#include "support/HeldFolderLock.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QCloseEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QUrl>
#include <QWindow>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{

using testing_support::ReadFile;
using testing_support::WriteFile;
using window_test::MonthlyFile;

// How long a wait for a state may take before the test fails.
constexpr int WaitLimitMs = 30000;

std::string Shown(const QRect& rect)
{
    return std::to_string(rect.x()) + "," + std::to_string(rect.y()) + " " +
           std::to_string(rect.width()) + "x" + std::to_string(rect.height());
}

// Region names far longer than the design's.
constexpr const char* LongGermanRegions = R"([Region]
None=Keiner Weltregion zugeordnet
NorthAmerica=Nordamerika und Karibik
SouthAmerica=Südamerika und Mittelamerika
Europe=Europa und Mittelmeerraum
Africa=Afrika südlich der Sahara
Asia=Asien und der Nahe Osten
Oceania=Ozeanien und Australien
)";

// Captions far longer than the design's.
constexpr const char* LongGermanCaptions = R"([TFormMain]
LabelImportFormat=Importformat der Wetterdatei
LabelImportFile=Meteorologische Datendatei (Export)
ButtonBrowse=Durchsuchen…
GroupBoxLocation=Standort der Messstation laut Dateikopf
LabelRegion=Kontinent oder Weltregion
LabelCountry=Staat
LabelSite=Name des Messortes
LabelLatitude=Geographische Breite
LabelLongitude=Geographische Länge
LabelAltitude=Höhe über dem Meeresspiegel
LabelDegree1=Grad nördlich
LabelDegree2=Grad östlich
LabelMeter=Meter
ButtonImportExecute=In die Datenbank übernehmen
[Interval]
Interval=Intervall
Monthly=monatlich
Hourly=stündlich
)";

// Longer still: more than a screen of 640 pixels can give them.
constexpr const char* LongerGermanCaptions = R"([TFormMain]
LabelImportFormat=Format der zu importierenden Wetterdatei
LabelImportFile=Meteorologische Datendatei (Export des Wetterdienstes)
ButtonBrowse=Datei auswählen…
GroupBoxLocation=Standort der Messstation laut Kopfzeile der Wetterdatei
LabelRegion=Kontinent oder Weltregion des Standortes
LabelCountry=Staat beziehungsweise Land
LabelSite=Name des Messortes oder der Station
LabelLatitude=Geographische Breite (Norden positiv)
LabelLongitude=Geographische Länge (Osten positiv)
LabelAltitude=Höhe über dem mittleren Meeresspiegel
LabelDegree1=Grad nördlicher Breite
LabelDegree2=Grad östlicher Länge
LabelMeter=Meter über Normalnull
ButtonImportExecute=In die Benutzerdatenbank übernehmen
[Interval]
Interval=Zeitliche Auflösung
Monthly=monatliche Mittelwerte
Hourly=stündliche Messwerte
)";

class MainWindowOnQt : public ::testing::Test
{
protected:
    void Open()
    {
        scenario.Start();
        windows = std::make_unique<TQtWindowSystem>("brisvane");
        windows->Initialize();
        testing_support::AnswerMessageBoxes(*windows, boxes);
        form = new TFormMain(nullptr);
        form->Show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Window(), WaitLimitMs));
    }
    void TearDown() override
    {
        Free(form);
        windows.reset();
    }

    QWidget* Window() const { return windows->WidgetOf(form); }
    template <class T> T* Widget(TControl* control) const
    {
        return qobject_cast<T*>(windows->WidgetOf(control));
    }
    // As the window system delivers a click: to the window, where an open
    // list may take it. On the control's middle, or where an open list
    // leaves it visible, as the user aims.
    void ClickOn(TControl* control)
    {
        QWidget* widget = windows->WidgetOf(control);
        QPoint at = widget->rect().center();
        if (const QWidget* list = QApplication::activePopupWidget())
        {
            const QRect covered(widget->mapFromGlobal(list->mapToGlobal(QPoint(0, 0))),
                                list->size());
            for (int y = 0; y < widget->height() && covered.contains(at); ++y)
                at.setY(y);
            ASSERT_FALSE(covered.contains(at)) << "the list covers it";
        }
        QTest::mouseClick(Window()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          widget->mapTo(Window(), at));
    }
    // Everything in the field replaced by text, as typed.
    void TypeInto(TControl* control, const QString& text)
    {
        ClickOn(control);
        QLineEdit* line = Widget<QLineEdit>(control);
        if (line == nullptr)
            line = Widget<QComboBox>(control)->lineEdit();
        line->selectAll();
        QTest::keyClicks(line, text);
    }
    void Drop(const std::string& path)
    {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
        const QPoint at = Widget<QLineEdit>(form->EditImportFile)->geometry().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Window(), &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Window(), &drop);
        // Taken from a queued call, the header read with it.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return form->EditImportFile->Text() == path; }, WaitLimitMs));
    }
    // Every text is whole in its control, each item of a list whole in its
    // closed box, no two controls on one parent overlap, and every control
    // lies inside the client area; the widgets stand where the model has the
    // controls.
    void ExpectEverythingFits()
    {
        std::vector<QWidget*> shown;
        for (int i = 0; i < form->ComponentCount(); ++i)
        {
            auto* control = dynamic_cast<TControl*>(form->Components(i));
            QWidget* widget = control != nullptr ? windows->WidgetOf(control) : nullptr;
            if (widget == nullptr || !widget->isVisible())
                continue;
            SCOPED_TRACE(control->Name());
            EXPECT_EQ(widget->geometry(),
                      QRect(control->Left(), control->Top(), control->Width(), control->Height()));
            EXPECT_TRUE(widget->parentWidget()->rect().contains(widget->geometry()))
                << Shown(widget->geometry()) << " in " << Shown(widget->parentWidget()->rect());
            EXPECT_TRUE(Window()->rect().contains(
                QRect(widget->mapTo(Window(), QPoint(0, 0)), widget->size())));
            for (const QWidget* other : shown)
            {
                if (other->parentWidget() != widget->parentWidget())
                    continue;
                EXPECT_FALSE(other->geometry().intersects(widget->geometry()))
                    << Shown(widget->geometry()) << " overlaps " << Shown(other->geometry());
            }
            shown.push_back(widget);

            const QFontMetrics metrics = widget->fontMetrics();
            if (auto* label = qobject_cast<QLabel*>(widget))
            {
                EXPECT_LE(metrics.horizontalAdvance(label->text()), label->width());
                EXPECT_LE(metrics.height(), label->height());
            }
            else if (auto* button = qobject_cast<QPushButton*>(widget))
            {
                QStyleOptionButton option;
                option.initFrom(button);
                const QRect room =
                    button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
                EXPECT_LE(metrics.horizontalAdvance(button->text()), room.width());
            }
            else if (auto* group = qobject_cast<QGroupBox*>(widget))
            {
                EXPECT_GE(group->width(), group->minimumSizeHint().width());
            }
            else if (auto* combo = qobject_cast<QComboBox*>(widget))
            {
                QStyleOptionComboBox option;
                option.initFrom(combo);
                option.editable = combo->isEditable();
                const QRect room = combo->style()->subControlRect(
                    QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
                // What is typed into a box scrolls; a list shows the item
                // chosen a pixel in from each side of the field.
                if (combo->isEditable())
                    EXPECT_LE(metrics.horizontalAdvance(combo->currentText()), room.width());
                else
                {
                    for (int i = 0; i < combo->count(); ++i)
                        EXPECT_LE(metrics.horizontalAdvance(combo->itemText(i)) + 2, room.width())
                            << combo->itemText(i).toStdString();
                }
            }
        }
    }
    // The window open with a monthly interval name shorter than the hourly
    // one, the focus in the format box, its list closed again.
    QComboBox* OpenWithIntervalNamesOfTwoLengths()
    {
        scenario.WriteProgramFile("Lang/default.ini", R"([Interval]
Interval=Intervall
Monthly=monatlich
Hourly=stündliche Werte
)");
        Open();
        ClickOn(form->ComboBoxImportFormat);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        return Widget<QComboBox>(form->ComboBoxImportFormat);
    }
    // How many captions show shortened. Each of them shows its start and
    // "…" and has its whole text in its tool tip; every control lies on the
    // screen given.
    int ShortenedOnScreen(const QRect& screen)
    {
        int shortened = 0;
        for (int i = 0; i < form->ComponentCount(); ++i)
        {
            auto* control = dynamic_cast<TControl*>(form->Components(i));
            QWidget* widget = control != nullptr ? windows->WidgetOf(control) : nullptr;
            if (widget == nullptr || !widget->isVisible())
                continue;
            SCOPED_TRACE(control->Name());
            EXPECT_TRUE(screen.contains(QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size())));
            QString shown;
            if (auto* label = qobject_cast<QLabel*>(widget))
                shown = label->text();
            else if (auto* button = qobject_cast<QPushButton*>(widget))
                shown = button->text();
            else if (auto* group = qobject_cast<QGroupBox*>(widget))
                shown = group->title();
            else
                continue;
            const QString whole = ToQString(control->Text());
            if (shown == whole)
                continue;
            ++shortened;
            EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
            EXPECT_TRUE(whole.startsWith(shown.chopped(1))) << shown.toStdString();
            EXPECT_TRUE(widget->toolTip().contains(whole)) << widget->toolTip().toStdString();
        }
        return shortened;
    }
    // The weather file lies where a user keeps one: under the documents
    // folder of the home that scripts/screenshot.sh gives (PICTURE_HOME),
    // else of the test's own.
    void TakeScreenshot(const QString& file)
    {
        const char* home = std::getenv("PICTURE_HOME");
        const std::string folder =
            (home != nullptr && *home != '\0' ? std::string(home) + "/Documents"
                                              : scenario.Folders.Documents()) +
            "/Weather";
        testing_support::MakeDirs(folder);
        const std::string path = folder + "/Kyoto monthly.dat";
        WriteFile(path, MonthlyFile("Kyoto", "35.01", "135.77", "50"));
        scenario.WriteProgramFile("CountryList.dat", "JAPAN,81\r\nFRANCE,0\r\n");
        Open();
        Drop(path);
        TypeInto(form->ComboBoxCountry, "JAPAN");
        ASSERT_NE(CountryListUp(), nullptr);
        ClickOn(form->EditSite);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return QApplication::focusWidget() == windows->WidgetOf(form->EditSite); },
            WaitLimitMs));
        ASSERT_TRUE(Window()->grab().save(file));
    }
    // The country box's completion list once it is up as the user sees it:
    // shown, and made the active window by the offscreen platform, which
    // does that some time after showing it. Null if it does not come up.
    QWidget* CountryListUp()
    {
        QWidget* list = Widget<QComboBox>(form->ComboBoxCountry)->completer()->popup();
        const bool up = QTest::qWaitFor(
            [&]
            { return list->isVisible() && QGuiApplication::focusWindow() == list->windowHandle(); },
            WaitLimitMs);
        return up ? list : nullptr;
    }
    // After a dialog the window manager makes the window active again; the
    // offscreen platform has none.
    void BackToTheWindow()
    {
        Window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Window(), WaitLimitMs));
    }
    // The user narrows the window as far as it goes.
    void NarrowToTheLeast()
    {
        const int least = Window()->minimumWidth();
        Window()->resize(least, Window()->height());
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->ClientWidth() == least; }, WaitLimitMs));
        ASSERT_EQ(Window()->width(), least);
    }
    std::string Monthly(const std::string& name, const std::string& site,
                        const std::string& latitude)
    {
        const std::string path = scenario.WeatherFile(name);
        WriteFile(path, MonthlyFile(site, latitude, "135.77", "50"));
        return path;
    }

    window_test::TScenario scenario;
    std::unique_ptr<TQtWindowSystem> windows;
    TFormMain* form = nullptr;
    std::vector<QStringList> boxes;
};

TEST_F(MainWindowOnQt, StartsWithItsTextsInPlaceAndEveryCaptionFitsItsControl)
{
    scenario.WriteProgramFile("CountryList.dat", "JAPAN,81\r\nFRANCE,0\r\n");
    Open();
    EXPECT_EQ(Window()->windowTitle(), "Brisvane");
    EXPECT_EQ(Window()->size(), QSize(484, 292));
    // The least width of the design, or what the longest format name needs.
    EXPECT_GE(Window()->minimumWidth(), 394);
    EXPECT_EQ(Window()->minimumHeight(), 292);
    EXPECT_EQ(Window()->maximumHeight(), 292);

    auto* format = Widget<QComboBox>(form->ComboBoxImportFormat);
    EXPECT_FALSE(format->isEditable());
    EXPECT_EQ(format->count(), 3);
    EXPECT_EQ(format->currentText(), "Meteonorm Meteo Monthly");
    EXPECT_EQ(Widget<QLabel>(form->LabelFormatInterval)->text(), QString::fromUtf8("間隔:月刊"));
    auto* region = Widget<QComboBox>(form->ComboBoxRegion);
    EXPECT_EQ(region->count(), 6);
    EXPECT_EQ(region->currentText(), QString::fromUtf8("北アメリカ"));
    auto* country = Widget<QComboBox>(form->ComboBoxCountry);
    EXPECT_TRUE(country->isEditable());
    EXPECT_EQ(country->count(), 2);
    EXPECT_EQ(country->currentText(), "");
    EXPECT_EQ(Widget<QLineEdit>(form->EditLatitude)->text(), "0");
    EXPECT_EQ(Widget<QLineEdit>(form->EditLatitude)->alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignRight);
    EXPECT_FALSE(Widget<QPushButton>(form->ButtonImportExecute)->isEnabled());
    EXPECT_FALSE(windows->WidgetOf(form->MemoMessage)->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), format);

    // Every left and top as designed; each text is whole, also at the least
    // width.
    ExpectEverythingFits();
    EXPECT_EQ(windows->WidgetOf(form->ButtonBrowse)->pos(), QPoint(401, 47));
    EXPECT_EQ(windows->WidgetOf(form->EditAltitude)->pos(), QPoint(141, 150));
    NarrowToTheLeast();
    ExpectEverythingFits();
}

// Captions and region names far longer than the design's: each control
// takes the room its text needs, anchored right it grows to the left,
// neighbours keep the design's gaps, and the window and its least width grow
// by what that takes.
TEST_F(MainWindowOnQt, LongCaptionsOfALanguageFileFitWithoutOverlapInsideTheWindow)
{
    scenario.WriteProgramFile("Lang/default.ini",
                              std::string(LongGermanCaptions) + LongGermanRegions);
    Open();
    EXPECT_EQ(Widget<QPushButton>(form->ButtonBrowse)->text(), QString::fromUtf8("Durchsuchen…"));
    EXPECT_EQ(Widget<QLabel>(form->LabelFormatInterval)->text(), "Intervall:monatlich");
    EXPECT_EQ(Widget<QComboBox>(form->ComboBoxRegion)->currentText(), "Nordamerika und Karibik");
    ExpectEverythingFits();
    // Browse and the interval label grew to the left: the field and the box
    // before them keep the design's gaps, each on its own row.
    for (auto [before, after, gap] :
         {std::tuple<TControl*, TControl*, int>{form->EditImportFile, form->ButtonBrowse, 12},
          {form->ComboBoxImportFormat, form->LabelFormatInterval, 6}})
    {
        SCOPED_TRACE(before->Name());
        EXPECT_EQ(windows->WidgetOf(after)->x() - windows->WidgetOf(before)->geometry().right() - 1,
                  gap);
    }
    // The controls anchored right keep their distance from the right edge.
    const int width = Window()->width();
    EXPECT_GT(width, 484);
    EXPECT_GT(Window()->minimumWidth(), 394);
    EXPECT_EQ(Window()->height(), 292);
    EXPECT_EQ(Window()->minimumHeight(), 292);
    for (auto [control, right] : {std::pair<TControl*, int>{form->ButtonBrowse, 8},
                                  {form->ButtonImportExecute, 8},
                                  {form->LabelFormatInterval, 17}})
    {
        SCOPED_TRACE(control->Name());
        EXPECT_GT(control->Width(), 75);
        EXPECT_EQ(windows->WidgetOf(control)->geometry().right() + 1, width - right);
    }

    // A longer interval name, chosen with the keyboard, takes its room too.
    ClickOn(form->ComboBoxImportFormat);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTest::keyClick(Widget<QComboBox>(form->ComboBoxImportFormat), Qt::Key_Down);
    ASSERT_EQ(Widget<QLabel>(form->LabelFormatInterval)->text(),
              QString::fromUtf8("Intervall:stündlich"));
    ExpectEverythingFits();

    NarrowToTheLeast();
    ExpectEverythingFits();
}

// Long German captions on a screen of 1280 pixels at twice the scale,
// 640 for the program, less than they need: the window opens no wider than
// the screen and its least width fits on it. A caption without its room
// there shows its start and "…", and its whole text as its tool tip; every
// control lies inside the window and on the screen, at the opening width and
// at the least width.
TEST_F(MainWindowOnQt, OnANarrowScreenTheWindowFitsAndShortensTheCaptionsWithoutRoom)
{
    scenario.WriteProgramFile(
        "screen.json",
        R"({"screens": [{"name": "narrow", "x": 0, "y": 0, "width": 1280, "height": 800}]})");
    testing_support::ScopedEnv platform("QT_QPA_PLATFORM",
                                        "offscreen:configfile=" + scenario.ProgramFile("screen.json"));
    testing_support::ScopedEnv scale("QT_SCALE_FACTOR", "2");
    scenario.WriteProgramFile("Lang/default.ini",
                              std::string(LongerGermanCaptions) + LongGermanRegions);
    Open();
    const QRect screen = Window()->screen()->availableGeometry();
    ASSERT_EQ(screen.width(), 640);
    const int frame = Window()->frameGeometry().width() - Window()->width();
    for (const bool least : {false, true})
    {
        SCOPED_TRACE(least ? "at the least width" : "at the opening width");
        if (least)
            NarrowToTheLeast();
        EXPECT_LE(Window()->frameGeometry().width(), screen.width());
        EXPECT_LE(Window()->minimumWidth() + frame, screen.width());
        ExpectEverythingFits();
        EXPECT_GT(ShortenedOnScreen(screen), 0);
    }
}

// Two screens side by side: the window opens on the wide one, where the long
// German captions are whole, and the user moves it onto one of 640 pixels,
// and back. There the window narrows to fit, its least width fits, the
// captions without room are shortened and every control lies on the
// screen; back on the wide screen every caption is whole again and the
// least width is the one the window opened with.
TEST_F(MainWindowOnQt, MovedToANarrowerScreenTheWindowFitsAndBackOnTheWideOneItsCaptionsAreWhole)
{
    scenario.WriteProgramFile(
        "screens.json",
        R"({"screens": [{"name": "wide", "x": 0, "y": 0, "width": 1600, "height": 900},
                        {"name": "narrow", "x": 1600, "y": 0, "width": 640, "height": 480}]})");
    testing_support::ScopedEnv platform(
        "QT_QPA_PLATFORM", "offscreen:configfile=" + scenario.ProgramFile("screens.json"));
    scenario.WriteProgramFile("Lang/default.ini",
                              std::string(LongerGermanCaptions) + LongGermanRegions);
    Open();
    std::map<QString, QScreen*> screens;
    for (QScreen* screen : QGuiApplication::screens())
        screens[screen->name()] = screen;
    ASSERT_EQ(Window()->screen(), screens.at("wide"));
    const int least = Window()->minimumWidth();
    const int frame = Window()->frameGeometry().width() - Window()->width();
    ASSERT_GT(least + frame, 640);
    ASSERT_EQ(ShortenedOnScreen(screens.at("wide")->availableGeometry()), 0);

    for (const char* name : {"narrow", "wide"})
    {
        SCOPED_TRACE(name);
        QScreen* target = screens.at(name);
        const QRect screen = target->availableGeometry();
        // As the user drags it: its left edge at the screen's.
        Window()->move(screen.topLeft());
        ASSERT_TRUE(QTest::qWaitFor([&] { return Window()->screen() == target; }, WaitLimitMs));
        ExpectEverythingFits();
        if (target == screens.at("narrow"))
        {
            EXPECT_LE(Window()->frameGeometry().width(), screen.width());
            EXPECT_LE(Window()->minimumWidth() + frame, screen.width());
            EXPECT_GT(ShortenedOnScreen(screen), 0);
        }
        else
        {
            EXPECT_EQ(Window()->minimumWidth(), least);
            EXPECT_EQ(ShortenedOnScreen(screen), 0);
        }
    }
}

// An interval caption of 60 characters, far wider than the room the design
// leaves it before the format box: the label anchored on the right grows to
// the left and pushes the format box, the window opens wide enough for the
// box's design width, and the least width keeps the label whole; nothing
// overlaps at either width.
TEST_F(MainWindowOnQt, ALongIntervalCaptionPushesTheFormatBoxAndRaisesTheLeastWidth)
{
    scenario.WriteProgramFile("Lang/default.ini", R"([TFormMain]
LabelImportFormat=Importformat
[Interval]
Interval=Zeitliche Auflösung der Wetterdaten
Monthly=Monatsmittel aller Werte
)");
    Open();
    auto* interval = Widget<QLabel>(form->LabelFormatInterval);
    ASSERT_EQ(interval->text().size(), 60);
    QWidget* format = windows->WidgetOf(form->ComboBoxImportFormat);
    for (const bool least : {false, true})
    {
        SCOPED_TRACE(least ? "at the least width" : "at the opening width");
        if (least)
            NarrowToTheLeast();
        else
            EXPECT_GE(format->width(), 240);
        ExpectEverythingFits();
        EXPECT_GE(interval->x() - format->geometry().right() - 1, 6);
        EXPECT_EQ(interval->geometry().right() + 1, Window()->width() - 17);
        EXPECT_GE(format->x(), windows->WidgetOf(form->LabelImportFormat)->geometry().right() + 1);
    }
}

// The interval names differ in length: a change of format keeps the width
// the window has, at the opening width and after the user widened it; only
// the least width follows the name.
TEST_F(MainWindowOnQt, AFormatChangeKeepsTheWindowsWidthAndMovesOnlyItsLeastWidth)
{
    QComboBox* format = OpenWithIntervalNamesOfTwoLengths();
    std::map<QString, int> least;
    for (const int width : {Window()->width(), 900})
    {
        SCOPED_TRACE(width);
        Window()->resize(width, Window()->height());
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->ClientWidth() == width; }, WaitLimitMs));
        // Hourly, hourly, and back to monthly.
        for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Up})
        {
            QTest::keyClick(format, key);
            const QString caption = Widget<QLabel>(form->LabelFormatInterval)->text();
            SCOPED_TRACE(caption.toStdString());
            EXPECT_EQ(Window()->width(), width);
            EXPECT_EQ(form->ClientWidth(), width);
            least.emplace(caption, Window()->minimumWidth());
            EXPECT_EQ(Window()->minimumWidth(), least.at(caption));
            ExpectEverythingFits();
        }
    }
    EXPECT_EQ(format->currentIndex(), 0);
    EXPECT_GT(least.at(QString::fromUtf8("Intervall:stündliche Werte")),
              least.at("Intervall:monatlich"));
}

// The user moves the window; a change of format that moves its least width,
// there and back, leaves it where the user put it.
TEST_F(MainWindowOnQt, AFormatChangeLeavesTheWindowWhereTheUserMovedIt)
{
    QComboBox* format = OpenWithIntervalNamesOfTwoLengths();
    const QPoint moved = Window()->pos() + QPoint(120, 90);
    Window()->move(moved);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Window()->pos() == moved; }, WaitLimitMs));
    const int least = Window()->minimumWidth();
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up})
    {
        QTest::keyClick(format, key);
        // Whatever the window system still has to say about the place.
        QCoreApplication::processEvents();
        EXPECT_EQ(Window()->x(), moved.x());
        EXPECT_EQ(Window()->y(), moved.y());
    }
    EXPECT_EQ(Window()->minimumWidth(), least);
}

TEST_F(MainWindowOnQt, ImportFromTheFileFieldReadsTheHeaderBeforeTheClickAndKeepsTheTypedCountry)
{
    const std::string first = Monthly("first.dat", "First", "10");
    const std::string second = Monthly("second.dat", "Second", "20");
    Open();
    Drop(first);
    EXPECT_EQ(Widget<QLineEdit>(form->EditSite)->text(), "First");
    TypeInto(form->ComboBoxCountry, "japan");
    EXPECT_EQ(Widget<QComboBox>(form->ComboBoxCountry)->currentText(), "JAPAN");
    TypeInto(form->EditImportFile, QString::fromStdString(second));
    EXPECT_EQ(form->EditImportFile->Text(), second);
    ASSERT_TRUE(Widget<QPushButton>(form->ButtonImportExecute)->isEnabled());

    ClickOn(form->ButtonImportExecute);
    EXPECT_EQ(Widget<QLineEdit>(form->EditSite)->text(), "Second");
    EXPECT_EQ(Widget<QLineEdit>(form->EditLatitude)->text(), "20");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], (QStringList{ToQString(LoadResString(&Consts::SMsgDlgInformation)),
                                     QString::fromUtf8("インポートに成功しました。"),
                                     ToQString(LoadResString(&Consts::SMsgDlgOK))}));
    EXPECT_NE(ReadFile(scenario.Folders.Meteo() + "/Temperature_USER.CSV").find("Second"),
              std::string::npos);
    // The list was refilled with the new country, and the typed text stayed.
    auto* country = Widget<QComboBox>(form->ComboBoxCountry);
    EXPECT_EQ(country->count(), 1);
    EXPECT_EQ(country->currentText(), "JAPAN");
    EXPECT_EQ(ReadFile(scenario.Folders.Meteo() + "/CountryList.dat"), "JAPAN,0\r\n");
}

// A click on Site while the country box's completion list is open closes
// the list and puts the caret into Site: what is typed next is the site's.
TEST_F(MainWindowOnQt, AClickOnSiteWhileTheCountryListIsOpenTypesIntoSite)
{
    const std::string path = Monthly("kyoto.dat", "", "35.01");
    scenario.WriteProgramFile("CountryList.dat", "JAPAN,81\r\nFRANCE,0\r\n");
    Open();
    TypeInto(form->EditImportFile, QString::fromStdString(path));
    TypeInto(form->ComboBoxCountry, "JAPAN");
    QWidget* list = CountryListUp();
    ASSERT_NE(list, nullptr);
    ClickOn(form->EditSite);
    EXPECT_FALSE(list->isVisible());
    QTest::keyClicks(QApplication::focusWidget(), "Kyoto");
    EXPECT_EQ(Widget<QComboBox>(form->ComboBoxCountry)->currentText(), "JAPAN");
    EXPECT_EQ(Widget<QLineEdit>(form->EditSite)->text(), "Kyoto");

    ClickOn(form->ButtonImportExecute);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].at(1), QString::fromUtf8("インポートに成功しました。"));
    EXPECT_EQ(ReadFile(scenario.Folders.Meteo() + "/CountryList.dat"), "FRANCE,0\r\nJAPAN,81\r\n");
    const std::string sites = ReadFile(scenario.Folders.Meteo() + "/Vodiv_USER.CSV");
    EXPECT_NE(sites.find(",Kyoto,JAPAN,"), std::string::npos) << sites;
}

TEST_F(MainWindowOnQt, ADroppedHourlyFileIsImportedWithGermanDecimals)
{
    // Qt's application object puts the C library into the environment's
    // locale, once per process: the global locales are switched here as well.
    // The user's separator is the program's own setting, read once per
    // process, so it is set for the test.
    testing_support::ScopedEnv environment("LC_ALL", "de_DE.UTF-8");
    TDecimalSeparatorScope comma(',');
    const std::string path = scenario.WeatherFile("tmy.csv");
    WriteFile(path, reader_test::SolarGisYear(8760));
    Open();
    testing_support::ScopedGlobalLocale german("de_DE.UTF-8");
    ASSERT_TRUE(german.Ok());
    auto* format = Widget<QComboBox>(form->ComboBoxImportFormat);
    format->setCurrentIndex(1);
    format->activated(1);
    EXPECT_EQ(Widget<QLabel>(form->LabelFormatInterval)->text(), QString::fromUtf8("間隔:時刊"));
    Drop(path);
    EXPECT_EQ(Widget<QLineEdit>(form->EditLatitude)->text(), "48,1486");
    TypeInto(form->ComboBoxCountry, "slovakia");
    ClickOn(form->ButtonImportExecute);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].at(1), QString::fromUtf8("インポートに成功しました。"));
    EXPECT_EQ(ReadFile(scenario.Folders.Meteo() + "/Vodiv_USER_Hourly.CSV"),
              "1,1,SLOVAKIA,Hill Station,48.1486,17.1077,140\r\n");
}

// Another program holds the database. While the click waits for it, the busy
// pointer is over the window; the other program lets go once the pointer
// was seen, and when the click is done the pointer is the usual one again.
TEST_F(MainWindowOnQt, TheBusyPointerShowsWhileTheClickWaitsForAnotherProgram)
{
    const std::string path = Monthly("kyoto.dat", "Kyoto", "35.01");
    Open();
    Drop(path);
    TypeInto(form->ComboBoxCountry, "japan");
    const std::string meteo = scenario.Folders.Meteo();

    int held[2];
    int letGo[2];
    ASSERT_EQ(::pipe2(held, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(letGo, O_CLOEXEC), 0);
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0)
    {
        ::close(letGo[1]);
        const int folder = ::open(meteo.c_str(), O_RDONLY | O_DIRECTORY);
        char byte = 0;
        if (folder < 0 || ::flock(folder, LOCK_EX) != 0 || ::write(held[1], "h", 1) != 1 ||
            ::read(letGo[0], &byte, 1) != 1)
            ::_exit(1);
        ::_exit(0);
    }
    ::close(held[1]);
    ::close(letGo[0]);
    char byte = 0;
    ASSERT_EQ(::read(held[0], &byte, 1), 1);

    class TAtTheLock : public testing_support::TFaultyFileIo
    {
    public:
        explicit TAtTheLock(int letGo) : letGo_(letGo) {}
        int TryLock(int fd) override
        {
            const int rc = TFaultyFileIo::TryLock(fd);
            if (rc == -EWOULDBLOCK && letGo_ >= 0)
            {
                const QCursor* pointer = QGuiApplication::overrideCursor();
                BusyWhileHeld = pointer != nullptr && pointer->shape() == Qt::WaitCursor;
                // The other program's read ends.
                ::close(std::exchange(letGo_, -1));
            }
            return rc;
        }
        bool BusyWhileHeld = false;

    private:
        int letGo_;
    } io(letGo[1]);
    {
        TFolderLockWaitScope patient(std::chrono::minutes(2));
        TFileIoScope scope(io);
        ClickOn(form->ButtonImportExecute);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(other, &status, 0), other);
    ::close(held[0]);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_TRUE(io.BusyWhileHeld);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].at(1), QString::fromUtf8("インポートに成功しました。"));
    EXPECT_EQ(ReadFile(meteo + "/CountryList.dat"), "JAPAN,0\r\n");
}

// What the user does while an import runs, queued as the window system
// queues it: a second click or a Return on Import (also as part of a double
// click, both queued before the first is handled), a drop, a close request;
// while the import saves, while it waits for another program's lock until
// the lock comes free, and while it waits in vain. None of it reaches the
// window, then or later: one import, one message box, the window as the
// import left it.
TEST_F(MainWindowOnQt, InputThatComesWhileAnImportRunsStartsNothing)
{
    enum class TInput
    {
        Click,
        Return,
        Drop,
        DropTaken, // the window took it, and reads the files from a queued call
        Close,
    };
    enum class TLock
    {
        Free,
        HeldAWhile, // until the input was handed out
        HeldThroughout,
    };
    struct TCase
    {
        const char* Title;
        TInput Input;
        bool WithTheClick; // queued behind the first click, before it is handled
        TLock Lock;
    };
    const TCase cases[] = {
        {"a double click", TInput::Click, true, TLock::Free},
        {"a click while it saves", TInput::Click, false, TLock::Free},
        {"a click while it waits", TInput::Click, false, TLock::HeldAWhile},
        {"a click while it waits in vain", TInput::Click, false, TLock::HeldThroughout},
        {"a click and Return at once", TInput::Return, true, TLock::Free},
        {"Return while it saves", TInput::Return, false, TLock::Free},
        {"Return while it waits", TInput::Return, false, TLock::HeldAWhile},
        {"Return while it waits in vain", TInput::Return, false, TLock::HeldThroughout},
        {"a drop while it waits", TInput::Drop, false, TLock::HeldAWhile},
        {"a drop taken before the click", TInput::DropTaken, true, TLock::Free},
        {"a close request while it waits", TInput::Close, false, TLock::HeldAWhile},
    };
    const std::string path = Monthly("kyoto.dat", "Kyoto", "35.01");
    const std::string other = Monthly("other.dat", "Other", "10");
    Open();
    Drop(path);
    TypeInto(form->ComboBoxCountry, "japan");
    const std::string meteo = scenario.Folders.Meteo();
    testing_support::MakeDirs(meteo);
    QWindow* window = Window()->windowHandle();

    QMimeData dropped;
    dropped.setUrls({QUrl::fromLocalFile(QString::fromStdString(other))});
    bool handedOut = false;
    const auto queue = [&](TInput input)
    {
        handedOut = false;
        const QPointF import =
            windows->WidgetOf(form->ButtonImportExecute)->geometry().center();
        const QPointF field = windows->WidgetOf(form->EditImportFile)->geometry().center();
        switch (input)
        {
        case TInput::Click:
            QCoreApplication::postEvent(window, new QMouseEvent(QEvent::MouseButtonPress, import,
                                                                window->mapToGlobal(import),
                                                                Qt::LeftButton, Qt::LeftButton,
                                                                Qt::NoModifier));
            QCoreApplication::postEvent(window, new QMouseEvent(QEvent::MouseButtonRelease, import,
                                                                window->mapToGlobal(import),
                                                                Qt::LeftButton, Qt::NoButton,
                                                                Qt::NoModifier));
            break;
        case TInput::Return:
            QCoreApplication::postEvent(window,
                                        new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
            QCoreApplication::postEvent(
                window, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier));
            break;
        case TInput::Drop:
            QCoreApplication::postEvent(window, new QDragEnterEvent(field.toPoint(), Qt::CopyAction,
                                                                    &dropped, Qt::LeftButton,
                                                                    Qt::NoModifier));
            QCoreApplication::postEvent(window, new QDropEvent(field, Qt::CopyAction, &dropped,
                                                               Qt::LeftButton, Qt::NoModifier));
            break;
        case TInput::DropTaken:
        {
            QDragEnterEvent enter(field.toPoint(), Qt::CopyAction, &dropped, Qt::LeftButton,
                                  Qt::NoModifier);
            QApplication::sendEvent(Window(), &enter);
            QDropEvent drop(field, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(Window(), &drop);
            break;
        }
        case TInput::Close:
            QCoreApplication::postEvent(window, new QCloseEvent);
            break;
        }
        // Posted events go in order: once this ran, the input went its way.
        QMetaObject::invokeMethod(
            qApp, [&] { handedOut = true; }, Qt::QueuedConnection);
    };

    class TAtTheLock : public testing_support::TFaultyFileIo
    {
    public:
        int TryLock(int fd) override
        {
            if (AtTheLock)
                std::exchange(AtTheLock, nullptr)();
            if (Holds && Holds())
                return -EWOULDBLOCK;
            return TFaultyFileIo::TryLock(fd);
        }
        std::function<void()> AtTheLock;
        std::function<bool()> Holds;
    };

    class TAtTheRelease : public QObject
    {
    public:
        TAtTheRelease(QWidget* button, std::function<void()> then)
            : button_(button), then_(std::move(then))
        {
            button_->installEventFilter(this);
        }
        ~TAtTheRelease() override { button_->removeEventFilter(this); }
        bool eventFilter(QObject* /*watched*/, QEvent* event) override
        {
            if (Armed && event->type() == QEvent::MouseButtonRelease)
            {
                Armed = false;
                then_();
            }
            return false;
        }
        bool Armed = true;

    private:
        QWidget* button_;
        std::function<void()> then_;
    };

    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Title);
        boxes.clear();
        const std::vector<long> before = scenario.MonthlyLineCounts(meteo);
        TAtTheLock io;
        if (!c.WithTheClick)
            io.AtTheLock = [&] { queue(c.Input); };
        if (c.Lock == TLock::HeldAWhile)
            io.Holds = [&] { return !handedOut; };
        std::optional<testing_support::THeldFolderLock> held;
        if (c.Lock == TLock::HeldThroughout)
            held.emplace(meteo);
        {
            TFolderLockWaitScope wait(c.Lock == TLock::HeldThroughout
                                          ? std::chrono::milliseconds(300)
                                          : std::chrono::milliseconds(WaitLimitMs));
            TFileIoScope scope(io);
            // Behind the click: queued as its release reaches the button.
            TAtTheRelease behind(windows->WidgetOf(form->ButtonImportExecute),
                                 [&] { queue(c.Input); });
            if (!c.WithTheClick)
                behind.Armed = false;
            ClickOn(form->ButtonImportExecute);
            ASSERT_TRUE(QTest::qWaitFor([&] { return handedOut && !boxes.empty(); }, WaitLimitMs));
        }
        // Whatever is still queued has its chance.
        QCoreApplication::processEvents();
        const bool saved = c.Lock != TLock::HeldThroughout;
        EXPECT_EQ(boxes.size(), 1u);
        if (!boxes.empty())
        {
            EXPECT_EQ(boxes[0].at(1).toStdString(),
                      saved ? "インポートに成功しました。"
                            : Translation::Current().GetIni()->Message.Failure);
        }
        std::vector<long> expected = before;
        for (long& lines : expected)
            lines += saved ? 1 : 0;
        EXPECT_EQ(scenario.MonthlyLineCounts(meteo), expected);
        EXPECT_EQ(form->EditImportFile->Text(), path);
        EXPECT_EQ(form->EditSite->Text(), "Kyoto");
        EXPECT_TRUE(form->Visible());
        EXPECT_TRUE(Window()->isVisible());
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        BackToTheWindow();
    }
}

// The user widens the window while the import waits for another program:
// before the lock comes free, the model has the new width, the controls
// anchored on the right have moved, and the window shows it painted.
TEST_F(MainWindowOnQt, AResizeWhileTheImportWaitsIsLaidOutAndPainted)
{
    const std::string path = Monthly("kyoto.dat", "Kyoto", "35.01");
    Open();
    Drop(path);
    TypeInto(form->ComboBoxCountry, "japan");
    const QPoint import = windows->WidgetOf(form->ButtonImportExecute)->pos();
    const int wide = Window()->width() + 200;

    class TWhileHeld : public testing_support::TFaultyFileIo
    {
    public:
        explicit TWhileHeld(std::function<bool()> shown) : shown_(std::move(shown)) {}
        int TryLock(int fd) override
        {
            if (!shown_())
                return -EWOULDBLOCK;
            return TFaultyFileIo::TryLock(fd);
        }

    private:
        std::function<bool()> shown_;
    };
    bool resized = false;
    QImage painted;
    TWhileHeld io(
        [&]
        {
            // As the window manager resizes it: through the window system.
            if (!std::exchange(resized, true))
                Window()->windowHandle()->resize(wide, Window()->height());
            if (form->ClientWidth() != wide)
                return false;
            // What the window shows on the screen, against the widgets as
            // they stand now.
            painted = Window()->screen()->grabWindow(Window()->winId()).toImage();
            return painted.convertToFormat(QImage::Format_RGB32) ==
                   Window()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        });
    {
        TFolderLockWaitScope patient{std::chrono::milliseconds(WaitLimitMs)};
        TFileIoScope scope(io);
        ClickOn(form->ButtonImportExecute);
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].at(1).toStdString(), "インポートに成功しました。");
    EXPECT_EQ(painted.width(), wide);
    EXPECT_EQ(windows->WidgetOf(form->ButtonImportExecute)->pos(), import + QPoint(200, 0));
    ExpectEverythingFits();
}

TEST_F(MainWindowOnQt, TabAndBacktabShowTheFocusOnEveryStop)
{
    Open();
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab})
    {
        SCOPED_TRACE(key == Qt::Key_Tab ? "Tab" : "Backtab");
        // A window whose focus only the mouse has moved so far; Import is a
        // stop once every input holds text.
        Free(form);
        form = new TFormMain(nullptr);
        form->Show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Window(), WaitLimitMs));
        TypeInto(form->EditImportFile, "weather.dat");
        TypeInto(form->ComboBoxCountry, "JAPAN");
        TypeInto(form->EditSite, "Kyoto");
        ASSERT_TRUE(Widget<QPushButton>(form->ButtonImportExecute)->isEnabled());
        const std::vector<TControl*> stops = {
            form->ComboBoxImportFormat, form->EditImportFile,  form->ButtonBrowse,
            form->ComboBoxRegion,       form->ComboBoxCountry, form->EditSite,
            form->EditLatitude,         form->EditLongitude,   form->EditAltitude,
            form->ButtonImportExecute};
        const std::size_t site = 5;

        std::map<TControl*, QImage> unfocused;
        for (TControl* stop : stops)
        {
            if (stop != form->EditSite)
                unfocused[stop] = windows->WidgetOf(stop)->grab().toImage();
        }
        std::vector<TControl*> visited;
        for (std::size_t i = 0; i < stops.size(); ++i)
        {
            QTest::keyClick(QApplication::focusWidget(), key);
            TControl* focused = form->ActiveControl();
            visited.push_back(focused);
            SCOPED_TRACE(focused->Name());
            QWidget* widget = windows->WidgetOf(focused);
            ASSERT_TRUE(widget == QApplication::focusWidget() ||
                        widget->isAncestorOf(QApplication::focusWidget()));
            if (i == 0)
                unfocused[form->EditSite] = windows->WidgetOf(form->EditSite)->grab().toImage();
            EXPECT_FALSE(widget->grab().toImage() == unfocused.at(focused)) << "no focus shown";
        }
        // From the site field round the tab order, in the key's direction.
        std::vector<TControl*> expected;
        for (std::size_t i = 1; i <= stops.size(); ++i)
            expected.push_back(
                stops[(key == Qt::Key_Tab ? site + i : site + stops.size() - i) % stops.size()]);
        EXPECT_EQ(visited, expected);
    }
}

TEST_F(MainWindowOnQt, EnterPressesTheFocusedButtonAndOnlyThatOne)
{
    Open();
    struct TCase
    {
        const char* Title;
        Qt::Key Key;
        TControl* From; // clicked, then Tab once when Tab is set
        bool Tab;
        int Dialogs;
        int Boxes;
    };
    const TCase cases[] = {
        {"Return on Brows", Qt::Key_Return, form->EditImportFile, true, 1, 0},
        {"Enter on Brows", Qt::Key_Enter, form->EditImportFile, true, 1, 0},
        {"Return on Import", Qt::Key_Return, form->EditAltitude, true, 0, 1},
        {"Enter on Import", Qt::Key_Enter, form->EditAltitude, true, 0, 1},
        {"Return in a field", Qt::Key_Return, form->EditSite, false, 0, 0},
        {"Return in the country box", Qt::Key_Return, form->ComboBoxCountry, false, 0, 0},
    };
    int dialogs = 0;
    const auto answerBoxes = windows->OnModal;
    windows->OnModal = [&](QWidget& dialog)
    {
        auto* files = qobject_cast<QFileDialog*>(&dialog);
        if (files == nullptr)
            return answerBoxes(dialog);
        ++dialogs;
        QMetaObject::invokeMethod(
            files, [files] { files->reject(); }, Qt::QueuedConnection);
    };
    TypeInto(form->EditImportFile, "weather.dat");
    TypeInto(form->ComboBoxCountry, "JAPAN");
    TypeInto(form->EditSite, "Kyoto");
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Title);
        dialogs = 0;
        boxes.clear();
        ClickOn(c.From);
        if (c.Tab)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), c.Key);
        EXPECT_EQ(dialogs, c.Dialogs);
        EXPECT_EQ(boxes.size(), static_cast<std::size_t>(c.Boxes));
        // Space still presses the button.
        if (c.Dialogs + c.Boxes > 0)
        {
            BackToTheWindow();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            EXPECT_EQ(dialogs, 2 * c.Dialogs);
            EXPECT_EQ(boxes.size(), static_cast<std::size_t>(2 * c.Boxes));
            BackToTheWindow();
        }
    }
}

// The lowest row with ink inside a frame of the given width: clearly
// darker than the ground (the commonest grey), as even the thin tail of a
// comma is.
int LowestInk(const QImage& image, int frame)
{
    std::array<int, 256> greys{};
    for (int y = 0; y < image.height(); ++y)
    {
        for (int x = 0; x < image.width(); ++x)
            ++greys[qGray(image.pixel(x, y))];
    }
    const auto ground = std::max_element(greys.begin(), greys.end()) - greys.begin();
    int lowest = -1;
    for (int y = frame; y < image.height() - frame; ++y)
    {
        for (int x = frame; x < image.width() - frame; ++x)
        {
            if (qGray(image.pixel(x, y)) < ground - 80)
                lowest = y;
        }
    }
    return lowest;
}

// What shown draws for a number, inside a frame of the given width, is
// legible: the point sits on the digits' baseline, only the comma's tail
// reaches below it, and Latin letters come from a proportional face.
void ExpectThePointAndTheCommaApart(const std::function<QImage(const QString&)>& shown, int frame,
                                    const QFont& font)
{
    const int digits = LowestInk(shown("15"), frame);
    const QImage point = shown("1.5");
    const QImage comma = shown("1,5");
    EXPECT_FALSE(point == comma);
    ASSERT_GE(digits, 0);
    EXPECT_EQ(LowestInk(point, frame), digits) << "the point has a tail";
    EXPECT_GT(LowestInk(comma, frame), digits);
    const QFontMetrics metrics(font);
    EXPECT_LT(metrics.horizontalAdvance("iiii"), metrics.horizontalAdvance("MMMM"));
}

// In the window, in the box that quotes a number typed wrong and in the file
// dialog's name field (both at the dialogs' own size), and in the country
// box's completion list (in the box's font).
TEST_F(MainWindowOnQt, UnderJapaneseThePointAndTheCommaOfANumberLookApart)
{
    // Qt's application object takes the locale from the environment.
    testing_support::ScopedGlobalLocale japanese("ja_JP.UTF-8");
    ASSERT_TRUE(japanese.Ok());
    testing_support::ScopedEnv environment("LC_ALL", "ja_JP.UTF-8");
    scenario.WriteProgramFile("CountryList.dat", "JAPAN,81\r\n");
    Open();
    auto* latitude = Widget<QLineEdit>(form->EditLatitude);
    {
        SCOPED_TRACE("the latitude field");
        ExpectThePointAndTheCommaApart(
            [&](const QString& typed)
            {
                TypeInto(form->EditLatitude, typed);
                // No caret in the picture.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                EXPECT_EQ(latitude->text(), typed);
                return latitude->grab().toImage();
            },
            3, latitude->font());
    }

    // Qt's dialogs keep the size the platform gives them, not the window's.
    const qreal dialogsSize = QFontDatabase::systemFont(QFontDatabase::GeneralFont).pointSizeF();
    int dialogs = 0;
    windows->OnModal = [&](QWidget& dialog)
    {
        QMetaObject::invokeMethod(
            &dialog,
            [&]
            {
                ++dialogs;
                if (auto* box = qobject_cast<QMessageBox*>(&dialog))
                {
                    SCOPED_TRACE("the message box");
                    if (auto* label = box->findChild<QLabel*>("qt_msgbox_label"))
                    {
                        EXPECT_EQ(label->text(),
                                  QString::fromUtf8("'1,5' は浮動小数点数ではありません"));
                        ExpectThePointAndTheCommaApart(
                            [&](const QString& text)
                            {
                                label->setText(text);
                                return label->grab().toImage();
                            },
                            0, label->font());
                        EXPECT_EQ(label->font().pointSizeF(), dialogsSize);
                    }
                    else
                        ADD_FAILURE() << "no label";
                    box->buttons().front()->click();
                }
                else if (auto* files = qobject_cast<QFileDialog*>(&dialog))
                {
                    SCOPED_TRACE("the file dialog");
                    auto* name = files->findChild<QLineEdit*>("fileNameEdit");
                    auto* list = files->findChild<QListView*>("listView");
                    if (name != nullptr && list != nullptr)
                    {
                        list->setFocus(); // no caret in the name field
                        ExpectThePointAndTheCommaApart(
                            [&](const QString& text)
                            {
                                name->setText(text);
                                return name->grab().toImage();
                            },
                            3, name->font());
                        EXPECT_EQ(name->font().pointSizeF(), dialogsSize);
                    }
                    else
                        ADD_FAILURE() << "no name field";
                    files->reject();
                }
            },
            Qt::QueuedConnection);
    };
    TypeInto(form->EditImportFile, "weather.dat");
    TypeInto(form->ComboBoxCountry, "JAPAN");
    {
        SCOPED_TRACE("the completion list");
        QWidget* list = CountryListUp();
        ASSERT_NE(list, nullptr);
        const QFontMetrics metrics(list->font());
        EXPECT_LT(metrics.horizontalAdvance("iiii"), metrics.horizontalAdvance("MMMM"));
        // The box's own list, in the box's font.
        EXPECT_EQ(list->font().toString().toStdString(),
                  Widget<QComboBox>(form->ComboBoxCountry)->font().toString().toStdString());
    }
    TypeInto(form->EditSite, "Kyoto");
    TypeInto(form->EditLatitude, "1,5");
    ClickOn(form->ButtonImportExecute);
    BackToTheWindow();
    ClickOn(form->ButtonBrowse);
    BackToTheWindow();
    EXPECT_EQ(dialogs, 2);
}

TEST_F(MainWindowOnQt, TheFileDialogStartsAtTheNamedFileElseInTheDocumentsAndSpeaksTheUsersLanguage)
{
    testing_support::ScopedGlobalLocale japanese("ja_JP.UTF-8");
    ASSERT_TRUE(japanese.Ok());
    testing_support::ScopedEnv environment("LC_ALL", "ja_JP.UTF-8");
    const std::string folder = scenario.Folders.Root() + "/weather files";
    testing_support::MakeDirs(folder);
    WriteFile(folder + "/kyoto.dat", "");
    const std::string documents = scenario.Folders.Documents();
    struct TCase
    {
        const char* Title;
        std::string Typed;
        std::string Folder;
        std::string Name;
    };
    const TCase cases[] = {
        {"a file in a folder", folder + "/kyoto.dat", folder, "kyoto.dat"},
        {"a new name in a folder", folder + "/new.dat", folder, "new.dat"},
        {"nothing", "", documents, ""},
        {"a name without a folder", "kyoto.dat", documents, "kyoto.dat"},
        {"a folder that is not there", "/nowhere/at all/kyoto.dat", documents, "kyoto.dat"},
    };
    Open();
    QString shownFolder;
    QString shownName;
    QList<QUrl> places;
    QStringList texts;
    windows->OnModal = [&](QWidget& dialog)
    {
        auto* files = qobject_cast<QFileDialog*>(&dialog);
        ASSERT_NE(files, nullptr);
        QMetaObject::invokeMethod(
            files,
            [&, files]
            {
                shownFolder = files->directory().absolutePath();
                shownName = files->findChild<QLineEdit*>("fileNameEdit")->text();
                places = files->sidebarUrls();
                texts = {files->findChild<QLabel*>("fileNameLabel")->text(),
                         files->findChild<QLabel*>("fileTypeLabel")->text()};
                for (QAbstractButton* button :
                     files->findChild<QDialogButtonBox*>("buttonBox")->buttons())
                    texts.push_back(button->text());
                files->reject();
            },
            Qt::QueuedConnection);
    };
    const auto isJapanese = [](QChar c)
    { return c.script() == QChar::Script_Katakana || c.script() == QChar::Script_Han; };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Title);
        TypeInto(form->EditImportFile, QString::fromStdString(c.Typed));
        if (c.Typed.empty())
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        ASSERT_EQ(form->EditImportFile->Text(), c.Typed);
        shownFolder.clear();
        ClickOn(form->ButtonBrowse);
        BackToTheWindow();
        EXPECT_EQ(shownFolder.toStdString(), c.Folder);
        EXPECT_EQ(shownName.toStdString(), c.Name);
        EXPECT_TRUE(places.contains(QUrl::fromLocalFile(QString::fromStdString(documents))));
        // Qt's own texts in Japanese, as the catalogue's title is.
        ASSERT_EQ(texts.size(), 4);
        for (const QString& text : texts)
            EXPECT_TRUE(std::any_of(text.begin(), text.end(), isJapanese)) << text.toStdString();
        EXPECT_EQ(form->EditImportFile->Text(), c.Typed); // cancelled
    }
}

// The pictures of the README (scripts/screenshot.sh): a dropped monthly
// file and a typed country, saved into the build tree.
TEST_F(MainWindowOnQt, Screenshot)
{
    TakeScreenshot(QStringLiteral(TEST_BINARY_DIR "/brisvane-main-window.png"));
}

// Under the Japanese locale with a Japanese language file.
TEST_F(MainWindowOnQt, ScreenshotInJapanese)
{
    testing_support::ScopedGlobalLocale japanese("ja_JP.UTF-8");
    ASSERT_TRUE(japanese.Ok());
    testing_support::ScopedEnv environment("LC_ALL", "ja_JP.UTF-8");
    scenario.WriteProgramFile("setting.ini", "[Language]\r\nFile=japanese.ini\r\n");
    scenario.WriteProgramFile("Lang/japanese.ini", R"([TFormMain]
LabelImportFormat=インポート形式
LabelImportFile=気象データファイル
ButtonBrowse=参照…
GroupBoxLocation=地点
LabelRegion=地域
LabelCountry=国
LabelSite=地点名
LabelLatitude=緯度
LabelLongitude=経度
LabelAltitude=標高
LabelDegree1=度
LabelDegree2=度
LabelMeter=m
ButtonImportExecute=インポート
)");
    TakeScreenshot(QStringLiteral(TEST_BINARY_DIR "/brisvane-main-window-ja.png"));
}

} // namespace
