#include "ServerAddress.h"

bool IsDottedQuadAddress(std::string_view address)
{
    int parts = 0;
    size_t p = 0;
    while (true) {
        const size_t start = p;
        int value = 0;
        while (p < address.size() && address[p] >= '0' && address[p] <= '9' && p - start < 4) {
            value = value * 10 + (address[p] - '0');
            ++p;
        }
        const size_t digits = p - start;
        if (digits == 0 || digits > 3 || value > 255 || (digits > 1 && address[start] == '0'))
            return false;
        ++parts;
        if (parts == 4)
            return p == address.size();
        if (p >= address.size() || address[p] != '.')
            return false;
        ++p;
    }
}
