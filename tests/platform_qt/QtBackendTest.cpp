// The Qt backend on the offscreen platform: widgets mirror the model, and
// gestures made with QTest reach the model's entries.
#include "platform/ComCtrls.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/ResString.h"
#include "platform/StdCtrls.h"
#include "platform/qt/QtItemsModel.h"
#include "platform/qt/QtText.h"
#include "platform/qt/QtWindowSystem.h"
#include "platform_qt/AnsweredBoxes.h"
#include "support/ScopedCodePage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QFileDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{

using testing_support::ScopedCodePage;
using testing_support::TempDir;

// How long a wait for a state may take before the test fails; only a broken
// build reaches it, a loaded machine must not.
constexpr int WaitLimitMs = 30000;

template <class T> T* Make(TForm& form, TWinControl* parent, const char* name)
{
    auto* control = new T(&form);
    control->SetName(name);
    control->SetParent(parent);
    return control;
}

// A form that logs its dropped files.
class TDropForm : public TForm
{
public:
    TDropForm() : TForm(nullptr) {}
    std::vector<std::optional<AnsiString>> Dropped;

protected:
    void WMDropFiles(TWMDropFiles& message) override
    {
        for (unsigned i = 0; i < DragQueryFileCount(message.Drop); ++i)
            Dropped.push_back(DragQueryFile(message.Drop, i));
        DragFinish(message.Drop);
    }
};

// A shown form: an edit, a right-aligned number, two buttons, a list-only
// and an editable combo box in a group box, a label and a status bar. Every
// message box is logged and answered with its first button.
struct TQtFixture
{
    TQtWindowSystem Windows{"platform_qt_tests"};
    TDropForm* Form = nullptr;
    TEdit* File = nullptr;
    TEdit* Number = nullptr;
    TButton* Browse = nullptr;
    TButton* Import = nullptr;
    TGroupBox* Group = nullptr;
    TComboBox* Region = nullptr;
    TComboBox* Country = nullptr;
    TLabel* Caption = nullptr;
    TStatusBar* Bar = nullptr;
    std::vector<std::string> Log;
    std::vector<QStringList> Boxes; // title, text, then the button captions

    TQtFixture()
    {
        Windows.Initialize();
        testing_support::AnswerMessageBoxes(Windows, Boxes);
        Form = new TDropForm;
        Form->SetName("Form");
        Form->SetCaption("Brisvane");
        Form->SetClientWidth(484);
        Form->SetClientHeight(292);
        Form->SetConstraints({410, 330, 0, 330});
        Form->SetShowHint(true);
        File = Make<TEdit>(*Form, Form, "File");
        File->SetBounds(8, 49, 381, 21);
        File->SetAnchors(akLeft | akTop | akRight);
        Browse = Make<TButton>(*Form, Form, "Browse");
        Browse->SetBounds(401, 47, 75, 25);
        Browse->SetAnchors(akTop | akRight);
        Browse->SetCaption("Brows");
        Group = Make<TGroupBox>(*Form, Form, "Group");
        Group->SetBounds(8, 76, 297, 188);
        Group->SetCaption("Location");
        Region = Make<TComboBox>(*Form, Group, "Region");
        Region->SetStyle(csOwnerDrawFixed);
        Region->SetBounds(141, 16, 145, 19);
        Country = Make<TComboBox>(*Form, Group, "Country");
        Country->SetBounds(141, 43, 145, 21);
        Country->SetCharCase(ecUpperCase);
        Country->SetAutoDropDown(true);
        Number = Make<TEdit>(*Form, Group, "Number");
        Number->SetBounds(141, 97, 100, 21);
        Number->SetWindowStyle(Number->WindowStyle() | ES_RIGHT);
        Import = Make<TButton>(*Form, Form, "Import");
        Import->SetBounds(401, 235, 75, 25);
        Import->SetAnchors(akTop | akRight);
        Import->SetCaption("Import");
        Caption = Make<TLabel>(*Form, Form, "Caption");
        Caption->SetBounds(395, 11, 72, 13);
        Caption->SetAnchors(akTop | akRight);
        Caption->SetAutoSize(true);
        Caption->SetCaption("Interval");
        Bar = Make<TStatusBar>(*Form, Form, "Bar");
        Bar->SetHeight(19);
        Bar->SetAlign(alBottom);
        Bar->SetSimplePanel(true);
        Bar->SetAutoHint(true);
        for (const char* region : {"Europe", "Asia"})
            Region->Items().Add(region);
        Region->SetItemIndex(0);
        Country->Items().Add("FRANCE");
        File->OnExit = [this](TComponent*) { Log.push_back("exit File"); };
        File->OnChange = [this](TComponent*) { Log.push_back("change File " + File->Text()); };
        Region->OnChange = [this](TComponent*) { Log.push_back("change Region " + Region->Text()); };
        Country->OnChange = [this](TComponent*) { Log.push_back("change Country " + Country->Text()); };
        Import->OnClick = [this](TComponent*) { Log.push_back("click Import"); };
        DragAcceptFiles(Form, true);
        Form->Show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(Window(), WaitLimitMs));
    }
    ~TQtFixture() { Free(Form); }

    QWidget* Window() const { return Windows.WidgetOf(Form); }
    template <class T> T* Widget(TControl* control) const
    {
        return qobject_cast<T*>(Windows.WidgetOf(control));
    }
    void ClickInto(TControl* control)
    {
        QTest::mouseClick(Windows.WidgetOf(control), Qt::LeftButton);
    }
    // The offscreen platform makes a list that was shown the active window
    // and leaves no window active when it closes; a window manager gives the
    // window back at once.
    void BackToTheWindow()
    {
        Window()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(Window(), WaitLimitMs));
    }
};

