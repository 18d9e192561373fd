// The main() of the test programs of the rules, which have no windows: a
// QCoreApplication.
#include <QCoreApplication>

#include "support/TestMainRun.h"

int main(int argc, char** argv)
{
    return testenv::RunAllTests<QCoreApplication>(argc, argv, false);
}
