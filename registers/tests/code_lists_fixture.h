// The shared accounting code lists of the tests: files of the chart of
// accounts, the cost centres and the job orders in the data folder of the
// record-file window's fixture, written and read back as records. The
// resident look-ups are closed after every test.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "registers/Cis10.h"
#include "registers/Cis30.h"
#include "registers/Cis36.h"
#include "registers/Cis62.h"
#include "services/common/keyfiles.h"
#include "ui/tests/soub_window.h"
#include "services/common/text.h"

namespace zido::testing {

inline std::string Padded(std::string_view text, std::size_t width) { return FitText(text, width); }

inline tCategory CategoryRecord(const std::string& key, const std::string& name, const std::string& changed = "251231") {
    tCategory r;
    r.category = key;
    r.name = Padded(name, 30);
    r.changed = changed;
    return r;
}

// The lines of a report file, each without its trailing blanks.
inline std::vector<std::string> ReportLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(CutBlanksRight(line));
    }
    return lines;
}

// A record of a code list from the texts of its fields, as typed.
template <class R>
R PackedRecord(std::span<const RecordField> fields, const std::vector<std::string>& texts) {
    Result<std::string> packed = PackRecordTexts(fields, texts);
    EXPECT_TRUE(packed.ok()) << packed.error();
    R r{};
    if (packed) std::memcpy(&r, packed.value().data(), sizeof r);
    return r;
}

inline tAccount AccountRecord(const std::string& account, const std::string& name) {
    tAccount r;
    r.account = account;
    r.name = Padded(name, 30);
    r.balanceDebitLine = " 12";
    r.balanceCreditLine = "  3";
    r.result21Line = "   ";
    r.result22Line = "101";
    r.result24Line = "   ";
    r.result25Line = " 45";
    r.taxResultMark = "A";
    r.extraLine = "  7";
    r.correctionMark = " ";
    r.openItemsMark = "2";
    r.changeDate = "251231";
    return r;
}

inline tCostCentre CentreRecord(const std::string& centre, const std::string& name, const std::string& heading = " ") {
    tCostCentre r;
    r.centre = centre;
    r.name = Padded(name, 30);
    r.name2 = Padded("Provoz "_cp + centre, 30);
    r.headingOnly = heading;
    r.centreType = "S";
    r.stockAccount = "112000";
    r.activity = " 12";
    r.stockItemFrom = "     1";
    r.stockItemTo = "   999";
    r.changeDate = "251231";
    return r;
}

inline tJobOrder JobRecord(const std::string& job, const std::string& name) {
    tJobOrder r;
    r.job = Padded(job, 20);
    r.name = Padded(name, 50);
    r.name2 = Padded("", 50);
    r.changeDate = "251231";
    return r;
}

class CodeListTest : public SoubTest {
protected:
    void TearDown() override {
        CloseLookupsAndFlush();
        SoubTest::TearDown();
    }

    template <class T>
    void WriteList(const std::string& name, const std::vector<T>& records) {
        Write("data/" + name,
              std::string_view(reinterpret_cast<const char*>(records.data()), records.size() * sizeof(T)));
    }
    template <class T>
    std::vector<T> ReadList(const std::string& name) const {
        const std::string bytes = Read("data/" + name);
        std::vector<T> v(bytes.size() / sizeof(T));
        if (!v.empty()) std::memcpy(v.data(), bytes.data(), v.size() * sizeof(T));
        return v;
    }

    // The chart: accounts 311000 .. 601000; the name of 524000 begins with a blank.
    void WriteChart() {
        WriteList<tAccount>("CI10.DTA", {AccountRecord("311000", "Odběratelé"_cp),
                                         AccountRecord("321000", "Dodavatelé"_cp),
                                         AccountRecord("518000", "Ostatní služby"_cp),
                                         AccountRecord("521000", "Mzdové náklady"_cp),
                                         AccountRecord("524000", " Zákonné pojištění"_cp),
                                         AccountRecord("601000", "Tržby za vlastní výrobky"_cp)});
    }
    // The centres 00010 .. 00050: 00020 is a heading, the name of 00030
    // begins with a blank.
    void WriteCentres(bool withNoCentre = false) {
        std::vector<tCostCentre> v;
        if (withNoCentre) v.push_back(CentreRecord("00000", "Bez střediska"_cp));
        v.push_back(CentreRecord("00010", "Správa"_cp));
        v.push_back(CentreRecord("00020", "Výroba"_cp, "A"));
        v.push_back(CentreRecord("00030", " Sklad"));
        v.push_back(CentreRecord("00040", "Prodej"));
        v.push_back(CentreRecord("00050", "Doprava"));
        WriteList("CI30.DTA", v);
    }
    // The activities " ODPAD", "ADMIN", "STAVBA", "ZAHRADA" (in key order:
    // a leading blank sorts first).
    void WriteActivities() {
        WriteList<tJobOrder>("CI36.DTA", {JobRecord(" ODPAD", "Odpady"), JobRecord("ADMIN", "Správa"_cp),
                                          JobRecord("STAVBA", "Stavba domu"), JobRecord("ZAHRADA", "Zahrada")});
    }
};

}  // namespace zido::testing