TEST(QtBackend, WidgetsShowTheModelAndItsLayout)
{
    TQtFixture f;
    EXPECT_EQ(f.Window()->windowTitle(), "Brisvane");
    EXPECT_EQ(f.Window()->size(), QSize(484, 292));
    EXPECT_EQ(f.Window()->minimumSize(), QSize(394, 292));
    EXPECT_EQ(f.Window()->maximumHeight(), 292);
    EXPECT_EQ(f.Widget<QGroupBox>(f.Group)->title(), "Location");
    EXPECT_EQ(f.Widget<QLineEdit>(f.Number)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_FALSE(f.Widget<QLineEdit>(f.File)->acceptDrops());

    // Edits, combo boxes and buttons keep their place and may grow to what
    // Qt needs (a button to what its text needs); the model follows.
    for (TControl* control : std::vector<TControl*>{f.File, f.Browse, f.Region, f.Country, f.Number})
    {
        SCOPED_TRACE(control->Name());
        QWidget* widget = f.Windows.WidgetOf(control);
        EXPECT_EQ(widget->geometry(),
                  QRect(control->Left(), control->Top(), control->Width(), control->Height()));
        if (auto* button = qobject_cast<QPushButton*>(widget))
        {
            QStyleOptionButton option;
            option.initFrom(button);
            const QRect contents =
                button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
            EXPECT_GE(contents.width(), button->fontMetrics().horizontalAdvance(button->text()));
        }
        else if (qobject_cast<QLineEdit*>(widget) == nullptr)
        {
            EXPECT_GE(widget->width(), widget->sizeHint().width());
        }
        EXPECT_GE(widget->height(), widget->sizeHint().height());
    }
    EXPECT_EQ(f.Browse->Left(), 401);
    EXPECT_EQ(f.Number->Width(), 100);

    // The label measured itself with Qt's metrics.
    auto* label = f.Widget<QLabel>(f.Caption);
    EXPECT_EQ(label->width(), label->fontMetrics().horizontalAdvance("Interval"));
    EXPECT_EQ(label->font().pointSize(), 8);

    // The status bar lies along the bottom edge.
    EXPECT_EQ(f.Widget<QStatusBar>(f.Bar)->geometry(), QRect(0, 273, 484, 19));

    // Widening the window stretches and moves the anchored controls.
    f.Window()->resize(584, 292);
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.Form->ClientWidth() == 584; }, WaitLimitMs));
    EXPECT_EQ(f.Widget<QPushButton>(f.Browse)->x(), 501);
    EXPECT_EQ(f.Widget<QLineEdit>(f.File)->width(), f.File->Width());
    EXPECT_EQ(f.Widget<QStatusBar>(f.Bar)->width(), 584);
}

// A list that shows one of its items takes room for the longest, also when
// its items change while it is shown, and gives the room back.
TEST(QtBackend, AListBoxTakesTheRoomOfItsLongestItem)
{
    TQtFixture f;
    auto* region = f.Widget<QComboBox>(f.Region);
    const int least = f.Window()->minimumWidth();
    const QString longest = "Europe, the Mediterranean and the Near East";
    f.Region->Items().Add(AnsiString(longest.toStdString()));
    QStyleOptionComboBox option;
    option.initFrom(region);
    const QRect field = region->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                        QStyle::SC_ComboBoxEditField, region);
    EXPECT_LE(region->fontMetrics().horizontalAdvance(longest) + 2, field.width());
    EXPECT_EQ(region->x(), 141);
    EXPECT_EQ(region->width(), f.Region->Width());
    EXPECT_GT(f.Windows.WidgetOf(f.Group)->width(), 297);
    EXPECT_GT(f.Window()->minimumWidth(), least);

    f.Region->Items().Delete(f.Region->Items().Count() - 1);
    EXPECT_EQ(region->width(), 145);
    EXPECT_EQ(f.Windows.WidgetOf(f.Group)->width(), 297);
    EXPECT_EQ(f.Window()->minimumWidth(), least);
}

TEST(QtBackend, APressMovesTheFocusBeforeTheClick)
{
    struct TCase
    {
        const char* Title;
        std::function<void(TQtFixture&)> Exit;
        std::vector<std::string> Log;
    };
    const TCase cases[] = {
        {"plain", [](TQtFixture&) {}, {"exit File", "click Import"}},
        {"message box", [](TQtFixture&) { MessageDlg("bad", mtError, {mbOK}, 0); }, {"exit File"}},
        {"disabled", [](TQtFixture& f) { f.Import->SetEnabled(false); }, {"exit File"}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Title);
        TQtFixture f;
        f.ClickInto(f.File);
        EXPECT_EQ(f.Form->ActiveControl(), f.File);
        EXPECT_EQ(QApplication::focusWidget(), f.Windows.WidgetOf(f.File));
        f.Log.clear();
        f.File->OnExit = [&](TComponent*)
        {
            f.Log.push_back("exit File");
            c.Exit(f);
        };
        f.ClickInto(f.Import);
        EXPECT_EQ(f.Log, c.Log);
        EXPECT_FALSE(f.Widget<QPushButton>(f.Import)->isDown());
    }
}

