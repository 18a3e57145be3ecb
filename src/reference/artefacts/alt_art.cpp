/*
 * Configures the shared alternative-name dialog for artefacts: its names, captions, empty-name
 * message and altInsertSql as the statement.
 */
#include "reference/artefacts/alt_art.h"

#include "core/messages.h"
#include "reference/artefacts/artsql.h"

namespace reference {

Talt_art::Talt_art(QWidget* parent)
    : AltNameDialog({QStringLiteral("Talt_art"), QStringLiteral("Alternative name"), QStringLiteral("Art.name:"),
                     msg::artNameEmpty, altInsertSql},
                    parent)
{
}

}  // namespace reference
