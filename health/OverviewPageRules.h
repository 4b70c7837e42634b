// What the health insurers' payment-overview pages show and write, without
// the windows (health/OverviewPages.h): the texts of the VZP, OZP and ČPZP
// pages from the company and the month the closing left in "ZDRP.WRK", the
// VZP form's boxes of the count, the bases and the premium, and the data of
// the insurers' electronic form (OZP and ČPZP) that their PDF form opens.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace zido {

struct tCompany;

// The four keys of an insurer in "ZDRP.WRK" ("VZP", "OBOR", "HUT"): the
// month ("MM. YYYY"), the count, the bases and the premium as the closing
// wrote them; empty when missing.
struct InsurerOverviewKeys {
    std::string month, count, bases, premium;
};
InsurerOverviewKeys ReadInsurerOverviewKeys(std::string_view prefix);

// The month of the last closing's health overview: the processing month
// once its closing is past the overview (step D), the month before it
// otherwise. `stage` is "HM", "CM" or "NR", `step` the closing's letter.
struct OverviewMonth {
    int month = 0, year = 0;
};
OverviewMonth LastOverviewMonth(std::string_view stage, int month, int year, char step);

// An insurer's keys keep the month of the last closing that had employees
// at it. When that lies before the last overview's month, the page is of
// that earlier month: the notice says so ("<insurer> nemá od <the month
// after it> žádného zaměstnance: přehled je za MM/YYYY") and `month` is "MMYYYY",
// for the name of the file offered; both empty when the keys are of the
// last overview's month or hold no month.
struct EarlierOverview {
    std::string notice;
    std::string month;
};
EarlierOverview EarlierOverviewOf(std::string_view insurer, const InsurerOverviewKeys& keys, OverviewMonth last);

// The texts of a page's fields by name, from the company, the insurer's
// keys and today ('DD.MM.YY'). The VZP form has boxes of its own: the post
// code in two parts and the date in three.
enum class InsurerForm { Vzp, Branch };
std::map<std::string, std::string> InsurerPageTexts(InsurerForm form, const tCompany& company,
                                                    const InsurerOverviewKeys& keys, std::string_view today);

// The VZP form's boxes of three digits: the count in six places
// ("epocet", "epoc2"), the bases and the premium in nine ("ezaklad",
// "ezakl2", "ezakl3"; "eodvod", "eodv2", "eodv3"), zeros shown.
std::map<std::string, std::string> VzpPrintBoxes(const InsurerOverviewKeys& keys);

// The electronic form's data of the OZP or ČPZP page, from its fields'
// texts (code page 1250; a missing field is empty): the file as written,
// in UTF-8 without a declaration, every value escaped. The day of filling
// ("ed", DD.MM.RRRR or DDMMRRRR as its box takes it) is written with dots;
// the page refuses one that is no day before anything is written.
std::string InsurerDatasetText(const std::map<std::string, std::string>& fields);
// The same written to the program path whole or not at all; the Windows
// error code (0 when written).
int WriteInsurerDataset(const std::map<std::string, std::string>& fields, std::string_view path);

}  // namespace zido