TEST(QtBackend, TabFollowsTheModelsTabOrder)
{
    TQtFixture f;
    EXPECT_EQ(f.Form->ActiveControl(), f.File);
    f.Import->SetTabOrder(0);
    f.Number->SetTabOrder(0);
    // Now: Import, File, Browse, then in the group Number, Region, Country.
    std::vector<TControl*> visited;
    for (int i = 0; i < 5; ++i)
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.push_back(f.Form->ActiveControl());
        EXPECT_EQ(QApplication::focusWidget(), f.Windows.WidgetOf(f.Form->ActiveControl()));
    }
    EXPECT_EQ(visited, (std::vector<TControl*>{f.Browse, f.Number, f.Region, f.Country, f.Import}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(f.Form->ActiveControl(), f.Country);
}

TEST(QtBackend, TypingAndChoosingReachTheModel)
{
    TQtFixture f;
    f.ClickInto(f.File);
    QTest::keyClicks(f.Widget<QLineEdit>(f.File), "ab");
    EXPECT_EQ(f.File->Text(), "ab");

    // Set by the program: the widget follows, and the edit's change event fires.
    f.File->SetText("C:\\data\\x.dat");
    EXPECT_EQ(f.Widget<QLineEdit>(f.File)->text(), "C:\\data\\x.dat");

    auto* region = f.Widget<QComboBox>(f.Region);
    EXPECT_FALSE(region->isEditable());
    EXPECT_EQ(region->currentIndex(), 0);
    f.Region->SetItemIndex(1);
    EXPECT_EQ(region->currentIndex(), 1);
    region->activated(0); // as the list does when the user picks
    EXPECT_EQ(f.Region->ItemIndex(), 0);
    EXPECT_EQ(f.Log, (std::vector<std::string>{"change File a", "change File ab",
                                               "change File C:\\data\\x.dat",
                                               "change Region Europe"}));
}

TEST(QtBackend, TheCountryBoxTypesCapitalsOpensItsListAndKeepsItsTextOnARefill)
{
    TQtFixture f;
    f.Country->Items().Add("FINLAND");
    auto* combo = f.Widget<QComboBox>(f.Country);
    ASSERT_TRUE(combo->isEditable());
    EXPECT_EQ(combo->insertPolicy(), QComboBox::NoInsert);
    EXPECT_EQ(combo->currentText(), "");
    EXPECT_EQ(combo->count(), 2);

    f.ClickInto(f.Country);
    QTest::keyClicks(combo->lineEdit(), "f");
    EXPECT_EQ(f.Country->Text(), "F");
    ASSERT_NE(combo->completer(), nullptr);
    EXPECT_TRUE(combo->completer()->popup()->isVisible());
    QTest::keyClicks(combo->lineEdit(), "ra");
    EXPECT_EQ(combo->currentText(), "FRA"); // the list opens, the text stays as typed
    EXPECT_EQ(f.Country->Text(), "FRA");
    EXPECT_EQ(f.Country->ItemIndex(), -1);
    EXPECT_EQ(f.Log, (std::vector<std::string>{"change Country ", "exit File", "change Country F",
                                               "change Country FR", "change Country FRA"}));

    // The program refills the list: the typed text stays, and each change of
    // the list is a change of the box.
    f.Log.clear();
    f.Country->Items().Clear();
    for (const char* name : {"FRA", "FRANCE", "JAPAN"})
        f.Country->Items().Add(name);
    EXPECT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->currentText(), "FRA");
    EXPECT_EQ(f.Country->ItemIndex(), 0);
    EXPECT_EQ(f.Log, std::vector<std::string>(4, "change Country FRA"));
}

// Opens a list of a box as the user does, and waits until it is up as the
// user sees it: the offscreen platform also makes it the active window, at
// some time after showing it.
enum class TList
{
    Completion, // the country box's, as one types
    CountryDropDown,
    RegionDropDown,
};

QWidget* OpenList(TQtFixture& f, TList which)
{
    QWidget* list = nullptr;
    if (which == TList::Completion)
    {
        auto* combo = f.Widget<QComboBox>(f.Country);
        f.ClickInto(f.Country);
        QTest::keyClicks(combo->lineEdit(), "f");
        list = combo->completer()->popup();
    }
    else
    {
        auto* combo = f.Widget<QComboBox>(which == TList::RegionDropDown ? f.Region : f.Country);
        f.ClickInto(which == TList::RegionDropDown ? f.Region : f.Country);
        QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
        list = combo->view();
    }
    const auto up = [&] {
        return list->isVisible() &&
               QGuiApplication::focusWindow() == list->window()->windowHandle();
    };
    EXPECT_TRUE(QTest::qWaitFor(up, WaitLimitMs));
    EXPECT_EQ(QApplication::activePopupWidget(), list->window());
    return list;
}

// As the window system delivers a click: to the window, under the list's grab.
void ClickThroughTheWindow(TQtFixture& f, QWidget* widget, QPoint at)
{
    QTest::mouseClick(f.Window()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      widget->mapTo(f.Window(), at));
}

