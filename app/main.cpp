// Zideduzod: municipal budgeting. Started by the family launcher (or scripts/run.sh, which
// plays it for the demo profile).
#include "core/Programa.h"

int main(int argc, char** argv) {
    return zalp::core::ExecutaPrograma(argc, argv);
}
