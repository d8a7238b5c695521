/*
 * Makes the PDFs that tests open and reads their text back: plain pages through QPdfWriter, an
 * outlined file put together byte by byte, an encrypted copy by running Ghostscript. No state is
 * shared, but writeProtected needs a source PDF written beforehand. A missing tool and a failed
 * run give the caller the same result.
 */
#include "TestPdfs.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>

namespace pdftest {

bool writePages(const QString &path, int pages, const QString &title)
{
    QPdfWriter w(path);
    w.setPageSize(QPageSize(QPageSize::A4));
    w.setResolution(72);
    QPainter p;
    if (!p.begin(&w))
        return false;
    QFont f = p.font();
    f.setPointSize(24);
    p.setFont(f);
    for (int i = 1; i <= pages; ++i) {
        // The writer already stands on page 1 after begin(); a newPage() there would leave a blank
        // page in front.
        if (i > 1)
            w.newPage();
        if (i == 1 && !title.isEmpty())
            p.drawText(60, 60, title);
        p.drawText(60, 120, QStringLiteral("Sayfa %1").arg(i));
    }
    return p.end();
}

bool writeOutlined(const QString &path)
{
    // Object numbers come from the place in this list: entry 0 becomes "1 0 obj". The "N 0 R"
    // references count on that order, so a new object belongs at the end.
    const QList<QByteArray> objects{
        "<< /Type /Catalog /Pages 2 0 R /Outlines 5 0 R /PageMode /UseOutlines >>",
        "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>",
        "<< /Type /Outlines /First 6 0 R /Last 6 0 R /Count 2 >>",
        "<< /Title (Giris) /Parent 5 0 R /First 7 0 R /Last 7 0 R /Count 1 /Dest [3 0 R /Fit] >>",
        "<< /Title (Ek) /Parent 6 0 R /Dest [4 0 R /Fit] >>",
    };
    QByteArray pdf = "%PDF-1.4\n";
    QList<int> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        // Taken before the object is appended, as the xref table wants the byte where it starts: 9
        // for the first, right after the 9-byte header line.
        offsets << int(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const int xref = int(pdf.size());
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    // An entry has to be exactly 20 bytes, hence the zero padding (9 becomes 0000000009) and the
    // space before the newline.
    for (int o : offsets)
        pdf += QByteArray::number(o).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
           + QByteArray::number(xref) + "\n%%EOF\n";
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(pdf) == pdf.size();
}

bool writeProtected(const QString &source, const QString &path, const QString &user, const QString &owner)
{
    const QString gs = QStandardPaths::findExecutable(QStringLiteral("gs"));
    if (gs.isEmpty())
        return false;
    QProcess p;
    p.start(gs, {QStringLiteral("-q"), QStringLiteral("-dNOPAUSE"), QStringLiteral("-dBATCH"), QStringLiteral("-dSAFER"),
                 QStringLiteral("-sDEVICE=pdfwrite"), QStringLiteral("-sOwnerPassword=") + owner,
                 QStringLiteral("-sUserPassword=") + user, QStringLiteral("-dEncryptionR=3"),
                 QStringLiteral("-dKeyLength=128"), QStringLiteral("-sOutputFile=") + path, source});
    return p.waitForFinished(30000) && p.exitCode() == 0 && QFile::exists(path);
}

QString pdfText(const QString &path)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        return {};
    QProcess p;
    // The closing "-" makes pdftotext write to standard output, which is read below.
    p.start(tool, {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(30000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace pdftest
