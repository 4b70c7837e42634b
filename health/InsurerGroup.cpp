/*
 * Closes one insurer's group of the month and passes its figures on in several forms.
 * CloseInsurerGroup drives the rest: it posts the levy, notes the employer's share in the outputs
 * shared by the groups, writes the printable overview and the fixed-width record, and sets the
 * keys for insurers that have a key prefix. The steps run in that order and the first failure ends
 * them, so what earlier steps did stays done. The text builders only read the group and the shared
 * outputs.
 */
#include "health/InsurerGroup.h"

#include "closing/ClosingFiles.h"
#include "payments/Levies.h"
#include "platform/os/files.h"
#include "services/common/keyfiles.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/scramble.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido {

namespace {

constexpr std::size_t kOverviewWidth = 78;

std::string TwoDigits(int n) { return FormatNumZero("@@", n); }

// Cuts but doesn't pad, so a short company name or street leaves the text after it further left.
std::string CutGroupText(std::string s, std::size_t n) {
    if (s.size() > n) s.resize(n);
    return s;
}

}  // namespace

std::string_view InsurerKeyPrefix(std::string_view shownName) {
    // Case and diacritics go first, so "Česká" is matched as "CESKA". Only the start of the name
    // counts, and a blank name falls through to the empty result.
    const std::string plain = UpperCz(StripDiacritics(shownName));
    if (plain.starts_with("VZP") || plain.starts_with("VSEOB")) return "VZP";
    if (plain.starts_with("OBOR")) return "OBOR";
    // The insurers shown as "Česká průmyslová" among them.
    if (plain.starts_with("CESKA")) return "HUT";
    return {};
}

std::vector<std::string> PaymentOverviewLines(const tInsurerGroup& g, const tInsurerOutputs& o) {
    const tCompany& c = o.company;
    const std::string rule(kOverviewWidth, '=');
    std::vector<std::string> lines = {
        std::string(1, '\x0C'),
        "Pojišťovna : "_cp + g.name,
        "                             PŘEHLED "_cp,
        "     O PLATBĚ POJISTNÉHO NA ZDRAVOTNÍ POJIŠTĚNÍ ZAMĚSTNAVATELE"_cp,
        rule,
        "",
        CutGroupText("Název a sídlo zaměst. : "_cp + c.companyName.str(), 54),
        CutGroupText(Spaces(24) + c.street.str(), 54) + "  Číslo plátce pojist."_cp,
        CutGroupText(Spaces(24) + c.postCode.str() + " " + c.town.str(), 60) + "    " + c.ico.str(),
        "",
        rule,
        "Výplatní termín  :             "_cp + c.payday.str() + ".",
        "Hlášení za měsíc, rok :           "_cp + TwoDigits(o.month) + ". " + FormatNumZero("@@@@", o.year),
        "Počet zaměstnanců pojištěných :                          "_cp + FormatNumZero("#####@", g.count),
        "Úhrn vyměřovacích základů zaměstnanců pojištěných :      "_cp + FormatNumZero("#######@", g.bases),
        "Výše pojistného - součet pojistného zaměst.pojištěných : "_cp + FormatNumZero("#######@", g.Levy()),
        "",
        rule,
        "",
        "Dne : " + o.today + "                           Převzato dne : "_cp,
        "",
        "",
        "",
        "",
        "razítko zaměstnavatele                       razítko OP ZP "_cp,
        " a podpis odpov.prac.                     a podpis odpov.prac.",
        "",
    };
    // The lines above differ in length; this brings each to the full width, the form feed and the
    // empty lines included.
    for (std::string& l : lines) l = FitText(l, kOverviewWidth);
    return lines;
}

// The fields stand by position with no separators, so a changed width shifts everything behind it.
std::string InsurerRecordLine(const tInsurerGroup& g, const tInsurerOutputs& o) {
    // Payment is due on the pay day of the following month.
    const int dueMonth = o.month == 12 ? 1 : o.month + 1;
    // December rolls over: month 12 of 2023 is due in month 1 of 2024.
    const int dueYear = o.month == 12 ? o.year + 1 : o.year;
    // A code missing from the list keeps its place blank.
    return o.company.ico.str() + "00" + FitText(g.code, 3) + FormatNumZero("@@@@", o.year) + TwoDigits(o.month) +
           FormatNumZero("####@", g.count) + FormatNumZero("#########@", g.bases) +
           FormatNumZero("#########@", g.Levy()) + o.company.payday.str() + TwoDigits(dueMonth) +
           FormatNumZero("@@@@", dueYear) + " " + Spaces(8);
}

Status CloseInsurerGroup(const tInsurerGroup& g, tInsurerOutputs& o) {
    const std::string nn = TwoDigits(g.insurer);
    Result<bool> posted = PostLevyAmount("ZP" + nn, g.Levy(), o.month);
    if (!posted) return posted.status();
    // Stays true once a group has added an account; later groups can't reset it.
    o.appended = o.appended || posted.value();

    tEmployerShare share;
    share.insurer = static_cast<std::uint8_t>(g.insurer);
    // Taken from the premium alone: absence and topUp count in Levy() but not here.
    share.employerShare = g.premium - g.employeeShare;
    o.shares.push_back(share);

    std::string overview;
    // Lines are scrambled one by one and the line end is added afterwards, so it stays plain.
    for (const std::string& line : PaymentOverviewLines(g, o))
        overview += (ScrambleSwitch() ? ScrambleText(line, ScrambleKey()) : line) + "\r\n";
    if (Status s = ReplaceWhole("MZ_ZP" + nn + ".txt", overview); !s) return s;

    // The insurer's record lies in a folder of its own; a company without
    // an IČO has no name for it and writes none.
    const std::string ico = CutBlanks(o.company.ico.view());
    if (!ico.empty()) {
        const std::string folder = DataPath("ZDRP" + nn);
        (void)os::MakeFolder(HostPath(folder));
        if (Status s = ReplaceWhole(folder + "\\" + ico + ".txt", InsurerRecordLine(g, o) + "\r\n"); !s) return s;
    }

    const std::string_view prefix = InsurerKeyPrefix(g.name);
    if (!prefix.empty()) {
        const std::string keys = DataPath(std::string(kInsurerKeysFile));
        const std::string p(prefix);
        // EarlierOverviewOf and InsurerPageTexts read this text by position, the month at
        // characters 1 to 2 and the year at 5 to 8, so its layout must not change.
        ParSet(keys, p + "MES", TwoDigits(o.month) + ". " + FormatNumZero("@@@@", o.year));
        // VZP gets six places, the width that VzpPrintBoxes later splits into two boxes of three.
        ParSet(keys, p + "POC", FormatNumZero(p == "VZP" ? "######" : "#####", g.count));
        ParSet(keys, p + "ZAKL", FormatNumZero("########", g.bases));
        ParSet(keys, p + "ODV", FormatNumZero("########", g.Levy()));
    }
    return Status{};
}

}  // namespace zido
