#pragma once
// Typing into the masked time boxes ("99:99:99.99") as people type times: a
// separator typed after fewer digits than its section holds right-aligns what
// was typed ("1:45:30" gives 01:45:30, not 10:45:30), and a pasted time is
// taken the same way, as if it had been typed.

class QLineEdit;
class QString;

// Makes the time box take typed separators and pasted text as described above.
void InstallTimeBoxTyping(QLineEdit *edit);

// Types the text into the time box at its cursor (replacing a selection), one
// character after the other, as the keyboard would.
void TypeIntoTimeBox(QLineEdit *edit, const QString &text);
