/*
 * Gives the report tests an empty output folder and runs the poppler tools on the PDFs written
 * there.
 */
#pragma once
// Reads a PDF back as text with poppler's pdftotext, page by page.

#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace zalp::report::testing {

inline QString TestDir(const QString& name) {
    QString base = qEnvironmentVariable("ZALP_TEST_TMP");
    if (base.isEmpty())
        base = QDir::tempPath();
    const QString dir = base + QStringLiteral("/report-") + name;
    // Clearing the folder first keeps a file left by an earlier run from passing for a new one.
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    return dir;
}

inline QString PdfText(const QString& pdf, int page = 0) {
    QProcess p;
    QStringList args{QStringLiteral("-layout")};
    // Pages count from 1, and 0 reads the whole document.
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
             << QString::number(page);
    args << pdf << QStringLiteral("-");
    p.start(QStringLiteral("pdftotext"), args);
    // If the tool can't be started, the result is an empty string.
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline QString PdfInfo(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace zalp::report::testing
