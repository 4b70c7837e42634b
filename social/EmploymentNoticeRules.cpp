#include "social/EmploymentNoticeRules.h"

#include <cstring>
#include <unordered_map>

#include "registers/Splitters.h"
#include "services/common/csv.h"
#include "services/common/dates.h"
#include "services/common/identifiers.h"
#include "services/common/numbers.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido {

namespace {

// Characters `from` to `to` (from 1) of a text, blanks past its end.
std::string NoticePart(std::string_view text, std::size_t from, std::size_t to) {
    std::string t(text);
    t.resize(std::max(t.size(), to), ' ');
    return t.substr(from - 1, to - from + 1);
}

template <std::size_t N>
std::string Full(const PStr<N>& f) {
    return FitText(f.view(), N);
}

// 'DDMMYYYY' as 'YYYYMMDD' for comparisons; a blank date gives blanks,
// which come before any date.
std::string Ymd(std::string_view date) {
    const std::string d = FitText(date, 8);
    return d.substr(4, 4) + d.substr(2, 2) + d.substr(0, 2);
}

int Action(const tEmploymentNotice& n) { return StrToIntLoose(n.action.view()); }

bool Blank(std::string_view text) { return CutBlanks(text).empty(); }

std::string WhoPrefix(const tEmploymentNotice& n) {
    return CutBlanksRight(n.firstName.view()) + " " + CutBlanksRight(n.surname.view());
}

}  // namespace

tEmploymentNotice BlankNotice() {
    tEmploymentNotice n{};
    auto* bytes = reinterpret_cast<char*>(&n);
    for (const RecordField& f : kEmploymentNoticeFields) {
        bytes[f.offset] = static_cast<char>(f.Width());
        std::memset(bytes + f.offset + 1, ' ', static_cast<std::size_t>(f.Width()));
    }
    return n;
}

bool NoticeDeleted(const tEmploymentNotice& n) { return n.firstName.view().starts_with(kDeletedNoticeMark); }

