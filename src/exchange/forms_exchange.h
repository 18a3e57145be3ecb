#pragma once
// The export and label windows: created once at start-up and handed to the
// sample list, whose "Export" and "Labels..." show them for the listed samples
// (the sample editor's "Labels..." for its sample).

namespace exchange {

class Texcelm;
namespace labels {
class Tlabelm;
}

void createForms();
// Destroys what createForms made (for tests, which bring up a data module each).
void destroyForms();

Texcelm* exportWindow();
labels::Tlabelm* labelWindow();

}  // namespace exchange
