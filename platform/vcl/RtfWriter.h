#pragma once
// A small rich-text (RTF) writer: a document's paragraphs with the text colour
// of each run, as the rich edit saves its content.

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include "ovorvane20_export.h"

class QTextDocument;

// The document as RTF 1: a colour table of the colours used, one \par per
// paragraph break, characters outside ASCII as \uN escapes.
OVORVANE20_EXPORT QByteArray DocumentToRtf(const QTextDocument& document);

// Writes DocumentToRtf to the file; raises Exception when it cannot be written.
OVORVANE20_EXPORT void SaveDocumentToRtfFile(const QTextDocument& document, const QString& fileName);
