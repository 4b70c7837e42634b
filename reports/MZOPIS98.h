// The yearly list of the company's partners and members of its statutory
// body for the district social-security office (menu item 11, report
// "MZ98"): for every such person and every month of the chosen year in
// which the person belonged to the company, whether a wage or remuneration
// was paid, whether an item of key 110 exists, and whether the company paid
// the social-insurance levy of the month. Persons are chosen by worker
// category before 2009 and by their activity kind from 2009.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "registers/MzFma.h"
#include "services/common/Result.h"
#include "services/cp.h"
#include "services/pstr.h"
#include "services/record.h"

namespace zido {

inline constexpr std::string_view kPartnersReport = "MZ98";
// The year from which the activity kind selects the persons.
inline constexpr int kPartnersByActivityYear = 2009;
// The most categories a list before 2009 takes.
inline constexpr std::size_t kPartnersCategories = 10;
inline constexpr std::string_view kPartnersMonthTitle =
    "Označte  měsíce za které org.dluží odvod na sociální poj.-označ myší nebo kl.Mezera"_cpv;

#pragma pack(push, 1)
// One person and month of the list.
struct tPartnerMonth {
    PStr<2> month;  // "01" to "12"
    PStr<5> personalNo;
    PStr<30> name;
    PStr<10> birthNo;   // 'YYMMDD' (a woman's month + 50) and the suffix
    PStr<8> hireDate;   // 'DDMMYYYY'
    PStr<3> paid;       // "ANO" or "NE "
    PStr<3> key110;     // "ANO" or "NE "
    char unused[4];
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tPartnerMonth, 72);

// The levy marks of the months: "NE " for a month whose levy the company
// owes, "ANO" for the others; empty before the user first confirmed them.
using tLevyMarks = std::array<std::string, 13>;

// What one list is made of.
struct tPartnersChoice {
    int year = 0;
    int processingYear = 0;   // of the processing stage
    int processingMonth = 0;
    std::string employeeFile;    // the year's, or "pr2000.dta" for the processing year
    std::string cumulativeFile;  // the year's, or "mlnar.dta"
    std::vector<std::string> categories;  // before 2009, two digits each
    tLevyMarks marks;
    tCompany company{};
};

// The first and last month of the year in which an employee belonged to
// the company as the list counts them (0 for none).
struct tPartnerMonths {
    int from = 0, to = 0;
};
tPartnerMonths PartnerMonths(std::string_view hireDate, std::string_view leaveDate, int year, int processingYear,
                             int processingMonth);
// Whether an employee is a partner or statutory member by the activity kind.
bool PartnerByActivity(std::string_view activityKind);

// Writes the list (shown by the caller): false with the message when a
// file cannot be read or the sort fails; no report then.
Status WritePartnersList(const tPartnersChoice& choice);

class TfMZOPIS98 {
public:
    inline static constexpr std::string_view kCaption = "Výpis společníků pro OSSZ"_cpv;
    // The year, the categories, the months, the list, shown at the end.
    void delej();
    // The marks of the run, kept from the last confirmed month dialog.
    const tLevyMarks& Marks() const { return marks_; }
    void ForgetMarks() { marks_ = {}; }

private:
    tLevyMarks marks_;
};
TfMZOPIS98& fMZOPIS98();

}  // namespace zido
