#pragma once
// Picking and clearing the country and city of a record (people, institutions,
// localities) in its pick fields.

namespace controls {
class PickField;
}

namespace reference {

// The country and city of an address (people, institutions): the picker with the
// hidden key as an integer, the key written back, its name looked up. A cancelled
// pick hands back the same key, so the fields are rewritten with their old values.
void pickCountry(controls::PickField* field);
void pickCity(controls::PickField* field);
// clearing needs right D: the key becomes "0", the name empty
void clearToZero(controls::PickField* field);

}  // namespace reference
