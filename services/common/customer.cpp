/*
 * Joins three settings without separators into one fixed-width name, the getter passed in choosing
 * the source; the heading falls back on that name.
 */
#include "services/common/customer.h"

#include "services/common/jobstore.h"
#include "services/common/paths.h"
#include "services/common/text.h"

namespace zido {

namespace {
constexpr std::size_t kWidth = 24;

std::string Fitted(std::string text) {
    // Pads or cuts in one call: 5 bytes gain 19 blanks, 30 lose the last 6.
    text.resize(kWidth, ' ');
    return text;
}

template <class Get>
std::string Joined(Get get) {
    return Fitted(get("ZAK1") + get("ZAK2") + get("ZAK3"));
}
}  // namespace

std::string CustomerName() {
    return Joined([](const char* key) { return JobGet(key); });
}

std::string DataCustomerName() {
    const std::string folder = DataPath("");
    return Joined([&](const char* key) { return JobGetIn(folder, key); });
}

std::string ReportHeading() {
    std::string own = JobGet("MONPAR");
    // The fallback is already 24 long; only the station's own value needs fitting.
    return Fitted(UpperCz(own.empty() ? CustomerName() : own));
}

}  // namespace zido
