#pragma once
// Window tests that must see the German number form (a decimal comma): the
// system's separator is read once per process, so on a system that writes a
// decimal point the tests run again in a child of the test executable on
// de_DE.UTF-8.
#include <QCoreApplication>
#include <QLocale>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <gtest/gtest.h>

namespace testing_support {

/** True when the system writes a decimal comma. */
inline bool germanSystem() { return QLocale::system().decimalPoint() == QStringLiteral(","); }

/** Runs the tests `filter` of this executable in a child on de_DE.UTF-8 and
 *  expects them to pass, none skipped, `count` of them. The child is told by
 *  the environment variable `childFlag`, so it fails rather than repeat
 *  itself when it did not get the German locale. */
inline void runAsOnAGermanSystem(const char* childFlag, const QString& filter, int count) {
    if (qEnvironmentVariableIsSet(childFlag)) FAIL() << "the child did not get the German locale";
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", "de_DE.UTF-8");
    env.insert("LANG", "de_DE.UTF-8");
    env.insert(childFlag, "1");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=" + filter});
    ASSERT_TRUE(child.waitForFinished(900000)) << "the child did not finish";
    const QString out = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    EXPECT_FALSE(out.contains("[  SKIPPED ]")) << out.toStdString();
    EXPECT_TRUE(out.contains(QString("[  PASSED  ] %1 tests.").arg(count))) << out.toStdString();
}

} // namespace testing_support
