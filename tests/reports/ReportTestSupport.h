#pragma once
// Reading back what a report printed: the text of a PDF through pdftotext.

#include <QProcess>
#include <QString>
#include <QStringList>

// The text of a PDF file ("" when pdftotext could not read it); pages are
// separated by form feeds.
inline QString PdfText(const QString &pdfFile)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfFile, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline int PdfPageCount(const QString &text) { return int(text.count(QLatin1Char('\f'))); }
