#pragma once
// The diagrams window: created once at start-up, after the sample windows, and
// handed to the sample list and the sample editor ("Diagrams").

namespace diagrams {

class Tdiagrams;

void createForms();
void destroyForms();
Tdiagrams* diagramsWindow();

}  // namespace diagrams
