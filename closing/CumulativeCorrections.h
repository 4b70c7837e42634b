// The corrections of the cumulative payroll record by hand, "Oprava
// nárustových ML": a list window over the record of a year (the current
// "mlnar.dta" for the year of the processing stage, else the archive
// "mlnr<yyyy>.dta"), where single items are added, changed and deleted and
// the amounts of one month divided or cleared. Every item saved through the
// edit window gets a cost centre beginning with "!", which the cumulative
// sheets show as an amount entered by hand.
//
// New items are appended at the end of the file and counted in the data
// folder's "master.job" (under "MLNAR" for "mlnar.dta"); the accessor of
// the record reads them there until the file is put back into its order.
// That happens when the window closes (and before the sheets are printed),
// only when no other station holds the file, through the one sort into a
// new file that takes the old one's place when complete; deleted items
// (amount 0) are left out. Closing the current year's record copies it into
// its yearly copy "Mlnr<yyyy>.dta", again written beside and put in place.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "services/common/Handover.h"
#include "services/common/filesort.h"
#include "services/records/CumulativeItem.h"
#include "ui/soub/Soub.h"

namespace zido {

// Sorts the record file of the data folder again: the items whose amount
// is not 0 in the order of the record (personal number upper-cased, month,
// key), written into a new file that replaces the old one when complete,
// with the protocol lines; the appended-record counter is cleared. Nothing
// is done while another station holds the file. False after a failure (the
// message shown, the file and its counter as they were).
bool SortCumulativeFile(std::string_view fileName, const SortParams& params = SortParams{});

// Copies "Mlnar.dta" into the yearly copy "Mlnr<yyyy>.dta" through a file
// beside it, with the protocol line.
Status CopyCumulativeToYear(std::string_view year);

// The cost centre of an item saved by hand: "!" and the characters 2 to 5
// of the cost centre followed by "0000".
std::string HandEnteredCentre(std::string_view costCentre);

// The steps of the re-sort and the yearly copy that write, each announced
// while it writes (for the tests that stop a station there).
enum class CorrectionStep {
    SortOutput,  // the sorted items being written beside the record
    YearCopy,    // the yearly copy being written beside the old one
};

namespace handover {
inline constexpr Handover<void(CorrectionStep)> kCorrectionStep{"TfMzOprNar.Step"};
// The cumulative sheets of a year (the print of the corrections: mode 1,
// the year to offer in its question).
inline constexpr Handover<void(int mode, std::string_view year)> kPrintCumulativeSheets{"PrintCumulativeSheets"};
}  // namespace handover

class TfMzOprNar : public TfSoub {
public:
    TfMzOprNar();
    // Prepares the list: false when it refused (an unfinished month
    // closing, the year question left).
    bool OpenList();

    const tCumulativeItem& Record() const { return rec_; }
    const std::string& Year() const { return year_; }
    const std::string& CumulativeFile() const { return cumulative_; }

    void FieldExit(int field, std::string& text) override;
    void FieldAccepted(int field, std::string& text) override;
    void ShowDerived(int field, std::string& text) override;
    void RecordKey(int row, std::string& key) override;
    void SearchText(int row, std::string& text) override;
    void EditRecord() override;
    void NewRecord(int code) override;
    void DeleteRecord(int arg) override;
    void KeyF5(int arg) override;
    void KlapkaF2() override;
    void WriteRecord(int n) override;
    void AppendRecord(int n) override;
    void Help(int arg) override;
    void Finish() override;

    // Ctrl+O, "&Opis": the file sorted, then the sheets of the year printed.
    void K1Click();
    // F5 without its questions: the month's amounts divided (divisor above
    // 0) and/or cleared, through one action of the journal.
    Status CorrectMonth(int month, int divisor, bool clear);

private:
    bool AskYear();
    void LoadKeyNames();
    std::string KeyName(int key) const;
    void SortAgain();
    bool ItemExists(std::string_view personalNo, int month, int key);
    void MarkByHand();

    tCumulativeItem rec_{}, shown_{}, template_{};
    std::string year_, stageYear_;
    std::string cumulative_, employees_;
    std::vector<std::string> keyNames_;
    std::vector<std::string> employeeNos_;  // upper-cased personal numbers of the year's employees
    std::vector<std::string> employeeNames_;
    bool markNext_ = false;  // the item confirmed with F2 is being written
};

TfMzOprNar& fMzOprNar();

// Registers the main window's list "Oprava nárustových ML".
void InstallCumulativeCorrections();

}  // namespace zido
