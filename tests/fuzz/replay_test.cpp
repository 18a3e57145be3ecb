// Every input a fuzz run kept (tests/fuzz/<target>/) goes through its target's body
// again, so that a fault one of them once showed stays mended.

#include "targets/targets.h"

#include "support/testdb.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

namespace {

class Corpus : public testing::TestWithParam<fuzz::Target> {};

TEST_P(Corpus, EveryKeptInputPassesItsChecks)
{
    const fuzz::Target target = GetParam();
    const QDir dir(testing_support::sourcePath(QStringLiteral("tests/fuzz/") + QLatin1String(target.name)));
    const QStringList files = dir.entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty()) << "no corpus in " << dir.path().toStdString();
    for (const QString& name : files) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray bytes = f.readAll();
        try {
            target.body(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
        } catch (const fuzz::Violation& v) {
            ADD_FAILURE() << target.name << "/" << name.toStdString() << ": " << v.what();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Fuzz, Corpus, testing::ValuesIn(fuzz::targets()),
                         [](const testing::TestParamInfo<fuzz::Target>& info) { return std::string(info.param.name); });

}  // namespace
