#pragma once
// A reference of a sample's page (a colour, a fabric, ...) shown in an IdField:
// its "..." opens the data module's picker with the current id and shows the
// lookup's name of what came back; it needs the owner's right on the sample. Its
// "X" empties it; that needs the right D. A cancelled picker hands back the id
// it was given, so the field keeps its value.

#include <QString>

class QObject;

namespace controls {
class IdField;
}
namespace core {
class Tdm;
}

namespace samples {

class Tsamplem2;

struct RefChoice {
    QString (core::Tdm::*pick)(const QString& id);
    QString (core::Tdm::*lookup)(const QString& id);
};

// the colour and the Munsell colour, chosen on several pages
RefChoice colourChoice();
RefChoice munsellChoice();

// connects the field's choose and clear buttons (for as long as context lives)
void wireRefChoice(controls::IdField* field, RefChoice choice, Tsamplem2& editor, QObject* context);

}  // namespace samples
