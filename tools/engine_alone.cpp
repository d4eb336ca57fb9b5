// Linked with the engine library alone (every object of it): the build fails
// when engine code refers to anything of the game's.
#include <cstdio>

int main() {
    std::puts("the engine links without the game");
    return 0;
}
