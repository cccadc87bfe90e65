// The floor of a command that only prints: a C++ program that writes one line.
#include <iostream>

int main()
{
    std::cout << "Usage: wpdesk [OPTIONS] COMMAND [ARGUMENTS]\n";
    return 0;
}
