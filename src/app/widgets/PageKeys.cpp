/*
 * Adds window-wide shortcuts that step the page forward or back through RequestPage, and makes the
 * notebook's push buttons auto-default.
 */
#include "PageKeys.h"

#include "Notebook.h"

#include <QPushButton>
#include <QShortcut>

void AddPageKeys(Notebook& book) {
    auto turn = [&book](const QList<QKeySequence>& keys, int step) {
        for (const QKeySequence& key : keys) {
            auto* shortcut = new QShortcut(key, &book);
            shortcut->setContext(Qt::WindowShortcut);
            QObject::connect(shortcut, &QShortcut::activated, &book, [&book, step] {
                const int count = book.count();
                // Adding count keeps the sum from going negative: from page 0 of 3, step -1 gives
                // (0 - 1 + 3) % 3 = 2, the last page.
                book.RequestPage((book.currentIndex() + step + count) % count);
            });
        }
    };
    turn({Qt::CTRL | Qt::Key_Tab, Qt::CTRL | Qt::Key_PageDown}, +1);
    turn({Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, Qt::CTRL | Qt::Key_PageUp}, -1);
    // Finds only buttons that already exist, so the pages must be built first.
    for (QPushButton* button : book.findChildren<QPushButton*>()) {
        button->setAutoDefault(true);
    }
}
