// The year of the benchmarks of the closing: 10,000 employees with 30
// payroll-sheet keys a month, their personal numbers and keys.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace zido::bench {

inline constexpr int kYearEmployees = 10000;
inline constexpr int kYearKeysPerMonth = 30;

template <class T>
std::string Bytes(const std::vector<T>& v) {
    return std::string(reinterpret_cast<const char*>(v.data()), v.size() * sizeof(T));
}

inline std::string PersonalNo(int i) {
    char pn[8];
    std::snprintf(pn, sizeof pn, "%05d", i);
    return pn;
}

// The k-th key (from 0) of an employee's month: days and hours, then wages.
inline int KeyOf(int k) { return k < 10 ? 1 + k : 101 + (k - 10) * 7; }

}  // namespace zido::bench