void FillNoticeFromEmployee(tEmploymentNotice& n, const tEmployee& e, const NoticeFillSources& sources) {
    SetNoticeField(n.personalNo, e.personalNo.view());
    const SplitNameParts name = SplitName(e.name.view());
    SetNoticeField(n.surname, name.surname);
    SetNoticeField(n.firstName, name.firstName);
    SetNoticeField(n.title, name.rest);
    SetNoticeField(n.birthDate, e.birthDate.view());

    // The birth number from the birth date and the suffix; a woman's month
    // is raised by 50. An "X" suffix means the office assigned a number. A
    // card without a suffix holds no birth number (a foreigner without a
    // Czech one): the six digits of his birth date are none, and he is
    // filed without it.
    const std::string bd = FitText(e.birthDate.view(), 8);
    std::string birthNo;
    if (Blank(e.birthNoSuffix.view()))
        birthNo.clear();
    else if (UpperCz(RemoveBlanks(e.birthNoSuffix.view())) != "X")
        birthNo = (bd.substr(6, 2) + bd.substr(2, 2) + bd.substr(0, 2) + e.birthNoSuffix.str()).substr(0, 10);
    else
        birthNo = ("X" + e.assignedBirthNo.str()).substr(0, 10);
    if (e.sex == 1 && birthNo.size() >= 3) birthNo[2] = static_cast<char>(birthNo[2] + 5);
    if (UpperCz(e.birthNoSuffix.view().substr(0, 1)) == "X") {
        birthNo = e.assignedBirthNo.str();
        if (const auto slash = birthNo.find('/'); slash != std::string::npos) birthNo.erase(slash, 1);
    }
    SetNoticeField(n.birthNo, birthNo);
    SetNoticeField(n.sex, e.sex == 1 ? "Ž"_cp : "M");

    const SplitStreetParts street = SplitStreet(e.street.view());
    SetNoticeField(n.street, street.streetName);
    SetNoticeField(n.houseNo, street.houseNo);
    SetNoticeField(n.birthSurname, e.birthName.view());
    SetNoticeField(n.town, e.town.view());
    SetNoticeField(n.postCode, e.postCode.view());
    SetNoticeField(n.birthPlace, e.birthPlace.view());
    SetNoticeField(n.changeDate, "");

    const std::string kind = FitText(e.activityKind.view(), 5);
    std::string activity = kind.substr(0, 1);
    if (kind.starts_with("11")) activity = AgreementCode(kind);
    const std::string kind2 = kind.substr(0, 2);
    if (kind2 == "10") activity = "9";
    if (kind2 == "91" || kind2 == "92" || kind2 == "93" || kind2 == "94") activity = "1";
    SetNoticeField(n.activity, activity);

    SetNoticeField(n.startDate, EmploymentStart(e));
    std::string end = e.leaveDate.str();
    if (end == "00000000") end.clear();
    // An agreement's end agreed beforehand is not an end yet.
    if (kind.starts_with("11") && !Blank(end) &&
        Ymd(ParseDate8Raw(sources.preparationDate)) < Ymd(end))
        end.clear();
    SetNoticeField(n.endDate, end);
    SetNoticeField(n.action, Blank(end) ? "1" : "2");

    // The state of his citizenship as the card names it; a card without
    // one is a Czech's.
    const std::string cardState = UpperCz(CutBlanks(e.citizenship.view()).substr(0, 2));
    SetNoticeField(n.state, cardState.empty() ? std::string("CZ") : cardState);
    SetNoticeField(n.workState, sources.companyState);

    const std::string pension = FitText(e.pension.view(), 15);
    const bool pensioner = std::string_view("128ABC").find(pension[0]) != std::string_view::npos;
    SetNoticeField(n.pensionKind, pensioner ? pension.substr(0, 1) : " ");
    SetNoticeField(n.pensionSince, pensioner ? pension.substr(3, 8) : "");

    // His citizenship is the one his card names, whatever his birth number;
    // a card that names none makes a holder of a Czech birth number Czech.
    const std::string suffix = CutBlanksRight(e.birthNoSuffix.view());
    if (!cardState.empty())
        SetNoticeField(n.citizenship, cardState);
    else if (!suffix.empty() && UpperCz(suffix) != "X")
        SetNoticeField(n.citizenship, "CZ");
    SetNoticeField(n.earlierSurnames, e.formerSurname.view());

    std::string office = ListValue("Pošta"_cp, e.linkText.view(), "").substr(0, 5);
    if (Blank(office)) office = RemoveBlanks(n.town.view()).substr(0, 5);
    SetNoticeField(n.postOffice, office);

    SetNoticeField(n.czStreet, e.czStreet.view());
    SetNoticeField(n.czHouseNo, e.czHouseNo.view());
    SetNoticeField(n.czTown, e.czTown.view());
    SetNoticeField(n.czPostCode, e.czPostCode.view());
    SetNoticeField(n.czPostOffice, e.czPostOffice.view());
    SetNoticeField(n.smallScope, kind[2] == 'M' ? "A" : "N");

    SetNoticeField(n.foreignInsName, e.foreignInsName.view());
    SetNoticeField(n.foreignInsStreet, e.foreignInsStreet.view());
    SetNoticeField(n.foreignInsHouseNo, e.foreignInsHouseNo.view());
    SetNoticeField(n.foreignInsTown, e.foreignInsTown.view());
    SetNoticeField(n.foreignInsPostCode, e.foreignInsPostCode.view());
    SetNoticeField(n.foreignInsState, e.foreignInsState.view());
    SetNoticeField(n.foreignInsNumber, e.foreignInsNumber.view());

    for (const tHealthInsurer& insurer : sources.insurers)
        if (StrToIntLoose(insurer.insurerNo.view()) == e.healthInsurer) {
            SetNoticeField(n.healthInsurerCode, insurer.insurerCode.view());
            break;
        }

    // The free field holds the severance: its multiple and its amount.
    const std::string free = FitText(e.freeField.view(), 30);
    const std::string severanceAmount = RemoveBlanks(free.substr(3, 10));
    SetNoticeField(n.severanceMonths, RemoveBlanks(free.substr(0, 2)));
    SetNoticeField(n.employmentKind,
                   std::string_view("MNOPQRS").find(n.activity.view()[0]) != std::string_view::npos ? "2" : "1");
    SetNoticeField(n.severanceDue, StrToIntLoose(n.severanceMonths.view()) != 0 ? "A" : "N");
    SetNoticeField(n.severancePaid, StrToIntLoose(severanceAmount) != 0 ? "A" : "N");
    SetNoticeField(n.averageNetIncome, RemoveBlanks(NoticePart(e.grossNet.view(), 9, 15)));

    // The employment itself is the first period of pension insurance.
    if (n.activity.view() != "T" && kind[2] != 'M' && kind[4] != 'S') {
        SetNoticeField(n.period1From, n.startDate.view());
        SetNoticeField(n.period1To, n.endDate.view());
    }
    SetNoticeField(n.education, UpperCz(e.education.view().substr(0, std::min<std::size_t>(1, e.education.size()))));
}

int FillAllNotices(std::vector<tEmploymentNotice>& notices, const std::vector<tEmployee>& employees, bool overwrite,
                   const NoticeFillSources& sources) {
    // The notices by personal number; a live notice before a deleted one of
    // the same number.
    std::unordered_map<std::string, std::size_t> at;
    for (std::size_t i = 0; i < notices.size(); ++i) {
        const std::string key = CutBlanks(notices[i].personalNo.view());
        const auto it = at.find(key);
        if (it == at.end() || !NoticeDeleted(notices[i])) at[key] = i;
    }
    int filled = 0;
    for (const tEmployee& e : employees) {
        const std::string key = CutBlanks(e.personalNo.view());
        const auto it = at.find(key);
        if (it != at.end() && !NoticeDeleted(notices[it->second]) && !overwrite) continue;
        if (StrToIntLoose(e.activityKind.view()) == 10) continue;
        if (it == at.end()) {
            notices.push_back(BlankNotice());
            at[key] = notices.size() - 1;
            FillNoticeFromEmployee(notices.back(), e, sources);
        } else {
            FillNoticeFromEmployee(notices[it->second], e, sources);
        }
        ++filled;
    }
    return filled;
}

