/*
 * Query keeps a statement, its parameters and its last Dataset, plus a sort field and filter that
 * each open applies again. open asks the Connection for rows, passes them through arranged (sort,
 * then filter) and installs them with replaceData, which emits aboutToReset before the swap and
 * reset after it. The setters change a copy of the rows first, so a field that does not fit throws
 * before any member changes. When no columns are held yet, they only store the setting for the
 * next open.
 */
#include "db/query.h"

namespace db {

Query::Query(Connection* connection, QObject* parent) : QObject(parent), conn_(connection) {}

void Query::setParam(const QString& name, const Value& v)
{
    // Names match ignoring case, so setting "ID" after "id" replaces that value instead of adding
    // a second entry.
    for (auto& p : params_)
        if (p.first.compare(name, Qt::CaseInsensitive) == 0) {
            p.second = v;
            return;
        }
    params_.emplace_back(name, v);
}

Dataset Query::arranged(Dataset d) const
{
    // A sort field these rows lack is skipped here, while a filter that does not fit throws.
    if (!sortField_.isEmpty() && d.hasColumn(sortField_))
        d.sortBy(sortField_);
    if (!filter_.isEmpty()) {
        d.setFilter(filter_);
        d.setFiltered(filtered_);
    }
    return d;
}

void Query::replaceData(Dataset d)
{
    emit aboutToReset();
    data_ = std::move(d);
    emit reset();
}

void Query::open()
{
    if (!conn_) throw DbError(QStringLiteral("no connection to the server"), QStringLiteral("08003"), {}, {}, true);
    try {
        Dataset d = conn_->open(sql_, params_);
        try {
            d = arranged(std::move(d));
        } catch (const DbError&) {
            // the kept filter names a field these rows lack: it goes, or no open would work again
            filter_.clear();
            filtered_ = false;
            throw;
        }
        // The query becomes active only after the rows have been arranged without error.
        active_ = true;
        replaceData(std::move(d));
    } catch (...) {
        // This also covers a failed server call, so the previous rows go either way.
        close();
        throw;
    }
}

void Query::open(const QString& sql, const Params& params)
{
    sql_ = sql;
    params_ = params;
    open();
}

void Query::exec()
{
    if (!conn_) throw DbError(QStringLiteral("no connection to the server"), QStringLiteral("08003"), {}, {}, true);
    conn_->exec(sql_, params_);
}

void Query::exec(const QString& sql, const Params& params)
{
    sql_ = sql;
    params_ = params;
    exec();
}

void Query::close()
{
    // Listeners are signalled only when there were rows or an active result to take away.
    const bool had = active_ || !data_.isEmpty();
    active_ = false;
    if (had) replaceData(Dataset());
    else data_ = Dataset();
}

// Each change below is made on a copy first (copies share the rows), so that a
// field or expression that does not fit throws before anything has changed.

void Query::setSortField(const QString& field)
{
    if (data_.columnCount() > 0 && (field.isEmpty() || data_.hasColumn(field))) {
        Dataset d = data_;
        d.sortBy(field);
        sortField_ = field;
        replaceData(std::move(d));
    } else {
        sortField_ = field;  // applied when rows with that field arrive
    }
}

void Query::setFilter(const QString& expression)
{
    if (data_.columnCount() > 0) {
        Dataset d = data_;
        d.setFilter(expression);
        filter_ = expression;
        replaceData(std::move(d));
    } else {
        filter_ = expression;
    }
}

void Query::setFiltered(bool on)
{
    // The switch is stored even when no rows are held, so the next open applies it.
    filtered_ = on;
    if (data_.columnCount() > 0) {
        Dataset d = data_;
        d.setFiltered(on);
        replaceData(std::move(d));
    }
}

void Query::applyFilter(const QString& expression)
{
    // A text of only blanks, such as "  ", switches filtering off but is still kept as the filter
    // text.
    const bool on = !expression.trimmed().isEmpty();
    if (data_.columnCount() > 0) {
        Dataset d = data_;
        d.setFilter(expression);
        d.setFiltered(on);
        filter_ = expression;
        filtered_ = on;
        replaceData(std::move(d));
    } else {
        filter_ = expression;
        filtered_ = on;
    }
}

}  // namespace db
