// The register of the sick-leave slips from 2009 ("mznl2009.dta"): one
// record a slip or other benefit case, in the order written; new slips are
// appended and counted, and the closing sorts the file by slip number,
// personal number and start date after a change or appends (not while
// another station holds it; a failed sort leaves the file as it was). F8
// deletes the current slip after the question and sorts at once, so that
// it leaves the list; F9 marks the slips that ended in a period, which leave
// at the closing. While the scrambling switch is on the birth number and
// the name are stored scrambled, one layer, and shown plain.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "employees/Employee.h"
#include "registers/CodeList.h"
#include "registers/Kalendar.h"
#include "services/common/ModuleRegistry.h"
#include "services/cp.h"
#include "services/records/SickSlips.h"

namespace zido {

// The columns of the list.
inline constexpr std::string_view kSlip2009Columns[] = {
    "Ev.č.  "_cpv, "Osč  "_cpv, "Rodné čís."_cpv, "Jméno        "_cpv, "Č.příp.   "_cpv, "Druh ", "Střed"_cpv,
    "Od dne  ",    "Do dne  ",  "MKD",            "MPD",               "OSSZ od ",       "1-3pp", "Plac.d.",
    "Plac.h.",     "Red.pr./h", "Použ.pr/h"_cpv,  "Min.náhr."_cpv,     "Nadlim.n.",
};

// The field of the case code, which "....." marks deleted.
inline constexpr int kSlip2009KindField = 6;
// The logical lock under which a new slip takes its number.
inline constexpr std::string_view kSlip2009NumberingLock = "NEML2009";

inline constexpr CodeListDeclaration kSickSlip2009List = AppendedTailList({
    .windowName = "fNl2009op",
    .windowCaption = "Evidence nemocenských lístků od roku 2009"_cpv,
    .file = kSlip2009File,
    .fields = kSickSlip2009Fields,
    .listCaption = " Evidence nemocenských lístků a náhrad od roku 2009 "_cpv,
    .listKeyLine = " Enter=Výběr F4=přidej Mezera=oprav F8,F9=zruš F3=hledej F10=menu F1=help Esc=konec"_cpv,
    .editCaption = " Položka "_cpv,
    .editKeyLine = " F5=zjisti dny dle plán.kal.a přepočítej  Ctrl+F9=kalkulačka  F2=zápis na disk Esc=ven "_cpv,
    .list = {1, 2, 80, 23},
    .edit = {1, 1, 80, 24},
    .columnTitles = kSlip2009Columns,
    .deletion = CodeListDeletion::MarkedField,
    .deleteField = kSlip2009KindField,
    .deleteMark = kDeletedSlipKind,
    .newRecordLock = kSlip2009NumberingLock,
    .sortProtocol = "mznl2009.DTA",
});

// The listing of the slips with the employer's compensation (mode 1: from
// the register, 2: from the register opened for gross wages).
inline constexpr Handover<void(int mode)> kSlipListing2009{"TfMZCM37_9.PrintListing"};

// The two employer's documents offered when a slip is confirmed: the
// attachment to the benefit claim (written into the claim pages' key file,
// then the page set of the case shown) and the notice at the end of the
// incapacity (its key file written, its page shown modally). Both take the
// slip as confirmed; the claim pages and the notice register them.
inline constexpr Handover<void(const tSickSlip2009& slip)> kPrefillClaimAttachment{
    "TfNl2009op.PrefillClaimAttachment"};
inline constexpr Handover<void(const tSickSlip2009& slip)> kPrefillEndOfIncapacityNotice{
    "TfNl2009op.PrefillEndOfIncapacityNotice"};
// The explanations of the official claim-attachment form ("Vysvětlivky" of
// every claim page, of both form generations), shown not modally.
inline constexpr Handover<void()> kClaimExplanations{"fpouceni.Show"};

// The cases of a slip in the order of their list (the case index is the
// place, from 1): the code stored, the item of the list offered by Enter,
// and the item of the list offered when an unknown code is left.
struct tSlip2009Case {
    std::string_view code, item, leftItem;
};
inline constexpr tSlip2009Case kSlip2009Cases[] = {
    {"NEMOC", " NEMOC - NEMoc ", " NEMOC - nemoc "},
    {"PURAZ", " PURAZ - pracovní úraz "_cpv, " PURAZ - pracovní úraz "_cpv},
    {"OCR  ", " OCR   - OŠEtř.člena rodiny "_cpv, " OCR   - OŠEtř.člena rodiny "_cpv},
    {"MAT.D", " MAT.D - mateřská PPM"_cpv, " MAT.D - mateřská PPM"_cpv},
    {"OTCOV", " OTCOV - Otcovská Poporodní Péče"_cpv, " OTCOV - Otcovská Poporodní Péče"_cpv},
    {"NEMHO", " NEMHO - NEMoc v hodinách "_cpv, " NEMHO - NEMoc v hodinách "_cpv},
    {"OURAZ", " OURAZ - ostatní úrazy "_cpv, " OURAZ - ostatní úrazy "_cpv},
    {"OPRAV", " OPRA - oprava ", " OPRA - oprava "},
    {"KARAN", " KARAN - karanténa"_cpv, " KARAN - karanténa"_cpv},
    {"DLOOS", " DLOOS - DLOuhodobé ošetřovné"_cpv, " DLOOS - DLOuhodobé ošetřovné OPP"_cpv},
    {"VYR.P", " VYR.P - Vyrovnávací Příspěvek v Mat "_cpv, " VYR.P - Vyrovnávací Příspěvek v Mat. "_cpv},
};
// The case index a code left in the field gives (the benefit cases have
// their own, every other code 1).
int Slip2009CaseIndex(std::string_view code);
// The place (1 to 11) of the code in the case list, 0 for none ("OCR"
// with or without its blanks, in any case of letters).
int Slip2009CaseItem(std::string_view code);
// Whether the code is one of the list's (blanks: no case yet, also good).
bool Slip2009KnownCase(std::string_view code);
std::vector<std::string> Slip2009CaseItems(bool offeredByEnter);
// The caption of field 14: the employer's first 21 days for an incapacity
// that arose from 2011 to 2013, 14 days otherwise.
std::string Slip2009ShiftDaysLabel(std::string_view dateFrom, int priorCalendarDays);
// The end of the maternity leave kept with the employee ("MATD", blanks
// removed, in any typed form) against the end of a maternity slip: the
// message, and the end the slip takes (the leave's end when it is earlier).
struct tSlip2009MaternityEnd {
    std::string message, dateTo;
};
tSlip2009MaternityEnd CheckSlip2009MaternityEnd(std::string_view maternityEnd, std::string_view dateTo);
// The documents offered once a slip is written: the claim attachment when
// the office pays from a day or the case is a benefit; then the notice at
// the end of the incapacity when the slip has a decision number and is not
// the care of a family member.
bool Slip2009OffersAttachment(const tSickSlip2009& slip);
bool Slip2009OffersNotice(const tSickSlip2009& slip);

// The sort key of a slip: the slip number and the personal number (together
// at most 12 characters), then the start date as 'YYYYMMDD'.
std::string Slip2009SortKey(const tSickSlip2009& slip);
// The slip as a deletion leaves it: the blank slip with the personal number
// (and the slip number, which keeps the list's order) and the kind ".....".
tSickSlip2009 DeletedSlip2009(const tSickSlip2009& slip, const tSickSlip2009& blank);
// Whether the slip ended from `from` to `to` ('DDMMYYYY' or blank: open):
// a slip without an end date has not ended.
bool Slip2009EndedInPeriod(const tSickSlip2009& slip, std::string_view from, std::string_view to);
// The 19 columns of a slip's row.
std::vector<std::string> Slip2009Row(const tSickSlip2009& slip);
// The states of the edit window's fields (1 editable, 0 shown, -1 hidden;
// index = field number): a correction locks the slip's number and its
// employee, and so does a new slip from gross wages, which opens the days,
// the hours, the daily hours and the birth date of a child instead.
std::array<int, 37> Slip2009FieldStates(bool correcting, bool fromGross);
// The second note of a confirmed slip: the note without its trailing blanks
// followed by where the slip came from, 50 characters.
std::string Slip2009Note2(std::string_view note2, std::string_view origin);

// The employee's earlier incapacity a new slip may continue: kind (3
// characters), its last day 'DDMMYYYY', its calendar and working days, and
// the decision number kept with it. Empty for a record in the 2008 form.
struct tSlipCarryOver {
    std::string kind, end, decisionNo;
    int calendarDays = 0, workingDays = 0;
};
tSlipCarryOver ParseCarryOver2009(std::string_view sickLeaveInfo);
// Whether a new slip of the case continues the earlier incapacity: the same
// kind, and the start the day after the earlier end.
bool ContinuesCarryOver(const tSlipCarryOver& carry, std::string_view caseCode, std::string_view dateFrom,
                        const tHolidayCalendar& calendar);

// A slip's employee fields, and the period of a new slip from gross wages:
// the averages per day and per hour from the holiday average, kept per hour
// when `averagePerHour` (`LeaveAveragePerHour` of the period), over the
// daily working time (8 hours when the employee has none).
void PrepareSlip2009(tSickSlip2009& slip, const tEmployee& employee, std::string_view month, std::string_view year,
                     bool averagePerHour);

class TfNl2009op : public TfCodeListOf<tSickSlip2009, kSickSlip2009List> {
public:
    // Opens the register over the file (created when missing); false when
    // the file could not be opened (told).
    bool OpenSlips();
    // Rewrites every stored record with one layer of scrambling; nothing
    // when the file was converted before.
    void ScrambleAllRecords();

