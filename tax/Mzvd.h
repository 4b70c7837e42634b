// The employer's annual statement of advance tax on screen: four sheets laid
// over the scanned official form (sheet 1, sheet 2 in its two parts, sheet
// 4) and the small navigator that shows them, prefills them from the company
// and the monthly rows of the year (tax/MzRVZD10.h), empties, saves and
// loads them, and closes them. The sheets are form pages (ui/base/FormPage.h)
// printed in pass A on their own calibration, asked before every print; the
// rules over their texts are in tax/StatementSheets.h.
//
// Sheet 1 keeps its values in a set "*.rzd" of the working folder (the
// default set until one is saved or loaded), sheets 2 to 4 in the year file
// of the chosen year, which follows the year whenever the navigator opens.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/button.h"
#include "platform/forms/form.h"
#include "services/common/printing.h"
#include "tax/StatementSheets.h"
#include "ui/base/FormPage.h"
#include "ui/dialogs/Rozmery.h"

namespace zido {

// What the four sheets differ in.
struct StatementSheetForm {
    int sheet;                // 1 to 4
    const char* window;       // "fmzvd_1"
    std::string_view caption;
    const char* image;        // below the program folder
    const char* calibration;  // the sheet's calibration file (working folder)
    const char* word;         // its older calibration word in MZpar.dta
    const char* topWord;      // the word of its older top offset
};

class TfStatementSheet : public TfFormPage {
public:
    explicit TfStatementSheet(const StatementSheetForm& form);

    // At the first activation of the run: the picture and the take-over of
    // the older calibration.
    void ActivateSheet();
    // The key file the values go to and come from.
    void SetValueFile(std::string file) { valueFile_ = std::move(file); }
    const std::string& ValueFile() const { return valueFile_; }
    void LoadValues();
    void SaveValues();
    void ClearValues();

    std::string Value(std::string_view name) const;
    // The control of exactly that name (case matters); nothing for another.
    void SetTextByName(std::string_view name, std::string_view text);
    // "Tisk": the calibration dialog, then the sheet as it stands.
    PrintOutcome PrintSheet();

    // Run after a field that the totals depend on changed.
    void OnRecompute(std::function<void()> h) { onRecompute_ = std::move(h); }
    // Sheet 1's own "Předplň".
    void OnPrefill(std::function<void()> h) { onPrefill_ = std::move(h); }

    const StatementSheetForm& Form() const { return form_; }

private:
    void AddSheetBox(std::string name, int left, int top, int width, bool boxed);
    void AddSheetLabel(std::string name, int left, int top, int width);
    void Trigger(forms::Control& c);
    void LayOut();

    const StatementSheetForm& form_;
    std::string valueFile_;
    PrintCalibration held_;
    std::function<void()> onRecompute_;
    std::function<void()> onPrefill_;
};

TfStatementSheet& fmzvd_1();
TfStatementSheet& fmzvd_2();
TfStatementSheet& fmzvd_3();
TfStatementSheet& fmzvd_4();

// The navigator.
class Tfmzvd : public forms::Form {
public:
    Tfmzvd();

    // Shows the navigator without waiting; the year file of sheets 2 to 4
    // follows the chosen year of this moment.
    void Open();
    // The sheets' value files as Open sets them, without showing anything.
    void AttachValueFiles();
    void Start();
    void ClearSheets();
    // "Předplň": the company, FIRMA.PAR, the monthly rows and the totals.
    void Prefill(bool markRegular = false);
    void LoadSet();
    void SaveSet();
    // "Konec": the shown sheets close, each as its close box closes it, and
    // every sheet's values are saved; false when a sheet stays open (a date
    // its box refused), which comes to the top.
    bool Finish();
    // "Vytvoř XML": the statement's file for the tax portal from the
    // sheets' texts (tax/EpoFiles.h).
    void WriteXml();
    // The advance-tax file in one go, no sheet shown: the value files, the
    // prefill, the file.
    void PrefillAndWriteXml();
    // The totals recomputed from the sheets' texts.
    void Recompute();
    // The monthly rows the prefill reads: the year's file.
    std::vector<tMonthDataRecord> MonthRows() const;

    bool SheetsClosed = true;
    // Sheet 1's set (working folder).
    std::string StatementSetFile{kStatementDefaultSet};

    forms::Button& bstart;
    forms::Button& bvycisti;
    forms::Button& bpredpln;
    forms::Button& bnacti;
    forms::Button& buloz;
    forms::Button& bxml;
    forms::Button& bpripoj;
    forms::Button& bkonec;

private:
    bool quiet_ = false;
};

Tfmzvd& fmzvd();

}  // namespace zido
