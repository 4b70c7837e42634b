#include "tools/demodata/DemoYearStaff.h"

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/forms/keys.h"
#include "services/common/keyfiles.h"
#include "services/common/paths.h"
#include "services/cp.h"

namespace zido {

using namespace forms;

namespace {

void StaffKeys(ScriptFrontEnd& script, std::initializer_list<int> presses) {
    for (int key : presses) script.Key(key).Wait(20);
}

std::string Mm(int month) { return (month < 10 ? "0" : "") + std::to_string(month); }

// The taxpayer's declaration the employee signed, saved as the declaration
// window of the income tax ("Prohlášení k dani ") saves it: its keys in
// "prohl<personal number>.dta" of the data folder, the values the window
// fills from his card. Written here, after the press that needs it, so that
// a year resumed after a kill saves it again the same way. Keys already
// saved stay.
void SaveDeclaration(ScriptFrontEnd& script, const std::string& personalNo,
                     std::vector<std::pair<std::string, std::string>> keys) {
    script.Then([personalNo, keys = std::move(keys)] {
        const std::string file = DataPath("prohl" + personalNo + ".dta");
        for (const auto& [key, value] : keys) ParSet(file, key, value);
        ParFlush();
    });
}

// A new standing item typed into the list of "Příplatky, srážky, slevy z
// daně" (F4: personal number, key, sequence, amount, each left with the
// arrow down).
void TypeItem(ScriptFrontEnd& script, const std::string& personalNo, const std::string& key,
              const std::string& sequence, const std::string& amount) {
    script.Key(FunctionKey(4)).Wait(20).Type(personalNo).Key(kVkDown).Type(key).Key(kVkDown).Type(sequence)
        .Key(kVkDown).Type(amount).Key(kVkDown).Wait(20);
}

// The card of the employee `row` of the list (sorted by personal number)
// opened for editing from "Pracovnici": the current employees chosen.
void OpenEmployeeCard(ScriptFrontEnd& script, int row) {
    script.Click("Button2").Wait(20).Click("rbVyber1").Key(kVkReturn).Wait(20).Key(kVkHome);
    for (int i = 1; i < row; ++i) script.Key(kVkDown);
    script.Key(kVkSpace).Wait(20);
}

}  // namespace

void QueueDemoHireDeclaration(ScriptFrontEnd& script) {
    SaveDeclaration(script, "00011",
                    {{"eprijm", "Beneš"_cp},
                     {"ejm", "Ondřej"_cp},
                     {"erc", "990214/1007"},
                     {"eadr1", "Třebízského 12"_cp},
                     {"eadr2", "53002"},
                     {"eslevapopl", "X"}});
}

void AddDemoStaffCardPresses(std::vector<DemoPress>& presses, int month) {
    // March: a new technician, 00011 Beneš, hired on the 1st on a monthly
    // salary of 36 000 Kč paid to his account, with the tax declaration
    // signed: his card (F4 in "Pracovnici") and his declaration saved, his
    // taxpayer's credit and his payout account.
    if (month == 3) {
        presses.push_back({month, "Button2", "new hire 00011 " + Mm(month), [](ScriptFrontEnd& script) {
                               script.Click("Button2").Wait(20).Click("rbVyber1").Key(kVkReturn).Wait(20);
                               script.Key(FunctionKey(4)).Wait(20);
                               const std::pair<const char*, std::string> fields[] = {
                                   {"Edit1", "00011"}, {"Edit2", "Beneš Ondřej"_cp}, {"Edit3", "0"},
                                   {"Edit4", "14021999"}, {"Edit5", "1007"}, {"Edit6", "Třebízského 12"_cp},
                                   {"Edit7", "Pardubice"}, {"Edit8", "53002"}, {"Edit9", "00200"}, {"Edit10", "01"}, {"Edit11", "02"},
                                   {"Edit12", "01032025"}, {"Edit19", "36000"}, {"Edit32", "1"}, {"Edit33", "1"},
                                   {"Edit34", "01"}, {"Edit36", "0"}, {"Edit38", "8"}};
                               const auto type = [&script](const char* field, const std::string& text) {
                                   script.Click(field).Wait(20).Key(kVkEnd);
                                   for (int i = 0; i < 10; ++i) script.Key(kVkBack);
                                   script.Type(text).Key(kVkDown).Wait(20);
                               };
                               // Each field clicked, its initial text taken back, the value typed.
                               for (const auto& [field, text] : fields) {
                                   type(field, text);
                                   // Leaving the insurer enters the kind of activity:
                                   // Enter there offers its list (an employment,
                                   // the first) and its options (none).
                                   if (std::string_view(field) == "Edit34") {
                                       script.Key(kVkReturn).Wait(20).Click("rbVyber1").Key(kVkReturn).Wait(20);
                                       StaffKeys(script, {FunctionKey(2)});
                                   }
                               }
                               StaffKeys(script, {FunctionKey(2), kVkEscape});
                               QueueDemoHireDeclaration(script);
                           }});
        presses.push_back({month, "Button4", "taxpayer's credit of 00011 " + Mm(month), [](ScriptFrontEnd& script) {
                               script.Click("Button4").Wait(20);
                               TypeItem(script, "00011", "281", "0", "2570");
                               StaffKeys(script, {FunctionKey(2), kVkEscape});
                           }});
        presses.push_back({month, "Button3", "payout account of 00011 " + Mm(month), [](ScriptFrontEnd& script) {
                               script.Click("Button3").Wait(20).Key(FunctionKey(4)).Wait(20).Type("00011")
                                   .Key(kVkDown).Type("2114578002").Key(kVkDown).Type("0300").Key(FunctionKey(2))
                                   .Wait(20).Key(kVkEscape);
                           }});
    }
    // April: an execution on the wage of 00009 Svoboda for a claim of
    // 30 000 Kč of an ordinary creditor ("Nepřednostní"), paid to the
    // executor's account with the case number; the net run takes the
    // seizable part each month until the claim is paid.
    if (month == 4)
        presses.push_back({month, "Button4", "execution of 00009 " + Mm(month), [](ScriptFrontEnd& script) {
                               script.Click("Button4").Wait(20);
                               TypeItem(script, "00009", "64", "0", "30000");
                               // The claim's kind clicked: the list opens on the kind chosen last.
                               script.Click("rbVyber3").Key(kVkReturn).Wait(20);
                               script.Key(kVkDown).Type("2500000006").Key(kVkDown).Type("2010").Key(kVkDown)
                                   .Key(kVkDown).Type("4425").Key(kVkDown).Key(kVkDown).Type("120 EX 4417/25")
                                   .Key(kVkDown).Type("042025").Key(kVkDown).Type("122025").Key(kVkDown).Type("1")
                                   .Key(FunctionKey(2)).Wait(20);
                               StaffKeys(script, {kVkEscape});
                           }});
    // June: the first child of 00007 Marek is born; his child credit
    // (income tax act 586/1992 Sb. § 35c: 15 204 Kč a year for the first
    // child in 2025, 1 267 Kč a month) from the month of the birth.
    if (month == 6) {
        // The child in his card: the name marked with "*" (the credit
        // claimed for him) and the birth number; and in his declaration.
        presses.push_back({month, "Button2", "child of 00007 " + Mm(month), [](ScriptFrontEnd& script) {
                               OpenEmployeeCard(script, 7);
                               script.Click("Edit52").Wait(20).Type("*Marek Adam").Key(kVkDown).Wait(20)
                                   .Click("Edit53").Wait(20).Type("250612/1002").Key(kVkDown).Wait(20);
                               StaffKeys(script, {FunctionKey(2), kVkEscape});
                               SaveDeclaration(script, "00007",
                                               {{"edj1", "Adam"}, {"edp1", "Marek"}, {"erc1", "250612/1002"},
                                                {"eu1", "1"}});
                           }});
        presses.push_back({month, "Button4", "child credit of 00007 " + Mm(month), [](ScriptFrontEnd& script) {
                               script.Click("Button4").Wait(20);
                               TypeItem(script, "00007", "332", "0", "1267");
                               StaffKeys(script, {FunctionKey(2), kVkEscape});
                           }});
    }
    // September: 00003 Kučera leaves on its last day; the leaving date in
    // his card (which cuts his leave of the year to the part of the year
    // he worked).
    if (month == 9)
        presses.push_back({month, "Button2", "leaver 00003 " + Mm(month), [](ScriptFrontEnd& script) {
                               OpenEmployeeCard(script, 3);
                               script.Click("Edit13").Wait(20).Type("30092025").Key(kVkDown).Wait(20);
                               StaffKeys(script, {FunctionKey(2), kVkEscape});
                           }});
    // October: the leaver's standing items go (his taxpayer credit), so
    // that he is no longer in the month's sheets: the list searched for his
    // personal number, his item deleted.
    if (month == 10)
        presses.push_back({month, "Button4", "items of the leaver 00003 " + Mm(month), [](ScriptFrontEnd& script) {
                               script.Click("Button4").Wait(20).Key(kVkHome).Key(FunctionKey(3)).Type("00003")
                                   .Key(FunctionKey(3)).Wait(20);
                               StaffKeys(script, {FunctionKey(8), 'A', kVkEscape});
                           }});
}

// The hours of the agreement worker 00006 Veselá (an agreement to perform
// work at 190 Kč an hour) month by month: 291.5 hours in the year, below
// the 300 hours such an agreement may have (labour code 262/2006 Sb. § 75).
// In April and October her wage is above the limit of the insurance of an
// agreement to perform work (11 500 Kč in 2025: a quarter of the average
// wage, rounded down to 500 Kč; act 187/2006 Sb. § 7a as amended from
// 2025), in July 60.5 hours give 11 495 Kč, just under it.
constexpr const char* kAgreementHours[12] = {"12", "12", "12", "62", "12", "12", "60.5", "12", "12", "61", "12", "12"};

void QueueDemoLeavePaidOut(ScriptFrontEnd& script, std::size_t from) {
    struct Paid {
        const char* leave;
        const char* days;
        const char* hours;
    };
    const Paid lines[] = {{"rbVyber1", "2", "16"}, {"rbVyber2", "15", "120"}};
    for (std::size_t i = from; i < std::size(lines); ++i) {
        const Paid& paid = lines[i];
        script.Key(FunctionKey(4)).Wait(20).Type("00003");
        StaffKeys(script, {kVkDown});
        script.Type("21");
        StaffKeys(script, {kVkDown});
        // The leave chosen, then its days and hours (the hours of this
        // type do not follow the days).
        script.Click(paid.leave).Key(kVkReturn).Wait(100).Type(paid.days);
        StaffKeys(script, {kVkDown});
        script.Type(paid.hours);
        StaffKeys(script, {FunctionKey(2), FunctionKey(2), FunctionKey(2)});
    }
}

void AddDemoStaffWagePresses(std::vector<DemoPress>& presses, int month) {
    // September: the leave 00003 Kučera has not taken is paid out with his
    // last wage (labour code 262/2006 Sb. § 222(2)): the old leave of the
    // year before (2 days, 16 hours) and the new leave cut to the part of
    // the year he worked (15 days, 120 hours), each a line of type 21
    // chosen for its leave, at his average of now (that of the second
    // quarter, written into his card after June's closing), which the
    // dialog offers for either leave.
    if (month == 9)
        presses.push_back({month, "BHM", "leave paid out to 00003 " + Mm(month), [](ScriptFrontEnd& script) {
                               script.Click("BHM").Wait(20);
                               StaffKeys(script, {FunctionKey(2)});
                               QueueDemoLeavePaidOut(script);
                               StaffKeys(script, {kVkEscape});
                           }});
    const std::string typed = kAgreementHours[month - 1];
    // The gross-wage window again on the month offered: a line of the
    // agreement to perform work (type 40) with the hours in its dialog at
    // the rate of her card, stored with the job order offered.
    presses.push_back({month, "BHM", "agreement hours " + Mm(month), [typed](ScriptFrontEnd& script) {
                           script.Click("BHM").Wait(20);
                           StaffKeys(script, {FunctionKey(2)});
                           script.Key(FunctionKey(4)).Wait(20).Type("00006");
                           StaffKeys(script, {kVkDown});
                           script.Type("40");
                           StaffKeys(script, {kVkDown, kVkDown});
                           script.Wait(100).Type(typed);
                           StaffKeys(script, {FunctionKey(2), FunctionKey(2), FunctionKey(2), kVkEscape});
                       }});
}

}  // namespace zido