    void FormatRow() override;
    void SearchText(int row, std::string& text) override;
    void Help(int) override {}
    // F4: a new slip from `slipTemplate`, numbered one above the highest
    // number in the file under the lock "NEML2009"; Space: the correction
    // of the current slip; F2: the origin goes into the second note.
    void NewRecord(int code) override;
    // Opened for gross wages, the new slip is held for the line's store
    // (HeldSickLeave) instead of written.
    void AppendRecord(int n) override;
    void EditRecord() override;
    void KlapkaF2() override;
    // The slip number (digits, not another slip's), the employee (from the
    // main window: looked up, the slip filled from it), the case code in
    // upper case, a date typed as a day (from gross wages) or as day and
    // month completed by the period and checked, the order of the dates.
    void FieldExit(int field, std::string& text) override;
    // Enter in the personal number: the employee list; in the case code:
    // the case list. Then the field is left.
    void FieldAccepted(int field, std::string& text) override;
    // F5: the days afresh from the planning calendar, and the compensation;
    // a slip without an average takes the card's (SlipWithoutAverage).
    void FieldF5(int field) override;
    // "Zrušit záznam?", the protocol line, and the sort at once.
    void DeleteRecord(int arg) override;
    // The slips ended in a period.
    void KeyF9(int arg) override;
    // "Odšifrovat ?": every record written again as the switch says.
    void KeyF5(int arg) override;
    void PrepareDelete() override;
    void ScrambleRecord() override;
    void UnscrambleRecord() override;

