/*
 * Selects the employees who give a reason for a discount on social insurance in a given month, and
 * lets the user list, correct and sort the selection. DiscountEmployeesCommand asks for the period
 * and then takes one of two ways: MakeDiscountSelection works the list out from the employee file,
 * stores it and prints it, or TfPracSoc opens the stored list for editing. The two ways share
 * nothing but the data file, whose name DiscountListName forms from year and month. The file holds
 * the bare memory images of tDiscountListEntry, so the layout of that type is the file format.
 * Both ways print through DiscountListing.
 */
#include "net/PracSoc.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

#include "employees/EmployeePicker.h"
#include "employees/MzPS.h"
#include "net/NetDataFiles.h"
#include "services/common/csv.h"
#include "services/common/dates.h"
#include "services/common/fileops.h"
#include "services/common/paths.h"
#include "services/common/reports.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/keyfiles.h"
#include "services/common/message.h"
#include "services/common/startup.h"
#include "services/common/numbers.h"
#include "services/common/scramble.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "ui/base/Handovers.h"
#include "ui/dialogs/Dotazy_.h"
#include "ui/dialogs/Vyber_.h"

namespace zido {

namespace {

// Year first and fixed widths make these texts sort in date order, which Under and AtLeast rely
// on. The remainders keep each part within its width, so the text fits the buffer.
std::string Ymd(int year, int month, int day) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", year % 10000, month % 100, day % 100);
    return text;
}

// 'DDMMYYYY' as 'YYYYMMDD'.
std::string YmdOf(std::string_view ddmmyyyy) {
    // Fitting to 8 characters first keeps the substr calls within range for short input.
    // '05031990' becomes '19900305'.
    const std::string d = FitText(ddmmyyyy, 8);
    return d.substr(4, 4) + d.substr(2, 2) + d.substr(0, 2);
}

// Not yet n years old on the reference date ('YYYYMMDD' both).
bool Under(const std::string& birth, const std::string& on, int n) {
    const int years = StrToIntLoose(on.substr(0, 4)) - StrToIntLoose(birth.substr(0, 4));
    // In the year of the nth birthday, month and day decide. Born 20030715, on 20240630 the years
    // differ by 21, but '0630' is before '0715', so the person is still under 21.
    return years < n || (years == n && on.substr(4) < birth.substr(4));
}

// n years old or older on the reference date.
bool AtLeast(const std::string& birth, const std::string& on, int n) {
    const int years = StrToIntLoose(on.substr(0, 4)) - StrToIntLoose(birth.substr(0, 4));
    // The birthday itself already counts, which makes this the exact opposite of Under.
    return years > n || (years == n && birth.substr(4) <= on.substr(4));
}

// A child's birth date from its birth number 'YYMMDD...'; empty when blank.
std::string ChildBirth(std::string_view birthNumber) {
    const std::string b = RemoveBlanks(birthNumber);
    if (b.size() < 6) return {};
    const int yy = StrToIntLoose(b.substr(0, 2));
    std::string month = b.substr(2, 2);
    // Birth numbers of women have 50 added to the month, so '53' is March and '62' is December.
    // Taking it off leaves a plain month for the date comparison.
    if (month[0] == '5') month[0] = '0';
    if (month[0] == '6') month[0] = '1';
    // The two-digit year is placed between 1960 and 2059. '155310' gives '20150310'.
    return (yy >= 60 ? "19" : "20") + b.substr(0, 2) + month + b.substr(4, 2);
}

// Just one-character codes count: the fitted text must have a blank in second place, so '1' passes
// and '10' does not.
bool ConsideredKind(std::string_view kind) {
    const std::string k = FitText(kind, 2);
    if (k[1] != ' ') return false;
    const char c = k[0];
    return (c >= '1' && c <= '9') || c == 'O' || c == 'P' || c == 'Q' || c == 'R' || c == 'S';
}

// Birth dates and birth numbers may be stored scrambled, depending on the switch. They have to
// pass through here before their digits are cut out or compared.
std::string Plain(std::string_view text) {
    return ScrambleSwitch() ? UnscrambleText(text, ScrambleKey()) : std::string(text);
}

// The first reason that fits wins, and a blank means none. G must be tested first, because
// SelectDiscountEmployees skips the limit on hours for it. The ages under 21 and under 10 are
// measured at the end of the month and 55 at its start, so the condition holds for the whole
// month.
char Reason(const tEmployee& e, const tDiscountDates& dates) {
    const std::string birth = YmdOf(Plain(e.birthDate.view()));
    if (Under(birth, dates.end, 21)) return 'G';
    if (AtLeast(birth, dates.start, 55)) return 'A';
    for (const PStr<11>* child : {&e.child1BirthNo, &e.child2BirthNo, &e.child3BirthNo, &e.child4BirthNo}) {
        const std::string b = ChildBirth(Plain(child->view()));
        if (!b.empty() && Under(b, dates.end, 10)) return 'B';
    }
    // Diacritics are removed and the text upper-cased before comparing, so that 'péče' as well as
    // 'PECE' matches.
    const std::string sleva = UpperCz(StripDiacritics(ListValue("SLEVA", e.workPlaceText.view(), ";")));
    if (sleva.starts_with("PECE")) return 'C';
    if (UpperCz(StripDiacritics(e.occupation.view())).starts_with("STUDUJICI")) return 'D';
    if (sleva.starts_with("REKVALIFIKACE")) return 'E';
    if (!CutBlanks(e.reducedCapacity.view()).empty()) return 'F';
    return ' ';
}

}  // namespace

