// The main() of the test programs of rules that lay out and measure texts
// without windows (Qt does that only under a QGuiApplication).
#include <QGuiApplication>

#include "support/TestMainRun.h"

int main(int argc, char** argv)
{
    return testenv::RunAllTests<QGuiApplication>(argc, argv, true);
}