int CheckNoticeBirthNumber(std::string_view birthNo, std::string_view birthDate) {
    std::string rn = FitText(birthNo, 10);
    const std::string bd = FitText(birthDate, 8);
    const int year = StrToIntLoose(bd.substr(4, 4));
    int code = 0;
    // The program's one test of the check digit, with the numbers of up to
    // 1985 whose first nine digits leave 10 and whose last digit is 0.
    if (year >= 1954 && !CheckBirthNumber(CutBlanksRight(rn))) code = 3;
    if (rn[2] == '5') rn[2] = '0';
    if (rn[2] == '6') rn[2] = '1';
    if (DateInvalid(SwapDate6(rn.substr(0, 6)))) code = 1;
    if (rn.substr(0, 6) != bd.substr(6, 2) + bd.substr(2, 2) + bd.substr(0, 2)) code = 4;
    const std::size_t length = CutBlanksRight(rn).size();
    if ((year > 1953 && length != 10) || (year < 1954 && length != 9)) code = 2;
    return code;
}

NoticeCheck CheckNoticeBirthNumberOf(const tEmploymentNotice& n) {
    NoticeCheck c;
    c.code = CheckNoticeBirthNumber(n.birthNo.view(), n.birthDate.view());
    static constexpr std::string_view kTexts[] = {
        {},
        " - chyba v rodném čísle - prvních 6 znaků neodpovídá formátu data narození"_cpv,
        " - chyba v rodném čísle - chybná délka"_cpv,
        " - chyba v rodném čísle - není dělitelné 11"_cpv,
        " - chyba v rodném čísle - prvních 6 znaků neodpovídá datu narození"_cpv,
    };
    if (c.code != 0) c.messages.push_back(WhoPrefix(n) + std::string(kTexts[c.code]));
    return c;
}

NoticeCheck CheckAddressesAndDates(const tEmploymentNotice& n, std::string_view preparationDate) {
    NoticeCheck c;
    const auto fail = [&c](int code, std::string message) {
        c.code = code;
        c.messages.push_back(std::move(message));
    };
    const std::string who = WhoPrefix(n);
    const std::string state = CutBlanks(n.state.view());
    if (state != "CZ" && UpperCz(StripDiacritics(state)) != "CR") {
        if (Blank(n.czStreet.view())) fail(1, who + " - neúplné bydl.v ČR (ulice)"_cp);
        if (Blank(n.czHouseNo.view())) fail(2, who + " - neúplné bydl.v ČR (číslo domu)"_cp);
        if (Blank(n.czTown.view())) fail(3, who + " - neúplné bydl.v ČR (obec)"_cp);
        if (Blank(n.czPostCode.view())) fail(4, who + " - neúplné bydl.v ČR (PSČ)"_cp);
    }
    const std::string insurerState = CutBlanks(n.foreignInsState.view());
    if (!insurerState.empty() && insurerState != "CZ") {
        if (Blank(n.foreignInsName.view())) fail(10, who + " - neúplné údaje cizozem.poj. (název)"_cp);
        if (Blank(n.foreignInsStreet.view())) fail(11, who + " - neúplné údaje cizozem.poj.(ulice)"_cp);
        if (Blank(n.foreignInsHouseNo.view())) fail(12, who + " - neúplné údaje cizozem.poj.(číslo domu)"_cp);
        if (Blank(n.foreignInsTown.view())) fail(13, who + " - neúplné údaje cizozem.poj.(obec)"_cp);
        if (Blank(n.foreignInsPostCode.view())) fail(14, who + " - neúplné údaje cizozem.poj.(PSČ)"_cp);
        if (Blank(n.foreignInsState.view())) fail(15, who + " - neúplné údaje cizozem.poj.(stát)"_cp);
    }
    const bool kind = !Blank(n.pensionKind.view());
    const bool since = !Blank(n.pensionSince.view());
    if (kind && !since) fail(38, "Chybí datum od kdy je pobírán důchod"_cp);
    if (!kind && since) fail(39, "Chybí kód důchodu."_cp);
    // The order of the dates only with an end that is a date: a zero end is
    // no end (the dates' own check names it), not one before the start.
    if (!StoredDateToIso(n.endDate.view()).empty()) {
        const std::string prepared = Ymd(ParseDate8Raw(preparationDate));
        const std::string start = Ymd(n.startDate.view());
        if (Ymd(n.endDate.view()) < start) fail(20, "CHYBA: Datum propuštění je menší než datum nástupu"_cp);
        if (prepared < start)
            fail(21, "CHYBA: Datum nástupu do zaměstnání je vyšší než datum vyplnění Oznámení"_cp);
        if (prepared < Ymd(n.pensionSince.view()))
            fail(22, "CHYBA: Datum pobírání důchodu je vyšší než datum vyplnění Oznámení"_cp);
    }
    return c;
}

bool NoticeReportsChange(const tEmploymentNotice& n) {
    const int a = Action(n);
    return a == 3 || a == 5 || a == 6 || a == 9 || a == 10;
}

