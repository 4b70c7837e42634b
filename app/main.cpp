// The program entry of the payroll station.
#include <cstdio>

int main() {
    std::puts("zido: the payroll program has no windows on this machine yet.");
    return 0;
}
