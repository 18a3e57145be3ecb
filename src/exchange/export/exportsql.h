#pragma once
// The statements of the sample export: the groups of data a user can choose, the
// joined statement of the table forms, and the statements of the XML form (the
// samples with their one-per-sample groups, and one statement per kind of child
// rows). Every statement is limited to the samples of one id list.

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace exchange {

// the groups in the order of the window, top to bottom
enum class Group {
    Esr,
    FaQta,
    MineralsMic,
    MineralsMac,
    MineralsCl,
    Methods,
    Elements,
    ColorFabric,
    Isotopes,
    Storage,
    SampledBy,
    Locality,
    Artefact,
    Physical,
    Conservation,
    Literature,
    // the sample's external identifier: a column of its own, so files written
    // without it keep their layout
    ExternalId,
};
inline constexpr int groupCount = 17;

// the caption of a group's box ("ESR", "Isotopical Investination", ...)
QString groupCaption(Group g);

class Groups {
public:
    bool has(Group g) const { return on_[size_t(g)]; }
    Groups& set(Group g, bool on = true)
    {
        on_[size_t(g)] = on;
        return *this;
    }
    static Groups all();

private:
    std::array<bool, groupCount> on_{};
};

// A sample id list as the sample list hands it over: "0" and then "," and a key
// for each sample. The text of anything else is refused (empty optional), since
// it goes into the statements as it stands.
std::optional<QString> checkedIdList(const QString& ids);

// the joined statement of the table forms
QString tableStatement(const Groups& g, const QString& ids);

// The XML form: the samples ordered by key, and the child statements ordered by
// the sample (analyses and their values also by the analysis).
enum class Child { Methods,
                   Elements,
                   MineralsMac,
                   MineralsMic,
                   MineralsCl,
                   Conservation };
QString xmlSampleStatement(const Groups& g, const QString& ids);
QString childStatement(Child c, const QString& ids);
// the element name of a child row ("METHODE", "MACROSCOPICAL_INV", ...)
QString childElement(Child c);
// the child statements the groups ask for, in the order of a sample's children
std::vector<Child> childrenOf(const Groups& g);

// The workbook form: one row per sample with the groups that have at most one row
// per sample; one row per analysis, its values in a statement of their own (both
// ordered by sample and analysis, the analysis's key the last column of the
// first); and a sheet for each group of several rows per sample, in the table
// form's columns. Headers are those the import matches, so the file reads back.
QString workbookSampleStatement(const Groups& g, const QString& ids);
QString workbookAnalysisStatement(const QString& ids);
// element key, name and whether it is an oxide, of every value of the samples
QString workbookElementStatement(const QString& ids);
// sample, analysis, element key and value
QString workbookValueStatement(const QString& ids);
// the groups that get a sheet of their own, in the window's order
std::vector<Group> workbookSheetGroups(const Groups& g);
QString workbookGroupStatement(Group g, const QString& ids);

}  // namespace exchange
