/*
 * Hands the command line to RunKavro, whose result is the exit code.
 */
#include "app/Application.h"

int main(int argc, char** argv)
{
    return kavro::RunKavro(argc, argv);
}
