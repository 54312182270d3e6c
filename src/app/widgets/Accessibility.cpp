#include "Accessibility.h"

#include "LineEditAccessible.h"
#include "RadioGroup.h"
#include "TextPanel.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTextDocument>

namespace accessibility {
namespace {

constexpr const char* kSpinMinimum = "kelmarkSpinMinimum";
constexpr const char* kSpinMaximum = "kelmarkSpinMaximum";
constexpr const char* kNotice = "kelmarkNotice";
constexpr const char* kNoticeForReadersOnly = "kelmarkNoticeForReadersOnly";
constexpr const char* kCaptionOnly = "kelmarkCaptionOnly";
constexpr const char* kOwnTextInterface = "kelmarkOwnTextInterface";

QAccessible::UpdateHandler previousHandler = nullptr;

bool IsSecret(const QObject* object) {
    const auto* edit = qobject_cast<const QLineEdit*>(object);
    return edit != nullptr && edit->echoMode() != QLineEdit::Normal;
}

bool TellsText(QAccessible::Event type) {
    switch (type) {
    case QAccessible::TextInserted:
    case QAccessible::TextRemoved:
    case QAccessible::TextUpdated:
    case QAccessible::TextCaretMoved:
    case QAccessible::TextSelectionChanged:
    case QAccessible::TextColumnChanged:
    case QAccessible::ValueChanged:
    case QAccessible::NameChanged:
        return true;
    default:
        return false;
    }
}

// The widget whose focus event a reader was last told of.
QPointer<QObject>& ToldFocus() {
    static QPointer<QObject> told;
    return told;
}

// Whether the focus came to the widget that has it from another window (a
// dialog that closed, a drop-down's list) or from none, rather than from a
// widget of its own window.
bool& FocusCameFromAnotherWindow() {
    static bool cameFromAnotherWindow = true;
    return cameFromAnotherWindow;
}

void TrackFocus() {
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget* old, QWidget* now) {
        if (now != nullptr) {
            FocusCameFromAnotherWindow() = old == nullptr || old->window() != now->window();
        }
    });
}

// A caption hidden from readers raises no show, hide or state event: a
// reader that keeps what it is told would take it as showing, and read it
// as loose text when the focus next enters its page.
bool TellsCaptionShown(QAccessibleEvent* event) {
    const QObject* object = event->object();
    if (object == nullptr || !object->property(kCaptionOnly).toBool()) {
        return false;
    }
    return event->type() == QAccessible::ObjectShow || event->type() == QAccessible::ObjectHide ||
           event->type() == QAccessible::StateChanged;
}

bool IsCaretOrSelection(QAccessible::Event type) {
    return type == QAccessible::TextCaretMoved || type == QAccessible::TextSelectionChanged;
}

// Whether the event is one a reader must not be told, as it would mislead:
// - caret and selection events of the field that is getting the focus
//   before its focus event (Qt raises them while the field takes the
//   focus, and a reader that moves to the field on them then takes the
//   focus event for old news and names nothing);
// - selection events of a field that has lost the focus (its selection is
//   dropped as it goes: the reader would say "unselected" of nothing);
// - the focus on a drop-down list's own popup view, which its list tells
//   as the focus on the row (see WizardComboBox).
bool Misleads(QAccessibleEvent* event) {
    QObject* object = event->object();
    if (event->type() == QAccessible::Focus) {
        auto* view = qobject_cast<QAbstractItemView*>(object);
        if (view != nullptr && view->parentWidget() != nullptr &&
            view->parentWidget()->parentWidget() != nullptr &&
            view->parentWidget()->parentWidget()->inherits("WizardComboBox")) {
            return true;
        }
        return false;
    }
    if (!IsCaretOrSelection(event->type()) || !object || !object->isWidgetType()) {
        return false;
    }
    QWidget* focus = QApplication::focusWidget();
    if (object == focus) {
        return ToldFocus() != object;
    }
    return event->type() == QAccessible::TextSelectionChanged;
}

