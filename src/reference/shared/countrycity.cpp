/*
 * Fills a pick field's key and name from the data module's country or city picker, or clears it to
 * key "0" for a holder of right D.
 */
#include "reference/shared/countrycity.h"

#include "controls/pickfield.h"
#include "core/datam.h"

namespace reference {

void pickCountry(controls::PickField* field)
{
    core::Tdm& dm = core::dm();
    // A key that is not a number is read as 0 by toInt before the picker receives it.
    const int id = dm.orszagtorzs(field->id().trimmed().toInt());
    field->set(QString::number(id), dm.orszagnev(id));
}

void pickCity(controls::PickField* field)
{
    core::Tdm& dm = core::dm();
    const int id = dm.varostorzs(field->id().trimmed().toInt());
    field->set(QString::number(id), dm.varosnev(id));
}

void clearToZero(controls::PickField* field)
{
    if (!core::dm().jogell(QStringLiteral("D"))) return;
    field->set(QStringLiteral("0"), QString());
}

}  // namespace reference
