#include "Brisvane/MainForm.h"

#include "Brisvane/BrisvaneNames.h"
#include "Brisvane/BrisvaneTranslation.h"
#include "MeteoData/FormatTable/MeteoFormat.h"
#include "MeteoData/Location.h"
#include "platform/SysUtils.h"

TFormMain* FormMain = nullptr;

namespace
{

template <class T>
T* Place(TFormMain* form, TWinControl* parent, const char* name, int left, int top, int width,
         int height)
{
    auto* control = new T(form);
    control->SetName(name);
    control->SetParent(parent);
    control->SetBounds(left, top, width, height);
    return control;
}

// Labels take the width of their text, from the edge they are anchored to.
TLabel* PlaceLabel(TFormMain* form, TWinControl* parent, const char* name, int left, int top,
                   int width, const char* caption, TAnchors anchors = akLeft | akTop)
{
    auto* label = Place<TLabel>(form, parent, name, left, top, width, 13);
    label->SetAnchors(anchors);
    label->SetCaption(caption);
    label->SetAutoSize(true);
    return label;
}

// The busy pointer while the import reads and waits for the database, the
// one before it back before any message shows.
class TBusyCursor
{
public:
    TBusyCursor() : previous_(Screen->Cursor()) { Screen->SetCursor(crHourGlass); }
    ~TBusyCursor() { Screen->SetCursor(previous_); }
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;

private:
    TCursor previous_;
};

} // namespace

TFormMain::TFormMain(TComponent* owner) : TForm(owner)
{
    CreateComponents();
    // The format and region lists name intervals and regions from the catalogue.
    UseBrisvaneNames();
    Translation::Current().LoadComponent(ClassName(), this);
    DragAcceptFiles(this, true);

    Meteo::FillFormatNames(ComboBoxImportFormat->Items());
    ComboBoxImportFormat->SetItemIndex(0);
    // Selecting by program raises no change event.
    ComboBoxImportFormatChange(this);

    Meteo::Location::FillRegionNames(ComboBoxRegion->Items());
    ComboBoxRegion->SetItemIndex(0);

    Importer.LoadCountryList();
    Importer.GetCountryNames(ComboBoxCountry->Items());

    for (TEdit* edit : {EditLatitude, EditLongitude, EditAltitude})
        edit->SetWindowStyle(edit->WindowStyle() | ES_RIGHT);

    HookInputChange();
}