std::string DiscountListName(int year, int month) {
    char text[32];
    // March 2024 gives 'Slevy2403.dta'. The selection and the editing form must both take the name
    // from here to meet in the same file.
    std::snprintf(text, sizeof text, "Slevy%02d%02d.dta", year % 100, month % 100);
    return text;
}

tDiscountDates DiscountReferenceDates(int year, int month) {
    // The first and the last day of the month: February 2024 gives '20240201' and '20240229'.
    return {Ymd(year, month, 1), Ymd(year, month, DaysOfMonth(month, year))};
}

std::string DiscountBirthNumber(const tEmployee& e) {
    const std::string suffix = UpperCz(RemoveBlanks(e.birthNoSuffix.view()));
    // With the suffix X the assigned number is used as it stands. Otherwise the number is built
    // from the birth date, with 50 added to the month when sex is 1: '05031990' with suffix '1234'
    // becomes '9053051234'.
    if (suffix == "X") return FitText(e.assignedBirthNo.view(), 10);
    const std::string d = FitText(Plain(e.birthDate.view()), 8);
    std::string month = d.substr(2, 2);
    if (e.sex == 1 && month[0] == '0') month[0] = '5';
    else if (e.sex == 1 && month[0] == '1') month[0] = '6';
    return FitText(d.substr(6, 2) + month + d.substr(0, 2) + e.birthNoSuffix.str(), 10);
}

std::vector<tDiscountListEntry> SelectDiscountEmployees(const std::vector<tEmployee>& employees, int year, int month) {
    const tDiscountDates dates = DiscountReferenceDates(year, month);
    // Marks the records already dealt with, so that a person with several personal numbers is not
    // judged again under the next one.
    std::vector<bool> done(employees.size(), false);
    std::vector<tDiscountListEntry> list;
    for (std::size_t i = 0; i < employees.size(); ++i) {
        if (done[i] || employees[i].name.view().starts_with("xxx")) continue;
        // Marked before the tests below. The inner loop starts from the first record and would
        // otherwise add this one to itself, and a record passed over here is not taken up again by
        // a later one.
        done[i] = true;
        const tEmployee& e = employees[i];
        if (!ConsideredKind(e.activityKind.view())) continue;
        const char reason = Reason(e, dates);
        if (reason == ' ') continue;
        double hours = static_cast<double>(e.dailyHours.value());
        std::string others;
        // For G neither the hours nor the other numbers are looked at. Those other records stay
        // unmarked and are judged on their own.
        if (reason != 'G') {
            // The person's other personal numbers: the same birth date and suffix.
            for (std::size_t j = 0; j < employees.size(); ++j) {
                const tEmployee& o = employees[j];
                if (done[j] || o.birthDate.view() != e.birthDate.view() || o.birthNoSuffix.view() != e.birthNoSuffix.view())
                    continue;
                // Marked even when its kind is not considered, so this number does not start a row
                // of its own later.
                done[j] = true;
                if (!ConsideredKind(o.activityKind.view())) continue;
                hours += static_cast<double>(o.dailyHours.value());
                // Six characters a number, so at most five numbers or 30 characters are noted. The
                // hours of further ones are still added above.
                if (others.size() < 30) others += FitText(o.personalNo.view(), 6);
            }
            // The limits apply to the sum over all the numbers gathered, both ends included. Two
            // jobs of 4 hours make 8 and the person gets no row at all, as the other number is
            // already marked.
            if (hours < 1.6 || hours > 6) continue;
        }
        // Started from zeros because the row goes to the file as raw memory.
        tDiscountListEntry row{};
        row.personalNo = e.personalNo.view();
        row.name = e.name.view();
        row.birthDate = e.birthDate.view();
        row.birthNumber = DiscountBirthNumber(e);
        row.base = 0;
        row.hours = hours;
        row.reason = std::string(1, reason);
        row.text = FitText(others, 50);
        list.push_back(row);
    }
    return list;
}

