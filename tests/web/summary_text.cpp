// The desktop's order summary of a project file as plain lines (SummaryText,
// what its printed page says), for the browser tests to compare the page's
// printed summary with: summary_text FILE NAME reads FILE and summarizes it
// as the file named NAME.
#include "OrderSummary.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: summary_text FILE NAME\n", stderr);
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    try {
        const summary::OrderSummary order =
            summary::SummarizeOrder(file.readAll(), QString::fromUtf8(argv[2]));
        std::fputs(summary::SummaryText(order).toUtf8().constData(), stdout);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "no summary: %s\n", error.what());
        return 1;
    }
    return 0;
}
