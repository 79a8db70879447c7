#include "app/startup.h"
#include "pdf/pdfdocument.h"

#include <cstdio>
#include <unistd.h>

int main(int argc, char **argv)
{
    const int status = tonquil::runReader(argc, argv);
    // An engine still busy opening a damaged book holds the engine library's lock: the
    // library's teardown at exit would pull its state from under it.
    if (tonquil::PdfDocument::engineStuck()) {
        std::fflush(nullptr);
        _exit(status);
    }
    return status;
}
