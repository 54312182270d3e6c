#include "ProgramInfo.h"

// The renditions a window's title bar and task switcher use; the 256-pixel
// one is installed for the desktop only, and decoding it would cost every
// start a few milliseconds.
QIcon ProgramIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48}) {
        icon.addFile(QStringLiteral(":/icons/kelmark-setup-%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

QString AboutText() {
    return QStringLiteral("      Kelmark Project Setup Program\r"
                          "                 Version %1  \r"
                          "Copyright Pellion/Zentrova. All rights reserved.")
        .arg(ProgramVersion());
}
