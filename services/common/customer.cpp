#include "services/common/customer.h"

#include "services/common/jobstore.h"
#include "services/common/paths.h"

namespace zido {

namespace {
constexpr std::size_t kWidth = 24;

template <class Get>
std::string Joined(Get get) {
    std::string name = get("ZAK1") + get("ZAK2") + get("ZAK3");
    name.resize(kWidth, ' ');
    return name;
}
}  // namespace

std::string CustomerName() {
    return Joined([](const char* key) { return JobGet(key); });
}

std::string DataCustomerName() {
    const std::string folder = DataPath("");
    return Joined([&](const char* key) { return JobGetIn(folder, key); });
}

}  // namespace zido
