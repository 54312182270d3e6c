/*
 * Gives the wizard's pages their common frame: a tab caption, a notice line, a layout and a way to
 * find the first input. The constructor creates the notice line but leaves it out of any layout; a
 * derived page builds its own widgets and then calls SetContent, which places them with the notice
 * below. From then on Notify fills the line, and hiding the page empties it.
 */
#include "WizardPage.h"

#include "Accessibility.h"
#include "PageLayout.h"
#include "TextPanel.h"
#include "WizardForm.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QVBoxLayout>

using namespace page_layout;

// The caption is converted by pointer and length, so it need not end in a zero byte.
WizardPage::WizardPage(const char* objectName, int page)
    : tabCaption_(
          QString::fromUtf8(kelmark::form::PageCaption(page).data(),
                            static_cast<qsizetype>(kelmark::form::PageCaption(page).size()))) {
    setObjectName(QLatin1String(objectName));
    accessibility::NamePage(this, tabCaption_);
    // "TabPageText" has the notice line "LabelTextNotice".
    QString noticeName = QLatin1String(objectName);
    noticeName.replace(QLatin1String("TabPage"), QLatin1String("Label"));
    notice_ = new QLabel(this);
    notice_->setObjectName(noticeName + QLatin1String("Notice"));
    notice_->setWordWrap(true);
    // Set apart from the fields, in the palette's colours (light, dark,
    // high contrast alike).
    notice_->setStyleSheet(
        QStringLiteral("QLabel { background: palette(alternate-base); color: palette(text);"
                       " border-left: 3px solid palette(highlight); padding: 4px 8px; }"));
    accessibility::MakeNotice(notice_);
}

void WizardPage::Notify(const QString& text) {
    accessibility::Notify(notice_, text);
}

// A notice is news only while its page is shown.
void WizardPage::hideEvent(QHideEvent* event) {
    accessibility::Notify(notice_, QString());
    QWidget::hideEvent(event);
}

// To be called once for a page, as Qt does not replace a layout already installed. The content
// layout passes into the page's ownership, and a null title leaves out both the heading and its
// gap.
void WizardPage::SetContent(QLabel* title, QLayout* content) {
    auto* column = new QVBoxLayout(this);
    const int margin = LineGap(this, 0.6);
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(0);
    if (title != nullptr) {
        SetStyle(title, true, true);
        column->addWidget(title, 0, Qt::AlignHCenter);
        column->addSpacing(LineGap(this, 1));
    }
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addLayout(content);
    row->addStretch(1);
    column->addLayout(row);
    column->addSpacing(LineGap(this, 0.35));
    column->addWidget(notice_);
    column->addStretch(1);
}

// Follows the focus chain, and so the Tab order, from the page until it comes round to the page
// again.
QWidget* WizardPage::FirstInput() const {
    auto* page = const_cast<WizardPage*>(this);
    for (QWidget* widget = page->nextInFocusChain(); widget != nullptr && widget != page;
         widget = widget->nextInFocusChain()) {
        // The chain runs through the whole window, so widgets outside this page are passed over.
        // Visibility is asked relative to the page, which gives the right answer even while the
        // page itself is hidden.
        if (!isAncestorOf(widget) || !(widget->focusPolicy() & Qt::TabFocus) ||
            !widget->isEnabled() || !widget->isVisibleTo(page) ||
            qobject_cast<TextPanel*>(widget) != nullptr) {
            continue;
        }
        // If no item of the group is checked, or the checked one is disabled or hidden, the button
        // just reached is returned instead.
        if (auto* button = qobject_cast<QAbstractButton*>(widget); button && button->group()) {
            QAbstractButton* checked = button->group()->checkedButton();
            if (checked != nullptr && checked->isEnabled() && checked->isVisibleTo(page)) {
                return checked;
            }
        }
        return widget;
    }
    return nullptr;
}
