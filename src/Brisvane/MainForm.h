#pragma once
// Brisvane's one window: the import format, the weather file (typed, browsed
// or dropped), the site its header gives, region and country, and Import.
#include "Brisvane/Importer.h"
#include "platform/ComCtrls.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"

class TFormMain : public TForm
{
public:
    // The components, owned by the form; see CreateComponents for the order
    // in which they are made.
    TComboBox* ComboBoxImportFormat = nullptr;
    TOpenDialog* OpenDialogImportFile = nullptr;
    TEdit* EditImportFile = nullptr;
    TButton* ButtonBrowse = nullptr;
    TLabel* LabelImportFormat = nullptr;
    TLabel* LabelImportFile = nullptr;
    TGroupBox* GroupBoxLocation = nullptr;
    TLabel* LabelRegion = nullptr;
    TComboBox* ComboBoxRegion = nullptr;
    TComboBox* ComboBoxCountry = nullptr;
    TEdit* EditSite = nullptr;
    TLabel* LabelCountry = nullptr;
    TLabel* LabelSite = nullptr;
    TEdit* EditLatitude = nullptr;
    TEdit* EditLongitude = nullptr;
    TLabel* LabelLatitude = nullptr;
    TLabel* LabelLongitude = nullptr;
    TButton* ButtonImportExecute = nullptr;
    TLabel* LabelDegree1 = nullptr;
    TLabel* LabelDegree2 = nullptr;
    TLabel* LabelAltitude = nullptr;
    TLabel* LabelMeter = nullptr;
    TLabel* LabelFormatInterval = nullptr;
    TMemo* MemoMessage = nullptr;
    TStatusBar* StatusBar = nullptr;
    TEdit* EditAltitude = nullptr;

    // The form, then translated from the language file's section
    // "TFormMain", then filled; the inputs' change event is hooked last, so
    // Import stays disabled until the first change.
    explicit TFormMain(TComponent* owner);
    AnsiString ClassName() const override { return "TFormMain"; }

    void FormDestroy(TComponent* sender);
    void ButtonBrowseClick(TComponent* sender);
    void ComboBoxImportFormatChange(TComponent* sender);
    void ButtonImportExecuteClick(TComponent* sender);
    void EditImportFileExit(TComponent* sender);

    // The header of the file named in the file field into the site fields;
    // nothing changes when it cannot be read.
    bool UpdateLocationFromHeader();
    // The three number fields convert; else the conversion message is shown.
    bool ValidateNumbers();
    // All seven inputs hold text.
    bool CanImport();
    void InputChange(TComponent* sender);
    void HookInputChange();

    Meteo::Import::TImporter Importer;

protected:
    void WMDropFiles(TWMDropFiles& message) override;

private:
    void CreateComponents();
};

// Set by the application object when it creates the window.
extern TFormMain* FormMain;
