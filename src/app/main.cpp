// Entry point of the desktop program and the headless runner.
#include <cstdio>

int main(int, char**) {
    std::puts("nestmum2");
    return 0;
}
