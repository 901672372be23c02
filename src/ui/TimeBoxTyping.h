#pragma once
// The boxes that hold a duration (an event's time, a lap's, the time in a
// heart-rate zone, the tools' race and goal times) take the time as people
// type it: "40:00" is forty minutes, "1:45:30" an hour and three quarters
// (ReadTypedDuration). The box holds what was typed until it is left, then
// shows what it read in full ("00:40:00.00"), minutes and seconds of 60 or
// more carried as the value is stored ("99:00" is "01:39:00.00"); a text it
// cannot read stays as typed, so that the user sees it and nothing reads it
// as something else.
//
// A box entered with the mouse or the keyboard selects its whole entry, so
// that what is typed replaces it; a later click places the cursor, for a
// change of one digit.

class QLineEdit;
class QString;

// Makes the line edit such a box: no input mask, digits and the separators
// ':' and '.' only, the whole entry selected when the box is entered.
void InstallTimeBoxTyping(QLineEdit *edit);

// What the box reads, in the 11-character form; empty when its text is no
// duration.
QString TimeBoxValue(const QLineEdit *edit);

// Whether the box carries minutes and seconds of 60 or more into the next
// part (it does unless told otherwise). A box whose value is taken as typed,
// and refused when a part is out of range, shows it uncarried.
void SetTimeBoxCarries(QLineEdit *edit, bool carries);

// Shows what the box reads in full, as leaving it does; a text that is no
// duration is left as it is.
void CorrectTimeBox(QLineEdit *edit);