// Mode 0 prints the selected employees with all columns, mode 1 those with something in the text
// field. Output goes line by line to the function passed in, so the layout does not depend on the
// report services.
void DiscountListing(const std::vector<tDiscountListEntry>& entries, std::string_view periodMMYY, int mode,
                     int pageLines, const std::string& heading, const std::string& today,
                     const std::function<void(std::string_view)>& line) {
    int page = 0;
    int lines = 0;
    auto header = [&] {
        ++page;
        line("\f");
        line("");
        line("");
        line(heading + Spaces(47) + "L:" + FormatMaskZero("###", Real48(page)) + " D:" + today);
        line((mode == 0 ? "           Zaměstnanci vybraní pro slevu sociálního pojištění na období MMRR "_cp
                        : "           Zaměstnanci vyřazení ze slevy sociálního pojištění pro období MMRR "_cp) +
             std::string(periodMMYY));
        line(mode == 0 ? "Osč.  Jméno                          Rodné číslo    Vym.zákl.  Prac.doba   Důvod   "_cp +
                             "Další os.čísla       Vyřazeno v ČM"_cp
                       : "Osč.  Jméno                          Vyřazeno v ČM"_cp);
        line(std::string(118, '='));
        line("");
        // The seven lines after the form feed. The count must follow any change of the heading, or
        // the page break moves.
        lines = 7;
    };
    bool any = false;
    for (const tDiscountListEntry& r : entries) {
        // Skipped before the page check, so that a row which is not printed does not start a page.
        if (mode == 1 && CutBlanks(r.text.view()).empty()) continue;
        // Page 0 makes the first printed row open the first page. With a pageLines of 64 the count
        // runs from 7 to 64, which is 58 rows a page.
        if (page == 0 || lines > pageLines) header();
        const std::string who = FitText(r.personalNo.str() + " ", 6) + FitText(r.name.view(), 30);
        if (mode == 0)
            line(who + " " + FitText(r.birthNumber.view(), 10) + " " + FormatMaskZero("#########.## ", r.base) +
                 FormatMaskZero("####.## ", r.hours) + Spaces(8) + FitText(r.reason.view(), 1) + Spaces(5) +
                 FitText(r.text.view(), 50));
        else
            line(FitText(who + " " + FitText(r.text.view(), 50), 87));
        ++lines;
        any = true;
    }
    // With nothing printed no heading has come out yet, so it is printed here together with the
    // message.
    if (!any) {
        header();
        line("Nic se nevybralo");
    }
}

Status MakeDiscountSelection(int year, int month) {
    std::string bytes;
    const std::string employeesPath = DataPath(kCurrentEmployeeFile);
    // An employee file without content counts as no employees and leads to an empty list. A failed
    // read stops here, before the stored list of the month is overwritten.
    if (FileSizeRetry(employeesPath) > 0 && ReadWholeFile(employeesPath, bytes) != 0)
        return Status::Failed("Soubor pracovníků nelze přečíst, výběr pro slevu nebyl proveden."_cp);
    const std::vector<tDiscountListEntry> list = SelectDiscountEmployees(RecordsOfBytes<tEmployee>(bytes), year, month);
    const std::string name = DiscountListName(year, month);
    const std::string content(reinterpret_cast<const char*>(list.data()), list.size() * sizeof(tDiscountListEntry));
    // Replaces the whole list of the period, so corrections made in the form are lost when the
    // selection is run again.
    if (int rc = WriteWholeFile(DataPath(name), content))
        return Status::Failed("Soubor "_cp + name + " nelze zapsat (chyba "_cp + std::to_string(rc) + ")."_cp);
    char period[8];
    std::snprintf(period, sizeof period, "%02d%02d", month % 100, year % 100);
    OpenReport("PracSoc", 132);
    DiscountListing(list, period, 0, Settings().PageLines > 0 ? Settings().PageLines : 64, Settings().MONPAR,
                    TodayText(), [](std::string_view line) { ReportLine(line); });
    CloseReport();
    return {};
}