// A click elsewhere in the window while a box's list is open closes the
// list and reaches the control clicked, once, as on a window without a list.
TEST(QtBackend, AClickOutsideAnOpenListClosesItAndReachesTheControlClicked)
{
    struct TCase
    {
        const char* Title;
        TList List;
        bool OnTheButton; // else on the file field, then typing
    };
    const TCase cases[] = {
        {"completion list, field", TList::Completion, false},
        {"completion list, button", TList::Completion, true},
        {"drop-down list, field", TList::RegionDropDown, false},
        {"drop-down list, button", TList::RegionDropDown, true},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Title);
        TQtFixture f;
        QWidget* list = OpenList(f, c.List);
        f.Log.clear();

        TControl* target = c.OnTheButton ? static_cast<TControl*>(f.Import) : f.File;
        QWidget* widget = f.Windows.WidgetOf(target);
        ClickThroughTheWindow(f, widget, widget->rect().center());
        EXPECT_FALSE(list->isVisible());
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(f.Form->ActiveControl(), target);
        EXPECT_EQ(QApplication::focusWidget(), widget);
        if (c.OnTheButton)
        {
            EXPECT_EQ(f.Log, std::vector<std::string>{"click Import"});
            continue;
        }
        QTest::keyClicks(QApplication::focusWidget(), "kyoto");
        EXPECT_EQ(f.File->Text(), "kyoto");
        EXPECT_EQ(f.Country->Text(), c.List == TList::Completion ? "F" : "");
        EXPECT_EQ(f.Region->ItemIndex(), 0);
    }
}

// A click on the box itself is the box's: its list closes and stays closed.
TEST(QtBackend, AClickOnTheBoxOfAnOpenListOnlyClosesIt)
{
    for (const TList which : {TList::Completion, TList::CountryDropDown})
    {
        SCOPED_TRACE(which == TList::Completion ? "completion list" : "drop-down list");
        TQtFixture f;
        auto* combo = f.Widget<QComboBox>(f.Country);
        QWidget* list = OpenList(f, which);
        // In the text, or on the arrow.
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = true;
        const QStyle::SubControl part =
            which == TList::Completion ? QStyle::SC_ComboBoxEditField : QStyle::SC_ComboBoxArrow;
        ClickThroughTheWindow(
            f, combo,
            combo->style()->subControlRect(QStyle::CC_ComboBox, &option, part, combo).center());
        EXPECT_FALSE(list->isVisible());
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(f.Form->ActiveControl(), f.Country);
        EXPECT_EQ(f.Country->Text(), which == TList::Completion ? "F" : "");
    }
}

TEST(QtBackend, TheCountryBoxStillOpensItsListAfterItsStyleGoesAndComesBack)
{
    TQtFixture f;
    // Both changes in one turn: the line edit that left still lives until
    // its deferred delete, and must not take the list opener with it.
    f.Country->SetStyle(csDropDownList);
    f.Country->SetStyle(csDropDown);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* combo = f.Widget<QComboBox>(f.Country);
    ASSERT_TRUE(combo->isEditable());
    ASSERT_NE(combo->completer(), nullptr);
    f.ClickInto(f.Country);
    QTest::keyClicks(combo->lineEdit(), "f");
    EXPECT_TRUE(combo->completer()->popup()->isVisible());
    EXPECT_EQ(f.Country->Text(), "F");
}

// The list that opens as one types stands for the box's own list, as its
// drop-down does: it shows the box's font, also once the window's font has
// changed.
TEST(QtBackend, TheCompletionListShowsItsBoxsFont)
{
    TQtFixture f;
    auto* combo = f.Widget<QComboBox>(f.Country);
    for (const int size : {8, 14})
    {
        SCOPED_TRACE(size);
        f.Form->Font().SetSize(size);
        f.Country->SetText("");
        QWidget* list = OpenList(f, TList::Completion);
        EXPECT_EQ(combo->font().pointSize(), size);
        EXPECT_EQ(list->font().toString().toStdString(), combo->font().toString().toStdString());
        QTest::keyClick(list, Qt::Key_Escape);
        EXPECT_FALSE(list->isVisible());
        f.BackToTheWindow();
    }
}

// A long list stays the model's: the box shows each item at its position,
// follows a changed item, opens its list scrolled to the chosen one, a pick
// from the list reaches the model, and typing completes from the whole list,
// searched by halves while it is in order.
TEST(QtBackend, TheCountryBoxShowsPicksAndCompletesTheItemsOfALongList)
{
    TQtFixture f;
    constexpr int Count = 100000;
    std::vector<std::string> sorted;
    for (int i = 0; i < Count; ++i)
        sorted.push_back("COUNTRY " + std::to_string(i));
    std::sort(sorted.begin(), sorted.end());
    TStringList names;
    for (const std::string& name : sorted)
        names.Add(name);
    f.Country->Items() = std::move(names);
    auto* combo = f.Widget<QComboBox>(f.Country);
    ASSERT_EQ(combo->count(), Count);
    EXPECT_EQ(combo->itemText(76543).toStdString(), sorted[76543]);

    f.Country->SetItemIndex(Count - 1);
    EXPECT_EQ(combo->currentText().toStdString(), sorted[Count - 1]);
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }, WaitLimitMs));
    EXPECT_EQ(list->currentIndex().row(), Count - 1);
    EXPECT_TRUE(list->viewport()->rect().intersects(list->visualRect(list->currentIndex())));

    f.Log.clear();
    QTest::keyClick(list, Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !list->isVisible(); }, WaitLimitMs));
    EXPECT_EQ(f.Country->ItemIndex(), Count - 2);
    EXPECT_EQ(f.Country->Text(), sorted[Count - 2]);
    EXPECT_EQ(combo->currentText().toStdString(), sorted[Count - 2]);
    EXPECT_EQ(f.Log, std::vector<std::string>{"change Country " + sorted[Count - 2]});

    // In order, then out of order: the same completions either way.
    QCompleter* completer = combo->completer();
    ASSERT_NE(completer, nullptr);
    for (const bool inOrder : {true, false})
    {
        SCOPED_TRACE(inOrder);
        if (!inOrder)
            f.Country->Items().Put(0, "COUNTRY 99999 LAST");
        EXPECT_EQ(completer->modelSorting(), inOrder ? QCompleter::CaseInsensitivelySortedModel
                                                     : QCompleter::UnsortedModel);
        combo->lineEdit()->selectAll();
        QTest::keyClicks(combo->lineEdit(), "country 9999");
        EXPECT_EQ(f.Country->Text(), "COUNTRY 9999");
        EXPECT_EQ(completer->completionCount(), inOrder ? 11 : 12);
        EXPECT_EQ(completer->currentCompletion(), inOrder ? "COUNTRY 9999" : "COUNTRY 99999 LAST");
    }
}

