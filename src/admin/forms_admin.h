#pragma once
// The windows of program update distribution: created once at start-up, after
// the other modules' windows, with the main window's openers "Tfrissle" (the
// offer on its first activation) and "Tfrissit" (Options, "Frissito").

namespace admin {

class Tfrissle;
class Tfrissit;

void createForms();
// Destroys what createForms made (for tests, which bring up a data module each).
void destroyForms();

Tfrissle* downloadWindow();
Tfrissit* publishWindow();

}  // namespace admin