namespace {

constexpr std::string_view kPeriodFile = "par\\mzdy.par";

}  // namespace

std::vector<tDiscountListEntry> SortedDiscountList(std::vector<tDiscountListEntry> rows) {
    // Rows with a blank name are dropped, among them a record emptied the way PrepareDelete does
    // it. The result can therefore be shorter than the input.
    std::erase_if(rows, [](const tDiscountListEntry& r) { return CutBlanks(r.name.view()).empty(); });
    // Stable, so rows with the same personal number keep their order.
    std::stable_sort(rows.begin(), rows.end(), [](const tDiscountListEntry& a, const tDiscountListEntry& b) {
        return UpperCz(a.personalNo.view()) < UpperCz(b.personalNo.view());
    });
    return rows;
}

TfPracSoc::TfPracSoc() : TfSoub("fPracSoc") {
    forms::MenuItem& sort = PopupMenu1.Add("J1", "Setřiď"_cp);
    sort.OnClick([this] {
        if (RowCount > 1) SortList();
    });
    SetPopupMenu(&PopupMenu1);
}

// Reads all rows through rec_, sorts them in memory and writes the file anew. It must be reopened
// afterwards, as the rows have moved and there may be fewer of them. After a failed write the form
// stays as it was.
void TfPracSoc::SortList() {
    std::vector<tDiscountListEntry> rows;
    for (int n = 1; n <= RowCount; ++n) {
        ReadRecord(n);
        rows.push_back(rec_);
    }
    rows = SortedDiscountList(std::move(rows));
    const std::string content(reinterpret_cast<const char*>(rows.data()), rows.size() * sizeof(tDiscountListEntry));
    if (int rc = WriteWholeFile(DataPath(FileName), content)) {
        ShowMessage(FileError("Zápis"_cp, FileName, rc));
        return;
    }
    ReopenFile();
}

void TfPracSoc::OpenList(const std::string& file, const std::string& period) {
    // Kept for Opis, which prints it in the heading.
    period_ = period;
    DeclareFields(kDiscountListFields);
    UseRecordBuffers(rec_, shown_);
    Setup({.file = file,
           .listCaption = " Pracovníci pro slevu soc.poj. "_cp + period,
           .listKeyLine = " F1-Help F4-Nová F10-Opis "_cp,
           .editCaption = " Pracovník pro slevu soc.poj. "_cp,
           .editKeyLine = " F2=zápis  Esc=nic "_cp,
           .list = {2, 3, 130, 24},
           .edit = {10, 6, 90, 16}});
    PackFields();
}

void TfPracSoc::Opis(int mode) {
    std::vector<tDiscountListEntry> rows;
    for (int n = 1; n <= RowCount; ++n) {
        ReadRecord(n);
        rows.push_back(rec_);
    }
    // A period that is not four characters long is replaced by blanks, so the heading keeps its
    // width.
    const std::string period = period_.size() == 4 ? period_ : std::string(4, ' ');
    OpenReport("PracSoc", 132);
    DiscountListing(rows, period, mode, Settings().PageLines > 0 ? Settings().PageLines : 64, Settings().MONPAR,
                    TodayText(), [](std::string_view line) { ReportLine(line); });
    CloseReport();
    ShowReport("PracSoc");
}

void TfPracSoc::KeyF10(int) {
    Opis(0);
    KeyCode = 0;  // the listing takes the key: no popup menu after it
}

void TfPracSoc::RowText(int row, std::string& text) {
    std::string rest;
    TfSoub::RowText(row, rest);
    // The row number is put in front of the text made by the base class; it is not part of the
    // record.
    text = FormatNum("#### ", Real48(row)) + rest;
}

