#pragma once
// What the program calls itself: its title, its version and its icon.

#include "ProgramVersion.h"

#include <QIcon>
#include <QString>

// The title of the window and of every message box.
inline const QString kProgramTitle = QStringLiteral("Kelmark Project Setup");

inline QString ProgramVersion() {
    return QString::fromLatin1(kelmark::kProgramVersion);
}

// The program's icon in every size it is drawn at.
QIcon ProgramIcon();

// The three lines of Help, About, separated by carriage returns.
QString AboutText();
