/*
 * Helpers for sample-editor tests: they look up editor sections and open forms, and insert or
 * update rows directly through scalar. Each insert returns the key from its returning clause, so
 * tests can chain them: a measurement's meres_id or a mineral's jarulek_kod feeds addMineralRow.
 * Statements are built as text. Names pass through db::quote, while ids, column lists, numbers and
 * exact values are spliced in as given.
 */
#include "measurewindows.h"

#include "db/sqltext.h"

namespace samplestest {

samples::TechniqueSection* MeasureWindows::technique(const QString& key) const
{
    // The dynamic_cast yields null when the section is absent or is not a TechniqueSection; key
    // "mic" looks up "minerals_mic".
    return dynamic_cast<samples::TechniqueSection*>(editor->section("minerals_" + key));
}

samples::MeasurementSection* MeasureWindows::measurements() const { return samples::measurementSection(*editor); }

samples::Tmeresm* MeasureWindows::meresm() const { return core::Forms::get<samples::Tmeresm>("Tmeresm"); }

QString MeasureWindows::addMeasurement(const QString& sampleId, int tipus, const QString& columns, const QString& values)
{
    // An empty list drops its leading comma: addMeasurement(s, 332) sends "(id, tipus) values (s,
    // 332)", and with "mit_mer", "1" it sends "(id, tipus,mit_mer) values (s, 332,1)".
    return scalar(QStringLiteral("insert into meresek (id, tipus%1) values (%2, %3%4) returning meres_id")
                      .arg(columns.isEmpty() ? QString() : "," + columns, sampleId)
                      .arg(tipus)
                      .arg(values.isEmpty() ? QString() : "," + values));
}

QString MeasureWindows::person(const QString& last, const QString& first)
{
    return scalar("insert into szemelyt (lastname, firstname, orszag_kod, varos_kod) values (" + db::quote(last) + "," + db::quote(first) +
                  ", 0, 0) returning nev_kod");
}

QString MeasureWindows::institute(const QString& name)
{
    return scalar("insert into labort (labor_nev, orszag_kod, varos_kod) values (" + db::quote(name) + ", 0, 0) returning labor_kod");
}

QString MeasureWindows::mineral(const QString& name)
{
    // Looks the name up first, so calling mineral("Quartz") twice returns the same jarulek_kod; an
    // empty result means no row and triggers the insert.
    const QString have = scalar("select jarulek_kod from jarulekt where jarulek_nev=" + db::quote(name));
    return have.isEmpty() ? scalar("insert into jarulekt (jarulek_nev) values (" + db::quote(name) + ") returning jarulek_kod") : have;
}

QString MeasureWindows::addMineralRow(const QString& table, const QString& sampleId, const QString& meresId, const QString& mineral,
                                      const QString& scale, const QString& exact)
{
    // The args fill %1..%6 in order (table, sampleId, mineral, quoted scale, exact, meresId).
    // exact goes in unquoted, so its default "null" stores SQL null.
    return scalar(QStringLiteral("insert into %1 (sample_id, jarulek_kod, ertek, pertek, meres_id) values (%2, %3, %4, %5, %6) returning 1")
                      .arg(table, sampleId, mineral, db::quote(scale), exact, meresId));
}

void MeasureWindows::ownedBy(const QString& sampleId, const QString& userName)
{
    // The "returning 1" gives scalar a value to read from the update.
    scalar("update samplet set letre_user=(select user_id from users where user_name=" + db::quote(userName) + ") where sample_id=" + sampleId + " returning 1");
}

}  // namespace samplestest
