#pragma once
// The export window: created once at start-up and handed to the sample list,
// whose "Export" shows it for the listed samples.

namespace exchange {

class Texcelm;

void createForms();
// Destroys what createForms made (for tests, which bring up a data module each).
void destroyForms();

Texcelm* exportWindow();

}  // namespace exchange
