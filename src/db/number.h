#pragma once
// A number given as text (a filter's operand, a value to locate) compared with the
// cells of a numeric column. Integer columns compare as 64-bit integers, exactly:
// as doubles, neighbouring keys above 2^53 (9007199254740992 and ...993) would be
// equal. Other numeric columns compare as doubles.

#include <QByteArray>
#include <QString>

namespace db {

class Number {
public:
    // an invalid Number when the text is not a number
    static Number parse(const QString& text);
    bool valid() const { return valid_; }

    // below zero, zero or above zero as the cell (as the server wrote it) compares
    // with this number; *comparable is false when the cell is not a number
    int compareCell(const QByteArray& cell, bool integerColumn, bool* comparable) const;

private:
    int compareReal(double have) const { return have < real_ ? -1 : (have > real_ ? 1 : 0); }

    bool valid_ = false;
    double real_ = 0;
    bool whole_ = false;     // a whole number within 64 bits: whole_ value in int_
    bool fraction_ = false;  // a plain decimal with a fraction: the largest integer below it in int_
    qint64 int_ = 0;
};

}  // namespace db
