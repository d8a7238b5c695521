/*
 * Turns the loaded firm values into a list of messages, empty when every check passes. mesajlar
 * first checks the number pairs of the firm and the accountant, then the tax office code, then a
 * table of length rules. The values are only read, and the order of the checks is the order of the
 * messages.
 */
#include "qxrforms/beyan/core/BeyanFirmaKontrol.h"

#include "common/helpers/mdlString.h"
#include "common/services/MdlQuxorGenel_Formatters.h"

namespace BeyanFirmaKontrol {

namespace {

// Field names are UTF-8 literals with Turkish letters, hence fromUtf8. A null value becomes empty
// text, which the length rules measure as 0.
QString text(const MdlQuxorGenel::FirmValues &f, const char *field)
{
    const QVariant v = f.value(QString::fromUtf8(field));
    return v.isNull() ? QString() : v.toString();
}

QString digits(const MdlQuxorGenel::FirmValues &f, const char *field) { return mdlString::gf_str_digitsOnly(text(f, field)); }

// The two numbers are judged as a pair by one result code, and `bas` tells the firm's message from
// the accountant's. A code outside 1 to 4 adds nothing.
void numaralar(const MdlQuxorGenel::FirmValues &f, const char *vergiNo, const char *tcNo, const QString &bas, QStringList &out)
{
    QString vk = digits(f, vergiNo), tc = digits(f, tcNo);
    switch (MdlQuxorGenel::Checked_VrgNo_TCKNo(vk, tc)) {
    case 1: out << bas + QStringLiteral(" TC Kimlik veya Vergi Dairesi Sicil Numarası Hatalı."); break;
    case 2: out << bas + QStringLiteral(" Vergi Dairesi Sicil Numarası Hatalı."); break;
    case 3: out << bas + QStringLiteral(" TC Kimlik Numarası Hatalı."); break;
    case 4: out << bas + QStringLiteral(" TC Kimlik veya Vergi Dairesi Sicil Numarasından Enaz Biri Girilmeli."); break;
    default: break;
    }
}

// Drops the empty text that uzunlukMesaji returns for an allowed length, and a message that is
// already listed.
void ekle(QStringList &out, const QString &m)
{
    if (!m.isEmpty() && !out.contains(m))
        out << m;
}

}  // namespace

// The limits choose the rule: equal limits ask for an exact length, a minimum above 0 for a range,
// and otherwise only the maximum counts. With 3 and 3 a length of 2 is reported; with 0 and 60 an
// empty field passes.
QString uzunlukMesaji(const QString &etiket, qsizetype uzunluk, int enAz, int enCok)
{
    const QString q = QLatin1Char('\'') + etiket + QLatin1Char('\'');
    if (enAz == enCok) {
        if (uzunluk != enAz)
            return q + QStringLiteral(" Bilgisi ") + QString::number(enAz) + QStringLiteral(" haneli olmalıdır.");
        return QString();
    }
    if (enAz > 0) {
        if (uzunluk < enAz || uzunluk > enCok)
            return q + QLatin1Char(' ') + QString::number(enAz) + QStringLiteral(" ile ") + QString::number(enCok)
                   + QStringLiteral(" hane arasında olmalıdır.");
        return QString();
    }
    if (uzunluk > enCok)
        return q + QLatin1Char(' ') + QString::number(enCok) + QStringLiteral(" haneyi geçmemelidir.");
    return QString();
}

QStringList mesajlar(const MdlQuxorGenel::FirmValues &f)
{
    QStringList out;
    numaralar(f, "Vergi Sicil No", "TC Kimlik No", QStringLiteral("Firma"), out);
    numaralar(f, "SM Vergi Sicil No", "SM TC Kimlik No", QStringLiteral("SM"), out);
    const QString vd = text(f, "Vergi Daire Kodu").trimmed();
    // toLongLong gives 0 for empty text, for text that is no number and for "000", so one test
    // covers all three.
    if (vd.toLongLong() == 0)
        ekle(out, QStringLiteral("Vergi Daire Numarası Girilmemiş."));

    // With `rakam` the length is that of the digits() result; without it the raw text is measured,
    // blanks included.
    struct Kural {
        const char *alan;
        const char *etiket;
        int enAz, enCok;
        bool rakam;
    };
    // A minimum of 0 makes a field optional; the phone rules (3 and 7) therefore report an empty
    // phone.
    static const Kural kurallar[] = {
        {"Soyadı", "Soyadı", 2, 30, false},
        {"Adı", "Adı", 1, 30, false},
        {"Ticaret Sicil No", "Ticaret Sicil Numarası", 0, 15, false},
        {"E-Posta", "E-Posta", 0, 60, false},
        {"Telefon Kod", "Telefon Kodu", 3, 3, true},
        {"Telefon No", "Telefon Numarası", 7, 7, true},
        {"SM Soyadı", "SM Soyadı", 2, 30, false},
        {"SM Adı", "SM Adı", 1, 30, false},
        {"SM E-Posta", "SM E-Posta", 0, 60, false},
        {"SM Telefon Kod", "SM Telefon Kod", 3, 3, true},
        {"SM Telefon No", "SM Telefon No", 7, 7, true},
    };
    for (const Kural &k : kurallar) {
        const QString v = k.rakam ? digits(f, k.alan) : text(f, k.alan);
        ekle(out, uzunlukMesaji(QString::fromUtf8(k.etiket), v.size(), k.enAz, k.enCok));
    }
    return out;
}

}  // namespace BeyanFirmaKontrol
