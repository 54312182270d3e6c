#!/usr/bin/python3
# Inside a desktop session with the accessibility bus, with a file open:
# asks the Company name field for every kind of piece at, before and after
# the end of its text (where the caret of a filled field stands), and for
# the attribute run there, as a screen reader does. Prints one line per
# answer, "<ask> <boundary>=<text>|<start>|<end>", or "NO-ANSWER <ask>
# <boundary>" and stops where the program did not answer in time.
import sys

import pyatspi

from accessibles import poll, wizard_and_company

app, company = wizard_and_company("NO-FIELD")
text = company.queryText()
length = poll(lambda: text.characterCount, 10) or 0
print("TEXT=%s|%d" % (text.getText(0, length), length), flush=True)

boundaries = [("CHAR", pyatspi.TEXT_BOUNDARY_CHAR),
              ("WORD_START", pyatspi.TEXT_BOUNDARY_WORD_START),
              ("WORD_END", pyatspi.TEXT_BOUNDARY_WORD_END),
              ("SENTENCE_START", pyatspi.TEXT_BOUNDARY_SENTENCE_START),
              ("SENTENCE_END", pyatspi.TEXT_BOUNDARY_SENTENCE_END),
              ("LINE_START", pyatspi.TEXT_BOUNDARY_LINE_START),
              ("LINE_END", pyatspi.TEXT_BOUNDARY_LINE_END)]
asks = [("AT", text.getTextAtOffset), ("BEFORE", text.getTextBeforeOffset),
        ("AFTER", text.getTextAfterOffset)]
for ask, call in asks:
    for name, boundary in boundaries:
        try:
            piece, start, end = call(length, boundary)
        except Exception:
            print("NO-ANSWER %s %s" % (ask, name), flush=True)
            sys.exit(4)
        print("%s %s=%s|%d|%d" % (ask, name, piece, start, end), flush=True)
try:
    attributes, start, end = text.getAttributeRun(length - 1, False)
    print("RUN=%d|%d" % (start, end), flush=True)
except Exception:
    print("NO-ANSWER RUN", flush=True)
    sys.exit(4)
