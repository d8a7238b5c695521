#pragma once
// Small PDFs the viewer and browser tests make for themselves.

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace pdftest {

// `pages` pages of A4, each with its number written on it ("Sayfa N"), and `title` on page 1.
[[nodiscard]] bool writePages(const QString &path, int pages, const QString &title = QString());
// Two pages and an outline of our own writing: "Giris" (page 1) holding "Ek" (page 2).
[[nodiscard]] bool writeOutlined(const QString &path);
// A copy of `source` opened only with `user` (or `owner`); false without Ghostscript.
[[nodiscard]] bool writeProtected(const QString &source, const QString &path, const QString &user,
                                  const QString &owner);
// The text of a PDF by pdftotext ("" when the tool is missing).
QString pdfText(const QString &path);

}  // namespace pdftest
