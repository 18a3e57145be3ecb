#pragma once
// The actions of the literature link panels ("Add", "Show/Edit", "Del") and their
// statements. "Add" links the publication chosen in the literature list to the
// sample under the panel's link type (and the selected measurement); "Show/Edit"
// opens the literature editor and reads both lists again; "Del" removes the
// selected row's link: on a page of measurements that measurement's only, and on
// the "Literature" page only a link of the sample as a whole.

#include <QString>

namespace samples {

class LitLinkPanel;

// :par the sample, :par1 the publication, :par2 the type (and :mer the measurement)
QString litLinkInsertSql(bool withMeasurement);
// :par the sample, :par2 the publication (and :mer the row's measurement, null for none)
QString litLinkDeleteSql(int type);

void addLitLink(LitLinkPanel& panel);
void showLitLink(LitLinkPanel& panel);
void deleteLitLink(LitLinkPanel& panel);

// registers the three for every panel (setLitLinkActions)
void registerLitLinkActions();

}  // namespace samples
