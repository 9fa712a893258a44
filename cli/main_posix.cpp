// varnoke-cli's entry on Linux: the arguments are the terminal's bytes.
#include "cli_run.h"

int main(int argc, char** argv) {
    return RunCli(argc, argv, 0);
}
