#pragma once
// Where the date stamp of a saved file comes from.

#include "WizardEntries.h"

#include <QDateTime>

class Clock {
public:
    virtual ~Clock() = default;
    virtual kelmark::StampTime Now() const = 0;
};

class SystemClock : public Clock {
public:
    kelmark::StampTime Now() const override {
        const QDateTime now = QDateTime::currentDateTime();
        const QDate date = now.date();
        const QTime time = now.time();
        return {date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second()};
    }
};