NoticeCheck CheckNoticeDates(const tEmploymentNotice& n) {
    NoticeCheck c;
    const auto none = [&c, &n](int code, std::string_view what, std::string_view box, std::string_view date) {
        if (!StoredDateToIso(date).empty()) return;
        c.code = code;
        c.messages.push_back(WhoPrefix(n) + " - " + MissingDateText(what, {{box, date}}));
        c.datesMissing = true;
    };
    if (Action(n) == 1) none(kNoticeStartMissing, "datum nástupu"_cpv, "Datum nástupu"_cpv, n.startDate.view());
    if (Action(n) == 2) none(kNoticeEndMissing, "datum skončení"_cpv, "Datum prop.", n.endDate.view());
    if (NoticeReportsChange(n))
        none(kNoticeChangeDateMissing, "datum platnosti změny (opravy)"_cpv, "Opr./změna ze"_cpv, n.changeDate.view());
    none(kNoticeBirthDateMissing, "datum narození"_cpv, "Datum narození"_cpv, n.birthDate.view());
    return c;
}

NoticeCheck CheckNotice(const tEmploymentNotice& n, std::string_view preparationDate) {
    NoticeCheck result;
    const std::string state = CutBlanks(n.state.view());
    if (state == "CZ" || UpperCz(StripDiacritics(state)) == "CR") result = CheckNoticeBirthNumberOf(n);
    for (NoticeCheck part : {CheckAddressesAndDates(n, preparationDate), CheckNoticeDates(n)}) {
        result.code = std::max(result.code, part.code);
        result.datesMissing = result.datesMissing || part.datesMissing;
        for (std::string& m : part.messages) result.messages.push_back(std::move(m));
    }
    return result;
}

std::string NoticeLeftOutMessage(const tEmploymentNotice& n) {
    return WhoPrefix(n) + " - oznámení nezařazeno do souboru, doplňte chybějící datum"_cp;
}

int NoticeFormVersion(const tEmploymentNotice& n) {
    static constexpr std::string_view kNewForm = "20220401";
    if ((Action(n) == 1 && Ymd(n.startDate.view()) >= kNewForm) || Ymd(n.endDate.view()) >= kNewForm ||
        Ymd(n.changeDate.view()) >= kNewForm)
        return 2022;
    return 2009;
}

std::string DottedToDate8(std::string_view typed) {
    std::string t = RemoveBlanks(typed);
    if (t.empty()) return t;
    if (t.size() < 3 || (t[1] != '.' && t[2] != '.')) return t;
    std::string day, rest;
    if (t[1] == '.') {
        day = "0" + t.substr(0, 1);
        rest = t.substr(2);
    } else {
        day = t.substr(0, 2);
        rest = t.substr(3);
    }
    std::string month, year;
    if (rest.size() > 1 && rest[1] == '.') {
        month = "0" + rest.substr(0, 1);
        year = rest.substr(2);
    } else {
        month = rest.substr(0, 2);
        year = rest.size() > 3 ? rest.substr(3) : std::string();
    }
    year = year.substr(0, 4);
    // A letter O typed for the zero of the decade.
    for (char& c : year)
        if (c == 'O') c = '0';
    return day + month + year;
}

std::string DateToShortDotted(std::string_view date) {
    const std::string d = FitText(date, 8);
    std::string out;
    if (const int day = StrToIntLoose(d.substr(0, 2)); day != 0) out += std::to_string(day) + ".";
    if (const int month = StrToIntLoose(d.substr(2, 2)); month != 0) out += std::to_string(month) + ".";
    return out + d.substr(4, 4);
}

std::string PostcodeShown(std::string_view postcode) {
    const std::string p = RemoveBlanks(postcode);
    return p.size() == 5 ? p.substr(0, 3) + " " + p.substr(3, 2) : p;
}

std::string BirthNumberShown(std::string_view birthNo) {
    const std::string b = FitText(RemoveBlanks(birthNo), 11);
    const char c = b[6];
    return b.substr(0, 6) + (c == '-' || c == '/' || c == '\\' ? b.substr(7, 4) : b.substr(6, 4));
}

std::string PreparationDayShown(std::string_view typed) {
    if (const std::string digits = TypedDateDigits(typed, 8); !TypedDate8Invalid(digits))
        return DdmmyyyyToDotted(digits);
    if (const std::string digits = TypedDateDigits(typed, 6); !TypedDate6Invalid(digits))
        return DdmmyyToDotted(digits);
    return std::string(typed);
}

namespace {

// A date of the notice as the page's date box takes it: a day of the
// calendar in the form the page prints it, D.M.RRRR or, for the periods of
// insurance, DDMMRRRR as stored; a stored date that is no day, as no date,
// leaves the box blank.
std::string NoticeDayShown(std::string_view stored, bool shortDotted = true) {
    const std::string iso = StoredDateToIso(stored);
    if (iso.empty()) return {};
    const std::string day = iso.substr(8, 2) + iso.substr(5, 2) + iso.substr(0, 4);
    return shortDotted ? DateToShortDotted(day) : day;
}

}  // namespace

