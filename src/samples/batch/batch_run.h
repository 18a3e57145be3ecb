#pragma once
// A batch edit against the server: the preview (how many samples change, how many
// are skipped and why, the old and new value of the first rows) and the apply,
// which writes every change and its change set in one transaction, or nothing.

#include "samples/batch/batch_rule.h"

#include <QString>
#include <vector>

namespace db {
class Connection;
}

namespace samples {

struct BatchCount {
    QString verdict;  // verdictChange, verdictRight, verdictSame, verdictRefused
    QString reason;
    int count = 0;
};

struct BatchRow {
    QString id, name, verdict, reason, oldValue, newValue;
};

struct BatchPreview {
    std::vector<BatchCount> counts;
    std::vector<BatchRow> rows;  // changes first
    int changing() const;
    int skipped() const;
    // "120 samples change, 7 are skipped: 5 no right to change the sample, ..."
    QString summary() const;
};

// whose samples the user may change: all of them with "D", their own with "C"
struct BatchUser {
    int id = 0;
    bool mayChangeAll = false;
    bool mayChangeOwn = false;
};
BatchUser batchUser();  // the logged-in user of core::dm()

// the preview of the rule over the samples (the first rowLimit rows listed)
BatchPreview batchPreview(db::Connection& conn, const BatchRule& rule, const std::vector<int>& ids, const BatchUser& user,
                          int rowLimit = 200);
// writes the changes in one transaction: the number of samples changed; throws
// db::DbError (after a rollback: nothing written) when any statement fails
int batchApply(db::Connection& conn, const BatchRule& rule, const QString& valueName, const std::vector<int>& ids,
               const BatchUser& user);

}  // namespace samples
