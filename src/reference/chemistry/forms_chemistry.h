#pragma once
// The windows of the element and isotope registers and of the method-element
// table: created once, their launchers ("elemtorzs", "isotoptorzs") and their
// "Basic data" items registered.

namespace reference {

class Telemt;
class TIsotops;

void createChemistryForms();

// the register windows, for callers that set their filters before a pick
// (nullptr before createChemistryForms)
Telemt* elementWindow();
TIsotops* isotopeWindow();

}  // namespace reference