NoticePageValues NoticePages(const tEmploymentNotice& n, const tFirmReportData& c, std::string_view preparationDate) {
    NoticePageValues v;
    auto& p = v.page1;
    const int a = Action(n);
    const auto put = [&p](const char* name, std::string value) { p.emplace_back(name, std::move(value)); };
    put("etyp", n.action.str());
    put("eplatnost", NoticeReportsChange(n) ? NoticeDayShown(n.changeDate.view())
                                                                      : std::string(10, ' '));
    put("ekod", c.osszDistrict.str());
    put("eossz", c.osszName.str());
    put("enastup", NoticeDayShown(n.startDate.view()));
    put("ekonec", a == 2 ? NoticeDayShown(n.endDate.view()) : " ");
    put("eprijm", n.surname.str());
    put("ejm", n.firstName.str());
    put("etitl", n.title.str());
    put("edatnar", NoticeDayShown(n.birthDate.view()));
    put("erc", BirthNumberShown(n.birthNo.view()));
    put("erodprij", n.birthSurname.str());
    const bool start = a == 1;
    const auto startOnly = [&](const char* name, std::string value) { put(name, start ? std::move(value) : ""); };
    startOnly("eulice", n.street.str());
    startOnly("ecd", n.houseNo.str());
    startOnly("emxz", n.sex.str());
    startOnly("emistonar", n.birthPlace.str());
    startOnly("eobec", n.town.str());
    startOnly("epsc", PostcodeShown(n.postCode.view()));
    startOnly("eposta", n.postOffice.str());
    startOnly("estat", n.state.str());
    startOnly("eobc", n.citizenship.str());
    startOnly("epuvprij", n.earlierSurnames.str());
    startOnly("ekulice", n.contactStreet.str());
    startOnly("ekcd", n.contactHouseNo.str());
    startOnly("ekobec", n.contactTown.str());
    startOnly("ekpsc", PostcodeShown(n.contactPostCode.view()));
    startOnly("ekposta", n.contactPostOffice.str());
    startOnly("ekstat", n.contactState.str());
    startOnly("ecrulice", n.czStreet.str());
    startOnly("ecrcd", n.czHouseNo.str());
    startOnly("ecrobec", n.czTown.str());
    startOnly("ecrpsc", PostcodeShown(n.czPostCode.view()));
    startOnly("ecrposta", n.czPostOffice.str());
    put("efirma", (CutBlanksRight(c.orgName.view()) + "," + CutBlanksRight(c.streetName.view()) + " " +
                   CutBlanksRight(c.houseNumber.view()) + "," + CutBlanksRight(c.townName.view()) + "," +
                   c.postCode.str())
                      .substr(0, 144));
    put("evs", c.varSymbol.str());
    put("eico", c.ico.str());
    put("ecin", n.activity.str());
    const bool marks = a == 1 || a == 6;
    put("emalya", marks && n.smallScope.view() == "A" ? "x" : " ");
    put("emalyne", marks && n.smallScope.view() != "A" ? "x" : " ");
    put("estatprace", n.workState.str());
    put("evsnovy", a == 6 ? n.newVarSymbol.str() : "");
    startOnly("edruhduch", n.pensionKind.str());
    startOnly("educhod", NoticeDayShown(n.pensionSince.view()));
    const bool foreign = a == 1 || a == 9 || a == 10;
    const auto foreignOnly = [&](const char* name, std::string value) { put(name, foreign ? std::move(value) : ""); };
    foreignOnly("ecps", n.foreignInsCode.str());
    foreignOnly("ecpnazev", n.foreignInsName.str());
    foreignOnly("ecpulice", n.foreignInsStreet.str());
    foreignOnly("ecpcd", n.foreignInsHouseNo.str());
    foreignOnly("ecpobec", n.foreignInsTown.str());
    foreignOnly("ecpposta", n.foreignInsPostCode.str());
    foreignOnly("ecpcislo", n.foreignInsNumber.str());
    foreignOnly("ecpstat", n.foreignInsState.str());
    const bool bodies = a == 1 || a == 9;
    put("ekodzp", bodies ? n.healthInsurerCode.str() : "");
    put("eminnazev", bodies ? n.formerSicknessBody.str() : "");
    put("esoucnazev", bodies ? n.presentSicknessBody.str() : "");
    put("eppril", "");
    put("edatum", PreparationDayShown(preparationDate));

    // Page 2 of the 2022 form: the end of the employment.
    auto& q = v.page2;
    const auto put2 = [&q](std::string name, std::string value) { q.emplace_back(std::move(name), std::move(value)); };
    for (const char* name : {"eduvod", "edruh", "eprumCM", "eoa", "eon", "eva", "evn", "eduvpp", "eduvsp", "eodst1",
                             "eodst2", "eduvso", "eodch", "eodbyt"})
        put2(name, "");
    for (int k = 1; k <= 12; ++k) {
        put2("epojod" + std::to_string(k), "");
        put2("epojdo" + std::to_string(k), "");
    }
    if (a != 2) return v;
    put2("eduvod", n.dataNotGivenReason.str());
    if (!Blank(n.dataNotGivenReason.view())) return v;
    put2("edruh", n.employmentKind.str());
    put2("eprumCM", n.averageNetIncome.str());
    const auto yesNo = [&](const char* yes, const char* no, std::string_view answer) {
        if (answer == "A") {
            put2(yes, "X");
            put2(no, " ");
        } else if (answer == "N") {
            put2(yes, " ");
            put2(no, "X");
        }
    };
    yesNo("eoa", "eon", n.severanceDue.view());
    yesNo("eva", "evn", n.severancePaid.view());
    const int months = StrToIntLoose(n.severanceMonths.view());
    if (n.employmentKind.view() == "1") {
        put2("eduvpp", n.endReason.str());
        if (months > 0) put2(months > 3 ? "eodst2" : "eodst1", n.severanceMonths.str());
    }
    if (n.employmentKind.view() == "2") {
        put2("eduvsp", n.endReason.str());
        if (months > 0) put2(months > 3 ? "eodbyt" : "eodch", n.severanceMonths.str());
    }
    const PStr<10>* periods[] = {&n.period1From, &n.period1To, &n.period2From, &n.period2To,
                                 &n.period3From, &n.period3To, &n.period4From, &n.period4To};
    for (int k = 0; k < 4; ++k) {
        put2("epojod" + std::to_string(k + 1), NoticeDayShown(periods[2 * k]->view(), false));
        put2("epojdo" + std::to_string(k + 1), NoticeDayShown(periods[2 * k + 1]->view(), false));
    }
    return v;
}

