#pragma once
// Component texts: the texts of a form and of the components it owns, read
// from one section of an INI file or written into it, keyed by component name
// and chosen by class; on request the controls are fitted to their new texts.
//
// Keys, from a component's Name N: its text under N, its hint under N_Hint,
// the label of a labeled edit under N_Label, item or panel i under N_i, the
// fixed cell at column c and row r of a string grid under N_c_r. Line breaks
// of captions and texts are stored as the two characters "\n"; hints, panel
// texts and grid cells are stored as they are.
#include "platform/ActnList.h"
#include "platform/Buttons.h"
#include "platform/ComCtrls.h"
#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/Grids.h"
#include "platform/IniFiles.h"
#include "platform/Menus.h"
#include "platform/StdCtrls.h"

#include <cstdint>

// What the routines do, as a set of bits.
using TransFlag = std::uint32_t;
// Read each text, the current one serving as default.
inline constexpr TransFlag tfRead = 0x1;
// Write each text.
inline constexpr TransFlag tfWrite = 0x2;
// Grow the client width to the text's width plus the width margin.
inline constexpr TransFlag tfGrowWidth = 0x4;
// Grow the client height to the text's height.
inline constexpr TransFlag tfGrowHeight = 0x8;
// Shrink the font until the text's width plus the margin fits the client width.
inline constexpr TransFlag tfShrinkWidth = 0x10;
// Shrink the font until the text's height fits the client height.
inline constexpr TransFlag tfShrinkHeight = 0x20;
// Windowed controls but page controls get the style bit 0x2000.
inline constexpr TransFlag tfMultiLine = 0x40;
// ParentFont := false; wins over tfParentFont.
inline constexpr TransFlag tfOwnFont = 0x80;
inline constexpr TransFlag tfParentFont = 0x100;
inline constexpr TransFlag tfNoWordWrap = 0x200;
inline constexpr TransFlag tfWordWrap = 0x400;

// ------------------------------------------------------------ one text

// Moves one text between the section and text: with tfRead the text becomes
// the value under key (unchanged when missing) with every "\n" turned into
// CR LF; then with tfWrite the text is written with CR dropped and LF as "\n".
// A null ini touches nothing.
void ReadWriteText(TCustomIniFile* ini, const AnsiString& section, const AnsiString& key,
                   AnsiString& text, TransFlag flags);
// The same with the text as it is.
void ReadWriteRawText(TCustomIniFile* ini, const AnsiString& section, const AnsiString& key,
                      AnsiString& text, TransFlag flags);

// ---------------------------------------------------- per-class steps

void TransText(TCustomIniFile* ini, const AnsiString& section, TControl* control, TransFlag flags);
// The caption of the edit's label under N_Label; a word-wrapped label keeps its width.
void TransEditLabel(TCustomIniFile* ini, const AnsiString& section, TLabeledEdit* edit,
                    TransFlag flags);
void TransRadioItems(TCustomIniFile* ini, const AnsiString& section, TRadioGroup* group,
                     TransFlag flags);
void TransActionCaption(TCustomIniFile* ini, const AnsiString& section, TCustomAction* action,
                        TransFlag flags);
void TransActionHint(TCustomIniFile* ini, const AnsiString& section, TCustomAction* action,
                     TransFlag flags);
void TransMenuCaption(TCustomIniFile* ini, const AnsiString& section, TMenuItem* item,
                      TransFlag flags);
void TransMenuHint(TCustomIniFile* ini, const AnsiString& section, TMenuItem* item,
                   TransFlag flags);
void TransStatusText(TCustomIniFile* ini, const AnsiString& section, TStatusBar* bar,
                     TransFlag flags);
void TransStatusPanels(TCustomIniFile* ini, const AnsiString& section, TStatusBar* bar,
                       TransFlag flags);
// Every cell in a fixed column or a fixed row, column by column, top to
// bottom. The grid is hidden meanwhile and gets back its visibility, also
// when an exception passes.
void TransGridFixedCells(TCustomIniFile* ini, const AnsiString& section, TStringGrid* grid,
                         TransFlag flags);
void TransHint(TCustomIniFile* ini, const AnsiString& section, TControl* control, TransFlag flags);
// Adds the style bit 0x2000 to any windowed control but a page control.
void SetMultiLineStyle(TWinControl* control);

// ------------------------------------------------------------ fitting

// Applies tfWordWrap or tfNoWordWrap (both: neither) to a label or button
// control; answers the flags for the steps after it, without the shrink bits
// when the control wraps.
TransFlag ApplyWordWrap(TControl* control, TransFlag flags);
// Fits the control to its own text; ini and section are not used.
void FitText(TCustomIniFile* ini, const AnsiString& section, TControl* control, TransFlag flags);
// Fits the control to text (font parenthood, growing, shrinking) and answers
// the text unchanged.
AnsiString FitTextImpl(TCustomIniFile* ini, const AnsiString& section, TControl* control,
                       TransFlag flags, const AnsiString& text);
// The size of a text of several lines in the control's font: the widest line
// by the sum of the line heights. A panel's text is measured as one line.
// 0 by 0 for an empty text or a font of size 0, without taking a context.
TSize TextExtent(const AnsiString& text, TControl* control);

// ----------------------------------------------------- components, files

// One component by the first class of the class table that it is, then its
// hint and multi-line style. Unnamed, it reads and writes nothing; the other
// steps still run.
void TransComponent(TCustomIniFile* ini, const AnsiString& section, TComponent* component,
                    TransFlag flags);
// The component, then every component it owns, depth first.
void TransComponentTree(TCustomIniFile* ini, const AnsiString& section, TComponent* component,
                        TransFlag flags);

// The component tree from or into the section of the file. False with
// exactly tfRead and no such file (nothing is touched), or with tfWrite when
// the file exists but cannot be read (nothing is written, so the file keeps
// its other sections) or cannot be written back.
bool TransComponentFile(const AnsiString& fileName, const AnsiString& section,
                        TComponent* component, TransFlag flags);
// Only the form's caption and hint, under its class name without the first
// letter and that followed by "_Hint". The answers of TransComponentFile.
bool TransFormFile(const AnsiString& fileName, const AnsiString& section, TForm* form,
                   TransFlag flags);

// tfRead; and tfWrite after creating the file's folder chain (no when that fails).
bool LoadComponentFile(const AnsiString& fileName, const AnsiString& section,
                       TComponent* component);
bool SaveComponentFile(const AnsiString& fileName, const AnsiString& section,
                       TComponent* component);
bool LoadFormFile(const AnsiString& fileName, const AnsiString& section, TForm* form);
bool SaveFormFile(const AnsiString& fileName, const AnsiString& section, TForm* form);