// A list's order as Qt's completer compares its texts: capitals and small
// letters alike, the characters between them and the letters beyond ASCII
// where Qt puts them.
TEST(QtBackend, TheItemsModelTellsWhetherItsListIsInCaseBlindOrder)
{
    const struct
    {
        std::vector<const char*> Items;
        bool Ordered;
    } cases[] = {
        {{}, true},
        {{"B"}, true},
        {{"a", "B", "c"}, true},
        {{"B", "a"}, false},
        {{"A_", "AB"}, true}, // '_' comes before 'b'
        {{"AB", "A_"}, false}, // in byte order only
        {{"a", "A", "a"}, true},
        {{"A", "AB", "A"}, false},
        {{"~", "a"}, false},
        {{"Z", "\xC3\x89"}, true},
        {{"\xC3\x89", "\xC3\xA9", "\xC3\x89"}, true},
        {{"\xC3\x89", "Z"}, false},
        {{"\xC3\xA9T\xC3\x89", "\xC3\x89TE"}, false},
    };
    for (const auto& c : cases)
    {
        TStringList items;
        for (const char* item : c.Items)
            items.Add(item);
        SCOPED_TRACE(items.CommaText());
        TQtItemsModel model(items, nullptr);
        EXPECT_EQ(model.InCaseBlindOrder(), c.Ordered);
    }
}

TEST(QtBackend, UnderCp932ACharacterTheCodePageLacksIsRefusedAtInput)
{
    ScopedCodePage cp932(TCodePage::Cp932);
    TQtFixture f;
    f.Caption->SetCaption("\x8A\xD4\x8A\x75"); // "間隔" in CP932
    EXPECT_EQ(f.Widget<QLabel>(f.Caption)->text(), QString::fromUtf8("間隔"));
    f.ClickInto(f.File);
    // Typed as text, as an input method delivers it.
    for (const QString& character : {QString("a"), QString::fromUtf8("é"), QString::fromUtf8("日")})
    {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, character);
        QApplication::sendEvent(f.Windows.WidgetOf(f.File), &press);
    }
    EXPECT_EQ(f.File->Text(), "a\x93\xFA");
    EXPECT_EQ(FromQString(QString::fromUtf8("é")), std::nullopt);
}

TEST(QtBackend, ExceptionsOfHandlersAreShownAndTheWindowGoesOn)
{
    TQtFixture f;
    f.Import->OnClick = [](TComponent*) { throw EConvertError("'abc' is no number"); };
    f.ClickInto(f.Import);
    ASSERT_EQ(f.Boxes.size(), 1u);
    EXPECT_EQ(f.Boxes[0], (QStringList{ToQString(Application->Title()), "'abc' is no number",
                                       ToQString(LoadResString(&Consts::SMsgDlgOK))}));
    f.ClickInto(f.File);
    EXPECT_EQ(f.Form->ActiveControl(), f.File);
}

TEST(QtBackend, MessageBoxesTakeTheirTitleAndButtonFromTheRecords)
{
    TQtFixture f;
    EXPECT_EQ(MessageDlg("done", mtInformation, {mbOK}, 0), mrOk);
    ASSERT_EQ(f.Boxes.size(), 1u);
    EXPECT_EQ(f.Boxes[0], (QStringList{ToQString(LoadResString(&Consts::SMsgDlgInformation)),
                                       "done", ToQString(LoadResString(&Consts::SMsgDlgOK))}));
}

// The lines of ink in a picture of text, top to bottom: for each, its first
// and last column with ink (clearly darker than the ground, the commonest
// grey).
std::vector<std::pair<int, int>> InkLines(const QImage& image)
{
    std::map<int, int> greys;
    for (int y = 0; y < image.height(); ++y)
    {
        for (int x = 0; x < image.width(); ++x)
            ++greys[qGray(image.pixel(x, y))];
    }
    const int ground =
        std::max_element(greys.begin(), greys.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; })
            ->first;
    std::vector<std::pair<int, int>> lines;
    bool inLine = false;
    for (int y = 0; y < image.height(); ++y)
    {
        int first = -1;
        int last = -1;
        for (int x = 0; x < image.width(); ++x)
        {
            if (qGray(image.pixel(x, y)) < ground - 80)
            {
                if (first < 0)
                    first = x;
                last = x;
            }
        }
        if (first < 0)
        {
            inLine = false;
            continue;
        }
        if (!inLine)
            lines.emplace_back(first, last);
        inLine = true;
        lines.back().first = std::min(lines.back().first, first);
        lines.back().second = std::max(lines.back().second, last);
    }
    return lines;
}

