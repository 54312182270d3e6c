/*
 * A tab widget that puts page changes made by mouse or keys to a handler before they happen. The
 * tab bar keeps such input from QTabBar and passes it to Request, which switches and emits
 * PageShown only if handler_ agrees. Calling setCurrentIndex directly skips both.
 */
#include "Notebook.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QWheelEvent>

Notebook::Notebook(QWidget* parent) : QTabWidget(parent) {
    setTabBar(new NotebookTabBar(this));
}

QSize Notebook::sizeHint() const {
    QSize pages;
    for (int i = 0; i < count(); ++i) {
        // Takes in every page, so the size suits the largest whichever is current.
        pages = pages.expandedTo(widget(i)->sizeHint());
    }
    const QSize tabs = tabBar()->sizeHint();
    QStyleOptionTabWidgetFrame option;
    initStyleOption(&option);
    option.state = QStyle::State_None;
    const QSize whole = style()->sizeFromContents(
        QStyle::CT_TabWidget, &option,
        {std::max(pages.width(), tabs.width()), pages.height() + tabs.height()}, this);
    return QTabWidget::sizeHint().expandedTo(whole);
}

void Notebook::RequestPage(int index) {
    Request(index, false);
}

void Notebook::Request(int index, bool byTabKeys) {
    if (index == currentIndex() || index < 0 || index >= count()) {
        return;
    }
    // Without a handler each change is allowed. PageShown follows the switch, so its receivers
    // find the new page current.
    if (!handler_ || handler_(index)) {
        setCurrentIndex(index);
        emit PageShown(index, byTabKeys);
    }
}

void NotebookTabBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const int index = tabAt(event->position().toPoint());
        if (index >= 0) {
            notebook_->RequestPage(index);
        }
        event->accept();
        return;
    }
    QTabBar::mousePressEvent(event);
}

void NotebookTabBar::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        // Before the first tab this asks for -1, which Request ignores.
        notebook_->Request(currentIndex() - 1, true);
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        notebook_->Request(currentIndex() + 1, true);
        break;
    default:
        QTabBar::keyPressEvent(event);
        return;
    }
    event->accept();
}

void NotebookTabBar::wheelEvent(QWheelEvent* event) {
    // Scrolling over the tabs changes no page; the event goes on to the parent.
    event->ignore();
}
