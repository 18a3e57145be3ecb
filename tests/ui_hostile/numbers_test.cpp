// A table of typed numbers through every number field of the windows that store
// numbers: each input is refused with a notice naming the field before anything
// is sent, or stored as the number it reads as.

#include "numbers.h"

#include "core/datam.h"

using namespace hostile;

namespace {

struct Input {
    const char* typed;
    const char* stored;  // the number the column then holds; nullptr: refused
};

// what a field with no range that takes the exponent form makes of each input
const Input inputs[] = {
    {"12", "12"},
    {" 12 ", "12"},
    {"-0.50", "-0.5"},
    {".5", "0.5"},
    {"12.", "12"},
    {"+3", "3"},
    {"007", "7"},
    {"1e-05", "0.00001"},
    {"2.5E3", "2500"},
    {"0.1234567890123456789", "0.1234567890123456789"},
    {"1-2", nullptr},
    {"--1", nullptr},
    {"-", nullptr},
    {".", nullptr},
    {"1,5", nullptr},
    {"1 000", nullptr},
    {"abc", nullptr},
    {"0x10", nullptr},
    {"NaN", nullptr},
    {"Infinity", nullptr},
    {"1e400", nullptr},
    {"1e-400", nullptr},
    {"１２", nullptr},  // full-width digits
    {"١٢", nullptr},    // Arabic-Indic digits
    {"12; drop table samplet", nullptr},
    {"12 -- x", nullptr},
};

// whether the field takes the input: a number, within its range, in a form it reads
bool takes(const NumberField& f, const Input& in)
{
    if (!in.stored) return false;
    const QString typed = QString::fromUtf8(in.typed);
    if (!f.exponent || f.whole)
        if (typed.contains(QLatin1Char('e'), Qt::CaseInsensitive)) return false;
    const QString stored = QString::fromLatin1(in.stored);
    if (f.whole && stored.contains(QLatin1Char('.'))) return false;
    const double v = stored.toDouble();
    return v >= f.min && v <= f.max;
}

std::string windowName(const ::testing::TestParamInfo<NumberWindow>& i) { return i.param.name.toStdString(); }

class Numbers : public HostileFixture, public ::testing::WithParamInterface<NumberWindow> {};

}  // namespace

TEST_P(Numbers, EveryInputIsRefusedBeforeSendingOrStoredAsItsNumber)
{
    const NumberWindow& w = GetParam();
    const QString context = w.arrange ? w.arrange(*this) : QString();
    QString key;  // the row the window works on: the same for every input
    for (int i = 0; i < int(w.fields.size()); ++i) {
        const NumberField& f = w.fields[size_t(i)];
        for (const Input& in : inputs) {
            SCOPED_TRACE(f.label.toStdString() + " <- " + in.typed);
            const QString before = key.isEmpty() ? QString() : scalar(f.readBack.arg(key));
            user->prompter.clear();
            user->prompter.alwaysAnswer(true);
            key = w.enter(*this, context, i, QString::fromUtf8(in.typed));
            const QString now = scalar(f.readBack.arg(key));
            if (takes(f, in)) {
                EXPECT_EQ(user->prompter.notices(), QStringList());
                // compared in the column's own type, as the server reads the literal
                QString column = f.readBack.arg(key);
                column.replace(QLatin1String("::text from"), QLatin1String(" from"));
                EXPECT_EQ(scalar(QStringLiteral("select ((%1) = '%2')::text").arg(column, QString::fromLatin1(in.stored))), "true")
                    << now.toStdString();
            } else {
                ASSERT_EQ(user->prompter.notices().size(), 1);
                EXPECT_TRUE(user->prompter.notices()[0].contains(f.label)) << user->prompter.notices()[0].toStdString();
                EXPECT_EQ(sentByLastPress(), 0);
                if (!before.isNull()) {
                    EXPECT_EQ(now, before);
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, Numbers, ::testing::ValuesIn(numberWindows()), windowName);