// Japanese breaks a line between any two characters, so that a text a
// little longer than the width at which a message box wraps would leave its
// last character alone on the next line, with the full stop. Texts of every
// length from one line to three: whenever one wraps, its last line shows
// more than one character.
TEST(QtBackend, AWrappedMessageLeavesNoCharacterAloneOnItsLastLine)
{
    TQtFixture f;
    const QChar a(0x3042); // あ
    const QFontMetrics metrics(QApplication::font("QMessageBox"));
    const int advance = metrics.horizontalAdvance(a);
    const int line = QGuiApplication::primaryScreen()->availableGeometry().width() / 2 / advance;
    std::vector<QString> texts;
    for (int length = line - 8; length <= 2 * line + 2; ++length)
        texts.push_back(QString(length, a) + QChar(0x3002));
    std::vector<std::vector<std::pair<int, int>>> shown;
    int wrapped = 0;
    f.Windows.OnModal = [&](QWidget& dialog)
    {
        QMetaObject::invokeMethod(
            &dialog,
            [&]
            {
                auto* box = qobject_cast<QMessageBox*>(&dialog);
                auto* label = box->findChild<QLabel*>("qt_msgbox_label");
                const QImage picture = box->grab(label->geometry()).toImage();
                shown.push_back(InkLines(picture));
                box->buttons().front()->click();
            },
            Qt::QueuedConnection);
    };
    for (const QString& text : texts)
    {
        SCOPED_TRACE(text.size());
        shown.clear();
        MessageDlg(*FromQString(text), mtError, {mbOK}, 0);
        ASSERT_EQ(shown.size(), 1u);
        const auto& lines = shown.front();
        ASSERT_FALSE(lines.empty());
        if (lines.size() == 1)
            continue;
        ++wrapped;
        // "あ。" alone spans little more than one character's advance.
        EXPECT_GT(lines.back().second - lines.back().first, advance * 9 / 5)
            << lines.size() << " lines";
    }
    EXPECT_GT(wrapped, 0);
}

// Calls a function at each event an object receives, before the object.
class TOnEvent : public QObject
{
public:
    TOnEvent(QObject* watched, std::function<void(QEvent&)> then)
        : watched_(watched), then_(std::move(then))
    {
        watched_->installEventFilter(this);
    }
    ~TOnEvent() override
    {
        if (watched_)
            watched_->removeEventFilter(this);
    }
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        then_(*event);
        return false;
    }

private:
    QPointer<QObject> watched_;
    std::function<void(QEvent&)> then_;
};

// A Return typed right after the click that brings a box reaches it before
// it is painted: it was meant for the window, and the box stays up. So does
// a click on its button then. Once the box is painted, a Return answers it.
TEST(QtBackend, AMessageBoxTakesNoInputBeforeItIsPainted)
{
    TQtFixture f;
    std::unique_ptr<TOnEvent> onTheBox;
    std::unique_ptr<TOnEvent> onItsWindow;
    QTimer poll;
    bool painted = false;
    bool paintedBeforeTheExpose = false;
    bool unseenInputSent = false;
    bool answeredUnseen = false;
    bool returnSent = false;
    f.Windows.OnModal = [&](QWidget& dialog)
    {
        auto* box = qobject_cast<QMessageBox*>(&dialog);
        ASSERT_NE(box, nullptr);
        onTheBox = std::make_unique<TOnEvent>(
            box,
            [&, box](QEvent& event)
            {
                if (event.type() == QEvent::Paint)
                    painted = true;
                if (event.type() != QEvent::Show || onItsWindow)
                    return;
                QWindow* window = box->windowHandle();
                onItsWindow = std::make_unique<TOnEvent>(
                    window,
                    [&, box, window](QEvent& exposed)
                    {
                        if (exposed.type() != QEvent::Expose || unseenInputSent)
                            return;
                        // Exposed, and painted only after this.
                        paintedBeforeTheExpose = painted;
                        unseenInputSent = true;
                        QTest::keyClick(window, Qt::Key_Return);
                        QTest::mouseClick(box->buttons().front(), Qt::LeftButton);
                        answeredUnseen = box->clickedButton() != nullptr || !box->isVisible();
                    });
            });
        QObject::connect(&poll, &QTimer::timeout, box,
                         [&, box]
                         {
                             if (!painted || returnSent)
                                 return;
                             returnSent = true;
                             QTest::keyClick(box->windowHandle(), Qt::Key_Return);
                         });
        poll.start(5);
    };
    // Should the Return not answer the box, the test ends, failing.
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout,
                     []
                     {
                         if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                             box->reject();
                     });
    limit.start(WaitLimitMs);
    const int result = MessageDlg("Done.", mtInformation, {mbOK, mbCancel}, 0);
    poll.stop();
    onItsWindow.reset();
    onTheBox.reset();
    EXPECT_TRUE(unseenInputSent);
    EXPECT_FALSE(paintedBeforeTheExpose);
    EXPECT_FALSE(answeredUnseen);
    EXPECT_TRUE(returnSent);
    EXPECT_EQ(result, mrOk);
}