// Every event passes here first: those that would carry a secret's text
// stop, and so do those that would mislead a reader; the rest go on to the
// handler that was there before (the platform's screen-reader bridge when
// there was none).
void FilterUpdate(QAccessibleEvent* event) {
    if (TellsText(event->type()) && IsSecret(event->object())) {
        return;
    }
    if (Misleads(event) || TellsCaptionShown(event)) {
        return;
    }
    if (event->type() == QAccessible::Focus) {
        ToldFocus() = event->object();
    }
    if (previousHandler != nullptr) {
        previousHandler(event);
        return;
    }
    // The model change has been applied to the table before any handler
    // runs; the bridge has nothing to tell of it.
    if (event->type() == QAccessible::TableModelChanged) {
        return;
    }
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(&FilterUpdate);
}

void InstallFilter() {
    static const bool installed = [] {
        previousHandler = QAccessible::installUpdateHandler(&FilterUpdate);
        TrackFocus();
        return true;
    }();
    (void)installed;
}

// The count field as a spin box: its value is the number it shows.
class SpinFieldInterface : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit SpinFieldInterface(QLineEdit* field)
        : QAccessibleWidget(field, QAccessible::SpinBox) {}

    QLineEdit* Field() const { return static_cast<QLineEdit*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface) {
            return static_cast<QAccessibleValueInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) {
            return Field()->text();
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        return state;
    }

    QVariant currentValue() const override { return Field()->text().toInt(); }
    void setCurrentValue(const QVariant& /*value*/) override {} // stepped by its buttons only
    QVariant maximumValue() const override { return Field()->property(kSpinMaximum); }
    QVariant minimumValue() const override { return Field()->property(kSpinMinimum); }
    QVariant minimumStepSize() const override { return 1; }
};

// A widget a reader sees in a role of the program's choosing, its name
// (and perhaps its description) taken from what it shows.
class ShownInterface : public QAccessibleWidget {
public:
    struct Kind {
        QAccessible::Role role;
        QString (*name)(const QWidget*);        // nullptr: the widget's own
        QString (*description)(const QWidget*); // nullptr: the widget's own
        bool readOnly;                          // told read-only
        bool invisible;                         // kept from readers
    };

    ShownInterface(QWidget* widget, const Kind& kind)
        : QAccessibleWidget(widget, kind.role), kind_(kind) {}

    const Kind& Of() const { return kind_; }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && kind_.name != nullptr) {
            return kind_.name(widget());
        }
        if (t == QAccessible::Description && kind_.description != nullptr) {
            return kind_.description(widget());
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        if (kind_.readOnly) {
            state.readOnly = true;
        }
        if (kind_.invisible) {
            state.invisible = true;
        }
        return state;
    }

private:
    const Kind& kind_;
};

QString LabelText(const QWidget* label) {
    return static_cast<const QLabel*>(label)->text();
}

// A read-only text panel is one static text: its lines as one paragraph;
// what it is for (its accessible name) as its description.
const ShownInterface::Kind kTextPanel{
    QAccessible::StaticText,
    [](const QWidget* panel) {
        return AsParagraph(static_cast<const TextPanel*>(panel)->toPlainText());
    },
    [](const QWidget* panel) { return panel->accessibleName(); }, true, false};

// A notice label: a notification whose name is the notice shown.
const ShownInterface::Kind kNoticeLabel{QAccessible::Notification, &LabelText, nullptr, true,
                                        false};

// A caption whose field carries the same words as its name: not shown to
// a reader, which would otherwise read it as loose text.
const ShownInterface::Kind kCaption{QAccessible::StaticText, &LabelText, nullptr, false, true};

