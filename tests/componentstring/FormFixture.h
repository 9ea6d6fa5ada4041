#pragma once
// The weather import window's components as its form resource creates them,
// with their design texts; enough for the component texts to walk.
#include "platform/ComCtrls.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"

#include <string>
#include <vector>

class TFormMainFixture : public TForm
{
public:
    explicit TFormMainFixture(const AnsiString& name = "FormMain") : TForm(nullptr)
    {
        SetName(name);
        SetCaption("Brisvane");
        Label(this, "LabelImportFormat", "Import Format");
        Label(this, "LabelImportFile", "Meteo data file");
        Label(this, "LabelFormatInterval", "FormatInterval");
        Make<TComboBox>(this, "ComboBoxImportFormat", "");
        Make<TEdit>(this, "EditImportFile", "");
        Make<TButton>(this, "ButtonBrowse", "Brows");
        auto* box = Make<TGroupBox>(this, "GroupBoxLocation", "Location");
        for (const char* name : {"Region", "Country", "Site", "Latitude", "Longitude", "Altitude"})
            Label(box, std::string("Label") + name, name);
        Label(box, "LabelDegree1", "degree");
        Label(box, "LabelDegree2", "degree");
        Label(box, "LabelMeter", "m");
        Make<TComboBox>(box, "ComboBoxRegion", "");
        Make<TComboBox>(box, "ComboBoxCountry", "");
        Make<TEdit>(box, "EditSite", "");
        Make<TEdit>(box, "EditLatitude", "0");
        Make<TEdit>(box, "EditLongitude", "0");
        Make<TEdit>(box, "EditAltitude", "0");
        Make<TButton>(this, "ButtonImportExecute", "Import");
        Make<TMemo>(this, "MemoMessage", "");
        Make<TStatusBar>(this, "StatusBar", "");
        (new TOpenDialog(this))->SetName("OpenDialogImportFile");
    }

    AnsiString ClassName() const override { return "TFormMain"; }

    TLabel* LabelSite() const { return static_cast<TLabel*>(Components(9)); }

private:
    // Owned by the form, placed on parent.
    template <class T> T* Make(TWinControl* parent, const std::string& name, const char* text)
    {
        auto* control = new T(this);
        control->SetName(name);
        control->SetText(text);
        control->SetParent(parent);
        return control;
    }
    void Label(TWinControl* parent, const std::string& name, const char* caption)
    {
        Make<TLabel>(parent, name, caption);
    }
};

// The keys the walk asks for, in order, when reading that window.
inline std::vector<std::string> FormMainKeys(const std::string& formName)
{
    std::vector<std::string> keys = {formName, formName + "_Hint"};
    auto textAndHint = [&](const std::string& name)
    {
        keys.push_back(name);
        keys.push_back(name + "_Hint");
    };
    auto hintOnly = [&](const std::string& name) { keys.push_back(name + "_Hint"); };
    for (const char* name :
         {"LabelImportFormat", "LabelImportFile", "LabelFormatInterval", "ComboBoxImportFormat"})
        textAndHint(name);
    hintOnly("EditImportFile");
    textAndHint("ButtonBrowse");
    textAndHint("GroupBoxLocation");
    for (const char* name : {"LabelRegion", "LabelCountry", "LabelSite", "LabelLatitude",
                             "LabelLongitude", "LabelAltitude", "LabelDegree1", "LabelDegree2",
                             "LabelMeter", "ComboBoxRegion", "ComboBoxCountry"})
        textAndHint(name);
    for (const char* name : {"EditSite", "EditLatitude", "EditLongitude", "EditAltitude"})
        hintOnly(name);
    textAndHint("ButtonImportExecute");
    hintOnly("MemoMessage");
    textAndHint("StatusBar");
    return keys;
}