namespace {

// A report line built of pieces, a piece with a length cut so that the
// line is at most that long.
struct LineBuilder {
    std::string line;
    LineBuilder& Add(std::string_view piece) {
        line += piece;
        return *this;
    }
    LineBuilder& Add(std::string_view piece, std::size_t upTo) {
        line += piece;
        if (line.size() > upTo) line.resize(upTo);
        return *this;
    }
};

}  // namespace

std::vector<std::string> NoticeTranscript(const tEmploymentNotice& n, const tFirmReportData& c,
                                          std::string_view preparationDate, int number) {
    std::vector<std::string> out;
    const auto dotted10 = [](std::string_view date) { return FitText(DateToShortDotted(date), 10); };
    LineBuilder l;
    l.Add("    Akce: ").Add(Full(n.action), 12).Add("                       Oprava údajů ze dne: "_cp, 56);
    l.Add(dotted10(n.changeDate.view())).Add(Spaces(30)).Add("(poř.č.:"_cp).Add(FormatNum("####", Real48(number)));
    l.Add(")");
    out.push_back(l.line);
    out.push_back(LineBuilder{}
                      .Add("Kód OSSZ: "_cp)
                      .Add(Full(c.osszDistrict), 13)
                      .Add("     Název OSSZ: "_cp, 30)
                      .Add(Full(c.osszName), 130)
                      .line);
    out.push_back("1. Datum nástupu: "_cp + dotted10(n.startDate.view()) + "            Datum ukončení: "_cp +
                  dotted10(n.endDate.view()));
    out.push_back(LineBuilder{}
                      .Add("2. Příj.: "_cp)
                      .Add(Full(n.surname), 60)
                      .Add(" Jm.: ", 66)
                      .Add(Full(n.firstName), 116)
                      .Add(" Tit.: ", 123)
                      .Add(Full(n.title), 153)
                      .line);
    out.push_back("    Nar.: " + dotted10(n.birthDate.view()) + Spaces(40) + "  RČ: "_cp + Full(n.birthNo));
    out.push_back(LineBuilder{}
                      .Add("3. Ulice: ")
                      .Add(Full(n.street), 60)
                      .Add("  Čís.d.: "_cp, 70)
                      .Add(Full(n.houseNo), 82)
                      .Add("            Pohl.: ", 101)
                      .Add(Full(n.sex), 102)
                      .line);
    out.push_back(LineBuilder{}
                      .Add("    Obec: ")
                      .Add(Full(n.town), 60)
                      .Add("   Pošta: "_cp, 70)
                      .Add(Full(n.postOffice), 75)
                      .Add("     PSČ: "_cp, 85)
                      .Add(Full(n.postCode), 96)
                      .Add("  Stát: "_cp, 104)
                      .Add(Full(n.state), 106)
                      .Add("  R.příj.: "_cp, 117)
                      .Add(Full(n.birthSurname), 167)
                      .line);
    out.push_back(LineBuilder{}
                      .Add("  KA-Ul.: ")
                      .Add(Full(n.contactStreet), 60)
                      .Add("  Čís.d.: "_cp, 70)
                      .Add(Full(n.contactHouseNo), 82)
                      .Add("          Místo nar.: "_cp, 104)
                      .Add(Full(n.birthPlace), 154)
                      .line);
    out.push_back(LineBuilder{}
                      .Add("    Obec: ")
                      .Add(Full(n.contactTown), 60)
                      .Add("   Pošta: "_cp, 70)
                      .Add(Full(n.contactPostOffice), 75)
                      .Add("     PSČ: "_cp, 85)
                      .Add(Full(n.contactPostCode), 96)
                      .Add("  Stát: "_cp, 104)
                      .Add(Full(n.contactState), 106)
                      .Add("  St.obč.: "_cp, 117)
                      .Add(Full(n.citizenship), 119)
                      .line);
    out.push_back(LineBuilder{}.Add("   Předch.příj.: "_cp).Add(Full(n.earlierSurnames), 117).line);
    out.push_back(LineBuilder{}
                      .Add("4. Ulice: ")
                      .Add(Full(n.czStreet), 60)
                      .Add("  Čís.d.: "_cp, 70)
                      .Add(Full(n.czHouseNo), 82)
                      .line);
    out.push_back(LineBuilder{}
                      .Add("    Obec: ")
                      .Add(Full(n.czTown), 60)
                      .Add("   Pošta: "_cp, 70)
                      .Add(Full(n.czPostOffice), 75)
                      .Add("      PSČ: "_cp, 86)
                      .Add(Full(n.czPostCode), 97)
                      .line);
    out.push_back(LineBuilder{}
                      .Add("5. Název: "_cp)
                      .Add(Full(c.orgName), 70)
                      .Add("           IČO: "_cp, 86)
                      .Add(Full(c.ico), 96)
                      .Add("          Var.s.: ", 114)
                      .Add(Full(c.varSymbol), 124)
                      .line);
    out.push_back(LineBuilder{}.Add("   D.čin. "_cp).Add(Full(n.activity), 11).line + Spaces(40) +
                  "  Místo výk.práce: "_cp + Full(n.workState) + "     Malý r.: "_cp + Full(n.smallScope) +
                  "              Nový var.s.: "_cp + Full(n.newVarSymbol));
    out.push_back(LineBuilder{}
                      .Add("6. Druh důch.: "_cp)
                      .Add(Full(n.pensionKind), 16)
                      .Add("      Důch.pobírán od: "_cp, 39)
                      .Add(DateToShortDotted(n.pensionSince.view()))
                      .line);
    out.push_back(LineBuilder{}
                      .Add("7. Název: "_cp)
                      .Add(Full(n.foreignInsName), 110)
                      .Add("Sp: ", 114)
                      .Add(Full(n.foreignInsCode), 115)
                      .line);
    out.push_back(LineBuilder{}
                      .Add("   Ulice: ")
                      .Add(Full(n.foreignInsStreet), 60)
                      .Add("        Čís.d.: "_cp, 76)
                      .Add(Full(n.foreignInsHouseNo), 88)
                      .line);
    out.push_back(LineBuilder{}
                      .Add("    Obec: ")
                      .Add(Full(n.foreignInsTown), 60)
                      .Add("         Pošta: "_cp, 76)
                      .Add(Full(n.foreignInsPostCode), 87)
                      .Add("   Stát: "_cp, 96)
                      .Add(Full(n.foreignInsState), 98)
                      .Add("    Č.ciz.poj.: "_cp, 114)
                      .Add(Full(n.foreignInsNumber), 139)
                      .line);
    out.push_back(LineBuilder{}.Add("8.       Kód zdrav.poj.: "_cp).Add(Full(n.healthInsurerCode), 28).line);
    out.push_back(LineBuilder{}.Add("    Název předchoz.org.: "_cp).Add(Full(n.formerSicknessBody), 125).line);
    out.push_back(LineBuilder{}.Add("  Název současného.org.: "_cp).Add(Full(n.presentSicknessBody), 125).line);
    out.push_back("9.  Poč.příl.: "_cp + Spaces(43) + "  Datum vyplnění: "_cp + std::string(preparationDate));
    out.push_back(std::string(130, '.'));
    return out;
}