    // Ctrl+P: the overview; Ctrl+O: the listing (through the hand-over of
    // the listings), each with the file let go of meanwhile.
    void H1Click();
    void K1Click();

    int callerMode = 0;  // 0: from the main window, 1: opened for gross wages
    // What a new slip starts from (the blank slip after OpenSlips; gross
    // wages presets the employee and the period) and the rule text gross
    // wages notes in it ("Pravidlo 2009" and on).
    tSickSlip2009 slipTemplate{};
    std::string grossNote;
    tSlipCarryOver carryOver;
    // The case last chosen or left (1 to 11), kept across slips.
    int caseIndex = 1;
    // The weekday holidays within the dates of the slip last computed,
    // which gross wages note in the employee.
    int slipDayCount = 0;
    // Whether the last new slip or correction was written to the file.
    bool Written() const { return written_; }
    // The row of the first slip with the number and personal number (0: none).
    int FindSlipRow(double number, std::string_view personalNo);
    // The row of the first slip with the number, not deleted (0: none).
    int FindNumberRow(double number);
    // Marks the current slip deleted, without a question (a deleted gross-
    // wage line takes its slip along); it leaves at the closing's sort.
    void DeleteMarked();
    const tSickSlip2009& Slip() const { return rec_; }
    int Rows() const { return RowCount; }
    // The row made the list's current one, the grid's cursor with it: the
    // list's repaint after a correction is written takes the current row
    // from the cursor, and the correction is then checked and handed to
    // gross wages from that row.
    void MakeCurrent(int row) { GoToRow(row, static_cast<int>(RowPlacement::kKeepGridRow)); }
    int FieldInvalidOf(int field) const { return FieldInvalid[static_cast<std::size_t>(field)]; }
    int FieldStateOf(int field) const { return FieldState[static_cast<std::size_t>(field)]; }
    using TfSoub::FieldEditText;

protected:
    SortLess SortOrder() const override;
    std::string OrderKey(std::span<const char> record) const override;
    bool LeftOutBySort(std::span<const char> record) const override;

private:
    void SetStates(bool correcting);
    // Captions and places of the fields in the edit window.
    void LayOutFields();
    // The case rule of a code left in field 6 (the list until one is
    // chosen for an unknown code) and the states it gives.
    void TakeCase(std::string& text, bool offeredByEnter);
    void ApplyCaseStates(std::string_view code);
    // After the slip was written: a slip without an average named, then
    // the two documents offered.
    void AfterWritten(const tSickSlip2009& slip);
    void OfferDocuments(const tSickSlip2009& slip);
    // The employee's values of the slip (PrepareSlip2009) shown in the
    // fields given.
    void ShowEmployeeFields(const tEmployee& e, std::initializer_list<int> fields);
    // Whether the row holds the slip as confirmed.
    bool RowHolds(int row, const tSickSlip2009& slip);
    void UpdateShiftDaysLabel(int priorField, const std::string& priorText);
    // The slip's days, limits and compensation after field `field` was left
    // with `text`, computed over the edit window's texts and shown in it.
    void Recompute(int field, std::string& text, bool withCompensation = false);
    // The edit texts packed as a slip (the record buffer kept).
    tSickSlip2009 EditedSlip();
    // The isolation supplement of a quarantine slip, asked at F2.
    void AskIsolation();
    std::string origin_;
    tEmployee employee_{};
    tSickSlip2009 confirmed_{};
    bool written_ = false;
};

TfNl2009op& fNl2009op();

// The main window's register and its scrambling.
void InstallSickSlips2009();

}  // namespace zido