// What the form's design holds, made in the order a component walk reads it.
void TFormMain::CreateComponents()
{
    SetName("FormMain");
    SetCaption("Brisvane");
    SetBounds(0, 0, Width(), Height());
    SetConstraints({410, 330, 0, 330});
    SetClientWidth(484);
    SetClientHeight(292);
    SetShowHint(true);
    OnDestroy = [this](TComponent* sender) { FormDestroy(sender); };

    LabelImportFormat = PlaceLabel(this, this, "LabelImportFormat", 8, 11, 69, "Import Format");
    LabelImportFile = PlaceLabel(this, this, "LabelImportFile", 8, 30, 72, "Meteo data file");
    LabelFormatInterval = PlaceLabel(this, this, "LabelFormatInterval", 395, 11, 72,
                                     "FormatInterval", akTop | akRight);

    ComboBoxImportFormat = Place<TComboBox>(this, this, "ComboBoxImportFormat", 149, 8, 240, 19);
    ComboBoxImportFormat->SetStyle(csOwnerDrawFixed);
    ComboBoxImportFormat->SetItemHeight(13);
    ComboBoxImportFormat->SetAnchors(akLeft | akTop | akRight);
    ComboBoxImportFormat->SetTabOrder(0);
    ComboBoxImportFormat->OnChange = [this](TComponent* sender)
    { ComboBoxImportFormatChange(sender); };

    EditImportFile = Place<TEdit>(this, this, "EditImportFile", 8, 49, 381, 21);
    EditImportFile->SetAnchors(akLeft | akTop | akRight);
    EditImportFile->SetTabOrder(1);
    EditImportFile->OnExit = [this](TComponent* sender) { EditImportFileExit(sender); };

    ButtonBrowse = Place<TButton>(this, this, "ButtonBrowse", 401, 47, 75, 25);
    ButtonBrowse->SetCaption("Brows");
    ButtonBrowse->SetAnchors(akTop | akRight);
    ButtonBrowse->SetTabOrder(2);
    ButtonBrowse->OnClick = [this](TComponent* sender) { ButtonBrowseClick(sender); };

    GroupBoxLocation = Place<TGroupBox>(this, this, "GroupBoxLocation", 8, 76, 297, 188);
    GroupBoxLocation->SetCaption("Location");
    GroupBoxLocation->SetTabOrder(3);

    TWinControl* box = GroupBoxLocation;
    LabelRegion = PlaceLabel(this, box, "LabelRegion", 16, 19, 34, "Region");
    LabelCountry = PlaceLabel(this, box, "LabelCountry", 16, 46, 39, "Country");
    LabelSite = PlaceLabel(this, box, "LabelSite", 16, 72, 19, "Site");
    LabelLatitude = PlaceLabel(this, box, "LabelLatitude", 16, 99, 39, "Latitude");
    LabelLongitude = PlaceLabel(this, box, "LabelLongitude", 16, 125, 47, "Longitude");
    LabelAltitude = PlaceLabel(this, box, "LabelAltitude", 16, 152, 37, "Altitude");
    LabelDegree1 = PlaceLabel(this, box, "LabelDegree1", 247, 99, 33, "degree");
    LabelDegree2 = PlaceLabel(this, box, "LabelDegree2", 247, 125, 33, "degree");
    LabelMeter = PlaceLabel(this, box, "LabelMeter", 247, 152, 8, "m");

    ComboBoxRegion = Place<TComboBox>(this, box, "ComboBoxRegion", 141, 16, 145, 19);
    ComboBoxRegion->SetStyle(csOwnerDrawFixed);
    ComboBoxRegion->SetItemHeight(13);
    ComboBoxRegion->SetTabOrder(0);

    ComboBoxCountry = Place<TComboBox>(this, box, "ComboBoxCountry", 141, 43, 145, 21);
    ComboBoxCountry->SetStyle(csDropDown);
    ComboBoxCountry->SetAutoDropDown(true);
    ComboBoxCountry->SetCharCase(ecUpperCase);
    ComboBoxCountry->SetTabOrder(1);

    EditSite = Place<TEdit>(this, box, "EditSite", 141, 70, 145, 21);
    EditSite->SetTabOrder(2);
    EditLatitude = Place<TEdit>(this, box, "EditLatitude", 141, 97, 100, 21);
    EditLatitude->SetText("0");
    EditLatitude->SetTabOrder(3);
    EditLongitude = Place<TEdit>(this, box, "EditLongitude", 141, 123, 100, 21);
    EditLongitude->SetText("0");
    EditLongitude->SetTabOrder(4);
    EditAltitude = Place<TEdit>(this, box, "EditAltitude", 141, 150, 100, 21);
    EditAltitude->SetText("0");
    EditAltitude->SetTabOrder(5);

    ButtonImportExecute = Place<TButton>(this, this, "ButtonImportExecute", 401, 235, 75, 25);
    ButtonImportExecute->SetCaption("Import");
    ButtonImportExecute->SetAnchors(akTop | akRight);
    ButtonImportExecute->SetEnabled(false);
    ButtonImportExecute->SetTabOrder(4);
    ButtonImportExecute->OnClick = [this](TComponent* sender) { ButtonImportExecuteClick(sender); };

    MemoMessage = Place<TMemo>(this, this, "MemoMessage", 0, 270, 486, 23);
    MemoMessage->SetVisible(false);
    MemoMessage->SetReadOnly(true);
    MemoMessage->SetScrollBars(ssVertical);
    MemoMessage->SetWordWrap(false);
    MemoMessage->SetAnchors(akLeft | akTop | akRight | akBottom);
    MemoMessage->SetTabOrder(5);

    StatusBar = Place<TStatusBar>(this, this, "StatusBar", 0, 273, 484, 19);
    StatusBar->SetAlign(alBottom);
    StatusBar->SetSimplePanel(true);
    StatusBar->SetAutoHint(true);

    OpenDialogImportFile = new TOpenDialog(this);
    OpenDialogImportFile->SetName("OpenDialogImportFile");
}

void TFormMain::FormDestroy(TComponent* /*sender*/)
{
    DragAcceptFiles(this, false);
}

void TFormMain::ComboBoxImportFormatChange(TComponent* /*sender*/)
{
    const Meteo::FormatType type = Meteo::TypeFromIndex(ComboBoxImportFormat->ItemIndex());
    OpenDialogImportFile->SetFilter(Meteo::FileFilter(static_cast<unsigned int>(type)));
    LabelFormatInterval->SetCaption(Translation::Current().GetIni()->Interval.Interval + ":" +
                                    Meteo::IntervalName(Meteo::IntervalOfType(type)));
}

