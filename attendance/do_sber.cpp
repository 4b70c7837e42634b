// The gatehouse's collection of arrivals and departures.
#include "attendance/do_sber.h"

#include <array>
#include <cstring>
#include <vector>
#include <utility>

#include "attendance/AbsenceCodes.h"
#include "services/common/dates.h"
#include "services/common/filesort.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/records/RecordTable.h"
#include "ui/dialogs/Dotaz_.h"
#include "ui/dialogs/Dotazy_.h"
#include "ui/dialogs/Tabule.h"
#include "ui/dialogs/Vyber_.h"

namespace zido {

namespace {

// KeyF7 writes this at the start of a note and KeyCtrlF7 finds its rows by the same prefix, so a
// changed text would leave rows filled earlier unrecognised.
constexpr std::string_view kAutomaticNote = "AUTOMAT";
constexpr std::string_view kUnpaidLeaveText = "NEV - neplac.volno";

// The clock's time as H.MM text ("7.05").
std::string CollectionClockText() {
    // Cuts the hours and minutes out of the fixed positions, so "12:05:40" gives "12.05". The
    // result is five characters long, which the length checks in FieldAccepted count on.
    const std::string now = TimeNowText();  // 'HH:MM:SS'
    return now.substr(0, 2) + "." + now.substr(3, 2);
}

std::string CollectionTimeText(const Real48& t) { return FormatNum("##.##", t); }

// Adds the four times and compares the sum with zero, so a single filled time, say an arrival of
// 7.00, makes the day not empty. This works as long as no time is negative.
bool CollectionTimesEmpty(const tCollectionDay& d) {
    return static_cast<long double>(d.arrival1) + static_cast<long double>(d.departure1) +
               static_cast<long double>(d.arrival2) + static_cast<long double>(d.departure2) ==
           0;
}

void ClearCollectionTimes(tCollectionDay& d) { d.arrival1 = d.departure1 = d.arrival2 = d.departure2 = Real48(); }

}  // namespace

// The sort order of the collection: by name in upper case, then by the day as text. The number of
// the employee is not part of it, so the days of two people with the same name come mixed together
// by day.
std::string CollectionDayKey(const tCollectionDay& d) { return UpperCz(d.name.view()) + std::string(d.day.view()); }

Tfdo_sber::Tfdo_sber() : TfSoub("fdo_sber") { SetCaption("Příchody, odchody"_cp); }

// One window, built on the first call and shared by all callers. Each use therefore opens a
// collection, reads it and closes it before the next one is opened.
Tfdo_sber& fdo_sber() {
    static Tfdo_sber window;
    return window;
}

// Takes a bare file name, as ImportGatehouse passes it, or a chosen full path with "=" in front,
// as Tfdo_akt::KeyF6 does.
void Tfdo_sber::OpenCollection(std::string_view name) {
    DeclareFields(kCollectionDayFields);
    UseRecordBuffers(rec_, shown_);
    Setup({.file = std::string(name),
           .listCaption = "Příchody, odchody"_cp,
           .listKeyLine = " F1,Ctrl+F1=help F3=najdi Mezera=oprav F4=přidej F5=doplň přích.,odch. "_cp +
                          "D,N,M,O,P,R,S,U,V=doplň volno X=smaž volno F7/^F7=aut.prich.,odch.,přest Esc=ven"_cp,
           .editCaption = " Docházka "_cp,
           .editKeyLine = " (u údajů ozn.>)Enter=vyber   F5=doplň aktuální čas   F2=zapiš  Esc=ven "_cp,
           .list = {1, 2, 80, 24},
           .edit = {1, 1, 80, 14},
           .listColour = 0xE0FFE0,
           .editColour = 0xF0F0F0,
           .orderFiles = OrderFileMode::Kept});
    PackFields();
    // Kept as the starting content of every added record; NewRecord copies it back, because rec_
    // by then holds whatever row was read last.
    blank_ = rec_;
}

// Sorts the file if its table is in use, and finishes the window even when the sort fails. The
// result reports the sort alone: ImportGatehouse stops on false before it takes any day over.
bool Tfdo_sber::CloseCollection() {
    const bool sorted = !Table().InUse() || SortCollection();
    Finish();
    return sorted;
}

// Rewrites the file in key order and leaves out records with a blank name, so closing a collection
// also clears away rows that were added but never named.
bool Tfdo_sber::SortCollection() {
    ReopenFile();
    const std::string path = FilePath();
    // Without a single named record there is nothing to write: the file
    // stays as it is.
    bool named = false;
    // Ends at the first named record; one that cannot be read counts as unnamed here.
    for (int r = 1; r <= RowCount && !named; ++r) {
        tCollectionDay d{};
        named = Table().Read(r, RecordBytes(d)) && !RemoveBlanks(d.name.view()).empty();
    }
    if (!named) return true;
    SortParams params;
    params.recordSize = static_cast<std::int32_t>(sizeof(tCollectionDay));
    // Two records of the same name and day keep the order in which they stood in the file.
    params.equalKeys = EqualKeys::FirstAddedFirst;
    // Carries the text of a read error out of the callback that feeds the sort.
    struct CollectionUnread {
        std::string message;
    };
    SortResult sorted;
    try {
        sorted = SortIntoFile(
            params,
            [&](tSrtRecord& sort) {
                tCollectionDay d{};
                for (int r = 1; r <= RowCount && !sort.Failed(); ++r) {
                    // Thrown, not just returned from: a plain return would look like the end of
                    // the input, and the sort could replace the file with only the records read so
                    // far.
                    if (const Status s = Table().Read(r, RecordBytes(d)); !s) throw CollectionUnread{s.error()};
                    if (RemoveBlanks(d.name.view()).empty()) continue;
                    sort.Add(&d);
                }
            },
            SortLess([](const char* a, const char* b) {
                // The sort hands over raw bytes, so they are copied into real records before their
                // fields are used.
                tCollectionDay x{}, y{};
                std::memcpy(&x, a, sizeof x);
                std::memcpy(&y, b, sizeof y);
                return CollectionDayKey(x) < CollectionDayKey(y);
            }),
            path);
    } catch (const CollectionUnread& unread) {
        // Turns the read error into an ordinary failed result, so both kinds of failure are
        // reported in one place below.
        sorted.status = -1;
        sorted.message = unread.message;
    }
    // Comes before the check of the result, so the window has its file open again after a failure
    // too.
    ReopenFile();
    if (!sorted.ok()) {
        ShowMessage("Soubor "_cp + FileName + " nelze setřídit: "_cp + sorted.message);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// The list.

void Tfdo_sber::RecordKey(int row, std::string& key) {
    ReadRecord(row);
    key = UpperCz(rec_.name.view());
}

void Tfdo_sber::ShowManual(int) {
    ShowBoard(5, 2, "FUNKČNÍ KLÁVESY V ROLOVACÍM REŽIMU"_cp,
              {"F1,Ctrl+F1 - help",
               "d,D        - doplň kód volna : D dovolená"_cp,
               "m,M        - doplň kód volna : MD mateřská dovolená"_cp,
               "n,N        - doplň kód volna : N nemoc"_cp,
               "o,O        - doplň kód volna : OČR očetřování člena rodiny"_cp,
               "p,P        - doplň kód volna : PAR paragraf"_cp,
               "r,R        - doplň kód volna : RP rodičovský přísp."_cp,
               "u,U        - doplň kód volna : PU prac.úraz nebo OU ost.úraz"_cp,
               "v,V        - doplň kód volna : NV náhradní volno"_cp,
               "x,X        - smaž kód volna"_cp,
               "s,S        - doplň kód volna : SVA svátek"_cp,
               "F5         - doplň příchod, odchod, přestávka"_cp,
               "F7         - doplň automaticky příchod, odchod, přestávka"_cp,
               "Ctrl+F7    - smaž autamaticky příchod, odchod, přestávka"_cp,
               "Tab,D.š,H.š- pohyb po údajích"_cp,
               "Ctrl+E     - převeď data do souboru použitelného pro EXCEL, WORD"_cp,
               "F4         - přidej novou položku"_cp,
               "Mezera     - oprav řádek"_cp,
               "F12        - opakuj údaj z předchozího záznamu"_cp,
               "Ecs        - ukonči a NEPOUŽIJ "_cp});
}

void Tfdo_sber::NewRecord(int code) {
    // One station appends at a time.
    const std::string lock = DataPath("DOCHSB");
    // The same lock that ImportGatehouse holds while it reads and rewrites the collection. It is
    // kept until the end of this method, so the append falls wholly before or after an import.
    ScopedDataLock held(lock, "W");
    ReopenFile();
    rec_ = blank_;
    TfSoub::NewRecord(code);
    ChangedFlag = true;
}

void Tfdo_sber::KeyLetter(int code) {
    if (RowCount < 1 || CurrentRow < 1) return;
    // Folds small letters to capitals, 'n' to 'N'; any other key is turned away by the next check.
    const int letter = code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code;
    if (letter < 'A' || letter > 'Z') return;
    // The record is read before the list of injuries and written after
    // it: another station's change meanwhile refuses the write.
    EditRowOutsideWindow(CurrentRow, [this, letter] {
        if (letter == 'U') {
            const int item = ChooseFromList(10, 10, NoHelp, {"Pracovní"_cp, "Ostatní"_cp}, "ÚRAZ"_cp);
            if (item >= 1) rec_.absence = item == 1 ? "PU " : "OU ";
        } else if (const std::string_view absence = AbsenceOfLetter(letter); !absence.empty()) {
            rec_.absence = absence;
        }
        // An absence and worked times exclude each other: "PU " clears all four times, while a
        // blank code or the holiday "SVA" leaves them. The code is fitted to three characters so
        // that the comparison with three blanks holds.
        const std::string now = FitText(rec_.absence.view(), 3);
        if (now != "   " && now != "SVA") ClearCollectionTimes(rec_);
        return true;
    });
    Redraw();
}

void Tfdo_sber::KeyF5(int) {
    if (RowCount < 1 || CurrentRow < 1) return;
    EditRowOutsideWindow(CurrentRow, [this] {
        if (!AskValues(10, 10, NoHelp,
                       {"Příchod"_cp, CollectionTimeText(rec_.arrival1), "Odchd", CollectionTimeText(rec_.departure1),
                        "Příchod"_cp, CollectionTimeText(rec_.arrival2), "Odchd", CollectionTimeText(rec_.departure2)},
                       "Doplňte"_cp))
            return false;
        rec_.arrival1 = StrToFloatLoose(DialogResults(1));
        rec_.departure1 = StrToFloatLoose(DialogResults(2));
        rec_.arrival2 = StrToFloatLoose(DialogResults(3));
        rec_.departure2 = StrToFloatLoose(DialogResults(4));
        return true;
    });
    Redraw();
}

void Tfdo_sber::KeyF7(int) {
    const bool markedOnly = ChooseFromList(10, 10, NoHelp, {"Všem"_cp, "Jen označeným"_cp}, "Doplnit") == 2;
    if (!AskValues(10, 10, NoHelp,
                   {"Příchod"_cp, CollectionTimeText(rec_.arrival1), "Odchd", CollectionTimeText(rec_.departure1),
                    "Příchod"_cp, CollectionTimeText(rec_.arrival2), "Odchd", CollectionTimeText(rec_.departure2)},
                   "Předplňte"_cp))
        return;
    // Taken out of the dialog before the loop, since ReadRecord overwrites rec_ for every row.
    std::array<Real48, 4> times;
    for (int i = 0; i < 4; ++i) times[static_cast<std::size_t>(i)] = StrToFloatLoose(DialogResults(i + 1));
    ReopenFile();
    for (const ShownRow row : RowsToActOn(markedOnly ? RowScope::kMarked : RowScope::kAll)) {
        const int r = row.n;
        ReadRecord(r);
        // Fills only days with no time and no absence, so entries made by hand survive and a
        // second run changes nothing already filled.
        if (!CollectionTimesEmpty(rec_) || rec_.absence.view() != "   ") continue;
        rec_.arrival1 = times[0];
        rec_.departure1 = times[1];
        rec_.arrival2 = times[2];
        rec_.departure2 = times[3];
        // Seven characters and 13 blanks make the 20 that KeyCtrlF7 also writes when it blanks the
        // note.
        rec_.note = std::string(kAutomaticNote) + std::string(13, ' ');
        WriteRecord(r);
    }
    Redraw();
}

void Tfdo_sber::KeyCtrlF7(int) {
    const int scope = ChooseFromList(10, 10, NoHelp, {"Všem"_cp, "Jen označeným"_cp, "Jen zápisy z automatu"_cp},
                                     "Smazat přích.,odch.,přest."_cp);
    if (scope < 1) return;
    ReopenFile();
    for (const ShownRow row : RowsToActOn(scope == 2 ? RowScope::kMarked : RowScope::kAll)) {
        const int r = row.n;
        ReadRecord(r);
        // The third choice walks all rows and picks them by their note; a row whose note was since
        // retyped is passed over.
        if (scope == 3 && !rec_.note.view().starts_with(kAutomaticNote)) continue;
        ClearCollectionTimes(rec_);
        rec_.note = std::string(20, ' ');
        WriteRecord(r);
    }
    Redraw();
}

// ---------------------------------------------------------------------------
// The edit window.


void Tfdo_sber::FieldExit(int field, std::string& text) {
    if (field == kCollAbsence) ChooseAbsenceCode(text, false, kUnpaidLeaveText);
}

// An interruption is filled in two steps, told apart by the length of the text: an empty field
// gets a reason and the time of leaving, 11 to 15 characters get the time of return, and longer
// text is left for correction by hand.
void Tfdo_sber::FieldAccepted(int field, std::string& text) {
    if (field == kCollAbsence) {
        ChooseAbsenceCode(text, true, kUnpaidLeaveText);
    } else if (field >= kCollInterruption1 && field <= kCollInterruption3) {
        // Read once, so the time shown in the message is the time stored.
        const std::string now = CollectionClockText();
        const std::string written = CutBlanksRight(text);
        if (RemoveBlanks(text).empty()) {
            static constexpr std::string_view kReasons[] = {"Oběd :"_cpv, "Služ.:"_cpv, "Lékař:"_cpv, "Soukr:"};
            const int item = ChooseFromList(10, 10, NoHelp, {"Oběd"_cp, "Služebně"_cp, "Lékař"_cp, "Soukromě"_cp},
                                            "Důvod přerušení (čas odchodu je "_cp + now + " )");
            // Each reason is six characters wide, so the first at 12.05 gives "Oběd :12.05", 11
            // characters, just what the next step expects.
            if (item >= 1 && item <= 4) text = std::string(kReasons[item - 1]) + now;
        } else if (written.size() >= 11 && written.size() <= 15) {
            ShowMessage("Váš čas návratu z : "_cp + written + " je ** " + now + " **");
            // "Oběd :12.05" accepted again at 12.35 becomes "Oběd :12.05 12.35". With 17
            // characters it then falls into the last branch and no third time is added.
            text = FitText(written, 11) + " " + now;
        } else if (written.size() >= 16) {
            ShowMessage("V údaji opravte ručně co potřebujete"_cp);
        }
    }
    FieldExit(field, text);
}

void Tfdo_sber::FieldF5(int field) {
    // Relies on the four time fields being numbered in one run from the first arrival to the
    // second departure.
    if (field < kCollArrival1 || field > kCollDeparture2) return;
    SetFieldEditText(field, CollectionClockText());
}

}  // namespace zido
