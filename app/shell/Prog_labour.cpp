#include "app/shell/Prog_labour.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>

#include "platform/forms/form.h"
#include "platform/forms/keys.h"
#include "services/common/dates.h"
#include "services/common/keyfiles.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/common/words.h"
#include "services/pstr.h"
#include "services/common/ModuleRegistry.h"
#include "registers/Firmpar.h"
#include "ui/base/Handovers.h"
#include "app/shell/Prog_outputs.h"
#include "ui/soub/Soub.h"
#include "ui/rol/rol.h"

namespace zido {

namespace {

constexpr std::string_view kCaption = "Potvrzení pro úřad práce"_cpv;

// The beginning of the employee record, as far as the confirmation reads
// it; the rest of the 1812 bytes is the employee module's.
#pragma pack(push, 1)
struct tEmployeeHead {
    PStr<5> number;
    PStr<30> name;
    std::uint8_t sex;
    PStr<8> birth;  // 'DDMMYYYY'
    PStr<4> suffix;
    PStr<25> street;
    PStr<25> town;
    PStr<5> postcode;
    char gap1[8];
    PStr<8> entry;    // 'DDMMYYYY'
    PStr<8> leaving;  // 'DDMMYYYY'
    char gap2[87];
    PStr<5> activity;  // kind of activity
    char gap3[319];
    PStr<15> wages;  // gross in characters 1 to 8, net in 9 to 15
};
#pragma pack(pop)
static_assert(offsetof(tEmployeeHead, name) == 6 && offsetof(tEmployeeHead, birth) == 38 &&
              offsetof(tEmployeeHead, street) == 52 && offsetof(tEmployeeHead, town) == 78 &&
              offsetof(tEmployeeHead, postcode) == 104 && offsetof(tEmployeeHead, entry) == 118 &&
              offsetof(tEmployeeHead, leaving) == 127 && offsetof(tEmployeeHead, activity) == 223 &&
              offsetof(tEmployeeHead, wages) == 548,
              "the employee fields lie at their offsets of the record");

tEmployeeHead HeadOf(std::span<const char> record) {
    tEmployeeHead head{};
    std::memcpy(&head, record.data(), std::min(record.size(), sizeof head));
    return head;
}

// The key of the kind of the employment relationship: an agreement to
// complete a job ("11..."), an employment (a first digit other than 0), or
// an agreement to perform work.
std::string_view RelationshipKey(std::string_view activity) {
    if (activity.substr(0, 2) == "11") return "edpp";
    if (StrToIntLoose(activity.substr(0, 1)) != 0) return "epp";
    return "edpc";
}

// The firm's data of the company record in the company window's buffer.
LabourOfficeFirm FirmOf(const TfSoub& company) {
    LabourOfficeFirm firm;
    firm.name = company.RecordFieldText("Adr1 - název"_cpv);
    firm.id = company.RecordFieldText("I Č O  firmy"_cpv);
    firm.street = company.RecordFieldText("Adr3 - ulice");
    firm.postcode = company.RecordFieldText("P S Č"_cpv);
    firm.town = company.RecordFieldText("Adr4 - město"_cpv);
    firm.person = company.RecordFieldText("Ekonom-účetní"_cpv);
    firm.phone = company.RecordFieldText("Telefon");
    return firm;
}

// Prepares the confirmation of the employee of the list's current row and
// shows the page.
void Confirm(TfRol& employees, const std::function<TfSoub*()>& loadCompany,
             const std::function<forms::Form*()>& page) {
    employees.ReadRecord(employees.GetCurrentRow());
    std::span<const char> record;
    if (const auto* file = dynamic_cast<const TfSoub*>(&employees)) record = file->RecordBuffer();

    const std::string keys = DataPath(kLabourOfficeFile);
    if (const std::string office = LabourOfficeSetting(); !office.empty()) ParSet(keys, "eupr", office);

    if (TfSoub* company = loadCompany()) {
        // Without a current record the buffer is taken as the window loaded it.
        if (company->GetCurrentRow() >= 1 && company->GetCurrentRow() <= company->GetRowCount())
            company->ReadRecord(company->GetCurrentRow());
        for (const auto& [key, value] : FirmKeys(FirmOf(*company))) ParSet(keys, key, value);
        company->Finish();
    }

    for (const auto& [key, value] : EmployeeKeys(record, DdmmyyToDotted(ParseDate6(TodayText()))))
        ParSet(keys, key, value);
    // The page reads the key file.
    ParFlush();

    if (forms::Form* shown = page()) {
        shown->ShowModal();
        shown->Close();
    }
    // What the page confirmed (its boxes, the company's parameters set from
    // it) is on disk when the confirmation ends, as at the end of a module.
    ParFlush();
}

}  // namespace

std::string ConfirmationDate(std::string_view date) {
    // No date (an employee still employed has no leaving date) leaves the
    // box empty: "00.00.0000" or ".." on the paper is no date.
    if (date.find_first_not_of(" 0") == std::string_view::npos) return {};
    auto part = [date](std::size_t at, std::size_t n) {
        return at < date.size() ? std::string(date.substr(at, n)) : std::string();
    };
    return part(0, 2) + "." + part(2, 2) + "." + part(4, 4);
}

std::vector<std::pair<std::string, std::string>> FirmKeys(const LabourOfficeFirm& firm) {
    return {
        {"efirma", firm.name},
        {"eICO", firm.id},
        {"eadr", CutBlanksRight(firm.street) + ", " + firm.postcode + " " + CutBlanksRight(firm.town)},
        {"ezprac", firm.person},
        {"etel", firm.phone},
    };
}

std::vector<std::pair<std::string, std::string>> EmployeeKeys(std::span<const char> employee, std::string_view today) {
    const tEmployeeHead e = HeadOf(employee);
    std::vector<std::pair<std::string, std::string>> keys = {
        {"edne", std::string(today)},
        {"ejm", e.name.str()},
        {"enar", ConfirmationDate(e.birth.view())},
        {"ebydl", CutBlanksRight(e.street.view()) + " " + CutBlanksRight(e.town.view()) + "," + e.postcode.str()},
        {"enast", ConfirmationDate(e.entry.view())},
        {"eprop", ConfirmationDate(e.leaving.view())},
        {"eod1", ConfirmationDate(e.entry.view())},
        {"edo1", ConfirmationDate(e.leaving.view())},
    };
    const std::string_view marked = RelationshipKey(e.activity.view());
    for (const char* key : {"epp", "edpc", "edpp", "esps", "espb"})
        keys.emplace_back(key, key == marked ? "X" : " ");
    keys.emplace_back("eo3", "X");

    const std::string net = std::string(e.wages.view().substr(std::min<std::size_t>(8, e.wages.size())));
    const std::string amount = FormatNum("########", Real48(static_cast<long double>(StrToFloatLoose(net))));
    keys.emplace_back("ecmzda", amount);
    keys.emplace_back("eslovy", AmountInWords(Real48(static_cast<long double>(StrToFloatLoose(amount)))));
    return keys;
}

void LabourOfficeCommand() {
    const auto* employees = Modules().Find(handover::kEmployeeList);
    const auto* company = Modules().Find(handover::kLoadCompany);
    const auto* page = Modules().Find(handover::kLabourOfficePage);
    if (!employees || !company || !page) {
        ShowNotAvailable(kCaption);
        return;
    }
    TfRol* list = (*employees)("pr2000.dta");
    if (!list) return;
    for (;;) {
        list->ShowModal();
        if (list->GetKeyCode() != forms::kVkReturn) break;
        Confirm(*list, *company, *page);
    }
    list->Finish();
}

void InstallLabourOfficeCommand() {
    Modules().Register(handover::kLabourOfficeCommand, [] { LabourOfficeCommand(); });
}

}  // namespace zido
