// A table of typed numbers through every number field of the pages of one row per
// sample (physical properties, ESR, FA/QTA): each input is refused with a notice
// before anything is sent, or stored as the number it reads as.

#include "hostile.h"

#include "controls/numberedit.h"
#include "core/datam.h"
#include "core/look/gradbtn.h"
#include "core/modal.h"
#include "samples/editor/samplem2_f.h"
#include "samples/forms_samples.h"
#include "samples/sections/values/values_page.h"
#include "samples/sections/values/valuetables.h"

#include <QLineEdit>

using namespace hostile;

namespace {

struct Input {
    const char* typed;
    const char* stored;  // the number the column then holds; nullptr: refused
};

// the fields of these pages take the exponent form the server writes floats in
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

struct NumberPage {
    const samples::ValueTable* table;
};

std::string pageName(const ::testing::TestParamInfo<NumberPage>& i) { return i.param.table->section.toStdString(); }

class NumberPages : public HostileFixture, public ::testing::WithParamInterface<NumberPage> {};

}  // namespace

TEST_P(NumberPages, EveryInputIsRefusedBeforeSendingOrStoredAsItsNumber)
{
    const samples::ValueTable& t = *GetParam().table;
    const QString sample = scalar(QStringLiteral("insert into samplet (sample_name, mint_jel) values ('Basalt', 1) returning sample_id"));
    samples::Tsamplem2* editor = samples::sampleEditor();
    for (const samples::ValueField& f : t.fields) {
        for (const Input& in : inputs) {
            SCOPED_TRACE(f.name.toStdString() + " <- " + in.typed);
            const QString before = scalar(QStringLiteral("select %1::text from %2 where sample_id=%3").arg(f.column, t.table, sample));
            user->prompter.clear();
            editor->setSampleId(sample);
            whenShown<QDialog>(editor->objectName(), [&](QDialog*) {
                auto* page = dynamic_cast<samples::ValuesSection*>(editor->section(t.section));
                page->edit(f.column)->setText(QString::fromUtf8(in.typed));
                for (auto* b : page->page()->findChildren<core::GradBtn*>())
                    if (b->text() == QLatin1String("Save")) press(b);
            });
            core::showModal(editor);
            const QString now = scalar(QStringLiteral("select %1::text from %2 where sample_id=%3").arg(f.column, t.table, sample));
            if (in.stored) {
                EXPECT_EQ(user->prompter.notices(), QStringList());
                EXPECT_EQ(scalar(QStringLiteral("select (%1 = '%4')::text from %2 where sample_id=%3")
                                     .arg(f.column, t.table, sample, QString::fromLatin1(in.stored))),
                          "true")
                    << now.toStdString();
            } else {
                ASSERT_EQ(user->prompter.notices().size(), 1);
                EXPECT_TRUE(user->prompter.notices()[0].contains(f.name)) << user->prompter.notices()[0].toStdString();
                EXPECT_EQ(sentByLastPress(), 0);
                EXPECT_EQ(now, before);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, NumberPages,
                         ::testing::Values(NumberPage{&samples::physicalTable()}, NumberPage{&samples::esrTable()},
                                           NumberPage{&samples::faTable()}),
                         pageName);
