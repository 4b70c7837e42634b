// The records of the apportioning of the employer's insurance to cost
// centres: a centre's amount (the recapitulation's per-centre totals of a
// key and the social-insurance discounts), the bases of one entry by centre
// and job order, and a centre's monthly bases of the statutory insurance.
#pragma once

#include "services/pstr.h"
#include "services/real48.h"
#include "services/record.h"

namespace zido {

#pragma pack(push, 1)
// "ml89.wrk", "ml90.wrk", "ml91.wrk", "mzmsl.dta", "mzslMMYY.dta": a cost
// centre and its amount.
struct tCentreAmount {
    PStr<5> centre;
    Real48 amount;
};

// One counted entry in the sort of the bases: its debit centre (5
// characters) followed by its debit order (20), its amounts in the social
// and the health base.
struct tInsuranceBaseRecord {
    PStr<25> centreOrder;
    Real48 socialBase;
    Real48 healthBase;
};

// "mzzapos.dta": a cost centre and the bases of the statutory insurance of
// months 1 to 12.
struct tStatutoryBase {
    PStr<5> centre;
    Real48 monthBase[12];
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tCentreAmount, 12);
ZIDO_RECORD_SIZE(tInsuranceBaseRecord, 38);
ZIDO_RECORD_SIZE(tStatutoryBase, 78);

}  // namespace zido
