/*
 * Builds the colour and Munsell choices as pairs of data-module member functions and connects an
 * IdField's buttons to them. Each handler checks the rights when it is clicked, not when it is
 * wired.
 */
#include "samples/editor/refchoice.h"

#include "controls/idfield.h"
#include "core/datam.h"
#include "samples/editor/samplem2_f.h"

namespace samples {

RefChoice colourChoice() { return {&core::Tdm::colortorzs, &core::Tdm::colornev}; }
RefChoice munsellChoice() { return {&core::Tdm::munselltorzs, &core::Tdm::munsellnev}; }

void wireRefChoice(controls::IdField* field, RefChoice choice, Tsamplem2& editor, QObject* context)
{
    QObject::connect(field, &controls::IdField::pickClicked, context, [field, choice, &editor] {
        core::Tdm& dm = core::dm();
        if (!editor.ownerTest()) return;
        // The picker is called through the member pointer with the field's current id. An empty
        // answer leaves the field untouched.
        const QString id = (dm.*choice.pick)(field->id());
        if (id.isEmpty()) return;
        field->set(id, (dm.*choice.lookup)(id));
    });
    QObject::connect(field, &controls::IdField::clearClicked, context, [field] {
        if (core::dm().jogell(QStringLiteral("D"))) field->clear();
    });
}

}  // namespace samples