// A group of radio buttons, named by its caption without the spaces around
// it (or by its accessible name). Its item that the focus entered the
// group at is labelled by it, and a reader says that name with the item;
// as a filler rather than a panel it is not said again as the place the
// focus entered.
const ShownInterface::Kind kRadioGroup{QAccessible::Client,
                                       [](const QWidget* widget) {
                                           const auto* group =
                                               static_cast<const QGroupBox*>(widget);
                                           return group->accessibleName().isEmpty()
                                                      ? group->title().trimmed()
                                                      : group->accessibleName();
                                       },
                                       nullptr, false, false};

// A page of the wizard, and the notebook's stack of pages: panes.
const ShownInterface::Kind kPane{QAccessible::Pane, nullptr, nullptr, false, false};

// A caption without its mnemonic marks ("Select Kelmark &Device:" is read
// "Select Kelmark Device:"; "&&" is one "&").
QString WithoutMnemonic(QString caption) {
    static const QRegularExpression mark(QStringLiteral("&(.)"));
    return caption.replace(mark, QStringLiteral("\\1"));
}

QString PlainLabelText(const QWidget* widget) {
    const auto* label = static_cast<const QLabel*>(widget);
    if (!label->accessibleName().isEmpty()) {
        return label->accessibleName();
    }
    QString text = label->text();
    if (label->textFormat() == Qt::RichText ||
        (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) {
        QTextDocument document;
        document.setHtml(text);
        text = document.toPlainText();
    }
    return label->buddy() != nullptr ? WithoutMnemonic(text) : text;
}

// A label of a page that labels no field, or labels one by its buddy.
const ShownInterface::Kind kPageLabel{QAccessible::StaticText, &PlainLabelText, nullptr, false,
                                      false};

QWidget* PageOf(QWidget* widget) {
    for (QWidget* up = widget->parentWidget(); up != nullptr; up = up->parentWidget()) {
        if (up->inherits("WizardPage")) {
            return up;
        }
    }
    return nullptr;
}

// Loose text of a page (its intro, its notes): a reader reads it as the
// focus enters the page. While the focus is where it came back to from
// another window (a dialog closed), the text labels its page, and a reader,
// which reads only text that labels nothing, does not read the page again.
class PageTextInterface : public ShownInterface {
public:
    PageTextInterface(QWidget* text, const Kind& kind) : ShownInterface(text, kind) {}

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override {
        auto related = ShownInterface::relations(match);
        if (!(match & QAccessible::Labelled)) {
            return related;
        }
        const auto* label = qobject_cast<const QLabel*>(widget());
        if (label != nullptr && label->buddy() != nullptr) {
            related.append(
                {QAccessible::queryAccessibleInterface(label->buddy()), QAccessible::Labelled});
        }
        if (FocusCameFromAnotherWindow()) {
            if (QWidget* page = PageOf(widget())) {
                related.append(
                    {QAccessible::queryAccessibleInterface(page), QAccessible::Labelled});
            }
        }
        return related;
    }
};

// An item of a radio group. Where the focus entered the group at it, it is
// labelled by the group and described as the group is ("required"); as the
// arrow keys move the focus from item to item, each is only itself, so a
// reader does not say the group's name again with every item.
class RadioItemInterface : public QAccessibleWidget {
public:
    explicit RadioItemInterface(QRadioButton* item)
        : QAccessibleWidget(item, QAccessible::RadioButton) {}

    QRadioButton* Item() const { return static_cast<QRadioButton*>(widget()); }
    RadioGroup* Group() const { return qobject_cast<RadioGroup*>(widget()->parentWidget()); }

    // Whether the item is said together with its group.
    bool SaidWithGroup() const {
        const RadioGroup* group = Group();
        return group != nullptr && (!Item()->hasFocus() || group->FocusCameFromOutside());
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            return Item()->accessibleName().isEmpty() ? WithoutMnemonic(Item()->text())
                                                      : Item()->accessibleName();
        }
        if (t == QAccessible::Description && SaidWithGroup()) {
            return Group()->accessibleDescription();
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = Item()->isChecked();
        return state;
    }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override {
        QList<QPair<QAccessibleInterface*, QAccessible::Relation>> related;
        for (const auto& relation : QAccessibleWidget::relations(match)) {
            if (relation.first->object() != Group()) { // Qt labels it by any titled box
                related.append(relation);
            }
        }
        if ((match & QAccessible::Label) && SaidWithGroup()) {
            related.append({QAccessible::queryAccessibleInterface(Group()), QAccessible::Label});
        }
        return related;
    }

    QStringList actionNames() const override {
        QStringList names;
        if (Item()->isEnabled()) {
            names << toggleAction();
        }
        return names << QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action == toggleAction() || action == pressAction()) {
            if (Item()->isEnabled()) {
                Item()->click();
            }
            return;
        }
        QAccessibleWidget::doAction(action);
    }
};