std::string NoticeListLine(const tEmploymentNotice& n, int number) {
    const std::string b = Full(n.birthNo);
    return FormatNum("####", Real48(number)) + " " + Full(n.surname) + " " + Full(n.firstName) + " " + b.substr(0, 3) +
           " " + b.substr(3, 3) + " " + b.substr(6, 4);
}

std::string_view AddendumElement(int k) {
    if (k < 0 || k >= 60) return {};
    // The relation (field 3), the Czech address of a residence abroad (8),
    // the health insurer (23) and the start of the employment (37) are the
    // notice's own: a registration takes them from it alone.
    if (k == 0 || k == 5 || k == 20 || k == 34) return {};
    return kEmployeeAddendumFields[static_cast<std::size_t>(k) + 2].caption.substr(0, 5);
}

Status WriteRegistrationItems(tJmhzItemStore& store, const RegistrationInput& in) {
    // The administration registers no start or end without its day.
    if (const NoticeCheck dates = CheckNoticeDates(in.notice); dates.datesMissing) {
        std::string refusal;
        for (const std::string& m : dates.messages) refusal += (refusal.empty() ? "" : ", ") + m;
        return Status::Failed(refusal);
    }
    // The notice as the items see it: an end date only with an end, the
    // state of the work the Czech Republic when none is given.
    tEmploymentNotice n = in.notice;
    const std::string who = n.personalNo.str();
    const auto set = [&](std::string_view id, std::string_view value) {
        store.SetItem({.employee = who, .child = " ", .itemId = id, .value = value});
    };
    const auto T = [](std::string_view v) { return CutBlanksRight(v); };
    const tFirmReportData& c = in.company;

    set("10014", std::to_string(in.itemNo));
    set("10004", T(c.osszDistrict.view()));
    set("10008", T(n.action.view()));
    set("10005", StoredDateToIso(DottedToDate8(in.preparationDate)));
    set("10009", StoredDateToIso(n.changeDate.view()));
    if (in.employee) {
        const tEmployee& e = *in.employee;
        set("10051", e.oic.view());
        const std::string net = NoticePart(e.grossNet.view(), 9, 15);
        set("10377", StrToFloatLoose(net) != 0 ? CutBlanks(net) : n.averageNetIncome.str());
        set("10502", "1");
        set("10228", CutBlanks(e.ppvId.view()));
    }
    set("10225", "N");
    set("10380", n.endReason.view());
    set(n.birthNo.view().starts_with("X") ? "10058" : "10057", T(n.birthNo.view()));
    set("10053", T(n.surname.view()));
    set("10064", T(n.earlierSurnames.view()));
    set("10054", T(n.firstName.view()));
    set("10055", T(n.title.view()));
    set("10056", StoredDateToIso(n.birthDate.view()));
    set("10063", T(n.birthSurname.view()));
    set("10066", T(n.birthPlace.view()));
    const std::string sex = UpperCz(n.sex.view());
    set("10059", sex == "M" ? std::string("M") : UpperCz(StripDiacritics(sex)) == "Z" ? "Ž"_cp : std::string("0"));
    const std::string citizenship = UpperCz(RemoveBlanks(n.citizenship.view()));
    set("10067", citizenship);
    if (citizenship == "CZ") set("10068", citizenship);
    set("10077", T(n.street.view()));
    set("10078", T(n.houseNo.view()));
    set("10082", T(n.postCode.view()));
    set("10080", T(n.town.view()));
    set("10083", T(n.state.view()));
    set("10065", T(n.state.view()));
    set("10513", T(n.czStreet.view()));
    set("10514", T(n.czHouseNo.view()));
    set("10517", T(n.czPostCode.view()));
    set("10516", T(n.czTown.view()));
    set("10507", T(n.contactHouseNo.view()));
    set("10510", T(n.contactPostCode.view()));
    set("10509", T(n.contactTown.view()));
    set("10511", T(n.contactState.view()));
    set("10221", c.varSymbol.view());
    set("10120", T(c.orgName.view()));

    if (Action(n) == 1) SetNoticeField(n.endDate, "");
    if (Blank(n.workState.view())) SetNoticeField(n.workState, "CZ");
    const std::string start = StoredDateToIso(n.startDate.view());
    set("10223", start);
    set("10224", StoredDateToIso(n.endDate.view()));
    set("10239", T(n.activity.view()));
    set("10231", T(n.workState.view()));
    set("10243", T(n.smallScope.view()));
    // "Zaměstnanec nenastoupil": only a notice without a start says so (a
    // blank, zero or impossible one alike); an employment with its start
    // did begin.
    set("10226", start.empty() ? "A" : "N");
    set("10227", start);
    set("10092", T(n.foreignInsName.view()));
    set("10094", T(n.foreignInsStreet.view()));
    set("10095", T(n.foreignInsHouseNo.view()));
    set("10098", T(n.foreignInsPostCode.view()));
    set("10097", T(n.foreignInsTown.view()));
    set("10099", T(n.foreignInsState.view()));
    set("10100", T(n.foreignInsNumber.view()));
    set("10113", T(n.pensionKind.view()));
    set("10114", StoredDateToIso(n.pensionSince.view()));
    set("10115", n.pensionKind.view().starts_with("P") ? "A" : "N");
    set("10102", T(n.healthInsurerCode.view()));
    set("10103", T(n.presentSicknessBody.view()));
    set("10104", T(n.formerSicknessBody.view()));

    // The end of the employment, on the form of April 2022 of this notice.
    if (NoticeFormVersion(in.notice) == 2022 && Action(n) == 2) {
        if (!Blank(n.dataNotGivenReason.view())) {
            set("10376", n.dataNotGivenReason.view());
        } else {
            if (n.employmentKind.view() == "1") set("10525", RemoveBlanks(n.employmentKind.view()));
            set("10380", RemoveBlanks(n.endReason.view()));
            const std::string months = RemoveBlanks(n.severanceMonths.view());
            set(StrToIntLoose(months) <= 3 ? "10384" : "10385", months);
            const PStr<10>* periods[] = {&n.period1From, &n.period1To, &n.period2From, &n.period2To,
                                         &n.period3From, &n.period3To, &n.period4From, &n.period4To};
            int filled = 0;
            for (int k = 0; k < 4; ++k) {
                const std::string_view from = periods[2 * k]->view(), to = periods[2 * k + 1]->view();
                if (Blank(from) || Blank(to)) continue;
                const std::string group = std::to_string(++filled);
                store.SetItem({.employee = who, .child = group, .itemId = "10386", .value = StoredDateToIso(from)});
                store.SetItem({.employee = who, .child = group, .itemId = "10387", .value = StoredDateToIso(to)});
            }
        }
    }
    set("10091", n.education.view());

    if (!in.addendum) return {};
    const tEmployeeAddendum& d = *in.addendum;
    const std::string owner = d.personalNo.str();
    const auto add = [&](std::string_view id, std::string_view value) {
        store.SetItem({.employee = owner, .child = " ", .itemId = id, .value = value});
    };
    add("10221", c.varSymbol.view());
    add("10121", T(c.ico.view()));
    add("10120", T(c.orgName.view()));
    for (int k = 0; k < 60; ++k) {
        const std::string_view id = AddendumElement(k);
        // A value the addendum leaves blank keeps what the notice gave.
        if (id.empty() || Blank(d.values[k].view())) continue;
        add(id, d.values[k].view());
    }
    return {};
}

}  // namespace zido
