#pragma once
// Fixture for the measurements and the mineral techniques of the sample editor:
// the sample windows with the measurement dialog and the mineral dialog, the
// technique pages by key, and rows arranged through the second session.

#include "samplewindows.h"

#include "samples/editor/meres_types.h"
#include "samples/sections/measurements/meres_panel.h"
#include "samples/sections/measurements/meres_section.h"
#include "samples/sections/measurements/meresm_f.h"
#include "samples/sections/minerals/mineraladd_f.h"
#include "samples/sections/minerals/technique_page.h"

namespace samplestest {

class MeasureWindows : public SampleWindows {
protected:
    samples::TechniqueSection* technique(const QString& key) const;
    samples::MeasurementSection* measurements() const;
    samples::Tmeresm* meresm() const;

    // a measurement of the sample through the second session; returns its key
    QString addMeasurement(const QString& sampleId, int tipus, const QString& columns = {}, const QString& values = {});
    // a person and an institute to point at
    QString person(const QString& last, const QString& first);
    QString institute(const QString& name);
    // a mineral of the reference list by name
    QString mineral(const QString& name);
    // a mineral row of a technique's table
    QString addMineralRow(const QString& table, const QString& sampleId, const QString& meresId, const QString& mineral,
                          const QString& scale = "+", const QString& exact = "null");
    // makes the user of that name the sample's creator
    void ownedBy(const QString& sampleId, const QString& userName);

    // what a grid shows in a field's column (calculated columns included)
    static QStringList column(controls::DBGrid* grid, const QString& field) { return WindowTest::shown(grid, field); }
    static QStringList titles(controls::DBGrid* grid) { return WindowTest::captions(grid); }
};

}  // namespace samplestest
