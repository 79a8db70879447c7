#include "app/startup.h"

int main(int argc, char **argv)
{
    return tonquil::runReader(argc, argv);
}
