#pragma once
// The windows of the artefacts: the artefact editor with its alternative names and
// the artefact list, created once at start-up after the data module, registered
// as forms, with the list's picker launcher and the opener of the main window's
// "Basic data" item.

namespace reference {

void createArtefactForms();

}  // namespace reference
