// The main() of every test program with windows: a QApplication.
#include <QApplication>

#include "support/TestMainRun.h"

int main(int argc, char** argv)
{
    return testenv::RunAllTests<QApplication>(argc, argv, true);
}
