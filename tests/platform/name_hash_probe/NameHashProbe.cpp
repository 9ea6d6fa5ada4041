// Prints the INI index's hash of one name under this process's key, so that
// a test can see two processes draw different keys.
#include "platform/NameTable.h"

#include <cstdio>

int main()
{
    std::printf("hash=%llu\n",
                static_cast<unsigned long long>(NameHash("Language", ProcessNameHashKey())));
    return 0;
}
