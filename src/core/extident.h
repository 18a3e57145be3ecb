#pragma once
// The external identifier of a sample (samplet.ext_ident): an IGSN or the
// institution's own inventory number. Every window and the import read a typed
// identifier through checkExternalId before anything is sent:
//
//     const core::ExternalId id = core::checkExternalId(box->text());
//     if (!id.ok()) { dm.uzenet(id.message); return; }
//     sql += ",ext_ident=" + (id.empty() ? "null" : db::quote(id.stored));
//
// An IGSN may be typed bare ("IEUHM0001"), with the "IGSN:" prefix or as its DOI
// ("10.58052/IEUHM0001", also "doi:" or "https://doi.org/" before it); it is stored
// bare. Anything else is an inventory number: printable text of at most 60
// characters, blanks around it dropped. Two identifiers that differ only in
// letter case or blanks are the same (identifierKey); the server's unique index
// compares the same key. "S" followed by digits is what a label's code holds for a
// sample without an identifier, so that form is refused.

#include <QString>

namespace core {

inline constexpr int externalIdMaxLength = 60;

struct ExternalId {
    QString stored;   // what goes into the column; empty: no identifier
    QString message;  // the notice when the text was refused
    bool ok() const { return message.isEmpty(); }
    bool empty() const { return ok() && stored.isEmpty(); }
};

ExternalId checkExternalId(const QString& typed);

// the comparison key: upper case, every blank removed (the server's ext_ident_key)
QString identifierKey(const QString& text);

// what a sample's label codes hold: its identifier, or "S" and its key
QString labelCode(const QString& externalId, const QString& sampleId);

}  // namespace core

namespace core {

// the sample other than sampleId ("" for a new one) that holds an identifier with
// the same key as stored: its sample_id and sample_name
QString externalIdHolderSql(const QString& stored, const QString& sampleId);
// the notice when it is held
QString externalIdTakenMessage(const QString& stored, const QString& holderName);
// the violated unique index, when a holder came between the check and the save
inline const QString externalIdIndex = QStringLiteral("samplet_ext_ident_key");

}  // namespace core