TEST(QtBackend, DroppedFilesReachTheFormAnywhereOnIt)
{
    TQtFixture f;
    const std::string longPath = "/tmp/" + std::string(300, 'd') + ".dat";
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(longPath)),
                  QUrl::fromLocalFile("/tmp/b.csv")});
    // Over the file field; the edit itself takes no drops (see above).
    QWidget* target = f.Windows.WidgetOf(f.File);
    const QPoint at = target->mapTo(f.Window(), QPoint(5, 5));
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.Window(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.Window(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_TRUE(f.Form->Dropped.empty()); // handled from a queued call
    EXPECT_TRUE(QTest::qWaitFor([&] { return !f.Form->Dropped.empty(); }, WaitLimitMs));
    EXPECT_EQ(f.Form->Dropped, (std::vector<std::optional<AnsiString>>{longPath, "/tmp/b.csv"}));
}

TEST(QtBackend, TheStatusBarShowsTheHintOfTheControlUnderTheMouse)
{
    TQtFixture f;
    f.File->SetHint("File|The weather file");
    EXPECT_EQ(f.Windows.WidgetOf(f.File)->toolTip(), "File");
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(f.Windows.WidgetOf(f.File), &enter);
    EXPECT_EQ(f.Widget<QStatusBar>(f.Bar)->currentMessage(), "The weather file");
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(f.Windows.WidgetOf(f.File), &leave);
    EXPECT_EQ(f.Widget<QStatusBar>(f.Bar)->currentMessage(), "");
}

// Each file dialog that runs is answered from a queued call, once it runs.
void AnswerFileDialogs(TQtFixture& f, std::function<void(QFileDialog* files)> answer)
{
    f.Windows.OnModal = [answer = std::move(answer)](QWidget& dialog)
    {
        auto* files = qobject_cast<QFileDialog*>(&dialog);
        ASSERT_NE(files, nullptr);
        QMetaObject::invokeMethod(
            files, [answer, files] { answer(files); }, Qt::QueuedConnection);
    };
}

// The names a file dialog's list shows, and those selected in it.
QStringList Listed(const QListView& view)
{
    QStringList names;
    for (int i = 0; i < view.model()->rowCount(view.rootIndex()); ++i)
        names.push_back(view.model()->index(i, 0, view.rootIndex()).data().toString());
    names.sort();
    return names;
}

QStringList Selected(const QListView& view)
{
    QStringList names;
    for (const QModelIndex& index : view.selectionModel()->selectedRows())
        names.push_back(index.data().toString());
    return names;
}

// Waits until the dialog is up as its user finds it: active, the focus in its
// name field, and at least count names listed (Qt's file model reads the
// folder in a thread of its own).
void WaitUntilUp(QFileDialog& files, int count)
{
    auto* view = files.findChild<QListView*>("listView");
    auto* name = files.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(view, nullptr);
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(QTest::qWaitFor(
        [&]
        {
            return QApplication::activeWindow() == &files && name->hasFocus() &&
                   Listed(*view).size() >= count;
        },
        WaitLimitMs));
}

// Types text into the name field and waits until the dialog would take path.
void TypeName(QFileDialog& files, const QString& text, const std::string& path)
{
    auto* name = files.findChild<QLineEdit*>("fileNameEdit");
    name->setText(text);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return files.selectedFiles() == QStringList{QString::fromStdString(path)}; },
        WaitLimitMs));
}

TEST(QtBackend, TheOpenDialogTakesTheFilterMatchesMasksInAnyCaseAndKeepsThePosition)
{
    TQtFixture f;
    TempDir dir;
    for (const char* name : {"a.DAT", "b.dat", "c.txt", "d.csv"})
        testing_support::WriteFile(dir / name, "");
    TOpenDialog open(nullptr);
    open.SetFilter("dat|*.dat;*.txt|*|*");
    open.SetFileName(dir / "b.dat");

    QStringList filters;
    QStringList listed;
    QString chosenFilter;
    bool cancel = false;
    AnswerFileDialogs(
        f,
        [&](QFileDialog* files)
        {
            filters = files->nameFilters();
            chosenFilter = files->selectedNameFilter();
            WaitUntilUp(*files, 3);
            auto* view = files->findChild<QListView*>("listView");
            listed = Listed(*view);
            if (cancel)
            {
                files->reject();
                return;
            }
            // The user takes the second filter and, once the list shows
            // it, types the name of a file the first one hid.
            files->selectNameFilter(filters.at(1));
            EXPECT_TRUE(
                QTest::qWaitFor([&] { return Listed(*view).contains("d.csv"); }, WaitLimitMs));
            TypeName(*files, "d.csv", dir / "d.csv");
            EXPECT_TRUE(QTest::qWaitFor([&] { return Selected(*view) == QStringList{"d.csv"}; },
                                        WaitLimitMs));
            // Once the dialog has closed, its view going back to the
            // start file does not change what was chosen.
            QObject::connect(files, &QDialog::finished, files,
                             [files, &dir]
                             { files->selectFile(QString::fromStdString(dir / "b.dat")); });
            static_cast<QDialog*>(files)->accept();
        });
    EXPECT_TRUE(open.Execute());
    EXPECT_EQ(filters, (QStringList{"dat (*.dat *.txt)", "* (*)"}));
    EXPECT_EQ(chosenFilter, "dat (*.dat *.txt)");
    EXPECT_EQ(listed, (QStringList{"a.DAT", "b.dat", "c.txt"}));
    EXPECT_EQ(open.FileName(), dir / "d.csv");
    EXPECT_EQ(open.FilterIndex(), 2);

    cancel = true;
    open.SetFilter("csv|*.csv|*|*");
    EXPECT_FALSE(open.Execute());
    EXPECT_EQ(chosenFilter, "* (*)");
    EXPECT_EQ(open.FileName(), dir / "d.csv");
}

