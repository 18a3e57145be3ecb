#pragma once
// The five techniques of the mineralogical composition, one row each: the one
// table that the technique page, the mineral dialog and their statements read.
// Their measurement types (node codes, photo groups, link types, delete) are in
// samples/editor/meres_types.h under the same tipus.

#include <QString>
#include <vector>

namespace samples {

struct Technique {
    QString key;         // "mac", "mic", "xrd", "ir", "cl": what the mineral dialog is told
    int tipus;           // its measurement type, 331 … 335
    QString title;       // the page's title band
    QString table;       // its mineral rows
    QString keyColumn;   // their key
    QString view;        // what the mineral dialog reads a row from
    QString descColumn;  // its description text in samplet
    int stage;           // when the whole-sample load reads it (samples::stage)
    // how the rows are read: the view ordered by the editor's order text of the
    // technique, or the rows joined with their measurement (only rows that have one)
    bool rowsFromView;
    // the description comes with the sample's row (else the page reads it itself)
    bool descFromSample;
    // how the description is saved: the sample's key bound (:par) with the text as
    // :par2, or the key appended with the text as :par
    bool descKeyBound;
    bool descOnTypeNode;  // the description is read again when its type node is selected
    bool instituteFirst;  // the grid shows the institute before the date
    QString instituteCaption;
    QString editCaption;      // the grid's middle button
    std::vector<int> widths;  // of the grid's columns: mineral, value, value, then date and institute
};

// by tipus: mac, mic, xrd, ir, cl
const std::vector<Technique>& techniques();
const Technique* techniqueByKey(const QString& key);
const Technique* techniqueByTipus(int tipus);

}  // namespace samples
