#pragma once
// The windows of the localities: the locality editor with its alternative names,
// the locality trees and the flat locality list, created once at start-up after
// the data module, registered as forms, with their picker launchers and the opener
// of the main window's "Basic data" item.

namespace reference {

void createPlacesForms();

}  // namespace reference
