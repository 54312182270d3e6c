#include "Accessibility.h"

#include "TextPanel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLineEdit>
#include <QRegularExpression>

namespace accessibility {
namespace {

constexpr const char* kSpinMinimum = "kelmarkSpinMinimum";
constexpr const char* kSpinMaximum = "kelmarkSpinMaximum";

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

// Every event passes here first: those that would carry a secret's text
// stop; the rest go on to the handler that was there before (the platform's
// screen-reader bridge when there was none).
void FilterUpdate(QAccessibleEvent* event) {
    if (TellsText(event->type()) && IsSecret(event->object())) {
        return;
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

QAccessibleInterface* SpinFieldFactory(const QString& className, QObject* object) {
    auto* field = qobject_cast<QLineEdit*>(object);
    if (field == nullptr || !field->property(kSpinMaximum).isValid() ||
        className != QLatin1String(object->metaObject()->className())) {
        return nullptr;
    }
    return new SpinFieldInterface(field);
}

// A read-only text panel is one static text: its lines as one paragraph;
// what it is for (its accessible name) as its description.
class TextPanelInterface : public QAccessibleWidget {
public:
    explicit TextPanelInterface(TextPanel* panel)
        : QAccessibleWidget(panel, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override {
        const auto* panel = static_cast<const TextPanel*>(widget());
        if (t == QAccessible::Name) {
            return AsParagraph(panel->toPlainText());
        }
        if (t == QAccessible::Description) {
            return panel->accessibleName();
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        return state;
    }
};

QAccessibleInterface* WidgetFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("TextPanel")) {
        return new TextPanelInterface(static_cast<TextPanel*>(object));
    }
    if (className == QLatin1String("WizardPage")) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Pane);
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

void NamePage(QWidget* page, const QString& name) {
    InstallWidgetFactory();
    page->setAccessibleName(name);
}

void KeepSecret(QLineEdit* edit) {
    edit->setEchoMode(QLineEdit::Password);
    InstallFilter();
}

void ActAsSpinBox(QLineEdit* field, int minimum, int maximum) {
    static const bool installed = [] {
        QAccessible::installFactory(&SpinFieldFactory);
        return true;
    }();
    (void)installed;
    field->setProperty(kSpinMinimum, minimum);
    field->setProperty(kSpinMaximum, maximum);
    // The edit made its line-edit interface while it was being built; the
    // next query makes the spin box's.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(field);
        made != nullptr && made->role() != QAccessible::SpinBox) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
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
