#pragma once
// The buttons that close a dialog ("Ok" or "Save", and "Cancel") and the row that
// holds them at its right end. Every dialog's closing buttons are at least 90
// pixels wide; "Cancel" closes the dialog as its title bar does (rejected).
//
// An edit window made so is guarded against losing changes (core/unsaved.h):
// closing it with changes not saved asks whether to save them, and "Save" presses
// its first button. Nothing more is needed from the window.

#include <QString>
#include <initializer_list>

class QDialog;
class QHBoxLayout;
class QWidget;

namespace core {

class GradBtn;

// What Enter does to the closing buttons.
enum class EnterKey {
    PressesOk,   // the first button is the dialog's default button (a short form of fields)
    PressesNone  // neither button is auto-default (editors with grids, lists and memos)
};

struct CloseButtons {
    GradBtn* ok;
    GradBtn* cancel;
};

// Whether the dialog edits something that closing could lose.
enum class Unsaved {
    Ask,    // an edit window: closing with changes asks (the first button saves)
    Ignore  // its fields are no record (a password change, a file to write to)
};

// okText and cancelText ("Cancel" unless given) as buttons of dialog; the second
// one closes it. The caller connects the first.
CloseButtons closeButtons(QDialog* dialog, const QString& okText, EnterKey enter,
                          const QString& cancelText = QStringLiteral("Cancel"), Unsaved unsaved = Unsaved::Ask);

// a new row with the buttons at its right end
QHBoxLayout* buttonRow(std::initializer_list<QWidget*> buttons);

}  // namespace core