void TfPracSoc::PrepareDelete() { rec_ = tDiscountListEntry{}; }

void TfPracSoc::RecordKey(int row, std::string& key) {
    // Outside the list a blank key is given back without reading a record.
    if (row < 1 || row > RowCount) {
        key = std::string(30, ' ');
        return;
    }
    ReadRecord(row);
    key = rec_.personalNo.str();
}

// Changing text changes what the field will hold. Field 1 also fills in the name and the birth
// number from the employee file; field 7 turns a choice into its letter.
void TfPracSoc::FieldAccepted(int field, std::string& text) {
    if (field == 1) {
        const std::string pn = PickEmployee(kCurrentEmployeeFile, text);
        if (pn.empty()) {
            // Esc in the list: the typed text stays, to be corrected.
            FieldInvalid[1] = 1;
            return;
        }
        FieldInvalid[1] = 0;
        text = pn;
        for (const tEmployee& e : ReadDataRecords<tEmployee>(kCurrentEmployeeFile)) {
            // The first record with the chosen number supplies both fields. If none matches, they
            // keep what they had.
            if (UpperCz(e.personalNo.view()) != pn) continue;
            SetFieldEditText(2, e.name.str());
            SetFieldEditText(4, DiscountBirthNumber(e));
            break;
        }
    } else if (field == 7) {
        const int chosen = ChooseFromList(10, 10, NoHelp,
                                          {"A -věk nad 55 let"_cp, "B - péče o dítě do 10-ti let"_cp,
                                           "C - péče o osobu blízkou postiženou"_cp, "D - příprava na povolání studiem"_cp,
                                           "E - rekvalifikace", "F - zdravotně postižený"_cp, "G - věk do 21 let"_cp},
                                          " Důvod pro slevu "_cp);
        // The position gives the letter, 1 for A to 7 for G, so the choices above must stay in the
        // order of the letters Reason returns. Without a choice the field is unchanged.
        if (chosen > 0) text = std::string(1, static_cast<char>('A' + chosen - 1));
    }
}

void DiscountEmployeesCommand() {
    std::string period = ParGet(kPeriodFile, "MMRR");
    if (period.empty()) period = "1222";
    // Asks until the period is usable. Cancelling leaves the command before ParSet, so the stored
    // period stays.
    for (;;) {
        if (!AskValues(10, 10, NoHelp, {"                      Zadejte měsíc a rok ve tvaru MMRR:  "_cp, period},
                       "Zvolte období se kterým chcete pracovat - měsíc a rok (F1-help)"_cp))
            return;
        period = DialogResults(1);
        const std::string month = period.substr(0, 2);
        // The month is compared as text, so '00' and '13' are refused and the question comes back
        // with a blank period.
        if (period.size() == 4 && month >= "01" && month <= "12") break;
        period = "    ";
    }
    ParSet(kPeriodFile, "MMRR", period);
    const int month = StrToIntLoose(period.substr(0, 2));
    // The year is taken as 2000 to 2099: '0324' means March 2024.
    const int year = 2000 + StrToIntLoose(period.substr(2, 2));
    const int action = ChooseFromList(
        10, 10, NoHelp,
        {"Provést výběr z pracovníků - vytvoří vždy nový výběr pro zvolené období"_cp,
         "Prohlížení a úprava vybraných pracovníků - POZOR mezi čistými mzdami a přenosem do nárustu "_cp +
             "dělějte jen nezbytně nutné úpravy"_cp},
        "Zvolte akci");
    // A successful selection goes on to ShowReport at the end, which shows the listing just
    // printed. Editing returns earlier, since the form shows its own listing on F10.
    if (action == 1) {
        if (Status s = MakeDiscountSelection(year, month); !s) {
            ShowMessage(s.error());
            return;
        }
    } else if (action == 2) {
        TfPracSoc list;
        list.OpenList(DiscountListName(year, month), period);
        list.ShowModal();
        list.Finish();
        return;
    } else {
        return;
    }
    ShowReport("PracSoc");
}

void InstallDiscountList() { Modules().Register(handover::kDiscountEmployees, [] { DiscountEmployeesCommand(); }); }

}  // namespace zido
