// The service actions of the partner window's menu.
#include <algorithm>
#include <cstring>

#include "platform/forms/menu_item.h"
#include "registers/Org.h"
#include "registers/obce.h"
#include "services/codepage.h"
#include "services/common/fileops.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/reports.h"
#include "services/common/dates.h"
#include "services/common/jobstore.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/scope_exit.h"
#include "ui/dialogs/Dotaz_.h"
#include "ui/dialogs/Dotazy_.h"

namespace zido {

namespace {

// Builds the partner window's popup menu and carries out its maintenance jobs on the partner file:
// recoding, renumbering, importing, exporting and listing. Plain field changes go through
// EachRecord or EachMarked, which load a record into rec_, let a callback alter it and write it
// back; the other jobs walk the rows themselves. rec_ is shared by all these jobs, so each read
// replaces what it held. The jobs that add records first take a PartnerNumbering and reopen the
// file. Texts of free length are put into the fixed-width fields through Cut, which pads or
// shortens them.
template <std::size_t N>
void Cut(PStr<N>& field, const std::string& text) {
    std::string t = text;
    // With N = 4 the text "ab" becomes "ab" and two blanks, and "abcdef" becomes "abcd"; the end
    // of a long text is lost without a message.
    t.resize(N, ' ');
    field = t;
}

}  // namespace

void TfOrg::BuildMenu() {
    // A second call must not attach the actions again.
    if (menu_built_) return;
    menu_built_ = true;
    struct Item {
        const char* name;
        std::string caption;
        std::function<void()> action;
    };
    // The name identifies an item in the menu and the caption is what the user sees. An entry with
    // an empty action, such as A1, serves as a heading.
    const Item items[] = {
        {"A1", "Třízení - Klik na hlavičku"_cp, {}},
        {"b1", "Dle abecedy", [] {}},
        {"c1", "Setřiď"_cp, [this] {
             // With any other order active the click does nothing.
             if (ActiveOrder == 0) {
                 CloseOrderFiles();
                 OpenOrderFiles();
             }
         }},
        {"d1", "Překóduj"_cp, [this] { RecodeNames(); }},
        {"e1", "Překóduj Dič na CZ"_cp, [this] { RecodeVatNumbers(); }},
        {"f1", "Export DBF", [this] { ExportSalesCodes(); }},
        {"g1", "Import DOS", [this] {
             if (const int rc = ImportDosCustomers()) ShowMessage("Soubor odber.mps nelze číst, chyba "_cp + std::to_string(rc));
         }},
        {"h1", "Oprava IČA (/)"_cp, [this] { RemoveDicSlash(); }},
        {"i1", "Sraz označené, ostatní zruš"_cp, [this] { KeepMarkedOnly(); }},
        {"j1", "Přidej SK"_cp, [this] { ReportShortPostalCodes(); }},
        {"k1", "Oprav CEO", [this] { RenumberAll(); }},
        {"l1", "Zruš konto"_cp, [this] { ClearOwnAccounts(); }},
        {"m1", "Otoč proc slevy"_cp, [this] { TurnDiscounts(); }},
        {"n1", "Naber CSV", [this] {
             const PartnerImport result = ImportCsv("org.csv");
             if (result.error) ShowMessage("Soubor org.csv nelze číst, chyba "_cp + std::to_string(result.error));
         }},
        {"TiskPoukazek1", "Tisk Poukazek", [this] { PrintPostalOrders(); }},
        {"OpravLV1", "Oprav LV", [this] { MovePriceLists(); }},
        {"ZvetsiOrg", "Zvětši Organizace"_cp, [this] { Enlarge(); }},
        {"Mezeradoozn1", "Mezera do ozn.", [this] { BlankBeforeNames(); }},
        {"Mezerujozn1", "Mezeruj označené"_cp, [this] { BlankMarked(); }},
        {"Zasifruj1", "Šifruj označené"_cp, [this] { EncryptMarked(); }},
        {"Desifruj1", "Dešifruj označené"_cp, [this] { DecryptMarked(); }},
        {"OpisLV1", "Opis LV", [this] { ListMembers(); }},
        {"Mailadresy1", "Mail adresy", [this] { WriteMailAddresses(); }},
        {"mARRES1", "Používat ARRES"_cp, [this] { AskLookups(); }},
        {"OpravSif1", "Oprav šifrování"_cp, [this] { RepairMixedRecords(1, RowCount); }},
    };
    for (const Item& item : items) {
        // An item already in the menu under this name is reused, so no duplicate is added; its
        // caption is then set anew.
        forms::MenuItem* added = PopupMenu1.Find(item.name);
        if (!added) added = &PopupMenu1.Add(item.name, item.caption);
        added->SetCaption(item.caption);
        added->SetVisible(true);
        // An empty std::function counts as false, so a heading gets no handler.
        if (item.action) added->OnClick(item.action);
        // Only the switch of the look-ups is there from the start.
        added->SetEnabled(std::string_view(item.name) == "mARRES1");
    }
}

// BuildMenu leaves the items disabled, so the mass rewrites can't be chosen before a right click
// on the grid. The heading A1 stays disabled even then.
void TfOrg::GridCtrlRightClick() {
    for (forms::MenuItem* item : PopupMenu1.Items())
        if (item->Name() != "A1") item->SetEnabled(true);
}

int TfOrg::ImportDosCustomers() {
    // The last field read starts at 268 with a length byte and up to 40 characters: 268+1+40 =
    // 309, so all offsets below stay inside one record.
    constexpr std::size_t kDosRecord = 309;
    std::string bytes;
    if (const int rc = ReadWholeFile(DataPath("odber.mps"), bytes)) return rc;
    // Reads a length-prefixed text: the byte at the offset is the length and the characters follow
    // it. The length is capped at the field's capacity, so a damaged length byte can't pull in the
    // neighbouring field.
    auto text = [&bytes](std::size_t record, std::size_t at, std::size_t capacity) {
        const std::size_t base = record + at;
        const std::size_t n = std::min<std::size_t>(static_cast<unsigned char>(bytes[base]), capacity);
        return bytes.substr(base + 1, n);
    };
    const PartnerNumbering numbering;
    // A refusal returns 0, so the menu shows no read error for it.
    if (numbering.Refused()) return 0;
    ReopenFile();
    int i = 0;
    // An incomplete record at the end of the file is left out.
    for (std::size_t at = 0; at + kDosRecord <= bytes.size(); at += kDosRecord) {
        ++i;
        tPartner r = BlankPartner();
        r.number = static_cast<std::uint16_t>(i);
        r.invoiceTo = r.number;
        // The town field holds postal code and town together: "123 45 Lhota" gives the code 12345
        // and, from position 7, the town Lhota. The 30 added blanks keep the fixed cuts inside the
        // text, since substr throws when it starts past the end.
        const std::string town = text(at, 62, 30) + std::string(30, ' ');
        Cut(r.adr1, KamenickyToCp1250(text(at, 0, 30)));
        Cut(r.adr3, KamenickyToCp1250(text(at, 31, 30)));
        Cut(r.contact, KamenickyToCp1250(text(at, 93, 30)));
        Cut(r.adr4, KamenickyToCp1250(town.substr(7, 23)));
        Cut(r.phone, KamenickyToCp1250(text(at, 124, 30)));
        Cut(r.postalCode, town.substr(0, 3) + town.substr(4, 2));
        Cut(r.account, text(at, 155, 19));
        Cut(r.bankCode, text(at, 181, 4));
        Cut(r.note1, KamenickyToCp1250(text(at, 186, 30)));
        Cut(r.ico, text(at, 217, 12));
        Cut(r.dic, text(at, 230, 16));
        Cut(r.ean, KamenickyToCp1250(text(at, 247, 20)));
        Cut(r.fax, text(at, 268, 40));
        rec_ = r;
        // The import overwrites the existing partners from the first row on and appends only what
        // goes beyond them. Rows after the last imported one keep their contents.
        if (i <= RowCount) WriteRecordRaw(i);
        else AppendRecord(0);
    }
    ReopenFile();
    Redraw();
    return 0;
}

namespace {

// A town as the rewrite compares it: without diacritics, upper case, without
// blanks and the digits 1 to 9.
std::string TownKey(std::string_view town) {
    std::string key;
    // "Praha 4" and "PRAHA" both give PRAHA, so a town with a district number is found under the
    // town's name.
    for (char c : UpperCz(StripDiacritics(town)))
        if (c != ' ' && (c < '1' || c > '9')) key += c;
    return key;
}

}  // namespace

void TfOrg::KeyF5(int) {
    if (!Kavur() || RowCount < 1) return;
    if (!AskYesNo(10, 10, "Chcete v organizacích přepsat všechna PSČ z číselníků obcí?"_cp)) return;
    // The old file is kept as org.old before any record changes; if the copy fails, nothing is
    // rewritten.
    if (const int rc = CopyFileOver(DataPath("org.dta"), DataPath("org.old"))) {
        ShowMessage(FileError(" kopíruje soubor: "_cp, "org.old", rc));
        return;
    }
    // The municipalities by their normalised names and by their postal codes.
    std::vector<tMunicipalityDetail> byName, byCode;
    // The whole list is read into memory once, so the loop over the partners searches only the two
    // sorted copies.
    TfObce& towns = fObce();
    towns.OpenList();
    for (int row = 1; row <= towns.GetRowCount(); ++row) {
        towns.ReadRecord(row);
        byName.push_back(towns.Record());
    }
    towns.Finish();
    byCode = byName;
    // The sort is stable, so among towns with the same key the first in the file stays first, and
    // it is the one the search returns.
    std::stable_sort(byName.begin(), byName.end(), [](const auto& a, const auto& b) {
        return TownKey(a.name.view()) < TownKey(b.name.view());
    });
    std::stable_sort(byCode.begin(), byCode.end(),
                     [](const auto& a, const auto& b) { return a.postalCode.str() < b.postalCode.str(); });
    // A binary search, so the list must be sorted by the same key that keyOf gives. The pointer
    // leads into the list and holds only while that vector is unchanged.
    auto find = [](const std::vector<tMunicipalityDetail>& list, const std::string& key, auto keyOf)
        -> const tMunicipalityDetail* {
        const auto at = std::lower_bound(list.begin(), list.end(), key,
                                         [&keyOf](const auto& m, const std::string& k) { return keyOf(m) < k; });
        return at != list.end() && keyOf(*at) == key ? &*at : nullptr;
    };
    OpenReport("PSC-ZUJ", 80);
    for (int row = 1; row <= RowCount; ++row) {
        ReadRecord(row);
        const std::string dic = UpperCz(CutBlanks(rec_.dic.view()));
        // Partners with a foreign tax number are passed over; an empty one counts as domestic.
        if (!dic.empty() && !dic.starts_with("CZ")) continue;
        // The town's name decides first, and the partner's present postal code is used only when
        // the name isn't found. A partner found by neither is reported and not written.
        const tMunicipalityDetail* m =
            find(byName, TownKey(rec_.adr4.view()), [](const auto& x) { return TownKey(x.name.view()); });
        if (!m) m = find(byCode, rec_.postalCode.str(), [](const auto& x) { return x.postalCode.str(); });
        if (!m) {
            ReportLine(FormatNum("#####", Real48(static_cast<long double>(row))) + ":" + rec_.adr4.str() +
                       "nenalezeno v souboru obce.dta");
            continue;
        }
        rec_.postalCode = m->postalCode.str();
        // Filled only when blank, so an entry already there is kept, while the postal code above
        // is replaced in any case.
        if (CutBlanks(rec_.orderNo.view()).empty()) Cut(rec_.orderNo, m->zuj.str());
        const std::string name = UpperCz(rec_.adr1.str().substr(0, 4));
        // A name beginning with MEST takes the number from the list even over an existing one; a
        // name beginning with OBEC takes it only when the partner has none.
        if (name == "MEST" || (CutBlanks(rec_.ico.view()).empty() && name == "OBEC")) rec_.ico = m->ico.str();
        WriteRecord(row);
    }
    CloseReport();
    Redraw();
    ShowReport("PSC-ZUJ");
}

bool TfOrg::AnyMarked() { return !MarkedRows().empty(); }

// The callback changes rec_ in place, and each record is written back even when it was left as it
// was. The rows come in rising order from 1, which RenumberAll relies on.
void TfOrg::EachRecord(const std::function<void(tPartner&)>& change) {
    for (int row = 1; row <= RowCount; ++row) {
        ReadRecordRaw(row);
        change(rec_);
        WriteRecordRaw(row);
    }
    Redraw();
}

void TfOrg::EachMarked(const std::function<void(tPartner&, int row)>& change) {
    for (const ShownRow shown : MarkedRows()) {
        const int row = shown.n;
        // The mark goes before the record is rewritten, so a finished job leaves none of the
        // handled rows marked.
        UnmarkShownRow(shown);
        ReadRecordRaw(row);
        change(rec_, row);
        WriteRecordRaw(row);
    }
    Redraw();
}

// Meant for texts still in the Kamenický encoding: a second run would convert the already
// converted letters again and garble them.
void TfOrg::RecodeNames() {
    EachRecord([](tPartner& r) {
        Cut(r.adr1, KamenickyToCp1250(r.adr1.view()));
        Cut(r.adr2, KamenickyToCp1250(r.adr2.view()));
        Cut(r.adr3, KamenickyToCp1250(r.adr3.view()));
        Cut(r.adr4, KamenickyToCp1250(r.adr4.view()));
        Cut(r.contact, KamenickyToCp1250(r.contact.view()));
    });
}

void TfOrg::RecodeVatNumbers() {
    EachRecord([](tPartner& r) {
        std::string dic = r.dic.str();
        // Padding to 16 makes sure that position 3 exists, even for an empty number.
        dic.resize(16, ' ');
        // The three digits and the dash give way to CZ: "123-45678901" becomes "CZ45678901". The
        // two blanks bring the length back to 16.
        if (dic[3] == '-') dic = "CZ" + dic.substr(4) + "  ";
        // The slash and what follows it are dropped: "1234567/890" becomes "SK1234567".
        if (const std::size_t slash = dic.find('/'); slash != std::string::npos) dic = "SK" + dic.substr(0, slash);
        Cut(r.dic, dic);
    });
}

void TfOrg::RemoveDicSlash() {
    EachRecord([](tPartner& r) {
        std::string dic = r.dic.str();
        // Only the first slash goes: "12/34" becomes "1234", and the added blank keeps the length.
        if (const std::size_t slash = dic.find('/'); slash != std::string::npos) Cut(r.dic, dic.erase(slash, 1) + " ");
    });
}

void TfOrg::KeepMarkedOnly() {
    // Without a mark the rewrite below would leave an empty file.
    if (!AnyMarked()) return;
    // The file is rewritten: no other station may have it meanwhile.
    const LockResult lock = LockDataFile(FilePath(), "W");
    if (lock == LockResult::GaveUp) return;
    const std::string path = FilePath();
    // Runs on each way out of the method, also after a failed read or write, and unlocks only when
    // the lock was really granted. The path is held by reference, so it must be declared before
    // this object.
    ScopeExit unlock([&path, locked = lock == LockResult::Granted] {
        if (locked) UnlockDataFile(path);
    });
    // The marked partners in the order of the file, taken while the order
    // shown still maps the rows: the file is written anew with them alone.
    std::vector<int> rows;
    for (const ShownRow shown : MarkedRows()) rows.push_back(RowToRecord(shown.n));
    std::sort(rows.begin(), rows.end());
    CloseOrderFiles();
    // The new contents are gathered in memory first, so a failed read ends the job with the file
    // still untouched.
    std::string kept;
    std::vector<char> record(sizeof(tPartner));
    for (const int row : rows) {
        if (const int rc = ReadBlock(row, record)) {
            ShowMessage(FileError(" cte soubor: ", FileName, rc));
            return;
        }
        kept.append(record.data(), record.size());
    }
    if (const int rc = WriteWholeFile(path, kept)) {
        ShowMessage(FileError(" zapisuje soubor: ", FileName, rc));
        return;
    }
    // The marks belong to rows of the old file, whose numbers no longer fit after the rewrite.
    ClearMarks();
    ReopenFile();
    Redraw();
}

void TfOrg::ReportShortPostalCodes() {
    for (int row = 1; row <= RowCount; ++row) {
        ReadRecordRaw(row);
        // A code is reported when it isn't five characters long or holds a blank. Each such row
        // brings its own message with the row number, and no record is changed.
        if (rec_.postalCode.str().size() != 5 || rec_.postalCode.view().find(' ') != std::string_view::npos)
            ShowMessage(FormatNum("#####", Real48(static_cast<long double>(row))));
    }
}

void TfOrg::RenumberAll() {
    int row = 0;
    // The counter is captured by reference and goes on from record to record, so the third record
    // gets 3 whatever number it had.
    EachRecord([&row](tPartner& r) { r.number = static_cast<std::uint16_t>(++row); });
}

void TfOrg::ClearOwnAccounts() {
    EachRecord([](tPartner& r) { r.ownAccount = 0; });
}

void TfOrg::TurnDiscounts() {
    // Only the sign is turned, 5 to -5, so a second run restores the discounts.
    EachRecord([](tPartner& r) { r.discount = Real48(-r.discount.value()); });
}

void TfOrg::MovePriceLists() {
    EachMarked([](tPartner& r, int) {
        // The price list must be copied before it is blanked below. It goes in front of the note,
        // so a long note loses its end.
        Cut(r.note3, r.priceList.str() + " " + r.note3.str());
        r.priceList = "   ";
    });
}

void TfOrg::Enlarge() {
    std::string answer = std::to_string(RowCount);
    const std::string prompt = "Odběratelé-Dodavatelé mají "_cp +
                               FormatNum("## ###", Real48(static_cast<long double>(RowCount))) +
                               " položek, nastav nový počet"_cp;
    if (!AskText(10, 10, prompt, answer)) return;
    const int wanted = StrToIntLoose(answer);
    // The file can only grow here: the present count or a smaller one ends the job without a
    // message, as does 100000 or more.
    if (wanted <= RowCount || wanted >= 100000) return;
    const PartnerNumbering numbering;
    if (numbering.Refused()) {
        return;
    }
    ReopenFile();
    while (RowCount < wanted) {
        rec_ = BlankPartner();
        rec_.number = static_cast<std::uint16_t>(RowCount + 1);
        rec_.invoiceTo = rec_.number;
        const int before = RowCount;
        AppendRecord(0);
        // Without this check an append that fails to raise the row count would make the loop
        // endless.
        if (RowCount <= before) break;
    }
    Redraw();
}

void TfOrg::BlankBeforeNames() {
    // Moves the name one place to the right; a name that fills the field loses its last character,
    // and each further run adds another blank.
    EachMarked([](tPartner& r, int) { Cut(r.adr1, " " + r.adr1.str()); });
}

void TfOrg::BlankMarked() {
    EachMarked([](tPartner& r, int row) {
        // The record is emptied but stays in its place with its row as the number, so the partners
        // after it don't move. KeepMarkedOnly, by contrast, removes records.
        r = BlankPartner();
        r.number = static_cast<std::uint16_t>(row);
    });
}

void TfOrg::ListMembers() {
    OpenReport("SEZNAM", 120);
    int limit = StrToIntLoose(JobGet("LIMRAD"));
    // Applies when the setting is missing, zero or negative.
    if (limit <= 0) limit = 64;
    // Starting above the limit makes the first listed partner print the heading of page 1.
    int lines = limit + 1, page = 0, listed = 0, members = 0;
    for (int row = 1; row <= RowCount; ++row) {
        ReadRecord(row);
        // Partners without a name are neither listed nor counted.
        if (CutBlanks(rec_.adr1.view()).empty()) continue;
        if (lines > limit) {
            if (++page > 1) ReportLine("\f");
            ReportLine("");
            std::string title = (ReportHeadingText() + "         Seznam                         Datum: ").substr(0, 71);
            title += TodayText().substr(0, 8);
            title = (title + "  List:").substr(0, 86) + FormatNum("###", Real48(static_cast<long double>(page)));
            ReportLine(title);
            ReportLine("");
            ReportLine(" osč.      r.č.        Jméno                         výplata_ne    není_člen "_cp);
            ReportLine(std::string(100, '='));
            // Counts the five heading lines just written: blank, title, blank, column names and
            // rule.
            lines = 5;
        }
        const std::string note1 = rec_.note1.str(), note2 = rec_.note2.str();
        ReportLine(FormatNum("##### ", Real48(static_cast<long double>(rec_.number))) + rec_.dic.str() + " " +
                   rec_.adr1.str() + std::string(7, ' ') + note1.substr(0, 1) + std::string(10, ' ') + note2.substr(0, 1));
        ++lines;
        ++listed;
        // A blank at the start of the second note makes the partner a member; any other character
        // there is printed in the last column and leaves him out of this count.
        if (note2.starts_with(' ')) ++members;
    }
    ReportLine("Počet celkem: "_cp + FormatNum("####", Real48(static_cast<long double>(listed))) + "     Počet členů: "_cp +
               FormatNum("####", Real48(static_cast<long double>(members))));
    CloseReport();
    ShowReport("SEZNAM");
}

void TfOrg::WriteMailAddresses() {
    int file = 0, inFile = 0;
    std::string content;
    auto flush = [&] {
        if (const int rc = WriteWholeFile("Maily" + std::to_string(file) + ".txt", content))
            ShowMessage("Maily" + std::to_string(file) + ".txt err " + std::to_string(rc));
    };
    for (int row = 1; row <= RowCount; ++row) {
        ReadRecord(row);
        if (rec_.email.view().find('@') == std::string_view::npos) continue;
        content += RemoveBlanks(rec_.email.view()) + "\r\n";
        // Each file takes 90 addresses: 200 of them give Maily0.txt and Maily1.txt with 90 each
        // and Maily2.txt with 20.
        if (++inFile == 90) {
            flush();
            ++file;
            inFile = 0;
            content.clear();
        }
    }
    // Writes the rest, and also runs when nothing is left over: without any address Maily0.txt is
    // still written, but empty.
    flush();
}

void TfOrg::ExportSalesCodes() {
    for (int row = 1; row <= RowCount; ++row) {
        ReadRecord(row);
        const std::string code = UpperCz(rec_.salesCode.str().substr(0, 2));
        if (code == "E " || code == "I " || code == "EI") MarkShownRow(ShownRow(row));
    }
    ExportToDbf();
    // Clears all marks, including those the user had set before the export.
    ClearMarks();
    Redraw();
}

}  // namespace zido
