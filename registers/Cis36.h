// The job orders (code list 36 of the suite, "CI36.DTA", the list titled
// "Činnosti"): one record per order or activity, kept in ascending order of
// the code.
#pragma once

#include "registers/CodeList.h"
#include "services/pstr.h"
#include "services/record.h"

namespace zido {

#pragma pack(push, 1)
struct tJobOrder {
    PStr<20> job;         // "Zakázka": the code
    PStr<50> name;        // "Název 1"
    PStr<50> name2;       // "Název 2"
    PStr<6> changeDate;   // "Datum změny", 'YYMMDD'
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tJobOrder, 130);

class TfCis36 : public TfCodeList {
public:
    static constexpr int kCodeList = 36;

    TfCis36();

    // Opens the job orders in the window as a resident look-up; returns at
    // once while it is open.
    void OpenList();
    // The record number of the code, found by binary search; negative when
    // absent (minus the record next to which it would stand). Kept as
    // FoundRow.
    int FindJob(std::string_view code);

    const tJobOrder& Record() const { return rec_; }

protected:
    std::string BufferKey() const override { return rec_.job.str(); }
    std::string SortMessage() const override;
    // Every record that the closing sort writes back gets today's date.
    void SortedRecord(std::string& record) const override;

    tJobOrder rec_{};
    tJobOrder shown_{};
};

// The one job-order window of the program.
TfCis36& fCis36();

}  // namespace zido
