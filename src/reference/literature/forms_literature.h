#pragma once
// Creates the literature windows (Tlitt, Tlitm, Tbookt) and registers the
// pickers littorzs and littorzs2 and the "Basic data" item "Literature".

namespace reference {

void createLiteratureForms();

}  // namespace reference
