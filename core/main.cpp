#include "Program.h"

int main(int argc, char** argv) {
    return ReeldexMain(argc, argv);
}
