// The concept list of the unified report: each data element by its
// five-digit ID (the item ID of tJmhzItem) with the documents it belongs to,
// whether it is mandatory and its default then, whether it is a summary
// element, its name and an XML name. The program delivers it in the program
// folder, "\MZ8\JMHZ\JHcis.dta", made from the text "JHcis.TXT" beside it,
// whose first line names the version of the published data dictionary the
// concepts were taken from; the listing shows that version.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "registers/CodeList.h"
#include "services/common/Result.h"
#include "services/cp.h"
#include "services/pstr.h"
#include "services/record.h"

namespace zido {

#pragma pack(push, 1)
struct tConcept {
    PStr<5> conceptId;  // "00000": a deleted record
    PStr<1> summary;    // "x": a summary element
    PStr<1> mandatory;  // "1": an empty value takes the default
    PStr<6> defaultValue;
    PStr<1> inRegistration;    // "1"
    PStr<1> inDeregistration;  // "1"
    PStr<1> inMonthlyReport;   // "1"
    PStr<200> conceptName;     // empty: the concept counts as absent for the name
    PStr<64> xmlName;
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tConcept, 289);

inline constexpr RecordField kConceptFields[] = {
    {.offset = offsetof(tConcept, conceptId), .caption = "Klíč "_cpv, .mask = "P", .width = 5, .row = 1},
    {.offset = offsetof(tConcept, summary), .caption = "Součtový "_cpv, .mask = "X", .width = 1, .row = 2},
    {.offset = offsetof(tConcept, mandatory), .caption = "Povinný"_cpv, .mask = "X", .width = 1, .row = 3},
    {.offset = offsetof(tConcept, defaultValue), .caption = "Default", .mask = "X", .width = 6, .row = 4},
    {.offset = offsetof(tConcept, inRegistration), .caption = "Prihl", .mask = "X", .width = 1, .row = 5},
    {.offset = offsetof(tConcept, inDeregistration), .caption = "Odhl", .mask = "X", .width = 1, .row = 6},
    {.offset = offsetof(tConcept, inMonthlyReport), .caption = "Vykaz", .mask = "X", .width = 1, .row = 7},
    {.offset = offsetof(tConcept, conceptName), .caption = "Název "_cpv, .mask = "X", .width = 200, .row = 8},
    {.offset = offsetof(tConcept, xmlName), .caption = "Název XML"_cpv, .mask = "X", .width = 64, .row = 9},
};
ZIDO_RECORD_FIELDS(tConcept, kConceptFields);

inline constexpr std::string_view kConceptListFile = "\\MZ8\\JMHZ\\JHcis.dta";
// The registration items delivered as a sample, whose IDs "Oprav Prihl"
// marks as registration elements.
inline constexpr std::string_view kRegistrationSampleFile = "\\mz8\\JMHZ\\JHPRvzor.dta";

inline constexpr CodeListDeclaration kConceptList{
    .windowName = "fJHcis",
    .windowCaption = "Seznam pojmů"_cpv,
    .file = kConceptListFile,
    .folder = CodeListFolder::Program,
    .fields = kConceptFields,
    .listCaption = " Seznam pojmů "_cpv,
    .listKeyLine = " F1-Help F4-Nová "_cpv,
    .editCaption = " JHcis ",
    .editKeyLine = " F2=zápis  Esc=nic "_cpv,
    .list = {1, 1, 80, 24},
    .edit = {1, 6, 80, 17},
    .startRow = 1,
    .sortMessage = "Třídím pojmy"_cpv,
    .life = CodeListLife::EachUse,
    .edits = CodeListEdits::InPlace,
    .listing = {.item = "A1",
                .title = "Seznam pojmů"_cpv,
                .width = 140,
                .report = "JHcis",
                .formFeed = ListingFormFeed::EveryPage},
};

class TfJHcis : public TfCodeListOf<tConcept, kConceptList> {
public:
    TfJHcis();
    // Opens the list (made from the delivered text when the program folder
    // holds no records of it yet). A missing or empty list is refused
    // naming its file: a look-up in it would find nothing and a build would
    // leave out every item without a word.
    Status OpenConcepts();

    // The first record of the ID (record number, the record in the buffer);
    // -1 when none.
    int FindConcept(std::string_view id);
    // The name of the concept by a binary search over the list kept in ID
    // order (the record in the buffer); empty when the ID is not there or
    // its name is empty.
    std::string ConceptName(std::string_view id);
    // "Setřiď pojmy": the records in ID order without the deleted ones; the
    // sorted list replaces the file only once it is whole.
    void SortConcepts();
    // "Zruš XML": every XML name blanked.
    void ClearXmlNames();
    // "Oprav Prihl": the concepts of the sample's items marked as elements
    // of a registration.
    void MarkRegistrationConcepts();

    int Rows() const { return RowCount; }
    const tConcept& Concept() const { return rec_; }
    // A concept written as the record of a row (the edit window's write).
    void PutConcept(int row, const tConcept& record);

    void SearchText(int row, std::string& text) override;
    void PrepareDelete() override;
    void NewRecord(int code) override;

protected:
    bool LeftOutBySort(std::span<const char> record) const override;
    std::string ListingTitle() const override;
};

TfJHcis& fJHcis();

}  // namespace zido