TEST(QtBackend, UnderCp932ABrowsedNameTheCodePageCannotHoldIsNotTaken)
{
    ScopedCodePage cp932(TCodePage::Cp932);
    TQtFixture f;
    TempDir dir;
    const std::string name = dir / "caf\xC3\xA9.dat";
    testing_support::WriteFile(name, "");
    TOpenDialog open(nullptr);
    open.SetFilter("dat|*.dat|*|*");
    // The dialog opens in the folder of the file named, where the name lies.
    const std::string before = dir / "before.dat";
    open.SetFileName(before);
    AnswerFileDialogs(f,
                      [&](QFileDialog* files)
                      {
                          WaitUntilUp(*files, 1);
                          TypeName(*files, QString::fromStdString(name), name);
                          static_cast<QDialog*>(files)->accept();
                      });
    EXPECT_FALSE(open.Execute());
    EXPECT_EQ(open.FileName(), before);
}

// The entries of the dialog's side bar, the documents folder among them,
// are whole, in every locale, at every scale, and among places enough to
// scroll.
TEST(QtBackend, TheOpenDialogsSideBarShowsItsEntriesWhole)
{
    const QString settingsBefore =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    TempDir home;
    testing_support::MakeDirs(home / "Documents");
    testing_support::ScopedEnv homeFolder("HOME", home.Path());
    testing_support::ScopedEnv documents("XDG_DOCUMENTS_DIR", nullptr);
    // The places that Qt's dialog keeps from one run to the next, kept here.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString(home / "config"));
    QList<QUrl> many;
    for (int i = 1; i <= 40; ++i)
    {
        const std::string place = home / ("place " + std::to_string(i));
        testing_support::MakeDirs(place);
        many.push_back(QUrl::fromLocalFile(QString::fromStdString(place)));
    }
    const struct
    {
        const char* Locale;
        const char* Scale;
        bool ManyPlaces;
    } cases[] = {{"C", "1", false},
                 {"ja_JP.UTF-8", "1", false},
                 {"de_DE.UTF-8", "2", false},
                 {"C", "1", true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.Locale) + " at scale " + c.Scale +
                     (c.ManyPlaces ? ", many places" : ""));
        // As at the first run: Qt's own places.
        QSettings(QSettings::UserScope, QStringLiteral("QtProject")).remove("FileDialog");
        // Qt's application object takes both from the environment.
        testing_support::ScopedGlobalLocale locale(c.Locale);
        ASSERT_TRUE(locale.Ok());
        testing_support::ScopedEnv language("LC_ALL", c.Locale);
        testing_support::ScopedEnv scale("QT_SCALE_FACTOR", c.Scale);
        TQtFixture f;
        EXPECT_EQ(f.Window()->devicePixelRatio(), std::stoi(c.Scale));
        if (c.ManyPlaces)
        {
            // An earlier dialog, given many places, keeps them for the next.
            QFileDialog earlier;
            earlier.setOption(QFileDialog::DontUseNativeDialog);
            earlier.setSidebarUrls(many);
        }
        QStringList entries;
        AnswerFileDialogs(
            f,
            [&](QFileDialog* files)
            {
                WaitUntilUp(*files, 0);
                auto* bar = files->findChild<QListView*>("sidebar");
                EXPECT_NE(bar, nullptr);
                for (int row = 0; bar != nullptr && row < bar->model()->rowCount(); ++row)
                {
                    const QModelIndex entry = bar->model()->index(row, 0);
                    entries.push_back(entry.data().toString());
                    EXPECT_LE(bar->sizeHintForIndex(entry).width(), bar->viewport()->width())
                        << entries.back().toStdString();
                }
                files->reject();
            });
        TOpenDialog open(nullptr);
        open.SetFilter("dat|*.dat");
        EXPECT_FALSE(open.Execute());
        EXPECT_TRUE(entries.contains("Documents"));
        EXPECT_EQ(entries.contains("place 40"), c.ManyPlaces);
    }
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsBefore);
}

TEST(QtBackend, ClosingTheMainFormEndsTheMessageLoop)
{
    TQtFixture f;
    TForm* main = nullptr;
    Application->CreateForm(main);
    QTimer* closer = new QTimer(f.Window());
    QObject::connect(closer, &QTimer::timeout, [main, &f] { f.Windows.WidgetOf(main)->close(); });
    closer->setSingleShot(true);
    closer->start(0);
    Application->Run(); // returns once the window is closed
    EXPECT_TRUE(Application->Terminated());
    EXPECT_FALSE(main->Visible());
    EXPECT_FALSE(f.Windows.WidgetOf(main)->isVisible());
    Free(main);
}

} // namespace
