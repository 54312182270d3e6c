#pragma once

#include <QTabBar>
#include <QTabWidget>

#include <functional>

// A tab widget whose every page change (tab click, arrow keys on the tabs,
// Ctrl+Tab, Back, Next) is a request that a handler may refuse before the
// page changes. Requests for the current page or outside the pages are ignored.
// Ctrl+Tab and its kin are the window's shortcuts, made in AddPageKeys only.
class Notebook : public QTabWidget {
    Q_OBJECT
public:
    explicit Notebook(QWidget* parent = nullptr);

    // Called with the requested index; returns false to refuse.
    void SetChangeRequestHandler(std::function<bool(int)> handler) {
        handler_ = std::move(handler);
    }
    void RequestPage(int index);

    // Room for every tab whole, also while the tab strip may scroll (in a
    // window narrowed to its screen): Qt counts only 200 pixels of it then.
    QSize sizeHint() const override;

signals:
    // A request changed the page. byTabKeys is true when the arrow keys of
    // the focused tab strip asked for it: the focus then stays on the tabs.
    void PageShown(int index, bool byTabKeys);

private:
    friend class NotebookTabBar;
    void Request(int index, bool byTabKeys);
    std::function<bool(int)> handler_;
};

class NotebookTabBar : public QTabBar {
    Q_OBJECT
public:
    explicit NotebookTabBar(Notebook* notebook) : QTabBar(notebook), notebook_(notebook) {}

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    Notebook* notebook_;
};
