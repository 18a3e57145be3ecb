#pragma once
// The program's look, given to the whole application once: the warm window
// colour behind every window and panel that paints no picture of its own (so no
// window stays grey), and a keyboard focus mark that can be seen on every control
// (check and radio buttons, the small picture buttons, grids, trees), drawn in the
// program's dark brown.

namespace core {

// sets the palette and the style of the application (once; later calls do nothing)
void applyProgramLook();

}  // namespace core
