#pragma once
// Resource (theme) packages: a zip archive holding "package.idx", a JSON
// index of entries (key, kind, file), and the entry files. Keys are found
// without regard to letter case.

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtGui/QImage>

struct PackagePicture {
    QImage picture;     // 1 x 1 when the key is missing
    int width = 1;
    int height = 1;
    bool found = false;
};

class ClsPackage
{
public:
    enum Kind { KindText = 0, KindBmp = 1, KindJpeg = 2, KindPng = 3, KindData = 9 };

    struct Item {
        QString key;
        int kind = KindData;
        QByteArray data;
    };

    // Reads the package; false (and an empty package) when it is missing,
    // broken or has no valid index.
    [[nodiscard]] bool Load(const QString &path);
    bool isLoaded() const { return loaded_; }
    QString path() const { return path_; }
    QString lastError() const { return error_; }
    QStringList keys() const;
    bool contains(const QString &key) const;

    // Entry as UTF-8 text; "" when missing (with a message naming the key
    // when showMessage).
    QString GetDataAsString(const QString &key, bool showMessage = false) const;
    QImage GetDataAsPicture_FromBMP(const QString &key, bool showMessage = false) const;
    QImage GetDataAsPicture_FromJPEG(const QString &key, bool showMessage = false) const;
    // For the picture kinds: the decoded picture with its size; a missing or
    // undecodable key gives a 1 x 1 picture.
    PackagePicture GetData(int kind, const QString &key, bool showMessage = false) const;
    QByteArray rawData(const QString &key) const;

    // Writes a package (temporary name, verified, renamed).
    [[nodiscard]] static bool Build(const QString &path, const QList<Item> &items, QString *error = nullptr);

private:
    void missing(const QString &key, bool showMessage) const;
    QImage picture(const QString &key, const char *format, bool showMessage) const;

    struct Entry {
        int kind = KindData;
        QByteArray data;
    };
    QHash<QString, Entry> entries_;
    QString path_;
    QString error_;
    bool loaded_ = false;
};