void TFormMain::ButtonBrowseClick(TComponent* /*sender*/)
{
    OpenDialogImportFile->SetFileName(EditImportFile->Text());
    if (!OpenDialogImportFile->Execute())
        return;
    EditImportFile->SetText(OpenDialogImportFile->FileName());
    UpdateLocationFromHeader();
}

void TFormMain::WMDropFiles(TWMDropFiles& message)
{
    // Released also when a header read raises.
    struct TFinish
    {
        HDROP Drop;
        ~TFinish() { DragFinish(Drop); }
    } finish{message.Drop};
    const unsigned count = DragQueryFileCount(message.Drop);
    for (unsigned i = 0; i < count; ++i)
    {
        // Taken whole; a path the code page cannot hold is skipped.
        const std::optional<AnsiString> path = DragQueryFile(message.Drop, i);
        if (!path)
            continue;
        EditImportFile->SetText(*path);
        UpdateLocationFromHeader();
    }
}

void TFormMain::EditImportFileExit(TComponent* /*sender*/)
{
    UpdateLocationFromHeader();
}

bool TFormMain::UpdateLocationFromHeader()
{
    if (!Importer.ReadHeaderFile(ComboBoxImportFormat->ItemIndex(), EditImportFile->Text()))
        return false;
    const Meteo::Location::TLocation& location = Importer.Location;
    EditSite->SetText(location.Site);
    EditLatitude->SetText(FloatToStr(location.Latitude));
    EditLongitude->SetText(FloatToStr(location.Longitude));
    EditAltitude->SetText(FloatToStr(location.Altitude));
    return true;
}

void TFormMain::ButtonImportExecuteClick(TComponent* /*sender*/)
{
    if (!ValidateNumbers())
        return;
    Importer.AddCountry(ComboBoxCountry->Text());

    Meteo::Location::TLocation& location = Importer.Location;
    location.Region = Meteo::Location::RegionCodeFromIndex(ComboBoxRegion->ItemIndex());
    location.Country = ComboBoxCountry->Text();
    location.Site = EditSite->Text();
    location.Latitude = StrToFloat(EditLatitude->Text());
    location.Longitude = StrToFloat(EditLongitude->Text());
    location.Altitude = StrToFloat(EditAltitude->Text());

    // The country list and the record are saved under one wait for the
    // database; the box then shows the list as saved, also when the import
    // raises.
    bool ok = false;
    try
    {
        TBusyCursor busy;
        ok = Importer.ImportFileWithCountryList(ComboBoxImportFormat->ItemIndex(),
                                                EditImportFile->Text());
    }
    catch (...)
    {
        Importer.GetCountryNames(ComboBoxCountry->Items());
        throw;
    }
    Importer.GetCountryNames(ComboBoxCountry->Items());

    const auto& messages = Translation::Current().GetIni()->Message;
    if (ok)
        MessageDlg(messages.Success, mtInformation, {mbOK}, 0);
    else
        MessageDlg(messages.Failure, mtError, {mbOK}, 0);
}

bool TFormMain::ValidateNumbers()
{
    for (TEdit* edit : {EditLatitude, EditLongitude, EditAltitude})
    {
        try
        {
            StrToFloat(edit->Text());
        }
        catch (const EConvertError& error)
        {
            MessageDlg(error.Message, mtError, {mbOK}, 0);
            return false;
        }
    }
    return true;
}

bool TFormMain::CanImport()
{
    for (const TControl* input : std::initializer_list<const TControl*>{
             EditImportFile, ComboBoxRegion, ComboBoxCountry, EditSite, EditLatitude, EditLongitude,
             EditAltitude})
    {
        if (input->Text().empty())
            return false;
    }
    return true;
}

void TFormMain::InputChange(TComponent* /*sender*/)
{
    ButtonImportExecute->SetEnabled(CanImport());
}

void TFormMain::HookInputChange()
{
    const TNotifyEvent change = [this](TComponent* sender) { InputChange(sender); };
    EditImportFile->OnChange = change;
    ComboBoxRegion->OnChange = change;
    ComboBoxCountry->OnChange = change;
    EditSite->OnChange = change;
    EditLatitude->OnChange = change;
    EditLongitude->OnChange = change;
    EditAltitude->OnChange = change;
}
