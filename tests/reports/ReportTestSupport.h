#pragma once
// Reading back what a report printed: the text of a PDF through pdftotext,
// and its words with where they stand on the page.

#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <vector>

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

// A word of a printed page and its box, in points from the page's top left.
struct TPdfWord {
    QString text;
    QRectF box;
    int page = 0;
};

// The words of a PDF file in reading order (none when pdftotext could not
// read it).
inline std::vector<TPdfWord> PdfWords(const QString &pdfFile)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdfFile, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression item(QStringLiteral(
        R"re(<page\b|<word xMin="([^"]*)" yMin="([^"]*)" xMax="([^"]*)" yMax="([^"]*)">([^<]*)</word>)re"));
    std::vector<TPdfWord> words;
    int page = 0;
    for (auto it = item.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(1).isEmpty()) {
            ++page;
            continue;
        }
        QString text = m.captured(5);
        text.replace(QLatin1String("&lt;"), QLatin1String("<"))
            .replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&quot;"), QLatin1String("\""))
            .replace(QLatin1String("&apos;"), QLatin1String("'"))
            .replace(QLatin1String("&amp;"), QLatin1String("&"));
        const double left = m.captured(1).toDouble(), top = m.captured(2).toDouble();
        words.push_back({text, QRectF(left, top, m.captured(3).toDouble() - left, m.captured(4).toDouble() - top),
                         page});
    }
    return words;
}

// The words printed on the word's line to its right, left to right, joined
// by blanks.
inline QString PdfTextRightOf(const std::vector<TPdfWord> &words, const TPdfWord &word)
{
    std::vector<const TPdfWord *> right;
    for (const TPdfWord &w : words)
        if (w.page == word.page && w.box.left() >= word.box.right()
            && std::abs(w.box.center().y() - word.box.center().y()) < word.box.height() / 2)
            right.push_back(&w);
    std::sort(right.begin(), right.end(), [](const TPdfWord *a, const TPdfWord *b) { return a->box.left() < b->box.left(); });
    QStringList texts;
    for (const TPdfWord *w : right)
        texts << w->text;
    return texts.join(QLatin1Char(' '));
}
