// A stand-in for the sick-leave service client: checks the signature of the
// call with the test key (QUXOR_FAKE_VIZITE_KEY), appends one line to the
// record file (QUXOR_FAKE_VIZITE_RECORD): its pid, "ok" or "refused", and its
// arguments separated by tabs; then stays until it is ended, or ends at once
// with QUXOR_FAKE_VIZITE_EXIT=1.
#include <QtCore/QByteArray>
#include <QtCore/QCryptographicHash>
#include <QtCore/QFile>
#include <QtCore/QMessageAuthenticationCode>
#include <QtCore/QStringList>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

QString unquote(QString v)
{
    if (v.size() >= 2 && v.startsWith(u'"') && v.endsWith(u'"')) {
        v = v.mid(1, v.size() - 2);
        v.replace(QStringLiteral("\"\""), QStringLiteral("\""));
    }
    return v;
}

QString line()
{
    char buf[4096];
    if (!std::fgets(buf, sizeof buf, stdin))
        return QString();
    QString s = QString::fromUtf8(buf);
    while (s.endsWith(u'\n') || s.endsWith(u'\r'))
        s.chop(1);
    return s;
}

}  // namespace

int main(int argc, char **argv)
{
    QStringList args;
    QString user, workplace, ts, nonce;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromUtf8(argv[i]);
        args << a;
        const int eq = a.indexOf(u'=');
        const QString name = a.left(eq), value = unquote(a.mid(eq + 1));
        if (name == QLatin1String("kullaniciAdi"))
            user = value;
        else if (name == QLatin1String("isyeriKodu"))
            workplace = value;
        else if (name == QLatin1String("ts"))
            ts = value;
        else if (name == QLatin1String("nonce"))
            nonce = value;
    }
    const QString password = line(), sig = line();
    const QString text = QStringLiteral("kullaniciAdi=") + user + QStringLiteral("&isyeriKodu=") + workplace +
                         QStringLiteral("&isyeriSifresi=") + password + QStringLiteral("&ts=") + ts +
                         QStringLiteral("&nonce=") + nonce;
    const QByteArray expected = QMessageAuthenticationCode::hash(text.toUtf8(), qgetenv("QUXOR_FAKE_VIZITE_KEY"),
                                                                 QCryptographicHash::Sha256)
                                    .toHex();
    const bool ok = !qgetenv("QUXOR_FAKE_VIZITE_KEY").isEmpty() && expected == sig.toLatin1();
    QFile record(QString::fromLocal8Bit(qgetenv("QUXOR_FAKE_VIZITE_RECORD")));
    if (record.open(QIODevice::Append)) {
        record.write(QByteArray::number(qint64(::getpid())) + '\t' + (ok ? "ok" : "refused") + '\t' +
                     args.join(u'\t').toUtf8() + '\n');
        record.close();
    }
    if (qgetenv("QUXOR_FAKE_VIZITE_EXIT") == "1")
        return ok ? 0 : 1;
    for (;;)
        ::pause();
}