bool IsCaption(QAccessibleInterface* made) {
    const auto* shown = dynamic_cast<ShownInterface*>(made);
    return shown != nullptr && &shown->Of() == &kCaption;
}

// Where Qt made the widget's interface before the program's could be (while
// the widget was being built, or before it was marked), the next query
// makes the program's.
void Remake(QWidget* widget, bool (*isProgramsOwn)(QAccessibleInterface*)) {
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(widget);
        made != nullptr && !isProgramsOwn(made)) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
}

// An edit's interface: the count field's, or the program's own text
// pieces, for its edits and for every other one-line edit it shows (the
// name field of a file dialog, the print dialog's), so that a reader reads
// each whole; nullptr for what is no one-line edit (Qt's then).
QAccessibleInterface* EditInterface(const QString& className, QObject* object) {
    auto* field = qobject_cast<QLineEdit*>(object);
    if (field == nullptr || className != QLatin1String(object->metaObject()->className())) {
        return nullptr;
    }
    if (field->property(kSpinMaximum).isValid()) {
        return new SpinFieldInterface(field);
    }
    // A secret keeps Qt's interface, which tells no text of it at all.
    if (field->echoMode() != QLineEdit::Normal && !field->property(kOwnTextInterface).toBool()) {
        return nullptr;
    }
    return NewLineEditInterface(field);
}

QAccessibleInterface* WidgetFactory(const QString& className, QObject* object) {
    if (QAccessibleInterface* edit = EditInterface(className, object)) {
        return edit;
    }
    if (className == QLatin1String("QLabel") && object->property(kNotice).toBool()) {
        return new ShownInterface(static_cast<QWidget*>(object), kNoticeLabel);
    }
    if (className == QLatin1String("QLabel") && object->property(kCaptionOnly).toBool()) {
        return new ShownInterface(static_cast<QWidget*>(object), kCaption);
    }
    if (className == QLatin1String("RadioGroup")) {
        return new ShownInterface(static_cast<QWidget*>(object), kRadioGroup);
    }
    if (className == QLatin1String("QRadioButton") && object->parent() != nullptr &&
        object->parent()->inherits("RadioGroup")) {
        return new RadioItemInterface(static_cast<QRadioButton*>(object));
    }
    if (className == QLatin1String("QLabel") && PageOf(static_cast<QWidget*>(object)) != nullptr) {
        return new PageTextInterface(static_cast<QWidget*>(object), kPageLabel);
    }
    // The notebook's stack of pages: an unnamed pane a reader passes over
    // (as a layered pane it was said, unnamed, on entering every page).
    if (className == QLatin1String("QStackedWidget") && object->parent() != nullptr &&
        object->parent()->inherits("Notebook")) {
        return new ShownInterface(static_cast<QWidget*>(object), kPane);
    }
    if (className == QLatin1String("TextPanel")) {
        return new PageTextInterface(static_cast<QWidget*>(object), kTextPanel);
    }
    if (className == QLatin1String("WizardPage")) {
        return new ShownInterface(static_cast<QWidget*>(object), kPane);
    }
    return nullptr;
}

