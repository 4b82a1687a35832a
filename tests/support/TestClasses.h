#pragma once

// BRIDGE_TEST_MAIN(TestClass) in place of QTEST_MAIN. Where the build puts the Qt Test classes of
// a folder into one program (BRIDGE_QT_TEST_CLASSES_IN_ONE_PROGRAM), it adds the class to that
// program, whose first argument names the class to run: each run still starts the program
// afresh, with an application of its own, and hands the other arguments to Qt Test. Elsewhere
// it is QTEST_MAIN, a program of its own.

#include <QApplication>
#include <QTest>

#ifdef BRIDGE_QT_TEST_CLASSES_IN_ONE_PROGRAM

namespace test_classes {

using Run = int (*)(int argc, char** argv);
// Adds the class `name`, which `run` runs as QTEST_MAIN's main() would; true.
bool add(const char* name, Run run);

} // namespace test_classes

#define BRIDGE_TEST_MAIN(TestClass)                                                                                    \
    static int run##TestClass(int argc, char** argv)                                                                   \
    {                                                                                                                  \
        QTest::Internal::callInitMain<TestClass>();                                                                    \
        QApplication application(argc, argv);                                                                          \
        application.setAttribute(Qt::AA_Use96Dpi, true);                                                               \
        TestClass test;                                                                                                \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }                                                                                                                  \
    [[maybe_unused]] static const bool added##TestClass = test_classes::add(#TestClass, run##TestClass);

#else

#define BRIDGE_TEST_MAIN(TestClass) QTEST_MAIN(TestClass)

#endif
