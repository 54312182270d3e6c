#pragma once
// Orders entered into the window, and what the window shows after such an
// order was saved and opened again.

#include "WizardEntries.h"

#include <QString>
#include <QStringList>

#include <random>

class WizardWindow;

struct Order {
    QStringList address = QStringList(12); // the twelve address fields, in page order
    int deviceRow = 1;                     // row of device list C
    int size = 0;                          // item of the 1024-bit group
    bool specifiedName = false;
    QString name, extension;
    bool writeProtect = false;
    int count = 4;
    int style = 0; // 0 hexadecimal, 1 BCD, 2 ASCII
    QString start;
    int choice = 0; // 0 to 3
    int type = 0;   // 0 characters, 1 hexadecimal
    QString text1, text2;
};

// What the controls show; compared field by field.
struct WindowState {
    QStringList address;
    QString device;
    int size1024 = -1, size512 = -1;
    bool defaultName = false, specifiedName = false;
    QString name, extension;
    bool writeProtect = false;
    QString count, style, start;
    int choice = -1;
    QString type;
    QString charText1, charText2, hexText1, hexText2;

    bool operator==(const WindowState&) const = default;
};
std::ostream& operator<<(std::ostream& out, const WindowState& state);

// Enters the order as a person would choose it (the device list C installed).
void EnterOrder(WizardWindow& window, const Order& order);
// Steps the serial byte count with its buttons until it shows count.
void StepCountTo(WizardWindow& window, int count);
WindowState StateOf(const WizardWindow& window);
// The texts as the window holds them after entering: the text page may have
// taken back a digit that left no room.
void TakeEnteredTexts(const WizardWindow& window, Order& order);
// The state the window shows after the order was saved and opened again.
WindowState ExpectedAfterReopen(const Order& order);

// A valid order drawn at random: every field within its limits and the data
// within the chosen size.
Order RandomOrder(std::mt19937& random);
