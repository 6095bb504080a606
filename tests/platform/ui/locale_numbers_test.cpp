// The system's separator follows the locale of the environment. QLocale reads
// it once per process, so the German case runs this executable again as a
// child with LC_ALL set and reads what the child reports.
#include "platform/ui/locale_numbers.h"
#include "platform/numtext.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace {

constexpr const char* kChildFlag = "VELORAN_LOCALE_NUMBERS_CHILD";

// Runs only inside the child: prints the system text of 1.5 and 0.75.
TEST(LocaleNumbers, ChildReport) {
    if (!qEnvironmentVariableIsSet(kChildFlag)) GTEST_SKIP() << "runs only as the child of GermanLocale";
    std::printf("SYSTEXT=[%s|%s]\n", plat::systemText(1.5).c_str(), plat::systemText(0.75f).c_str());
}

std::string childReport(const QString& locale) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", locale);
    env.insert("LANG", locale);
    env.insert(kChildFlag, "1");
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=LocaleNumbers.ChildReport"});
    if (!child.waitForFinished(30000)) return "child did not finish";
    const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
    const qsizetype at = out.indexOf("SYSTEXT=");
    return at < 0 ? out.toStdString() : out.mid(at + 8, out.indexOf(']', at) - at - 7).toStdString();
}

TEST(LocaleNumbers, GermanLocaleWritesADecimalComma) {
    EXPECT_EQ(childReport("de_DE.UTF-8"), "[1,5|0,75]");
    EXPECT_TRUE(num::isDecimalComma("1,5"));
}

TEST(LocaleNumbers, EnglishLocaleWritesADecimalPoint) {
    EXPECT_EQ(childReport("en_US.UTF-8"), "[1.5|0.75]");
}

} // namespace