void InstallWidgetFactory() {
    static const bool installed = [] {
        QAccessible::installFactory(&WidgetFactory);
        return true;
    }();
    (void)installed;
}

} // namespace

void Install() {
    InstallFilter();
    InstallWidgetFactory();
}

void NamePage(QWidget* page, const QString& name) {
    InstallWidgetFactory();
    page->setAccessibleName(name);
}

void CaptionOnly(QWidget* label) {
    InstallWidgetFactory();
    label->setProperty(kCaptionOnly, true);
    Remake(label, &IsCaption);
}

void MakeNotice(QWidget* label, NoticeShown shown) {
    InstallWidgetFactory();
    label->setProperty(kNotice, true);
    label->setProperty(kNoticeForReadersOnly, shown == NoticeShown::ToReadersOnly);
    // Hidden while it has nothing to say; an empty notice keeps its room.
    QSizePolicy policy = label->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    label->setSizePolicy(policy);
    label->setVisible(false);
    Remake(label,
           [](QAccessibleInterface* made) { return made->role() == QAccessible::Notification; });
}

void Notify(QWidget* label, const QString& text) {
    auto* notice = qobject_cast<QLabel*>(label);
    if (notice == nullptr) {
        return;
    }
    notice->setText(text);
    const bool readersOnly = notice->property(kNoticeForReadersOnly).toBool();
    if (text.isEmpty()) {
        notice->setVisible(false);
        return;
    }
    if (!readersOnly && !notice->isVisible()) {
        notice->setVisible(true); // a notification that shows is spoken
        if (notice->isVisible()) {
            return;
        }
    }
    // Shown already, or never shown on the screen: the reader is told that
    // it shows anew.
    QAccessibleEvent shown(notice, QAccessible::ObjectShow);
    Send(shown);
}

void KeepSecret(QLineEdit* edit) {
    edit->setEchoMode(QLineEdit::Password);
    InstallFilter();
}

void UseOwnTextInterface(QLineEdit* edit) {
    InstallWidgetFactory();
    edit->setProperty(kOwnTextInterface, true);
    Remake(edit, &IsLineEditInterface);
}

void ActAsSpinBox(QLineEdit* field, int minimum, int maximum) {
    InstallWidgetFactory();
    field->setProperty(kSpinMinimum, minimum);
    field->setProperty(kSpinMaximum, maximum);
    Remake(field, [](QAccessibleInterface* made) { return made->role() == QAccessible::SpinBox; });
}

void SpinValueChanged(QLineEdit* field) {
    QAccessibleValueChangeEvent changed(field, field->text().toInt());
    Send(changed);
}

namespace {
std::function<void(QAccessibleEvent&)>& Observer() {
    static std::function<void(QAccessibleEvent&)> observer;
    return observer;
}
} // namespace

void Send(QAccessibleEvent& event) {
    if (Observer()) {
        Observer()(event);
    }
    QAccessible::updateAccessibility(&event);
}

void SetObserver(std::function<void(QAccessibleEvent&)> observer) {
    Observer() = std::move(observer);
}

void TellFocusedChild(QObject* object, int child) {
    QAccessibleEvent focus(object, QAccessible::Focus);
    focus.setChild(child);
    Send(focus);
}

void Describe(QWidget* field, const QString& name, bool required) {
    field->setAccessibleName(name);
    TellRequired(field, required);
}

void TellRequired(QWidget* field, bool required) {
    field->setAccessibleDescription(required ? QStringLiteral("required")
                                             : QStringLiteral("optional"));
}

QString AsParagraph(const QString& text) {
    static const QRegularExpression breaks(QStringLiteral("\\s*\\n\\s*"));
    QString paragraph = text;
    paragraph.replace(breaks, QStringLiteral(" "));
    return paragraph.trimmed();
}

} // namespace accessibility
