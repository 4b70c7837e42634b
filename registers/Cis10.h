// The chart of accounts (code list 10 of the suite, "CI10.DTA"): one record
// per account, kept in ascending order of the account number.
#pragma once

#include "registers/CodeList.h"
#include "services/pstr.h"
#include "services/record.h"

namespace zido {

#pragma pack(push, 1)
struct tAccount {
    PStr<6> account;            // "Účet": six digits; "000000" means no account
    PStr<30> name;              // "Název"
    PStr<3> balanceDebitLine;   // "Rozvaha MD"
    PStr<3> balanceCreditLine;  // "Rozvaha Dal"
    PStr<3> result21Line;       // "21Výsl"
    PStr<3> result22Line;       // "22Výsl"
    PStr<3> result24Line;       // "24Výsl"
    PStr<3> result25Line;       // "25Výsl"
    PStr<1> taxResultMark;      // "DaňVýsl"
    PStr<3> extraLine;          // no caption; hidden in the edit window
    PStr<1> correctionMark;     // "Korekce"
    PStr<1> openItemsMark;      // "Saldo": blank, or "0" to "5" for a saldo account
    PStr<6> changeDate;         // "Datum změny", 'YYMMDD'
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tAccount, 79);

// The account that stands for no account.
inline constexpr std::string_view kNoAccount = "000000";

class TfCis10 : public TfCodeList {
public:
    static constexpr int kCodeList = 10;

    TfCis10();

    // Opens the chart in the window as a resident look-up; returns at once
    // while it is open. The rows are found with TfSoub::FindKey.
    void OpenList();

    // The record buffer (what ReadRecord read last).
    const tAccount& Record() const { return rec_; }

protected:
    std::string BufferKey() const override { return rec_.account.str(); }
    // The chart's keys are read as stored.
    void ReadForKey(int row) override { ReadRecordRaw(row); }

    tAccount rec_{};
    tAccount shown_{};
};

// The one chart-of-accounts window of the program.
TfCis10& fCis10();

}  // namespace zido
